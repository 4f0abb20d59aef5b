// A member of a local family file, with the changes staged for it.
#pragma once

#include <functional>
#include <map>

#include "platform/local/family_store.h"

namespace korvan {

class LocalMember final : public CFamMemAllData {
public:
    using Family = std::vector<std::unique_ptr<LocalMember>>;

    enum class Standing { Stored, Joining, Leaving, Gone };

    LocalMember(FamilyStore& store, const Family& family, MemberRow row, Standing standing)
        : standing(standing), store_(store), family_(family), row_(row) {}

    int clientId() const override { return row_.clientId; }
    int memberNumber() const override { return row_.number; }
    ClientType clientType() const override { return newType_.value_or(row_.type); }
    void ChangeMemberType(ClientType type) override;

    MemberIdentity identity() const override;
    bool IsInactive() const override { return identity().IsInactive(store_.taxYear()); }
    void In_Re_Activate() override;

    StatusWord GetYearProcStat() const override;
    void SetYearProcStat(StatusWord word) override;
    int carryForwardStamp() const override { return row_.carryForwardStamp; }

    RecordData ReadRec(int type, int plan = 0) const override;
    void WriteRec(int type, int plan, ByteSpan bytes) override;
    void MarkForDeletion(int type, int plan) override;

    void RemoveCalcResults(int plan) override;
    void RemoveCalcResultsAllPlans() override;
    void RemoveCalcPrint(int plan) override;
    void RemoveCalcEfile(int plan) override;

    void ConvertT2Perm() override;
    Bytes RemoveT2PermDataFromYearBuff(ByteSpan yearRecord) const override;

    bool isPresent() const { return standing == Standing::Stored || standing == Standing::Joining; }
    bool hasChanges() const;
    // Whether the changes touch anything that the client database shows.
    bool changesSummary() const;
    void DropChanges();
    // The records that the changes give, as the commit would store them; nothing deletes.
    std::vector<std::pair<RecordKey, std::optional<Bytes>>> StagedRecords() const;
    void CatchUp(const MemberRow& row) { row_ = row; }

    // The steps of a commit; they throw sql::Error.
    void AdoptDeclaredType();
    void StoreChanges();

    Standing standing;

private:
    // An edit of a few bytes is kept as the edit, and made on the record as it stands at the commit,
    // so that it cannot bring back the rest of an outdated record.
    struct RecordChange {
        bool replaces = false;
        std::optional<Bytes> replacement = {};  // nothing deletes
        std::vector<std::function<void(Bytes&)>> edits = {};
    };

    void Edit(RecordKey key, std::function<void(Bytes&)> edit);
    std::optional<Bytes> CurrentRecord(RecordKey key) const;
    bool rewrites(int type) const;
    LocalMember* holderOf(ClientType type) const;

    FamilyStore& store_;
    const Family& family_;
    MemberRow row_;
    std::optional<ClientType> newType_;
    std::map<RecordKey, RecordChange> changes_;
    bool dropsPrintQueue_ = false;
};

}  // namespace korvan
