// The window in which a return is keyed: the document's rows, with an editor over the active field.
//
// The view makes itself the document's view and binds its commands in the document's command table, and
// undoes both when it goes. It keeps the screen in step with the document and hands keys and clicks to the
// classes beside it, which do the work.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "editor/document/editor_view.h"
#include "views/rows/editor_colours.h"
#include "views/rows/row_view.h"
#include "views/rows/view_features.h"
#include "views/rows/view_frame.h"

namespace korvan {

class CCkwDoc;
class ViewDialogs;
struct ClientFileID_t;

class CCkwView final : public CRowView, public EditorView {
public:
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

private:
    QSize MeasureRow() const override;
    void DrawRow(QPainter& painter, int row, int y, int activeColumn) const override;
};

}  // namespace korvan
