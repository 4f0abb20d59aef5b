// Applies the update packages with which other programs of the suite change a client's keywords.
//
// Each package loads its member, changes it and saves it, all under the family's lock. A buffer that finds
// the family locked is parked in the family file, for whoever next opens or closes it. A parked package
// leaves the family file in the very commit that saves what it changed, so that whatever stops the walk, a
// kill or a failure, each is applied once. While it lives, this object serves the document and its client
// records.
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

    // The first package names the family and the year; packages for any other are passed over. What waits
    // in the family file goes first, and the packages wait behind one that is still refused. The walk stops
    // at the first that fails. An empty buffer only applies what is parked for the document's family. An open
    // client is saved first and opened again afterwards. A package is applied only to the client it was
    // made for: one whose number names nobody now, or, where the package says who it was for, someone
    // else, is told and passed over, and holds back nothing.
    UpdateDelivery UpdateKeywordsWithChangesFromOneUpdateBuffer(ByteSpan buffer) override;

private:
    // What became of one package, or of a walk: PassedOver when one of those walked was not for the
    // client who holds its number now.
    enum class Outcome { Applied, PassedOver, Refused, Failed };
    // Who holds the number that a package names.
    enum class Holder { TheClient, Nobody, Another, Moved };

    // The packages of a buffer that are for one family file.
    struct Delivery {
        int familyId = 0;
        int taxYear = 0;
        // Those that belong to the family and year, each naming its family and year.
        std::vector<UpdatePackage> packages = {};
        // The plug-in hears of a delivery by its first package, whether or not that one is applied.
        std::optional<UpdatePackage> first = {};
    };

    void ApplyParked(int familyId) override;

    // Nothing when the buffer is damaged.
    std::optional<Delivery> Read(ByteSpan buffer) const;
    // What is parked in the family file of `familyId` and `taxYear`, each package for its own family,
    // client and year, or the file's where it names none. Those for no client or another family are
    // passed over.
    std::optional<std::vector<UpdatePackage>> ReadParked(ByteSpan bytes, int familyId, int taxYear) const;
    bool Park(int familyId, int taxYear, ByteSpan buffer) const;
    UpdateDelivery Deliver(Delivery& delivery);
    Outcome ApplyWaiting(int familyId, int taxYear, const std::vector<UpdatePackage>& behind);
    Outcome ApplyPackages(std::vector<UpdatePackage>& packages);
    Outcome ApplyParkedPackages(std::vector<UpdatePackage>& packages, int familyId, int taxYear, Bytes held);
    Outcome UpdateKeywordsWithChangesFromOneUpdatePackage(const UpdatePackage& package,
                                                          const std::optional<Bytes>& parkedAfter);
    Outcome ChangeMember(const UpdatePackage& package);
    Holder HolderOf(const UpdatePackage& package) const;
    // True when the number that the package names is no longer that of the client it was made for: the
    // preparer and the log are told why, and that it stays parked or in its file.
    bool PassesOver(const UpdatePackage& package, bool parked) const;
    void TellRefused(const UpdatePackage& package, bool othersWait) const;

    CCkwDoc& doc_;
    EditorHostContext_t& host_;
};

}  // namespace korvan
