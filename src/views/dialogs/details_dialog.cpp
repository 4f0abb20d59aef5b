/*
 * Shows, read only, what is known of the keyword that is active in the document.
 * ShowKeywordDetails asks for a description of that keyword and runs a modal dialog over it. The
 * constructor fills the whole body from that description, so nothing is read again or written back
 * while the dialog is open.
 */
#include <QtWidgets>

#include "editor/document/ckw_doc.h"
#include "views/dialogs/dialog.h"
#include "views/dialogs/keyword_details.h"
#include "views/dialogs/view_windows.h"

namespace korvan {
namespace {

class CKwDetailsDlg final : public Dialog {
public:
    CKwDetailsDlg(const DialogContext& context, const KeywordDetails& details, bool diagnostic)
        : Dialog(context, {"Keyword details", "Détails du mot-clé"}) {
        Show({"Keyword:", "Mot-clé :"}, details.name);
        Show({"Values:", "Valeurs :"}, details.values);
        Show({"Description:", "Description :"}, details.description);
        Show({"Type of entry:", "Type de saisie :"}, details.typeNames);
        Show({"Lower limit:", "Limite inférieure :"}, details.lowerLimit);
        Show({"Upper limit:", "Limite supérieure :"}, details.upperLimit);
        Show({"Length:", "Longueur :"}, details.width);
        if (diagnostic)
            ShowDiagnostics(details);
        ShowFlag({"Caret mark (^)", "Marque d'accent circonflexe (^)"}, details.caretMark);
        ShowFlag({"Has a note", "Comporte une note"}, details.hasNote);
        ShowFlag({"Equals mark (=)", "Marque d'égalité (=)"}, details.equalsMark);
        AddOk({"Close", "Fermer"});
        AddHelp(335);
    }

private:
    // Called straight after the length row, so these rows join the same form and line up with
    // those above them.
    void ShowDiagnostics(const KeywordDetails& details) {
        Show({"Keyword number:", "Numéro du mot-clé :"}, std::to_string(details.number));
        Show({"Code list:", "Liste de codes :"}, details.codeList);
        Show({"Code:", "Code :"}, details.code);
        Show({"Group:", "Groupe :"}, std::to_string(details.group));
        Show({"Index:", "Indice :"}, std::to_string(details.position.kwIndex));
        Show({"Occurrence:", "Occurrence :"}, std::to_string(details.position.occurrence));
        Show({"Line:", "Ligne :"}, std::to_string(details.position.line));
        Show({"Link:", "Lien :"}, std::to_string(details.position.linkId));
        Show({"File:", "Fichier :"}, details.fileTag);
    }

    void Show(const Phrase& label, const std::string& text) {
        QLabel* value = AddField(label, new QLabel(ToQString(text)));
        // Without this a value such as "<b>" could be taken for markup and vanish from view.
        value->setTextFormat(Qt::PlainText);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        value->setWordWrap(true);
        // A wrapping label can be squeezed very narrow; 56 average characters keep a long
        // description readable.
        value->setMinimumWidth(56 * fontMetrics().averageCharWidth());
    }

    void ShowFlag(const Phrase& label, bool set) {
        QCheckBox* box = AddCheckBox(label, set);
        box->setFocusPolicy(Qt::NoFocus);
        // The click has already toggled the box when this runs: with set true it is now unchecked,
        // and is checked again. setChecked does not emit clicked, so the handler does not call
        // itself.
        connect(box, &QCheckBox::clicked, box, [box, set] { box->setChecked(set); });
    }
};

}  // namespace

// When the active keyword yields no description, no window opens.
void ViewWindows::ShowKeywordDetails() {
    if (const std::optional<KeywordDetails> details = DescribeActiveKeyword(doc_))
        CKwDetailsDlg(context_, *details, doc_.kernel().settings().isDiagnostic()).Run();
}

}  // namespace korvan
