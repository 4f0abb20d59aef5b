// The office's clients of one return type. Its rows are derived from the family files and written
// in the same transaction as they are, through the functions at the end of this header.
#pragma once

#include <set>

#include "platform/flat.h"
#include "platform/local/data_layout.h"
#include "platform/local/sql.h"
#include "platform/local/workstation.h"

namespace korvan {

struct Waiting;

class ClientDatabase final : public CZqDb {
public:
    ClientDatabase(const Workstation& station, DataLayout layout);

    std::optional<CZqDbRec> GetZqDbRec(int clientId) const override;
    std::vector<CZqDbRec> GetFamily(int familyId) const override;
    std::optional<SummaryRec> GetSumRec(int clientId, int taxYear) const override;
    NewClientNumber GetNewClientNum(int low, int high) const override;
    NewMemberRecord MakeNewZqDbRec(int clientId, int familyId, ClientType relation,
                                   std::string_view officeCode) const override;
    std::vector<int> FindSinDuplicates(int sin, int most) const override;
    std::vector<int> FindClientIDsMatchingSinAndClientcode(int sin, std::string_view code,
                                                           int most) const override;
    std::optional<std::vector<ClientListRow>> ListClients(const ClientQuery& query) const override;
    std::vector<CZqDbRec> FindMemberStamp(int memberStamp, const std::string& name) const override;

    // A restricted client is hidden from other offices. That is the office's decision, not part of
    // the return, so no save changes it. A client counts as restricted when the answer cannot be read.
    [[nodiscard]] bool SetRestricted(int clientId, bool restricted);
    bool IsRestricted(int clientId) const;

    // The stamps and names that more than one client shares, read in one pass.
    std::set<std::pair<int, std::string>> SharedMemberStamps() const;
    // Changes whenever another connection, in this process or another, has committed a change to the
    // clients; a window that shows them compares it with the last one it saw. Nothing when unreadable.
    std::optional<std::int64_t> changeCount() const;

    // A file that fails SQLite's own check, looked at once a run when it is first opened, or one that is
    // missing while the type has family files, is never made anew nor read as empty: every use of it
    // fails, and it is left as it is.
    enum class Damage { None, Missing, Malformed };
    Damage damage() const;

    const Workstation& station() const { return station_; }
    const DataLayout& layout() const { return layout_; }
    sql::Database& connection() const;

private:
    std::set<int> SpokenFor() const;

    const Workstation& station_;
    DataLayout layout_;
    mutable sql::LazyDatabase database_;
    mutable bool checked_ = false;
    mutable bool malformed_ = false;
};

// These take the database itself or a family file that has it attached, and throw sql::Error.
namespace client_rows {

std::optional<int> FamilyOf(sql::Database& database, int clientId);
// By a client, or by a family that has outlived the client it was named for.
bool IsNumberTaken(sql::Database& database, int number);
// A client of the family has a return in the year.
bool HasFamilyYear(sql::Database& database, int familyId, int taxYear);
int CarryForwardStampOf(sql::Database& database, int clientId, int taxYear);

// The client's row changes only when the year is the client's latest.
void Store(sql::Database& database, const CZqDbRec& client, const SummaryRec& year);
// Store would change nothing.
bool Holds(sql::Database& database, const CZqDbRec& client, const SummaryRec& year);
// The client goes with its last year.
void RemoveYear(sql::Database& database, int clientId, int taxYear);
void Remove(sql::Database& database, int clientId);
void Renumber(sql::Database& database, int oldId, int newId);

}  // namespace client_rows
}  // namespace korvan
