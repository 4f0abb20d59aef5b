// The keyword view's entries in the command table.
#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

#include "editor/document/ckw_doc.h"
#include "kernel/applicability/jurisdictions.h"
#include "kernel/store/marks.h"
#include "kernel/store/tax_return.h"
#include "views/rows/ckw_view.h"
#include "views/rows/view_dialogs.h"

namespace korvan {
namespace {

constexpr int kPresetPromptString = 58701;

bool IsMenu(const QWidget* widget) {
    return qobject_cast<const QMenuBar*>(widget) || qobject_cast<const QMenu*>(widget);
}

// A menu opened from the keyboard takes the focus while it is open, and gives it back to the field it took it
// from. The field would lose its selection on the way; it gets it back, so that Cut and Copy act on it.
class MenuFocusKeeper final : public QObject {
public:
    static MenuFocusKeeper& instance() {
        // The keeper is a child of the application object and is deleted with it. The QPointer
        // then turns null, so a later call makes a new keeper instead of using a dangling one.
        static QPointer<MenuFocusKeeper> keeper;
        if (!keeper)
            keeper = new MenuFocusKeeper;
        return *keeper;
    }

    QWidget* fieldBeforeMenu() const { return field_; }

private:
    MenuFocusKeeper() : QObject(qApp) {
        qApp->installEventFilter(this);
        // Only a step from something that is not a menu into a menu records field_, so moving from
        // one menu to the next keeps it. The selection is restored only when the focus returns to
        // that same field and its text is unchanged, because the saved positions would cover other
        // characters in a different text.
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
            if (IsMenu(now) && !IsMenu(old))
                field_ = old;
            else if (IsMenu(old) && now == field_ && field_ == edit_ && edit_->text() == text_)
                edit_->setSelection(selectionStart_, selectionLength_);
        });
    }

    // An application-wide filter sees the event before the field does, so the selection can still
    // be read here. Returning false lets the field handle the event as usual.
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* edit = qobject_cast<QLineEdit*>(watched);
        if (edit && event->type() == QEvent::FocusOut &&
            static_cast<QFocusEvent*>(event)->reason() == Qt::MenuBarFocusReason) {
            // A field without a selection clears edit_, so the selection of an earlier field is
            // not kept.
            edit_ = edit->hasSelectedText() ? edit : nullptr;
            text_ = edit->text();
            selectionStart_ = edit->selectionStart();
            selectionLength_ = edit->selectionLength();
        }
        return false;
    }

    QPointer<QWidget> field_;
    QPointer<QLineEdit> edit_;  // the field whose selection a menu took, with its text then
    QString text_;
    int selectionStart_ = 0;
    int selectionLength_ = 0;
};

// Looks through an open menu to the field behind it, so a command chosen from a menu finds the
// same field as one given by key. Gives null when that widget is not a line edit.
QLineEdit* FocusedEdit() {
    QWidget* focus = QApplication::focusWidget();
    if (IsMenu(focus))
        focus = MenuFocusKeeper::instance().fieldBeforeMenu();
    return qobject_cast<QLineEdit*>(focus);
}

// The editor's own fields filter what goes into them.
void RunOnFocusedEdit(void (CRoamEdit::*own)(), void (QLineEdit::*other)()) {
    // Both branches need a focused field. Cut and Paste are therefore bound together with the
    // inEdit condition, which tests FocusedEdit() for null.
    if (auto* edit = dynamic_cast<CRoamEdit*>(FocusedEdit()))
        (edit->*own)();
    else
        (FocusedEdit()->*other)();
}

}  // namespace

// Notes the command in boundCommands_ as well as entering it in the document's table, so the view
// knows which entries are its own. Bind through here and not on the table directly, or that list
// falls short.
void CCkwView::Bind(Command command, CommandTable::Handler handler) {
    boundCommands_.push_back(command);
    doc_.commands().Bind(command, std::move(handler));
}

// Wraps a command that acts on the rows. The tip and the code list are closed before it runs, and
// the view takes the focus afterwards. It is enabled only with a loaded document, tested first, so
// the caller's condition may rely on one; an empty condition adds nothing. The checked function is
// passed on as it is and must test for a loaded document itself if it needs one.
void CCkwView::BindToRows(Command command, std::function<void()> run, std::function<bool()> enabled,
                          std::function<bool()> checked) {
    Bind(command, {.run =
                       [this, run = std::move(run)] {
                           tip_.Hide();
                           editors_.CloseCodeList();
                           run();
                           TakeFocus();
                       },
                   .enabled = [this, enabled = std::move(
                                         enabled)] { return doc_.isLoaded() && (!enabled || enabled()); },
                   .checked = std::move(checked)});
}

void CCkwView::BindKeywordCommands() {
    const auto onKeyword = [this] { return doc_.GetActiveKwDataIdx().isKeyword(); };
    BindToRows(Command::AddKeyword, [this] { lookup_.OpenKeywordNameDialog(); });
    BindToRows(Command::KeywordIndex, [this] { lookup_.OpenKeywordIndex(); });
    BindToRows(Command::FindKeyword, [this] { lookup_.OpenFindDialog(); });
    BindToRows(
        Command::KeywordInOtherLanguage, [this] { lookup_.ShowOtherLanguage(); }, onKeyword);
    BindToRows(
        Command::KeywordHelp, [this] { lookup_.ShowKeywordHelp(); }, onKeyword);
    BindToRows(
        Command::KeywordDetails, [this] { dialogs_.ShowKeywordDetails(); }, onKeyword);
    // Bound without the row wrapper, so it also works with no document loaded and leaves the tip
    // and the code list alone.
    Bind(Command::BringEditorForward, {[this] { BringForward(); }});
}

void CCkwView::BindValueCommands() {
    const auto onKeyword = [this] { return doc_.GetActiveKwDataIdx().isKeyword(); };
    const auto isSplit = [this] {
        return GetKwJurisdictionStatus(doc_.taxReturn(), doc_.GetActiveKwDataIdx().kwIndex) ==
               JurisdictionStatus::Split;
    };
    const auto anyMarked = [this] { return IsAnyKwDataMarked(doc_.taxReturn().store); };
    // Makes a handler for one marking command. The command is captured by value because the
    // handler runs long after this function has returned.
    const auto mark = [this](MarkCommand command) { return [this, command] { actions_.Mark(command); }; };
    // The note editor opens only once the pending changes of the row have been saved; if saving
    // fails, the row stays as it is.
    const auto editNote = [this] {
        if (doc_.SaveRowChanges(true))
            entry_.OpenParagraphEditor();
    };

    BindToRows(
        Command::Ditto, [this] { entry_.Ditto(); }, onKeyword);
    BindToRows(
        Command::DeleteRow, [this] { doc_.DeleteCurrentRow(); }, onKeyword);
    // The condition matters because ArmLetterPresets uses activeEdit() without testing it. The
    // wrapper hides the tip before the command runs, so the tip that the command shows stays up.
    BindToRows(
        Command::LetterPresets, [this] { ArmLetterPresets(); },
        [this] { return active_ && editors_.activeEdit(); });
    BindToRows(
        Command::SubFields, [this] { actions_.StepIntoSubFields(); }, isSplit);
    BindToRows(
        Command::EqualsMark, [this] { actions_.ToggleEqualsMark(); }, onKeyword);
    BindToRows(
        Command::QuestionMark, [this] { actions_.ToggleQuestionMark(); }, onKeyword);
    BindToRows(Command::EditNote, editNote, onKeyword);
    BindToRows(
        Command::RemoveNote, [this] { actions_.RemoveNote(); }, onKeyword);

    BindToRows(Command::ToggleMark, mark(MarkCommand::Toggle));
    // Both ends of a range send the same MarkCommand::Range, which is also what a click with Shift
    // sends.
    BindToRows(Command::MarkRangeStart, mark(MarkCommand::Range));
    BindToRows(Command::MarkRangeEnd, mark(MarkCommand::Range));
    BindToRows(Command::MarkCaretValues, mark(MarkCommand::CaretValues));
    BindToRows(Command::ClearMarks, mark(MarkCommand::ClearAll), anyMarked);
    BindToRows(
        Command::DeleteMarked, [this] { actions_.DeleteMarked(); }, anyMarked);
    BindToRows(Command::MergeComparison, [this] { actions_.MergeComparison(); });
}

void CCkwView::BindClipboardCommands() {
    // Creates the keeper now. FocusedEdit() would first ask for it with a menu already open, too
    // late to have seen which field lost the focus.
    MenuFocusKeeper::instance();
    // These three use Bind because they serve whichever line edit has the focus. The row wrapper
    // would move the focus to the view afterwards and would refuse them while no document is
    // loaded.
    const auto inEdit = [] { return FocusedEdit() != nullptr; };
    Bind(Command::Copy, {[] { FocusedEdit()->copy(); }, inEdit});
    Bind(Command::Cut, {[] { RunOnFocusedEdit(&CRoamEdit::Cut, &QLineEdit::cut); }, inEdit});
    Bind(Command::Paste, {[] { RunOnFocusedEdit(&CRoamEdit::Paste, &QLineEdit::paste); }, inEdit});
}

void CCkwView::BindDisplayCommands() {
    // Serves as the enabled condition of one command and as the check mark of another. The empty
    // braces in the second call stand for no condition.
    const auto showsTopics = [this] { return doc_.kernel().globals().darurOravuMode > 0; };
    BindToRows(Command::ToggleExpansion, [this] { actions_.ToggleExpansionHere(ExpansionMode::Toggle); });
    BindToRows(Command::Collapse, [this] { actions_.ToggleExpansionHere(ExpansionMode::Collapse); });
    BindToRows(
        Command::CollapseAllTopics, [this] { actions_.CollapseAllTopics(); }, showsTopics);
    BindToRows(
        Command::DarurOravuMode, [this] { actions_.SwitchDarurOravuMode(); }, {}, showsTopics);
    BindToRows(Command::InterviewSetup, [this] { OnInterviewSetup(); });

    // These conditions are the only bounds on the zoom here, since ChangeZoom takes its argument
    // unchecked. At kLargestZoom, ZoomIn is disabled, so zoom_ + 1 is not asked for.
    Bind(Command::ZoomReset, {[this] { ChangeZoom(0); }, [this] { return zoom_ != 0; }});
    Bind(Command::ZoomIn, {[this] { ChangeZoom(zoom_ + 1); }, [this] { return zoom_ < kLargestZoom; }});
    Bind(Command::ZoomOut, {[this] { ChangeZoom(zoom_ - 1); }, [this] { return zoom_ > kSmallestZoom; }});
}

void CCkwView::BindClientCommands() {
    BindToRows(Command::SaveAndNotify, [this] { SaveAndNotify(); });
    BindToRows(
        Command::Warnings, [this] { ToggleWarningsWindow(); }, [this] { return IsWarningsCommandEnabled(); },
        [this] { return warnings_.isOpen(); });
    // The plan commands must stay consecutive in Command, starting at Production and in the order
    // of the plan numbers: plan 2 is bound to Production + 2. The loop variable is captured by
    // value, so each handler keeps its own plan.
    for (int plan = 0; plan <= kLastPlan; ++plan)
        BindToRows(
            static_cast<Command>(static_cast<int>(Command::Production) + plan),
            [this, plan] { OnPlanChosen(plan); }, {},
            [this, plan] { return doc_.isLoaded() && doc_.kernel().globals().currentPlan == plan; });
}

void CCkwView::ChangeZoom(int zoom) {
    host().WriteProfileInt(kEditorSection, kZoomKey, zoom);
    SetZoom(zoom);
    UpdateActiveRow(GetActiveRowNo());
}

void CCkwView::ArmLetterPresets() {
    editors_.activeEdit()->RedirectLetters();
    const std::string prompt = doc_.kernel().messenger().LoadString(kPresetPromptString);
    host().SetStatusText(prompt);
    ShowMessageTip(prompt);
}

void CCkwView::ToggleWarningsWindow() {
    if (warnings_.isOpen())
        return review_.CloseWarningsWindow();
    // Saves the row being edited first, so that the window opens after the pending entry has been
    // handed to the document.
    doc_.SaveRowChanges(false);
    review_.ShowWarningsWindow(WarningsMode::NoOk);
}

// Whoever shows the command's state also keeps the checks up to date, between two keys.
bool CCkwView::IsWarningsCommandEnabled() {
    // Asking for the state has a side effect: it starts a pending recheck. BindToRows asks only
    // with a document loaded, so the client can be read here.
    if (doc_.client().recheckNeeded)
        recheck_.start();
    // An open window keeps the command enabled even without findings, so that the same command can
    // close it.
    return warnings_.isOpen() || review_.mayHaveFindings();
}

void CCkwView::SaveAndNotify() {
    // A save that fails ends here, and neither message goes out.
    if (!doc_.FileSave({.force = true}))
        return;
    host().Send({WM_KWED_DATACHANGED});
    host().Post({WM_KWED_SAVEDONREQUEST});
}

}  // namespace korvan
