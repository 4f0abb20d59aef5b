/*
 * Gathers what an import needs and leaves the importing to the caller. The first dialog collects
 * the path and the four switches and, when the file is needed, reads it as soon as OK is pressed,
 * so that a bad path can be corrected in place. The second shows the file's details beside those
 * of the open return. One request carries the result: the first dialog fills it, the second reads
 * it, and AskGifiImport() moves it out.
 */
#include "views/gifi/import_dialogs.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "kernel/setup/editor_kernel.h"
#include "kernel/store/tax_return.h"
#include "platform/files.h"
#include "views/dialogs/dialog.h"
#include "views/dialogs/file_window.h"

namespace korvan {
namespace {

constexpr int kOptionsHelp = 2062;
constexpr int kConfirmationHelp = 2069;

constexpr int kFilePartnershipString = 1105;
constexpr int kReturnPartnershipString = 1106;
constexpr int kUpdatePartnershipString = 1108;
constexpr int kCannotOpenString = 58819;
constexpr int kNotGifiString = 58820;

constexpr std::string_view kPathKey = "gifi_path";
constexpr int kLongestPath = 255;
constexpr Phrase kTitle{"Import GIFI Statements", "Importer les états de l'IGRF"};
constexpr Phrase kDamagedLine{"Line %1 is damaged. Nothing was imported.",
                              "La ligne %1 est endommagée. Rien n'a été importé."};

// One entry drives a check box, its profile value and the option it sets; the pointer to member
// says which field of the options that is.
struct Switch {
    Phrase label;
    std::string_view key;
    bool GifiImportOptions::*option;
};

// The keyword switch must stay last, because the constructor rewords boxes_.back() for a
// partnership.
constexpr Switch kSwitches[] = {
    {{"&Balance sheet", "&Bilan"}, "gifi_import_bs", &GifiImportOptions::balanceSheet},
    {{"&Income statement", "État des &résultats"},
     "gifi_import_incstate",
     &GifiImportOptions::incomeStatement},
    {{"&Notes", "&Notes"}, "gifi_import_notes", &GifiImportOptions::notes},
    {{"&Update the keywords of the corporation's schedules",
      "&Mettre à jour les mots-clés des annexes de la société"},
     "gifi_update_kws",
     &GifiImportOptions::updateKeywords},
};

bool IsPartnership(const EditorKernel& kernel) {
    return kernel.globals().returnType == ReturnType::T5013;
}

class CImportGifiDlg final : public Dialog {
public:
    CImportGifiDlg(const DialogContext& context, const EditorKernel& kernel)
        : Dialog(context, kTitle), kernel_(kernel), profile_(*kernel.host().application) {
        // The path that belongs to this return wins; the profile's is used only when that one is
        // empty.
        std::string path = LastGifiImportPath(kernel.taxReturn());
        if (path.empty())
            path = profile_.GetProfileString(kEditorSection, kPathKey, "");
        path_ = AddField({"&File:", "&Fichier :"}, new QLineEdit(ToQString(path)));
        path_->setMaxLength(kLongestPath);
        path_->setMinimumWidth(fontMetrics().averageCharWidth() * 55);
        path_->selectAll();

        // A box starts from the profile or, where that has no entry, from the option's initial
        // value in the request.
        for (const Switch& choice : kSwitches)
            boxes_.push_back(AddCheckBox(
                choice.label,
                profile_.GetProfileInt(kEditorSection, choice.key, request_.options.*choice.option) != 0));
        if (IsPartnership(kernel))
            boxes_.back()->setText(ToQString(kernel.messenger().LoadString(kUpdatePartnershipString)));

        connect(AddAction({"Br&owse…", "&Parcourir…"}), &QPushButton::clicked, this, [this] { Browse(); });
        AddOkCancel();
        AddHelp(kOptionsHelp);
    }

    GifiImportRequest& request() { return request_; }

    void accept() override {
        GifiImportOptions& options = request_.options;
        options.path = ToEditorText(path_->text());
        for (std::size_t index = 0; index < boxes_.size(); ++index)
            options.*kSwitches[index].option = boxes_[index]->isChecked();
        // A file that cannot be read keeps the dialog open and leaves the profile as it was. When
        // no chosen option needs the file, it is not read and the path goes unchecked.
        if (options.readsFile() && !ReadFile())
            return;

        profile_.WriteProfileString(kEditorSection, kPathKey, options.path);
        for (const Switch& choice : kSwitches)
            profile_.WriteProfileInt(kEditorSection, choice.key, options.*choice.option);
        Dialog::accept();
    }

private:
    void Browse() {
        const QString chosen = AskForFile(childContext(), {.title = windowTitle(), .start = path_->text()});
        // An empty answer leaves the path as it was.
        if (!chosen.isEmpty())
            path_->setText(chosen);
    }

    bool ReadFile() {
        std::variant<GifiFile, GifiFileFault> read = ImportGifiFile(QStringToPath(path_->text()));
        if (GifiFile* file = std::get_if<GifiFile>(&read)) {
            // Kept in the request, so that the confirmation shows what was read here without
            // opening the file again.
            request_.file = std::move(*file);
            return true;
        }
        const GifiFileFault& fault = std::get<GifiFileFault>(read);
        const int reason = fault.error == GifiFileError::CannotOpen ? kCannotOpenString : kNotGifiString;
        QString text = ToQString(kernel_.messenger().LoadString(reason)) + '\n' + path_->text();
        if (fault.line != 0)
            text += '\n' + Text(kDamagedLine).arg(fault.line);
        ShowMessageBox(childContext(), text, Sign::Warning);
        path_->setFocus();
        path_->selectAll();
        return false;
    }

    const EditorKernel& kernel_;
    HostApplication& profile_;
    GifiImportRequest request_;
    QLineEdit* path_;
    std::vector<QCheckBox*> boxes_;  // in the order of kSwitches
};

class CGifiConfirmDlg final : public Dialog {
public:
    CGifiConfirmDlg(const DialogContext& context, const EditorKernel& kernel,
                    const GifiImportRequest& request)
        : Dialog(context, kTitle) {
        const auto whose = [&](const Phrase& corporation, int partnershipString) {
            return IsPartnership(kernel) ? ToQString(kernel.messenger().LoadString(partnershipString))
                                         : Text(corporation);
        };
        const GifiHeader& header = request.file.header;
        const TaxReturn& taxReturn = kernel.taxReturn();

        AddText(Text({"Import these statements into the open return?",
                      "Importer ces états dans la déclaration ouverte\u00A0?"}));
        body().addLayout(facts_);
        facts_->setColumnStretch(1, 1);
        AddFact(Text({"File:", "Fichier :"}), request.options.path);
        AddFact(Text({"Created:", "Créé le :"}), header.created);
        AddFact(whose({"Corporation in the file:", "Société du fichier :"}, kFilePartnershipString),
                header.name);
        AddFact(
            whose({"Corporation in the return:", "Société de la déclaration :"}, kReturnPartnershipString),
            taxReturn.values(kw::LastName).text());
        AddFact(Text({"Year end in the file:", "Fin d'exercice du fichier :"}), header.yearEnd);
        AddFact(Text({"Year end in the return:", "Fin d'exercice de la déclaration :"}),
                YearFirst(taxReturn.values(kw::YearEnd).text()));
        AddOkCancel();
        AddHelp(kConfirmationHelp);
    }

private:
    // "31-12-2025" becomes "2025-12-31".
    static std::string YearFirst(std::string_view date) {
        // For "31-12-2025" the pieces are 2025 from position 6, 12 from 3 and 31 from 0. A shorter
        // text gives an empty one, as substr() throws when it starts past the end.
        return date.size() < 10
                   ? ""
                   : FillText("%s-%s-%s", {date.substr(6, 4), date.substr(3, 2), date.substr(0, 2)});
    }

    void AddFact(const QString& label, std::string_view text) {
        // Each fact puts two widgets in the grid, so half the count is the next free row: after
        // three facts there are 6, and the fourth goes to row 3. Taken before the new widgets are
        // added.
        const int row = facts_->count() / 2;
        auto* value = new QLabel;
        value->setTextFormat(Qt::PlainText);  // the file's texts are not ours
        value->setText(ToQString(text));
        facts_->addWidget(new QLabel(label), row, 0);
        facts_->addWidget(value, row, 1);
    }

    QGridLayout* facts_ = new QGridLayout;
};

}  // namespace

std::optional<GifiImportRequest> AskGifiImport(const DialogContext& context, const EditorKernel& kernel) {
    CImportGifiDlg choice(context, kernel);
    if (choice.Run() != QDialog::Accepted)
        return std::nullopt;
    GifiImportRequest& request = choice.request();
    // Without a file there are no details to compare, so the second dialog is left out. Declining
    // it gives up the import, though the first dialog has already stored its choices in the
    // profile.
    if (request.options.readsFile() && CGifiConfirmDlg(context, kernel, request).Run() != QDialog::Accepted)
        return std::nullopt;
    // The request is a member of choice, which ends with this function; moving it out spares a
    // copy of the file's contents.
    return std::move(request);
}

}  // namespace korvan
