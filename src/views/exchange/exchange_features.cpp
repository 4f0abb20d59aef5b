#include "views/exchange/exchange_features.h"

#include "editor/document/ckw_doc.h"
#include "views/exchange/comparison_dialogs.h"

namespace korvan {

ExchangeFeatures::ExchangeFeatures(CCkwDoc& doc, const DialogContext& context)
    : context_(context), loader_(doc.records()), choice_(doc.records(), loader_, *this), updates_(doc) {}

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
    CRHSWebDataDlg dialog(context_, preset);
    return dialog.Run() == QDialog::Accepted ? std::optional(dialog.source()) : std::nullopt;
}

}  // namespace korvan
