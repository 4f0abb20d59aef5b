// The financial statements as the document, the view and the client's records call on them.
#pragma once

#include "editor/document/document_features.h"
#include "records/client/client_hooks.h"
#include "views/rows/view_features.h"

namespace korvan {

class CCkwDoc;
struct DialogContext;

// One object stands behind three interfaces. It holds no statement data of its own, so what it
// works on is the return the document has at the time of the call.
class StatementFeatures final : public StatementTotals, public StatementCommands, public StatementDialog {
public:
    StatementFeatures(CCkwDoc& doc, const DialogContext& dialogs) : doc_(doc), dialogs_(dialogs) {}

    bool IsGifiTotalCode(int code, int schedule) const override;
    void StoreTotals() override;

    void ImportGifiIntoKeywords() override;
    void RecomputeGifiTotals() override;
    void RemoveGifiTotalRows() override;

    void EditStatementItems() override;

private:
    [[nodiscard]] bool MayChange(int keyword);
    void ReloadComparisonAndRows();
    void RecordImport(std::string_view path);

    // Held by reference, as is the dialog context: both must outlive this object.
    CCkwDoc& doc_;
    const DialogContext& dialogs_;
};

}  // namespace korvan
