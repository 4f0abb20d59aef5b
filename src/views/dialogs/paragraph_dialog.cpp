/*
 * Edits a note in a plain text pane while holding it to a greatest length and, if asked, a number
 * of lines. ApplyLimits runs once before the dialog opens and again after each change to the text.
 * The document's modified flag decides whether TakeChangedText has anything to give. Lines end in
 * a single character inside the pane and become CR LF on the way out.
 */
#include <QtWidgets>

#include "editor/document/ckw_doc.h"
#include "kernel/store/para_access.h"
#include "views/dialogs/dialog.h"
#include "views/dialogs/view_windows.h"

namespace korvan {
namespace {

// A line end is stored as one character, which is also how the text pane counts it.
constexpr int kLongestText = CParaAccess::kLongestNote;
constexpr int kLongestLastLine = 255;
constexpr int kWidestLine = 512;
constexpr int kUsualWidth = 80;
constexpr int kAnyNumberOfLines = 99;
constexpr int kTooManyLinesString = 2594;

// Notes are stored with CR LF between their lines.
class CDlgParaEdit final : public Dialog, public ParagraphEditor {
public:
    // A width above 512 is replaced by 80, and 99 lines become 0, which ApplyLimits takes as no
    // limit. The messenger is kept by reference and has to outlive the editor.
    CDlgParaEdit(const DialogContext& context, const Messenger& messenger, const ParagraphRequest& request)
        : Dialog(context, {"Note", "Note"}),
          messenger_(messenger),
          width_(request.width > kWidestLine ? kUsualWidth : request.width),
          mostLines_(request.mostLines == kAnyNumberOfLines ? 0 : request.mostLines),
          edit_(AddPane({"&Text:", "&Texte :"}, new QPlainTextEdit)) {
        if (!request.title.empty())
            setWindowTitle(ToQString(request.title));
        edit_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
        edit_->setTabChangesFocus(true);
        edit_->setPlainText(ToQString(request.text));
        // Filling the pane must not count as a change by the user. The limits are connected after
        // this, so the first text is checked in Run.
        edit_->document()->setModified(false);
        connect(edit_, &QPlainTextEdit::textChanged, this, &CDlgParaEdit::ApplyLimits);
        // Return alone starts a new line in the pane, so closing from the keyboard takes
        // Ctrl+Return.
        connect(new QShortcut(Qt::CTRL | Qt::Key_Return, this), &QShortcut::activated, this,
                &QDialog::accept);

        connect(AddAction({"&Clear", "&Effacer"}), &QPushButton::clicked, this, [this] {
            // Clearing is an ordinary edit, so it can be undone and marks the note as changed.
            CutFrom(0);
            edit_->setFocus();
        });
        AddOkCancel();
        AddHelp(238);
        const int columns = request.wide ? 100 : 70;
        resize(columns * edit_->fontMetrics().horizontalAdvance('0') + 60, request.wide ? 480 : 340);
    }

    bool Run() override {
        // Lines cut here count as a change, so TakeChangedText then returns the shortened note.
        ApplyLimits();
        return Dialog::Run() == Accepted;
    }

    std::optional<std::string> TakeChangedText() override {
        if (!edit_->document()->isModified())
            return std::nullopt;
        // Resetting the flag means that a second call gives nothing until the text changes again.
        edit_->document()->setModified(false);
        return ToEditorText(edit_->toPlainText().replace("\n", "\r\n"));
    }

private:
    void CutFrom(int position) {
        QTextCursor cursor(edit_->document());
        cursor.setPosition(position);
        cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        edit_->setTextCursor(cursor);
    }

    // What no longer fits is taken from the text just typed or pasted, not from the end of the note.
    void ApplyLengthLimit() {
        // characterCount() includes the final paragraph separator, hence the 1: an empty document
        // counts as 0 characters.
        const auto excess = [this] { return edit_->document()->characterCount() - 1 - kLongestText; };
        QTextCursor cursor = edit_->textCursor();
        if (excess() <= 0 || cursor.atStart())
            return;
        // With 5 characters too many and the cursor at 20, the characters from 15 to 20 go. The
        // bound of 0 keeps the start inside the text when the excess is larger than what precedes
        // the cursor.
        cursor.setPosition(std::max(cursor.position() - excess(), 0), QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        QApplication::beep();
    }

    void ApplyLimits() {
        if (limiting_)
            return;
        // The cuts below fire textChanged again; the flag stops that call from nesting, and the
        // rollback restores it on every way out.
        const QScopedValueRollback limiting(limiting_, true);
        ApplyLengthLimit();
        if (mostLines_ <= 0 || edit_->blockCount() <= mostLines_)
            return;

        const QTextBlock last = edit_->document()->findBlockByNumber(mostLines_ - 1);
        const int longest = width_ > 0 ? std::min(width_, kLongestLastLine) : kLongestLastLine;
        // A block's length includes its separator, hence the 1. With a limit of 5 lines and a
        // width of 80, a fifth line of 200 characters is cut after 80, and everything below it
        // goes. A width of 0 allows 255. The width is applied only here, when there are too many
        // lines.
        CutFrom(last.position() + std::min(last.length() - 1, longest));
        ShowMessageBox(childContext(), ToQString(messenger_.LoadString(kTooManyLinesString, {mostLines_})));
    }

    const Messenger& messenger_;
    int width_;
    int mostLines_;  // 0 for no limit
    QPlainTextEdit* edit_;
    bool limiting_ = false;
};

}  // namespace

std::unique_ptr<ParagraphEditor> ViewWindows::MakeParagraphEditor(const ParagraphRequest& request) {
    return std::make_unique<CDlgParaEdit>(context_, doc_.kernel().messenger(), request);
}

}  // namespace korvan
