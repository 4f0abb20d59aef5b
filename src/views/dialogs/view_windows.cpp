/*
 * Opens the dialogs that the keyword view asks for and turns their outcome into values: a name, an
 * index choice, a path or a bool. The two name dialogs share a base that owns the field and its
 * buttons. The add dialog can open the keyword index on top of itself, and works on the same
 * lastIndexKind_ as the index opened directly. Text passes from Qt to the editor's form on its way
 * out.
 */
#include "views/dialogs/view_windows.h"

#include <QtWidgets>

#include "editor/document/ckw_doc.h"
#include "views/dialogs/dialog.h"
#include "views/dialogs/file_window.h"
#include "views/dialogs/index_dialogs.h"
#include "views/dialogs/interview_setup_dialog.h"
#include "views/dialogs/keyword_list_box.h"

namespace korvan {
namespace {

class NameDialog : public Dialog {
public:
    std::optional<std::string> Ask() {
        // Accepting an empty field returns an empty string, not an empty optional.
        return Run() == Accepted ? std::optional(ToEditorText(name_->text())) : std::nullopt;
    }

protected:
    static constexpr int kLongestName = 19;

    NameDialog(const DialogContext& context, const Phrase& title, int helpTopic)
        : Dialog(context, title), name_(AddField({"&Keyword:", "&Mot-clé :"}, new QLineEdit)) {
        // The limit also cuts text set from code, such as an initial name or one taken from the
        // index.
        name_->setMaxLength(kLongestName);
        AddOkCancel();
        AddHelp(helpTopic);
    }

    QLineEdit* name_;
};

class CFindKwDialog final : public NameDialog {
public:
    explicit CFindKwDialog(const DialogContext& context)
        : NameDialog(context, {"Find a keyword", "Rechercher un mot-clé"}, 1404) {}
};

class CNewKwDialog final : public NameDialog {
public:
    CNewKwDialog(const DialogContext& context, const EditorKernel& kernel, std::string_view initial,
                 IndexKind& indexKind)
        : NameDialog(context, {"Add a keyword", "Ajouter un mot-clé"}, 243) {
        name_->setText(ToQString(initial));
        // textEdited reports the user's edits and not setText. The initial name, a name from the
        // index and the shortened name set in AcceptAtBlank therefore do not trigger the slot.
        connect(name_, &QLineEdit::textEdited, this, &CNewKwDialog::AcceptAtBlank);

        QPushButton* index = AddAction({"Index (F8)…", "Index (F8)…"});
        index->setShortcut(Qt::Key_F8);
        connect(index, &QPushButton::clicked, this, [this, &kernel, &indexKind] {
            // indexKind is the caller's variable, held by reference, so it must outlive this
            // dialog.
            const IndexChoice choice = CKwIndexDlg(childContext(), kernel, indexKind).Ask();
            // Any other result leaves the typed name as it was.
            if (choice.result == IndexChoice::kAdd)
                name_->setText(ToQString(choice.name));
            name_->setFocus();
        });
        SetDraggable();
    }

    // Showing selects the whole text, and the next letter would replace it.
    void setVisible(bool visible) override {
        NameDialog::setVisible(visible);
        // This has to follow the base call, which makes the selection; end(false) drops it and
        // puts the cursor after the last letter.
        name_->end(false);
    }

private:
    void AcceptAtBlank(const QString& text) {
        if (!text.contains(' '))
            return;
        // A blank ends the name as OK would: "ABC 12", typed or pasted, is cut to "ABC" before the
        // dialog closes, so Ask returns the name alone.
        name_->setText(text.section(' ', 0, 0));
        accept();
    }
};

}  // namespace

std::optional<std::string> ViewWindows::AskKeywordName(std::string_view initial) {
    return CNewKwDialog(context_, doc_.kernel(), initial, lastIndexKind_).Ask();
}

std::optional<std::string> ViewWindows::AskKeywordToFind() {
    return CFindKwDialog(context_).Ask();
}

IndexChoice ViewWindows::ShowKeywordIndex() {
    return CKwIndexDlg(context_, doc_.kernel(), lastIndexKind_).Ask();
}

IndexChoice ViewWindows::ShowDrillIndex(std::string_view parameters) {
    // The drill index is not given lastIndexKind_, so opening it leaves the remembered kind alone.
    return CKwIndexDlg_Drill::Open(context_, doc_.kernel(), DrillRequest::Parse(parameters));
}

void ViewWindows::ShowKeywordHelp(int kwIndex, int ownerIndex) {
    OpenKeywordHelp(context_, KeywordIndex(doc_.kernel()), kwIndex, ownerIndex);
}

std::optional<std::string> ViewWindows::ChooseFile(std::string_view initial) {
    const QString path =
        AskForFile(context_, {.title = ToQString({"Choose a file", "Choisir un fichier"}, context_.language),
                              .start = ToQString(initial)});
    // An empty path means that no file was chosen, so it returns without a message.
    if (path.isEmpty())
        return std::nullopt;
    // The test comes before the conversion: a path that the editor's text cannot hold is refused
    // with an explanation instead of being stored altered.
    if (IsEditorText(path))
        return ToEditorText(path);
    ShowMessageBox(
        context_,
        ToQString({"The path of this file has characters that a return cannot hold. Rename or move the file.",
                   "Le chemin de ce fichier comporte des caractères qu'une déclaration ne peut pas contenir. "
                   "Renommez ou déplacez le fichier."},
                  context_.language),
        Dialog::Sign::Warning);
    return std::nullopt;
}

bool ViewWindows::AskInterviewSetup() {
    return CInterviewSetupDlg(context_, doc_.kernel()).Run() == QDialog::Accepted;
}

}  // namespace korvan
