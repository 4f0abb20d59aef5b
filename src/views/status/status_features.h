// The status dialog, as the document opens it for the member that it names.
#pragma once

#include "editor/document/status_sheet.h"

namespace korvan {

class CCkwDoc;
struct DialogContext;

class StatusFeatures final : public StatusSheets {
public:
    StatusFeatures(CCkwDoc& doc, const DialogContext& dialogs) : doc_(doc), dialogs_(dialogs) {}

    std::unique_ptr<StatusSheet> OpenStatusSheet(CFamMemAllData& member, bool writable) override;

private:
    CCkwDoc& doc_;
    const DialogContext& dialogs_;
};

}  // namespace korvan
