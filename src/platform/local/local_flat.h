// The data library over a folder that several workstations may share. No file is opened before it
// is needed.
#pragma once

#include <map>
#include <set>

#include "platform/local/client_database.h"
#include "platform/local/client_locks.h"
#include "platform/local/client_maintenance.h"

namespace korvan {

class LocalFlat final : public FlatLibrary {
public:
    LocalFlat(const Workstation& station, const ReturnType& type);

    const Settlement& Settle() override;
    const Settlement& settlement() const override { return settlement_; }
    ClientDatabase& database() override;
    std::unique_ptr<CFamFile> NewFamFile() override;
    std::unique_ptr<CClientLockMgr> NewLockMgr() override;

    std::filesystem::path FamilyFilePath(int familyId, int taxYear) const override {
        return layout().familyFile(familyId, taxYear);
    }

    FlatError DeleteClient(int clientId) override;
    FlatError DeleteFamily(int familyId) override;
    FlatError RenumberClient(int oldId, int newId) override;
    FlatError DiscardClient(int clientId, int taxYear) override;
    std::optional<LockResult> ChangesHolder() const override;

    bool RecordEvent(const AuditEntry& entry) override;
    // Oldest first.
    std::vector<AuditEntry> AuditTrail();

    // Sets a family's file aside, so that nobody edits it, or gives it back.
    [[nodiscard]] FlatError SetFlagged(int familyId, int taxYear, bool flagged);

private:
    DataLayout layout() const { return {station_.dataFolder, type_}; }
    // Settles first, and refuses every change of the type's clients while a record cannot be read.
    ClientDatabase& Settled();
    int FamilyOf(int clientId);
    // The manager of this workstation that holds the family: `spare`, unless another already did.
    LocalLockMgr& Hold(int familyId, LocalLockMgr& spare);

    const Workstation& station_;
    const ReturnType& type_;
    std::map<ReturnType, ClientDatabase> databases_;
    sql::LazyDatabase audit_;
    LocalLockMgr::Registry locks_;
    Settlement settlement_;
    // The types whose changes were settled once: a start waits for another workstation's change.
    std::set<ReturnType> settled_;
};

}  // namespace korvan
