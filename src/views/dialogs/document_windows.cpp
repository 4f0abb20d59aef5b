/*
 * Asks the user the questions that the document raises, and turns each answer into a plain value.
 * Each method builds a modal dialog on the stack, runs it and maps its result, so no window
 * outlives its question. Where there is more to return than yes or no, an Ask method or a switch
 * reads the choice after Run and before the dialog is destroyed. Esc or closing a window counts as
 * its cancelling or declining answer.
 */
#include "views/dialogs/document_windows.h"

#include <QtWidgets>

#include "views/dialogs/dialog.h"
#include "views/dialogs/keyword_list_box.h"

namespace korvan {
namespace {

class CKwSelDlg final : public Dialog {
public:
    // The base class is complete before list_ is initialised, so AddPane can already add to the
    // body there.
    CKwSelDlg(const DialogContext& context, const KeywordChoice& choice)
        : Dialog(context, {"Choose a keyword", "Choisir un mot-clé"}),
          list_(AddPane({"&Keywords:", "&Mots-clés :"}, new CKwIndexListBox)) {
        // A caption from the caller replaces the general title set above.
        if (!choice.caption.empty())
            setWindowTitle(ToQString(choice.caption));
        std::vector<KeywordLine> lines;
        for (const KeywordChoice::Line& line : choice.lines)
            lines.push_back({.name = line.name, .description = line.description, .isMain = true});
        list_->SetLines(std::move(lines));
        // The first line is selected from the start, so Enter alone can accept it.
        list_->Select(0);
        connect(list_, &QAbstractItemView::doubleClicked, this, &QDialog::accept);
        AddOkCancel();
        AddHelp(KeywordChoice::kHelpTopic);
        resize(640, 380);
    }

    // The row counts in the order of choice.lines. Leaving the dialog without accepting gives no
    // value.
    std::optional<std::size_t> Ask() { return Run() == Accepted ? list_->selectedRow() : std::nullopt; }

private:
    CKwIndexListBox* list_;
};

class CSaveYesNoCancelDlg final : public Dialog {
public:
    // Any number but 0 and 1 would do, since those are Rejected and Accepted.
    static constexpr int kDiscard = 7;

    explicit CSaveYesNoCancelDlg(const DialogContext& context)
        : Dialog(context, {"Unsaved changes", "Modifications non enregistrées"}) {
        AddMessage(Sign::Question,
                   Text({"Do you want to save the changes to this client?",
                         "Voulez-vous enregistrer les modifications apportées à ce client\u00A0?"}));
        AddOk({"&Save", "&Enregistrer"});
        AddButton({"Do&n't save", "&Ne pas enregistrer"}, kDiscard);
        AddCancel();
    }
};

class COtherFamMemDlg final : public Dialog {
public:
    COtherFamMemDlg(const DialogContext& context, const std::vector<FamilyMemberLine>& members,
                    int currentClient)
        : Dialog(context, {"Other family member", "Autre membre de la famille"}),
          list_(AddPane({"&Members of the family:", "&Membres de la famille :"}, new QListWidget)) {
        for (const FamilyMemberLine& member : members) {
            // Giving the list as parent appends the item at once, which is why count() is already
            // 1 for the first member below. Dependants are indented by six spaces.
            auto* line =
                new QListWidgetItem((member.dependant ? "      " : "") + ToQString(member.name), list_);
            // The client's number travels with the line, so Ask does not depend on the order or
            // the text of the lines.
            line->setData(Qt::UserRole, member.clientId);
            if (member.clientId == currentClient || list_->count() == 1)
                list_->setCurrentItem(line);
        }
        connect(list_, &QAbstractItemView::doubleClicked, this, &QDialog::accept);
        // With no members there is nothing to open, but a new one can still be added.
        AddOk({"&Open", "&Ouvrir"})->setEnabled(!members.empty());
        AddButton({"&New member…", "&Nouveau membre…"}, kNewMember);
        AddCancel();
        AddHelp(1426);
    }

    // New member is tested first because it needs no selected line. Cancelling, or having no
    // current line, returns a default MemberChoice.
    MemberChoice Ask() {
        const int result = Run();
        if (result == kNewMember)
            return {MemberChoice::Action::NewMember};
        if (result != Accepted || !list_->currentItem())
            return {};
        return {MemberChoice::Action::Open, list_->currentItem()->data(Qt::UserRole).toInt()};
    }

private:
    static constexpr int kNewMember = 1427;

    QListWidget* list_;
};

class CInactiveEditDlg final : public Dialog {
public:
    explicit CInactiveEditDlg(const DialogContext& context)
        : Dialog(context, {"Inactive client", "Client inactif"}) {
        AddMessage(Sign::Question, Text({"This client is inactive for the tax year.",
                                         "Ce client est inactif pour l'année d'imposition."}));
        AddRadioButton({"Open the client and &leave it inactive", "Ouvrir le client et le &laisser inactif"},
                       true);
        // Only this button is kept: the two exclude each other and the first starts out checked,
        // so this one unchecked means that the client stays inactive.
        reactivate_ =
            AddRadioButton({"&Reactivate the client and open it", "&Réactiver le client et l'ouvrir"});
        AddOkCancel();
        AddHelp(605);
    }

    // The radio buttons count only when the dialog was accepted; otherwise the answer is Cancel,
    // whichever is checked.
    InactiveChoice Ask() {
        if (Run() != Accepted)
            return InactiveChoice::Cancel;
        return reactivate_->isChecked() ? InactiveChoice::Reactivate : InactiveChoice::Edit;
    }

private:
    QRadioButton* reactivate_;
};

class CKwNewCarryForwordsDlg final : public Dialog {
public:
    explicit CKwNewCarryForwordsDlg(const DialogContext& context)
        : Dialog(context, {"New carry-forwards", "Nouveaux reports"}) {
        AddMessage(
            Sign::Information,
            Text({"Last year's return has been recalculated since its amounts were carried forward. Do you "
                  "want to see the new amounts beside this return?",
                  "La déclaration de l'an dernier a été recalculée depuis le report de ses montants. "
                  "Voulez-vous voir les nouveaux montants à côté de cette déclaration\u00A0?"}));
        AddOk({"&Compare", "&Comparer"});
        AddCancel({"&Not now", "&Pas maintenant"});
        AddHelp(349);
    }
};

}  // namespace

std::optional<std::size_t> DocumentWindows::ChooseKeyword(const KeywordChoice& choice) {
    return CKwSelDlg(context_, choice).Ask();
}

bool DocumentWindows::AskSaveWithErrors() {
    Dialog dialog(context_, {"Errors in the data", "Erreurs dans les données"});
    dialog.AddMessage(
        Dialog::Sign::Warning,
        dialog.Text({"This client's data has errors. Choose OK to save it all the same, or Cancel to "
                     "see the errors.",
                     "Les données de ce client comportent des erreurs. Choisissez OK pour les "
                     "enregistrer quand même, ou Annuler pour voir les erreurs."}));
    dialog.AddOkCancel();
    return dialog.Run() == QDialog::Accepted;
}

// The dialog is a temporary that lives until Run has returned; only the number is used afterwards.
SaveAnswer DocumentWindows::AskSaveChanges() {
    switch (CSaveYesNoCancelDlg(context_).Run()) {
    case QDialog::Accepted: return SaveAnswer::Save;
    case CSaveYesNoCancelDlg::kDiscard: return SaveAnswer::Discard;
    // Takes in the Cancel button, Esc and closing the window, so that nothing is saved or
    // discarded without a clear choice.
    default: return SaveAnswer::Cancel;
    }
}

// No is proposed, so Enter pressed in haste does not confirm. A carriage return in the question
// becomes a line feed: "a\rb" is shown on two lines.
bool DocumentWindows::Confirm(std::string_view caption, std::string_view question) {
    return AskYesNoBox(context_, {.text = ToQString(question).replace('\r', '\n'),
                                  .caption = ToQString(caption),
                                  .sign = Dialog::Sign::Warning,
                                  .defaultYes = false});
}

MemberChoice DocumentWindows::ChooseFamilyMember(const std::vector<FamilyMemberLine>& members,
                                                 int currentClient) {
    return COtherFamMemDlg(context_, members, currentClient).Ask();
}

InactiveChoice DocumentWindows::AskEditInactiveClient() {
    return CInactiveEditDlg(context_).Ask();
}

bool DocumentWindows::AskCompareNewCarryForwards() {
    return CKwNewCarryForwordsDlg(context_).Run() == QDialog::Accepted;
}

}  // namespace korvan
