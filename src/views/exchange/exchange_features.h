// Comparison data, linked-client imports and update packages, with their dialogs, plugged into one document.
#pragma once

#include "editor/updates/keyword_updates.h"
#include "exchange/comparison/comparison_choice.h"
#include "exchange/comparison/comparison_loader.h"
#include "views/dialogs/dialog.h"
#include "views/rows/view_features.h"

namespace korvan {

class ExchangeFeatures final : public ComparisonSources, private ComparisonDialogs {
public:
    // The document has started. Both outlive this.
    ExchangeFeatures(CCkwDoc& doc, const DialogContext& context);

    // Where the download modes register.
    ComparisonLoader& loader() { return loader_; }

    bool hasTemplates() const override { return choice_.hasTemplates(); }
    bool SwitchComparison(RhsMode mode) override { return choice_.SwitchComparison(mode); }

private:
    std::optional<OtherClientChoice> AskOtherClient(const OtherClientChoice& preset) override;
    std::optional<std::size_t> ChooseLine(SourceList list, std::span<const std::string> lines) override;
    std::optional<DataSource> AskWebDataSource(DataSource preset) override;

    const DialogContext& context_;
    ComparisonLoader loader_;
    ComparisonChoice choice_;
    KeywordUpdates updates_;
};

}  // namespace korvan
