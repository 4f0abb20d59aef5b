/*
 * Shows each prompt in a box and reduces the answer to a bool where one is wanted. Tips go to the
 * keyword view first and fall back to a warning box.
 */
#include "views/dialogs/window_prompts.h"

#include <QPushButton>

#include "views/dialogs/dialog.h"
#include "views/rows/ckw_view.h"

namespace korvan {
namespace {

class CInputWarningDlg final : public Dialog {
public:
    CInputWarningDlg(const DialogContext& context, const QString& warning)
        : Dialog(context, {"Check this entry", "Vérifiez cette saisie"}) {
        AddMessage(Sign::Warning, warning);
        // The entry failed a check: keeping it takes its own button, and Enter goes back to correct it.
        AddOk({"&Keep the entry", "&Conserver la saisie"})->setDefault(false);
        QPushButton* correct = AddCancel();
        // The button gets both the default and the focus, because in a Qt dialog a focused push
        // button can take Enter from the default one.
        correct->setDefault(true);
        correct->setFocus();
    }
};

}  // namespace

void WindowPrompts::ShowMessage(std::string_view text) {
    ShowMessageBox(context_, ToQString(text), Dialog::Sign::Warning);
}

bool WindowPrompts::AskYesNo(std::string_view question, Proposal proposal) {
    return AskYesNoBox(context_, {.text = ToQString(question), .defaultYes = proposal == Proposal::Yes});
}

bool WindowPrompts::AskOkCancel(std::string_view question) {
    Dialog box(context_, {"", ""});
    box.AddMessage(Dialog::Sign::Warning, ToQString(question));
    box.AddOkCancel();
    return box.Run() == QDialog::Accepted;
}

void WindowPrompts::ShowTip(std::string_view text) {
    // The view is tried first. Without a view, or when it reports that it showed no tip, the box
    // makes sure that the text is still seen.
    if (!view_ || !view_->ShowMessageTip(text))
        ShowMessage(text);
}

bool WindowPrompts::AcceptWarning(std::string_view warning) {
    return CInputWarningDlg(context_, ToQString(warning)).Run() == QDialog::Accepted;
}

}  // namespace korvan
