// Comparison data, linked-client imports and update packages, with their dialogs, plugged into one document.
#pragma once

#include "editor/updates/keyword_updates.h"
#include "exchange/comparison/comparison_choice.h"
#include "exchange/comparison/comparison_loader.h"
#include "exchange/import/linked_imports.h"
#include "views/dialogs/dialog.h"
#include "views/rows/view_features.h"

namespace korvan {

class ExchangeFeatures final : public ComparisonSources,
                               private ComparisonDialogs,
                               private LinkedImportDialogs {
public:
    // The document has started. Both outlive this.
    ExchangeFeatures(CCkwDoc& doc, const DialogContext& context);

    // Where the download modes register.
    ComparisonLoader& loader() { return loader_; }
    LinkedImports& linkedImports() { return imports_; }

    bool hasTemplates() const override { return choice_.hasTemplates(); }
    bool SwitchComparison(RhsMode mode) override { return choice_.SwitchComparison(mode); }

private:
    std::optional<OtherClientChoice> AskOtherClient(const OtherClientChoice& preset) override;
    std::optional<std::size_t> ChooseLine(SourceList list, std::span<const std::string> lines) override;
    std::optional<DataSource> AskWebDataSource(DataSource preset) override;

    std::optional<std::string> AskClientNumber(LinkedTable table, std::string_view preset,
                                               const NumberCheck& accepts) override;
    bool ConfirmLinkedClient(LinkedTable table, const LinkedClientSummary& summary) override;
    bool ConfirmAdjustment(ReturnType type, std::string_view explanation) override;

    const DialogContext& context_;
    ReturnType type_;
    ComparisonLoader loader_;
    ComparisonChoice choice_;
    LinkedClientImports imports_;
    KeywordUpdates updates_;
};

}  // namespace korvan
