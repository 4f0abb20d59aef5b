#include "views/exchange/exchange_features.h"

#include "editor/document/ckw_doc.h"
#include "kernel/setup/editor_kernel.h"
#include "records/client/client_records.h"
#include "views/exchange/comparison_dialogs.h"
#include "views/exchange/linked_import_dialogs.h"

namespace korvan {

ExchangeFeatures::ExchangeFeatures(CCkwDoc& doc, const DialogContext& context)
    : context_(context),
      type_(doc.records().kernel().globals().returnType),
      loader_(doc.records()),
      choice_(doc.records(), loader_, *this),
      imports_(doc, *this),
      updates_(doc) {}

std::optional<OtherClientChoice> ExchangeFeatures::AskOtherClient(const OtherClientChoice& preset) {
    CRhsOtherDlg dialog(context_, preset);
    return dialog.Run() == QDialog::Accepted ? std::optional(dialog.choice()) : std::nullopt;
}

std::optional<std::size_t> ExchangeFeatures::ChooseLine(SourceList list, std::span<const std::string> lines) {
    CRHSTemplateDlg dialog(context_, list);
    for (const std::string& line : lines)
        dialog.AddLine(line);
    if (dialog.Run() != QDialog::Accepted || dialog.selectedLine() < 0)
        return std::nullopt;
    return static_cast<std::size_t>(dialog.selectedLine());
}

std::optional<DataSource> ExchangeFeatures::AskWebDataSource(DataSource preset) {
    CRHSWebDataDlg dialog(context_, type_, preset);
    return dialog.Run() == QDialog::Accepted ? std::optional(dialog.source()) : std::nullopt;
}

std::optional<std::string> ExchangeFeatures::AskClientNumber(LinkedTable table, std::string_view preset,
                                                             const NumberCheck& accepts) {
    CRelatedPartyDlg dialog(context_, table, preset, accepts);
    return dialog.Run() == QDialog::Accepted ? std::optional(dialog.clientNumber()) : std::nullopt;
}

bool ExchangeFeatures::ConfirmLinkedClient(LinkedTable table, const LinkedClientSummary& summary) {
    return CRPConfirmDlg(context_, table, summary).Run() == QDialog::Accepted;
}

bool ExchangeFeatures::ConfirmAdjustment(ReturnType type, std::string_view explanation) {
    return CT1AdjustDlg(context_, type, explanation).Run() == QDialog::Accepted;
}

}  // namespace korvan
