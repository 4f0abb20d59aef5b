// The keyword view's side of the document: drawing its rows and keeping the screen in step with it.
#include "views/rows/ckw_view.h"

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

#include "editor/document/ckw_doc.h"
#include "kernel/store/current_client.h"
#include "views/qt_text.h"
#include "views/rows/statement_codes.h"
#include "views/rows/style_bar_lists.h"
#include "views/rows/view_dialogs.h"

namespace korvan {
namespace {

constexpr int kNotAvailableMessage = 472;
constexpr int kSplitOffset = 5;  // from the divider to where the style bar's lists meet

constexpr Phrase kAccessibleName{"Keywords of the return", "Mots-clés de la déclaration"};

}  // namespace

// The members are built in the order the header declares them, whatever the order written here.
// keys_ therefore receives references to editors_, entry_ and lookup_ before these exist, since
// editors_ in turn needs keys_. The constructor of keys_ may keep those references but must not
// call through them.
CCkwView::CCkwView(CCkwDoc& doc, ViewDialogs& dialogs, QWidget* parent)
    : CRowView(parent),
      doc_(doc),
      dialogs_(dialogs),
      fonts_(*doc.kernel().host().utility, doc.kernel().globals()),
      tip_(viewport()),
      actions_(doc),
      keys_({doc, *this, editors_, entry_, actions_, lookup_, tip_}),
      editors_(doc, *this, keys_),
      entry_(doc, editors_, dialogs, features),
      lookup_(doc, dialogs, entry_),
      warnings_(doc, {.view = *this,
                      .dividerX = [this] { return metrics().dividerX; },
                      .onFindingChosen =
                          [this](const ChkDiagnostic& finding) {
                              BringForward();
                              review_.GoToFinding(finding);
                          },
                      .onAccepted =
                          [this](WarningsMode mode) {
                              TakeFocus();
                              review_.OnWarningsAccepted(mode);
                          },
                      .onDismissed =
                          [this] {
                              TakeFocus();
                              review_.OnWarningsDismissed();
                          }}),
      review_(doc, dialogs, warnings_),
      autosave_(doc, editors_, *this) {
    setAccessibleName(ToQString(kAccessibleName, doc.kernel().globals().language));
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setMouseTracking(true);
    recheck_.setSingleShot(true);
    recheck_.callOnTimeout([this] {
        if (doc_.isLoaded() && !QApplication::activeModalWidget())
            review_.RecheckIfStale();
    });

    fonts_.InitForScreen();
    // SetZoom hands both fonts_ and these codes to the painter, so they have to be filled before
    // it runs. FollowSetup comes after it because it compares the capitals setting with the one
    // SetZoom has stored.
    statementCodes_ = StatementItemCodes(doc_.taxReturn(), doc_.kernel().dictionary());
    SetZoom(host().GetProfileInt(kEditorSection, kZoomKey, 0));
    FollowSetup();
    doc_.SetCCkwViewPtr(this);
    if (!doc_.started())
        return;
    BindKeywordCommands();
    BindValueCommands();
    BindClipboardCommands();
    BindDisplayCommands();
    BindClientCommands();
    if (doc_.isLoaded())
        doc_.MoveToFieldOnCurrentRow(doc_.GetActiveCol());
}

CCkwView::~CCkwView() {
    // The document outlives the view, so its pointer and the handlers in its command table have to
    // go now; left behind, they would lead to a destroyed object.
    doc_.SetCCkwViewPtr(nullptr);
    for (const Command command : boundCommands_)
        doc_.commands().Unbind(command);
}

HostApplication& CCkwView::host() const {
    return *doc_.kernel().host().application;
}

// --- The frame and the host

void CCkwView::SetFrame(ViewFrame* frame) {
    frame_ = frame ? frame : &noFrame_;
    frame_->SetTitle(doc_.GetTitle());
    frame_->SetPlanList(ListOnePlan(doc_, doc_.kernel().globals().currentPlan));
    frame_->SetComparisonList(ListCurrentComparisonMode(doc_));
    AlignStyleBar();
}

void CCkwView::OnActivateView(bool activate) {
    active_ = activate;
    editors_.CloseCodeList();
    doc_.PreActivate(activate);
    if (!activate)
        return tip_.Hide();
    doc_.UpdateTitle();
    Repaint();
    TakeFocus();
}

void CCkwView::TakeFocus() {
    // The warnings window's callbacks and posted work may arrive while another frame is active,
    // and must not pull the focus away from it. BringForward takes the focus without this test.
    if (active_)
        setFocus();
}

void CCkwView::BringForward() {
    frame_->BringEditorForward();
    activateWindow();
    setFocus();
}

void CCkwView::OnLeaveRequest(const ClientFileID_t& next) {
    editors_.CloseCodeList();
    review_.OnLeaveRequest(next);
}

StyleBarList CCkwView::FillPlanList() const {
    return ListPlans(doc_);
}

StyleBarList CCkwView::FillComparisonList() const {
    return ListComparisonModes(doc_, features.comparison);
}

bool CCkwView::OnPlanChosen(int plan) {
    // The row being entered is saved first, and a refused save leaves LhsSelect uncalled. The
    // style bar may already show the line the preparer picked, so on failure it is set back to the
    // plan still in force.
    const bool selected = doc_.SaveRowChanges(true) && doc_.LhsSelect(plan);
    if (!selected)
        ShowPlanInStyleBar(doc_.kernel().globals().currentPlan);
    TakeFocus();
    return selected;
}

bool CCkwView::OnComparisonModeChosen(int mode) {
    bool switched = false;
    if (features.comparison && doc_.isLoaded() && doc_.SaveRowChanges(true)) {
        // Until the preparer has said whose data is meant, the list goes on naming the data that stands
        // beside the return, which a change of mind leaves there.
        if (AsksForItsSource(static_cast<RhsMode>(mode)))
            frame_->SetComparisonList(ListCurrentComparisonMode(doc_));
        // The new comparison data sorts the groups again, and the entry line stays with its value. A switch
        // that loaded nothing leaves the rows, the open topics and the selection as they were.
        actions_.RebuildAround(
            [&] {
                switched = features.comparison->SwitchComparison(
                    std::max(static_cast<RhsMode>(mode), RhsMode::None));
                return switched;
            },
            Sides::Current, RowScroll::IntoPlace, true);
    }
    // Read after the switch, which may have changed it. Without a switch data stays null, so both
    // naming branches are passed over and the list again shows the mode in force.
    const RhsMode current = doc_.kernel().globals().rhsMode;
    const ComparisonData* data = switched ? doc_.records().hooks.comparison : nullptr;
    if (data && current == RhsMode::TransferFile)
        SetRhsModeText(Phrase{"Web data", "Données Web"}.in(doc_.kernel().globals().language));
    else if (data && (NamesOtherClient(current) || current >= RhsMode::FirstTemplate))
        SetRhsModeText(data->description());
    else
        frame_->SetComparisonList(ListCurrentComparisonMode(doc_));
    TakeFocus();
    return switched;
}

bool CCkwView::ShowMessageTip(std::string_view text) {
    if (!active_ || !isVisible() || !doc_.isLoaded() || QApplication::activeModalWidget())
        return false;
    tip_.Show(ToQString(text), CMsgTip::Placement::AboveField);
    return true;
}

// --- The rows

int CCkwView::GetRowCount() const {
    return doc_.rows().size();
}

int CCkwView::GetActiveRowNo() const {
    return doc_.GetActiveKwNo();
}

int CCkwView::GetActiveColNo() const {
    return doc_.GetActiveCol();
}

void CCkwView::SelectRow(int row) {
    entry_.SelectRowAtColumn(row, 1);
}

void CCkwView::SelectNextRow(Step step) {
    doc_.ChangeSelectionNextKwNo(step);
}

QSize CCkwView::MeasureRow() const {
    return {metrics().rowWidth, metrics().rowHeight};
}

void CCkwView::DrawBackground(QPainter& painter, const QRect& area) const {
    painter_.DrawBackground(painter, area, palette());
}

void CCkwView::DrawRow(QPainter& painter, int row, int y, int activeColumn) const {
    PaintedRows::Row drawn{doc_.isLoaded() ? doc_.GetKwRowData(row) : std::nullopt, activeColumn};
    if (drawn.data)
        painter_.DrawRow(painter, *drawn.data, y, activeColumn);
    drawn_.emplace_back(row, std::move(drawn));
}

// A row is drawn whole when the paint covers it and the last line of the row above, into which it draws.
void CCkwView::paintEvent(QPaintEvent* event) {
    // The base class's paint calls DrawRow, which gathers in drawn_ what each row showed. The rows
    // are handed to painted_ only afterwards, under the look they were drawn in, and drawn_ is
    // empty again between paints.
    drawn_.clear();
    CRowView::paintEvent(event);
    painted_.BeginPaint(CurrentLook());
    for (auto& [row, drawn] : drawn_) {
        const QRect covered = GetRowRect(row).adjusted(0, -1, 0, 0) & viewport()->rect();
        painted_.Painted(row, std::move(drawn), QRegion(covered).subtracted(event->region()).isEmpty());
    }
    drawn_.clear();
}

PaintedRows::Look CCkwView::CurrentLook() const {
    // These values bear on all rows at once, so they are compared once instead of row by row.
    // Anything new that alters how rows are drawn without altering their data belongs here too, or
    // RepaintChangedRows would leave old pixels standing.
    return {.metrics = metrics(),
            .colours = painter_.colours,
            .font = painter_.rowFont(),
            .palette = palette().cacheKey(),
            .appPalette = QApplication::palette().cacheKey(),
            .scroll = scrollPosition(),
            .size = viewport()->size(),
            .rowCount = GetRowCount()};
}

PaintedRows::Row CCkwView::WhatRowPaints(int row) const {
    // This has to match what DrawRow records for the same state, with column 0 for a row that is
    // not the active one. A difference between the two would have unchanged rows painted again
    // after a rebuild.
    return {doc_.isLoaded() ? doc_.GetKwRowData(row) : std::nullopt,
            row == GetActiveRowNo() ? GetActiveColNo() : 0};
}

// Asked after the document has done what it does after a rebuild, just before Qt paints.
void CCkwView::RepaintChangedRows() {
    changedRowsDue_ = false;
    const PaintedRows::Look look = CurrentLook();
    // In another look every row is painted again, and so is where rows stood past the last there now is.
    if (!painted_.IsPaintedIn(look)) {
        viewport()->update();
        return;
    }
    const RowRange rows =
        RowRangeFromRect(viewport()->rect().translated(scrollPosition()), PartialRows::Counted);
    // The rectangle takes in the line above the row, as paintEvent expects; without it the row
    // would not be recorded as whole. Rows cut off by the edges are counted, since part of them is
    // in sight.
    for (int row = rows.first; row <= std::min(rows.last, GetMaxRows()); ++row)
        if (!painted_.IsPainted(row, WhatRowPaints(row), look))
            viewport()->update(GetRowRect(row).adjusted(0, -1, 0, 0));
}

bool CCkwView::AllowScroll() {
    tip_.Hide();
    editors_.CloseCodeList();
    return doc_.SaveRowChanges(true).accepted;
}

// The active row is dragged along, so that what is typed is always in sight.
void CCkwView::OnScrolledByUser() {
    // With rows 10 to 30 in sight, an active row 3 gives way to 10 and an active row 40 to 30. An
    // empty range is ruled out first because std::clamp needs a lower bound that does not exceed
    // the upper.
    const RowRange visible = visibleRows();
    if (visible.count() > 0 && (GetActiveRowNo() < visible.first || GetActiveRowNo() > visible.last))
        SelectRow(std::clamp(GetActiveRowNo(), visible.first, visible.last));
}

void CCkwView::OnRowsMoved() {
    PlaceFieldEditor();
}

void CCkwView::resizeEvent(QResizeEvent* event) {
    painter_.FitTo(viewport()->width(), metrics().underTopics);
    CRowView::resizeEvent(event);
}

void CCkwView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange && isVisible())
        Repaint();
    CRowView::changeEvent(event);
}

void CCkwView::SetZoom(int zoom) {
    // A stored or requested zoom outside -2 to 8 is brought to the nearer end, so 12 becomes 8.
    // The painter comes first: the editors and the tip take their font from it, and the style bar
    // and the scroll sizes follow its new metrics.
    zoom_ = std::clamp(zoom, kSmallestZoom, kLargestZoom);
    namesInCapitals_ = doc_.kernel().globals().keywordsUpper;
    painter_.SetZoom(fonts_, zoom_, namesInCapitals_, statementCodes_);
    editors_.SetFont(painter_.rowFont());
    tip_.setFont(painter_.rowFont());
    AlignStyleBar();
    Relayout();
}

void CCkwView::AlignStyleBar() {
    frame_->LayoutControls(metrics().dividerX + kSplitOffset);
}

void CCkwView::Relayout(Repainted rows) {
    painter_.FitTo(viewport()->width(), doc_.kernel().globals().darurOravuMode != 0);
    ResetScrollSizes();
    // For changed rows a single check is queued, however often the rows change before the event
    // loop runs again: std::exchange returns the old flag, and only the first call finds it false.
    // The field editor is placed at once in either case.
    if (rows == Repainted::All)
        viewport()->update();
    else if (!std::exchange(changedRowsDue_, true))
        QMetaObject::invokeMethod(
            this, [this] { RepaintChangedRows(); }, Qt::QueuedConnection);
    PlaceFieldEditor();
}

void CCkwView::FollowSetup() {
    const KernelGlobals& globals = doc_.kernel().globals();
    painter_.colours = {.scheme = doc_.started() ? ColourSchemeFor(globals, doc_.client()) : 0,
                        .clientLoaded = doc_.isLoaded(),
                        .highContrast = IsHighContrastMode()};
    editors_.SetColours(painter_.colours);
    autosave_.FollowSetup();
    // The capitals are part of what the painter is given in SetZoom, so a change goes through it
    // with the zoom as it was. SetZoom stores the new setting, which ends the difference.
    if (globals.keywordsUpper != namesInCapitals_)
        SetZoom(zoom_);
}

void CCkwView::PlaceFieldEditor() {
    const std::optional<_KwRowData_t> row =
        doc_.isLoaded() ? doc_.GetKwRowData(GetActiveRowNo()) : std::nullopt;
    if (!row)
        return editors_.PlaceFieldEditor(std::nullopt);

    // The layout is in scrolled content and the scroll position is taken off below: a row at y 500
    // with 300 scrolled away gets its editor at 200. The field's cell is a reference into cells,
    // and its address later tells whether width1 or width2 applies.
    RowCells cells = LayoutRow(metrics(), *row, RowToY(GetActiveRowNo()));
    const KwFieldCell& cell = row->isTopicHeader() ? cells.name : cells.field(GetActiveColNo());
    fieldRect_ = cell.frame().translated(-scrollPosition());
    tip_.SetField(fieldRect_, metrics().dividerX - scrollPosition().x());
    if (row->isTopicHeader() || row->has(RowState::NoEntry))
        editors_.PlaceFieldEditor(std::nullopt);
    else
        editors_.PlaceFieldEditor({{fieldRect_, &cell == &cells.second ? row->width2 : row->width1,
                                    ToQString(row->name), metrics().charWidth}});
}

// Only when it changes, so that the news of a save or a search stays in the status bar.
void CCkwView::DescribeActiveRow() {
    const std::optional<_KwRowData_t> row =
        doc_.isLoaded() ? doc_.GetKwRowData(GetActiveRowNo()) : std::nullopt;
    const std::string description = row ? DescribeKeyword(doc_, *row) : "";
    // std::exchange stores the new text and returns the old, so comparing and updating are one
    // step. The tip below is therefore shown on arriving at a row closed to entry, not at each
    // update of it.
    if (description == std::exchange(description_, description))
        return;
    host().SetStatusText(description);
    setAccessibleDescription(ToQString(description));
    if (row && row->has(RowState::NoEntry) && active_)
        tip_.Show(ToQString(doc_.kernel().messenger().GetMessageText(kNotAvailableMessage)),
                  CMsgTip::Placement::OnRow);
}

// --- What the document asks

// Most rows of a rebuild show what they showed before.
void CCkwView::OnRowsChanged() {
    Relayout(Repainted::Changed);
}

void CCkwView::OnUpdate(const CCkwHint& hint) {
    // Any scrolling comes first because the field editor is placed from the scroll position.
    UpdateActiveRow(hint.row, hint.scroll);
    PlaceFieldEditor();
    DescribeActiveRow();
}

void CCkwView::Repaint() {
    if (!doc_.isLoaded())
        tip_.Hide();
    FollowSetup();
    Relayout();
    OnUpdate({GetActiveRowNo()});
}

void CCkwView::ScrollToRow(int row) {
    CRowView::ScrollToRow(row);
}

void CCkwView::ShowFieldEditor(EntryControlKind kind) {
    editors_.ShowFieldEditor(kind);
    PlaceFieldEditor();
}

EditorText CCkwView::GetEditorText() const {
    return editors_.GetEditorText();
}

bool CCkwView::IsEditorModified() const {
    return editors_.IsEditorModified();
}

void CCkwView::ClearEditorModified() {
    editors_.ClearEditorModified();
}

void CCkwView::PostNewKeyword(std::string_view name) {
    // The call is queued so that the caller can finish first, and the name is copied because the
    // text behind the string_view may be gone by then. RunKeywordIndex, for one, passes the name
    // held in a local choice.
    QMetaObject::invokeMethod(
        this,
        [this, name = std::string(name)] {
            lookup_.AddKeyword(name);
            TakeFocus();
        },
        Qt::QueuedConnection);
}

bool CCkwView::IsParagraphEditorOpen() const {
    return entry_.IsParagraphEditorOpen();
}

std::optional<std::string> CCkwView::TakeChangedParagraph() {
    return entry_.TakeChangedParagraph();
}

bool CCkwView::IsWarningsWindowOpen() const {
    return warnings_.isOpen();
}

bool CCkwView::ShowFindingsBeforeSave() {
    review_.ShowWarningsWindow(WarningsMode::Save);
    return true;
}

void CCkwView::RefreshWarningsWindow() {
    review_.RefreshWarningsWindow();
}

void CCkwView::CloseWarningsWindow() {
    review_.CloseWarningsWindow();
}

void CCkwView::SetTitle(std::string_view title) {
    frame_->SetTitle(title);
}

void CCkwView::SetClientText(std::string_view name, std::string_view identifier) {
    frame_->SetClientText(name, identifier);
}

void CCkwView::ShowPlanInStyleBar(int plan) {
    frame_->SetPlanList(ListOnePlan(doc_, plan));
}

void CCkwView::SetRhsModeText(std::string_view text) {
    frame_->SetComparisonList({{{std::string(text), static_cast<int>(doc_.kernel().globals().rhsMode)}}, 0});
}

void CCkwView::MinimizeEditor() {
    frame_->MinimizeEditor();
}

void CCkwView::RestartAutosaveTimer() {
    autosave_.Restart();
}

void CCkwView::OnInterviewSetup() {
    if (doc_.isLoaded() && doc_.SaveRowChanges(true) && dialogs_.AskInterviewSetup())
        actions_.FollowInterviewSetup();
}

int CCkwView::RunKeywordIndex(std::string_view parameters) {
    if (!doc_.started())
        return IndexChoice::kCancelled;
    // An asterisk goes straight to the full index. Other parameters open the drill index first,
    // which can itself answer kFullIndex and so lead on to the full one; another answer from the
    // drill index is acted on as it is.
    IndexChoice choice{IndexChoice::kFullIndex};
    if (parameters != "*")
        choice = dialogs_.ShowDrillIndex(parameters);
    if (choice.result == IndexChoice::kFullIndex)
        choice = dialogs_.ShowKeywordIndex();

    if (choice.result == IndexChoice::kNoMatch) {
        host().Beep();
    } else if (choice.result == IndexChoice::kAdd && !choice.name.empty() && doc_.SaveRowChanges(true)) {
        BringForward();
        PostNewKeyword(choice.name);
    } else if (choice.result == IndexChoice::kFind && !choice.name.empty() &&
               lookup_.FindKeyword(choice.name)) {
        BringForward();
    }
    // The caller gets the choice itself, whether or not the keyword was then added or found; an
    // addition is still waiting in the event queue at this point.
    return choice.result;
}

}  // namespace korvan
