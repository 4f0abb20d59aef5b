// Applies the update packages with which other programs of the suite change a client's keywords.
//
// Each package loads its member, changes it and saves it, all under the family's lock. A buffer that finds
// the family locked is parked in the family file, for whoever next opens or closes it. A parked package
// stays parked until it has been saved, and no longer. While it lives, this object serves the document and
// its client records.
#pragma once

#include <optional>

#include "editor/document/document_features.h"
#include "platform/update.h"
#include "records/client/client_hooks.h"

namespace korvan {

class CCkwDoc;

class KeywordUpdates final : public UpdatePackages, private PendingUpdates {
public:
    // The document has started, and outlives this.
    explicit KeywordUpdates(CCkwDoc& doc);
    ~KeywordUpdates() override;
    KeywordUpdates(const KeywordUpdates&) = delete;
    KeywordUpdates& operator=(const KeywordUpdates&) = delete;

    // The first package names the family and the year; packages for any other are passed over. The walk
    // stops at the first that fails. An empty buffer only applies what is parked for the document's family.
    // An open client is saved first and opened again afterwards.
    bool UpdateKeywordsWithChangesFromOneUpdateBuffer(ByteSpan buffer) override;

private:
    // The packages of a buffer that are for one family file.
    struct Delivery {
        int familyId = 0;
        int taxYear = 0;
        std::vector<UpdatePackage> packages = {};  // those that belong to the family and year
        // The plug-in hears of a delivery by its first package, whether or not that one is applied.
        std::optional<UpdatePackage> first = {};
    };

    bool Apply(ByteSpan parked) override;

    std::optional<Delivery> Read(ByteSpan buffer, int ownFamilyId, int ownTaxYear) const;
    bool Park(const Delivery& delivery, ByteSpan buffer) const;
    bool ApplyWaitingSection(const Delivery& delivery);
    bool ApplyParked(ByteSpan parked, int familyId, int taxYear);
    bool ApplyPackages(Delivery& delivery);
    bool ParkRefused(const Delivery& delivery);
    bool UpdateKeywordsWithChangesFromOneUpdatePackage(const UpdatePackage& package);
    bool ChangeMember(const UpdatePackage& package);

    CCkwDoc& doc_;
    EditorHostContext_t& host_;
    bool refused_ = false;   // the filed-return guard refused the last package
    int refusedFamily_ = 0;  // whose refused packages were parked last, until the next open or close
};

}  // namespace korvan
