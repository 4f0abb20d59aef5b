/*
 * Stages changes to one family member in memory and writes them to the store only in StoreChanges.
 * Each changed record has an entry in changes_: a replacement, a deletion or a list of edits.
 * ReadRec goes through CurrentRecord, which lays that entry over the stored record, so readers see
 * staged changes before the commit. A commit needs AdoptDeclaredType before StoreChanges, because
 * the type it picks is written there.
 */
#include "platform/local/local_member.h"

#include "platform/host.h"
#include "platform/local/member_records.h"

namespace korvan {
namespace {

// Records that do not belong to a plan are filed under plan 0 whatever plan is passed, so reads
// and writes with different plans meet in one entry.
RecordKey KeyOf(int type, int plan) {
    const bool belongsToPlan = type == rec::PlanNotes || type > rec::PermanentNotes;
    return {type, belongsToPlan ? plan : 0};
}

}  // namespace

// Head and spouse are places for one member each; other types have no single holder. Pending types
// count, and members who are leaving or gone do not.
LocalMember* LocalMember::holderOf(ClientType type) const {
    if (type != ClientType::Head && type != ClientType::Spouse)
        return nullptr;
    for (const auto& member : family_)
        if (member->isPresent() && member->clientType() == type)
            return member.get();
    return nullptr;
}

void LocalMember::ChangeMemberType(ClientType type) {
    // The two members swap: when the spouse becomes head, the old head becomes spouse. The holder
    // must get this member's type before newType_ changes, or both would end with the same one.
    if (LocalMember* holder = holderOf(type))
        holder->newType_ = clientType();
    newType_ = type;
}

MemberIdentity LocalMember::identity() const {
    const ClientDatabase& clients = store_.clients();
    MemberIdentity identity =
        member_records::IdentityOf(clientId(), ReadRec(rec::Permanent).bytes, clients.layout().type);
    identity.restricted = clients.IsRestricted(clientId());
    return identity;
}

void LocalMember::In_Re_Activate() {
    Edit({rec::Permanent}, member_records::Reactivate);
}

StatusWord LocalMember::GetYearProcStat() const {
    return member_records::StatusOf(ReadRec(rec::Year).bytes);
}

void LocalMember::SetYearProcStat(StatusWord word) {
    // The word is captured by value because the edit runs later, at each read of the record and
    // again at the commit.
    Edit({rec::Year}, [word](Bytes& year) { member_records::SetStatus(year, word); });
}

// A record that does not exist gives a default RecordData, and a failed read gives Unreadable, so
// callers can tell the two apart.
RecordData LocalMember::ReadRec(int type, int plan) const {
    const RecordData unreadable{RecordData::State::Unreadable};
    const Faults& faults = store_.clients().station().faults;
    if (faults.recordReads || faults.recordReadOfType == type)
        return unreadable;
    return sql::ValueOr(unreadable, [&] {
        std::optional<Bytes> bytes = CurrentRecord(KeyOf(type, plan));
        return bytes ? RecordData{RecordData::State::Present, std::move(*bytes)} : RecordData{};
    });
}

void LocalMember::WriteRec(int type, int plan, ByteSpan bytes) {
    // Assigning the whole entry drops edits queued earlier; edits made afterwards apply to the new
    // bytes.
    changes_[KeyOf(type, plan)] = {.replaces = true, .replacement = Bytes(bytes.begin(), bytes.end())};
}

void LocalMember::MarkForDeletion(int type, int plan) {
    changes_[KeyOf(type, plan)] = {.replaces = true};
}

void LocalMember::RemoveCalcResults(int plan) {
    for (int type = rec::CalcResults; type <= rec::LastCalcResults; ++type)
        MarkForDeletion(type, plan);
    // Print fields are stored per member without a plan, and only plan 0 clears them.
    dropsPrintQueue_ |= plan == 0;
}

void LocalMember::RemoveCalcResultsAllPlans() {
    for (int plan = 0; plan <= kLastPlan; ++plan)
        RemoveCalcResults(plan);
}

void LocalMember::RemoveCalcPrint(int plan) {
    Edit({rec::CalcResults, plan}, member_records::DropPrintResults);
    dropsPrintQueue_ |= plan == 0;
}

void LocalMember::RemoveCalcEfile(int plan) {
    Edit({rec::CalcResults, plan}, member_records::DropEfileResults);
}

void LocalMember::ConvertT2Perm() {
    Edit({rec::Permanent}, member_records::UpgradeLayout);
}

Bytes LocalMember::RemoveT2PermDataFromYearBuff(ByteSpan yearRecord) const {
    return member_records::WithoutPermanentKeywords(yearRecord, ReadRec(rec::Permanent).bytes);
}

void LocalMember::Edit(RecordKey key, std::function<void(Bytes&)> edit) {
    changes_[key].edits.push_back(std::move(edit));
}

// Works on a copy, so running the edits again on the next read starts from the same bytes. Edits
// never create a record: on a missing or deleted one they do nothing.
std::optional<Bytes> LocalMember::CurrentRecord(RecordKey key) const {
    const auto found = changes_.find(key);
    if (found == changes_.end())
        return store_.ReadRecord(clientId(), key);
    const RecordChange& change = found->second;
    std::optional<Bytes> bytes = change.replaces ? change.replacement : store_.ReadRecord(clientId(), key);
    if (bytes)
        for (const auto& edit : change.edits)
            edit(*bytes);
    return bytes;
}

// True only for a full replacement of the plan 0 record; a deletion or a list of edits does not
// count.
bool LocalMember::rewrites(int type) const {
    const auto found = changes_.find({type});
    return found != changes_.end() && found->second.replacement;
}

bool LocalMember::hasChanges() const {
    if (standing == Standing::Gone)
        return false;
    return standing != Standing::Stored || newType_ || !changes_.empty();
}

bool LocalMember::changesSummary() const {
    return standing == Standing::Joining || newType_ || changes_.contains({rec::Permanent}) ||
           changes_.contains({rec::Year}) || changes_.contains({rec::CarryForward});
}

std::vector<std::pair<RecordKey, std::optional<Bytes>>> LocalMember::StagedRecords() const {
    std::vector<std::pair<RecordKey, std::optional<Bytes>>> records;
    for (const auto& [key, change] : changes_)
        records.emplace_back(key, CurrentRecord(key));
    return records;
}

// A member that was joining was never stored, so it becomes Gone, while a leaving one stays. After
// a swap of types the other member keeps its staged type until its own changes are dropped.
void LocalMember::DropChanges() {
    newType_.reset();
    changes_.clear();
    dropsPrintQueue_ = false;
    if (standing == Standing::Joining)
        standing = Standing::Gone;
    if (standing == Standing::Leaving)
        standing = Standing::Stored;
}

// A saved individual's record says whose dependant it is, or that it has become the spouse. It never
// takes a place that someone holds, and the head stays the head: those changes are asked for by name.
void LocalMember::AdoptDeclaredType() {
    if (store_.clients().layout().type != ReturnType::T1 || !rewrites(rec::Permanent))
        return;
    // The dereference relies on rewrites above, which guarantees that a replacement exists. A
    // member who already is the spouse is its own holder, so nothing is staged for it.
    const ClientType declared = member_records::DeclaredTypeOf(*CurrentRecord({rec::Permanent}));
    if (!newType_ && declared != ClientType::None && clientType() != ClientType::Head && !holderOf(declared))
        newType_ = declared;
}

void LocalMember::StoreChanges() {
    sql::Database& file = store_.fileAndClients();
    // Checked before anything is written, because an UPDATE of a missing row would change nothing
    // without an error.
    if (!file.Integer("SELECT 1 FROM members WHERE id = ?", clientId()))
        throw sql::Error{FlatError::NotFound};
    for (const auto& [key, change] : changes_)
        store_.WriteRecord(clientId(), key, CurrentRecord(key));
    if (newType_)
        file.Run("UPDATE members SET type = ? WHERE id = ?", *newType_, clientId());
    if (dropsPrintQueue_)
        file.Run("DELETE FROM print_fields WHERE member = ?", clientId());
    // A new year record is taken to rest on the previous year as it is now, so the stamp is read
    // anew: for tax year 2020, from 2019.
    if (rewrites(rec::Year))
        file.Run("UPDATE members SET carry_forward_stamp = ? WHERE id = ?",
                 client_rows::CarryForwardStampOf(file, clientId(), store_.taxYear() - 1), clientId());
}

}  // namespace korvan
