/*
 * Asks for a new client's number and kind in three dialogs that share one base. Each constructor
 * fills its controls from a form, and Ask runs the dialog and writes the answers back on OK alone,
 * so Cancel leaves the form's fields as they were. The interview topics box is different: it sets
 * the profile switch as soon as it is toggled, whichever button then closes the dialog.
 */
#include <QtWidgets>

#include "views/dialogs/dialog.h"
#include "views/dialogs/document_windows.h"

namespace korvan {
namespace {

class NewClientDialog : public Dialog {
public:
    using Dialog::Dialog;

protected:
    // A derived constructor has to call this before RunFor is used, since number_ is null until
    // then.
    void AddNumber(int proposed) {
        body().addSpacing(4);
        number_ = AddField({"Client &number:", "&Numéro du client :"}, new QSpinBox);
        // The range must come before the value. A spin box starts with 0 to 99 and would cut a
        // proposed 1500 down to 99.
        number_->setRange(0, kLastClientNumber);
        number_->setButtonSymbols(QAbstractSpinBox::NoButtons);
        number_->setValue(proposed);
        number_->selectAll();
    }

    void AddProfileAndButtons(const ClientProfileSwitch& profile, int helpTopic) {
        QCheckBox* box = AddCheckBox({"Choose the interview &topics for each new client",
                                      "Choisir les su&jets de l'entrevue pour chaque nouveau client"},
                                     profile.isOn());
        // The switch is captured by value, so the handler does not depend on the form that it came
        // from.
        connect(box, &QCheckBox::toggled, this, [profile](bool on) { profile.Set(on); });
        AddOkCancel();
        AddHelp(helpTopic);
    }

    // On OK the number goes into the form's field.
    bool RunFor(int& clientNumber) {
        if (Run() != Accepted)
            return false;
        // Takes in typed text that the box has not yet turned into its value, so that the number
        // read next is the one on screen.
        number_->interpretText();
        clientNumber = number_->value();
        return true;
    }

    QSpinBox* number_ = nullptr;
};

class CNewFamilyHeadDlg final : public NewClientDialog {
public:
    CNewFamilyHeadDlg(const DialogContext& context, const NewFamilyHeadForm& form)
        : NewClientDialog(context, {"New client", "Nouveau client"}) {
        AddRadioButton({"The head of a new &family", "Le chef d'une nouvelle &famille"},
                       !form.joinsOpenFamily);
        joins_ = AddRadioButton({"A &member of the current family", "Un &membre de la famille actuelle"},
                                form.joinsOpenFamily);
        AddNumber(form.clientNumber);
        number_->setEnabled(form.isNumberEnabled());
        // The form decides whether the number is enabled at first. After that the choice does:
        // joining the open family disables the field, and going back to a new head enables it
        // again.
        connect(joins_, &QRadioButton::toggled, number_, &QWidget::setDisabled);
        AddProfileAndButtons(form.clientProfile, NewFamilyHeadForm::kHelpTopic);
    }

    bool Ask(NewFamilyHeadForm& form) {
        // The number is written back even when its field is disabled, and is then the one that was
        // proposed.
        if (!RunFor(form.clientNumber))
            return false;
        form.joinsOpenFamily = joins_->isChecked();
        return true;
    }

private:
    QRadioButton* joins_;
};

class CNewClientT1Dlg final : public NewClientDialog {
public:
    using Kind = NewFamilyMemberForm::Kind;

    CNewClientT1Dlg(const DialogContext& context, const NewFamilyMemberForm& form)
        : NewClientDialog(context, {"New family member", "Nouveau membre de la famille"}) {
        constexpr std::pair<Kind, Phrase> kKinds[] = {
            {Kind::Spouse, {"&Spouse", "Épou&x ou épouse"}},
            {Kind::CommonLawSpouse, {"&Common-law partner", "&Conjoint de fait"}},
            {Kind::HeadsDependant,
             {"&Dependant of the head of the family", "&Personne à charge du chef de famille"}},
            {Kind::SpousesDependant, {"Dependant of the s&pouse", "Personne à charge du c&onjoint"}},
        };
        AddName({"Head of the family:", "Chef de famille :"}, form.headName);
        AddName({"Spouse:", "Conjoint :"}, form.spouseName);
        for (const auto& [kind, label] : kKinds) {
            QRadioButton* button = AddRadioButton(label, kind == form.kind);
            button->setEnabled(form.isEnabled(kind));
            // The kind serves as the button's id, which Ask casts back. A button that is already
            // checked becomes the group's checked button as it is added.
            kinds_.addButton(button, static_cast<int>(kind));
        }
        AddNumber(form.clientNumber);
        AddProfileAndButtons(form.clientProfile, NewFamilyMemberForm::kHelpTopic);
        // form.kind has to be one of the four kinds above; with no button checked, checkedButton()
        // would be null.
        kinds_.checkedButton()->setFocus();
    }

    bool Ask(NewFamilyMemberForm& form) {
        if (!RunFor(form.clientNumber))
            return false;
        form.kind = static_cast<Kind>(kinds_.checkedId());
        return true;
    }

private:
    void AddName(const Phrase& label, const std::optional<std::string>& name) {
        // A missing name shows as a dash. Plain text keeps a name such as "<b>" from being read as
        // markup.
        AddField(label, new QLabel(name ? ToQString(*name) : "—"))->setTextFormat(Qt::PlainText);
    }

    QButtonGroup kinds_;
};

Phrase TitleOf(ReturnType type) {
    if (type == ReturnType::T2)
        return {"New corporation", "Nouvelle société"};
    if (type == ReturnType::T3)
        return {"New trust", "Nouvelle fiducie"};
    // Any type other than T2 and T3 gets the partnership title.
    return {"New partnership", "Nouvelle société de personnes"};
}

class CNewClientT2_T3Dlg final : public NewClientDialog {
public:
    CNewClientT2_T3Dlg(const DialogContext& context, const NewClientForm& form)
        : NewClientDialog(context, TitleOf(form.returnType)) {
        AddNumber(form.clientNumber);
        // The box exists only for a form that has a short return; otherwise shortForm_ stays null,
        // and Ask has to allow for that.
        if (form.hasShortForm()) {
            shortForm_ = AddCheckBox({"T2 &Short return", "Déclaration T2 &abrégée"}, form.shortForm);
            shortForm_->setEnabled(form.isShortFormEnabled());
        }
        AddProfileAndButtons(form.clientProfile, form.helpTopic());
    }

    bool Ask(NewClientForm& form) {
        if (!RunFor(form.clientNumber))
            return false;
        // Without the box the answer is false. A disabled box still reports its check mark.
        form.shortForm = shortForm_ && shortForm_->isChecked();
        return true;
    }

private:
    QCheckBox* shortForm_ = nullptr;
};

}  // namespace

bool DocumentWindows::AskNewFamilyHead(NewFamilyHeadForm& form) {
    // The dialog lives just for this statement; its answers are in the form before it is
    // destroyed.
    return CNewFamilyHeadDlg(context_, form).Ask(form);
}

bool DocumentWindows::AskNewFamilyMember(NewFamilyMemberForm& form) {
    return CNewClientT1Dlg(context_, form).Ask(form);
}

bool DocumentWindows::AskNewClient(NewClientForm& form) {
    return CNewClientT2_T3Dlg(context_, form).Ask(form);
}

}  // namespace korvan
