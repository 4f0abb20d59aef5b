// Answers the rules' questions about other people from their saved records.
#pragma once

#include <optional>

#include "kernel/store/family_facts.h"

namespace korvan {

class CFamFile;
class EditorKernel;

class StoredFamilyFacts final : public FamilyFacts {
public:
    StoredFamilyFacts(const EditorKernel& kernel, const CFamFile& family)
        : kernel_(kernel), family_(family) {}

    // Read once for each load of a client, and again when the member's partner or role changes.
    const PartnerFacts& LoadPartnerFacts() override;
    bool CheckRelatedClientRecord(int clientId) override;

    void Forget() { partner_.reset(); }

private:
    const EditorKernel& kernel_;
    const CFamFile& family_;
    std::optional<PartnerFacts> partner_;
};

}  // namespace korvan
