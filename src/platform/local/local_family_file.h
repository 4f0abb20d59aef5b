// A family file on SQLite: the members and their staged changes over a FamilyStore.
#pragma once

#include "platform/local/local_member.h"
#include "platform/local/staged_page.h"

namespace korvan {

class LocalFamilyFile final : public CFamFile {
public:
    // Asks at each load for the database of the return type then in force; `settle` settles what
    // workstations left unfinished, once at each load and each commit, before the client database is used.
    explicit LocalFamilyFile(
        std::function<ClientDatabase&()> clients, std::function<void()> settle = [] {})
        : clients_(std::move(clients)), settle_(std::move(settle)) {}

    FlatError Load(int familyId, int taxYear) override;
    FlatError LoadWithCreate(int familyId, int taxYear) override;
    void DropLocalData() override;
    FlatError Commit() override;

    int familyId() const override { return store_ ? store_->familyId() : 0; }
    int taxYear() const override { return store_ ? store_->taxYear() : 0; }
    bool isFlagged() const override { return flagged_; }

    std::vector<CFamMemAllData*> members() const override;
    CFamMemAllData& AddMember(int clientId, ClientType type) override;
    void RemoveMember(int clientId) override;

    std::optional<std::string> GetVarValue(int clientId, std::string_view name) const override;
    bool SetVarValue(int clientId, std::string_view name, std::string_view text) override;
    bool LockPrintQForJur(int clientId, bool locked, int jurisdiction) override;
    std::optional<std::string> GetPrintQueueField(int clientId, std::string_view page,
                                                  int field) const override;
    bool SetPrintQueueField(int clientId, std::string_view page, int field, std::string_view text) override;

    RecordData ReadSection(int section) override;
    FlatError AppendToSection(int section, ByteSpan bytes) override;
    FlatError RemoveSections(int section) override;
    void AppendOnCommit(int section, ByteSpan bytes) override;
    void ReplaceReadOnCommit(int section, ByteSpan rest) override;
    std::optional<std::filesystem::path> StagePage(int clientId,
                                                   const std::filesystem::path& target) override;

private:
    FamilyStore& store() const;
    sql::Database& writableFile();
    LocalMember* Find(int clientId) const;
    void CatchUp(const std::vector<MemberRow>& rows);
    std::vector<MemberRow> StoreChanges();
    std::vector<MemberRow> StoreChanges(sql::Transaction& transaction);

    std::function<ClientDatabase&()> clients_;
    std::function<void()> settle_;
    std::unique_ptr<FamilyStore> store_;
    LocalMember::Family members_;  // those who left stay here, so that a pointer to one never dangles
    std::map<int, std::int64_t> sectionsReadUpTo_;
    std::vector<std::pair<int, Bytes>> appends_;
    // What a commit puts in place of a section's rows up to and including `upTo`.
    struct Replacement {
        int section;
        std::int64_t upTo;
        Bytes rest;
    };
    std::vector<Replacement> replacements_;
    std::unique_ptr<StagedPage> page_;
    bool flagged_ = false;
};

}  // namespace korvan
