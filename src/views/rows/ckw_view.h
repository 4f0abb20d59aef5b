// The window in which a return is keyed: the document's rows, with an editor over the active field.
//
// The view makes itself the document's view and binds its commands in the document's command table, and
// undoes both when it goes. It keeps the screen in step with the document and hands keys and clicks to the
// classes beside it, which do the work.
#pragma once

#include <QTimer>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/document/commands.h"
#include "editor/document/editor_view.h"
#include "views/editors/field_editors.h"
#include "views/editors/field_entry.h"
#include "views/rows/autosave_timer.h"
#include "views/rows/key_handler.h"
#include "views/rows/keyword_lookup.h"
#include "views/rows/msg_tip.h"
#include "views/rows/painted_rows.h"
#include "views/rows/return_review.h"
#include "views/rows/row_actions.h"
#include "views/rows/row_painter.h"
#include "views/rows/row_view.h"
#include "views/rows/tax_font.h"
#include "views/rows/view_features.h"
#include "views/rows/view_frame.h"
#include "views/rows/warnings_window.h"

class QHelpEvent;

namespace korvan {

class CCkwDoc;
class ViewDialogs;

class CCkwView final : public CRowView, public EditorView {
public:
    static constexpr int kSmallestZoom = -2;
    static constexpr int kLargestZoom = 8;
    static constexpr std::string_view kZoomKey = "Zoom";

    // The document and the dialogs outlive the view. A document that did not start gives an empty view.
    CCkwView(CCkwDoc& doc, ViewDialogs& dialogs, QWidget* parent = nullptr);
    ~CCkwView() override;

    ViewFeatures features;

    // --- For the frame

    // Also fills the frame's style bar. A frame that goes before the view takes itself out with null.
    void SetFrame(ViewFrame* frame);
    // The frame became, or stopped being, the active one: that opens the selected client, or saves it. It is
    // not for a dialog that takes the focus.
    void OnActivateView(bool activate);

    // --- For the style bar: what its lists offer as they drop down, and the data of the line chosen.

    StyleBarList FillPlanList() const;
    StyleBarList FillComparisonList() const;
    bool OnPlanChosen(int plan);
    bool OnComparisonModeChosen(int mode);

    // --- For the host

    // WM_KWED_LEAVEREQUEST. The answer is a message: WM_KWED_LEAVEOK, WM_KWED_LEAVECANCELLED, or
    // WM_KWED_STATUSCHANGED when the preparer closes the warnings window for which the leave waited.
    void OnLeaveRequest(const ClientFileID_t& next);

    // --- For the prompts

    // False, with nothing shown, while the view is not the active one or a dialog covers it.
    bool ShowMessageTip(std::string_view text);

    // --- CRowView

    int GetRowCount() const override;
    int GetActiveRowNo() const override;
    int GetActiveColNo() const override;
    void SelectRow(int row) override;
    void SelectNextRow(Step step) override;

    // --- EditorView

    void OnRowsChanged() override;
    void OnUpdate(const CCkwHint& hint) override;
    void Repaint() override;
    void ScrollToRow(int row) override;
    void ShowFieldEditor(EntryControlKind kind) override;
    EditorText GetEditorText() const override;
    bool IsEditorModified() const override;
    void ClearEditorModified() override;
    void PostNewKeyword(std::string_view name) override;
    bool IsParagraphEditorOpen() const override;
    std::optional<std::string> TakeChangedParagraph() override;
    bool IsWarningsWindowOpen() const override;
    bool ShowFindingsBeforeSave() override;
    void RefreshWarningsWindow() override;
    void CloseWarningsWindow() override;
    void SetTitle(std::string_view title) override;
    void SetClientText(std::string_view name, std::string_view identifier) override;
    void ShowPlanInStyleBar(int plan) override;
    void SetRhsModeText(std::string_view text) override;
    void MinimizeEditor() override;
    void RestartAutosaveTimer() override;
    void OnInterviewSetup() override;
    int RunKeywordIndex(std::string_view parameters) override;

    // --- Where things are

    const RowMetrics& metrics() const { return painter_.metrics(); }
    const QFont& rowFont() const { return painter_.rowFont(); }
    int zoom() const { return zoom_; }

private:
    // ckw_view.cpp
    QSize MeasureRow() const override;
    void DrawRow(QPainter& painter, int row, int y, int activeColumn) const override;
    void DrawBackground(QPainter& painter, const QRect& area) const override;
    bool AllowScroll() override;
    void OnScrolledByUser() override;
    void OnRowsMoved() override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

    void SetZoom(int zoom);
    enum class Repainted { All, Changed };
    void Relayout(Repainted rows = Repainted::All);
    PaintedRows::Look CurrentLook() const;
    PaintedRows::Row WhatRowPaints(int row) const;
    void RepaintChangedRows();
    void AlignStyleBar();
    void FollowSetup();
    void PlaceFieldEditor();
    void DescribeActiveRow();
    void TakeFocus();
    void BringForward();
    HostApplication& host() const;

    // ckw_view_input.cpp
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool /*next*/) override { return false; }  // Tab moves among the fields
    // Nothing the view draws shows whether it has the focus, which passes to it from the entry line and back
    // whenever a row without one is crossed; Qt's own handlers would repaint the whole window each time,
    // scroll bars too.
    void focusInEvent(QFocusEvent* /*event*/) override {}
    void focusOutEvent(QFocusEvent* /*event*/) override {}
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool viewportEvent(QEvent* event) override;

    enum class Click { Select, Single, Double };
    void ClickCell(QPoint point, Click click);
    void DragDivider(QPoint point);
    void ShowKeywordTooltip(const QHelpEvent& event);
    int RowAt(QPoint point) const;
    int LogicalX(QPoint point) const { return point.x() + scrollPosition().x(); }

    // ckw_view_commands.cpp
    void BindKeywordCommands();
    void BindValueCommands();
    void BindClipboardCommands();
    void BindDisplayCommands();
    void BindClientCommands();
    void Bind(Command command, CommandTable::Handler handler);
    // For a command that acts on the open client's rows.
    void BindToRows(Command command, std::function<void()> run, std::function<bool()> enabled = {},
                    std::function<bool()> checked = {});
    void ChangeZoom(int zoom);
    void ArmLetterPresets();
    void ToggleWarningsWindow();
    bool IsWarningsCommandEnabled();
    void SaveAndNotify();

    CCkwDoc& doc_;
    ViewDialogs& dialogs_;
    ViewFrame noFrame_;
    ViewFrame* frame_ = &noFrame_;
    CTaxFont fonts_;
    RowPainter painter_;
    CodesBesideAmounts statementCodes_;
    PaintedRows painted_;
    mutable std::vector<std::pair<int, PaintedRows::Row>> drawn_;  // by the paint under way
    bool changedRowsDue_ = false;
    CMsgTip tip_;
    RowActions actions_;
    KeyHandler keys_;
    FieldEditors editors_;
    FieldEntry entry_;
    KeywordLookup lookup_;
    WarningsWindow warnings_;
    ReturnReview review_;
    AutosaveTimer autosave_;
    QTimer recheck_;

    std::vector<Command> boundCommands_;
    std::string description_;  // of the active row, as last given to the status bar
    QRect fieldRect_;          // of the active field, in the viewport
    int zoom_ = 0;
    bool namesInCapitals_ = false;
    bool active_ = false;
    bool draggingDivider_ = false;
};

}  // namespace korvan
