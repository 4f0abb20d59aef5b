// One family's file for one tax year: its members and their records, variables and sections.
//
// Changes to members and records are staged in the object that made them, which reads them back as
// if stored; Commit writes them, and only them, all or none. Everything else is read from the file
// at each call, so several objects and workstations can have one family open. Variables and
// sections are not staged: they are stored at once, unless they are given to the commit.
#pragma once

#include <filesystem>
#include <optional>

#include "platform/notes.h"
#include "platform/status_bits.h"
#include "platform/types.h"

namespace korvan {

// The numbers appear in the audit trail and in logs.
enum class FlatError {
    None = 0,
    CannotOpen = 1,
    ReadFailed = 2,
    WriteFailed = 3,
    Busy = 4,
    NumberTaken = 5,
    NotFound = 6,
    Flagged = 7,
    Waiting = 8,      // a change left unfinished names the client or its family: it is finished first
    ChangesHeld = 9,  // another workstation kept the office's change lock all the while
    Unfinished = 10,  // begun and written down: finished when the files can be changed
    Damaged = 11,     // a record of a change left unfinished cannot be read: it may name any client
    // The office's review tags, or the vault's list of clients, cannot be read: what they keep under a
    // number is not known, so no number is given, renumbered or freed.
    ReviewTagsDamaged = 12,
    VaultDamaged = 13,
    Locked = 777,  // someone else has the family open
};

enum class ClientType : std::uint8_t {
    None = 0,
    Head = 1,
    Spouse = 2,
    HeadDependant = 3,
    SpouseDependant = 4
};

// Record types. Those up to 8, but for 7, belong to no plan: they are kept under plan 0.
namespace rec {
inline constexpr int Permanent = 1;
inline constexpr int PlanNotes = 7;
inline constexpr int PermanentNotes = 8;
inline constexpr int Year = 22;
inline constexpr int CarryForward = 23;
inline constexpr int CalcResults = 30;
inline constexpr int LastCalcResults = 39;
}  // namespace rec

// The section that holds the update packages which arrived while the family was locked.
inline constexpr int kPendingUpdatesSection = 6;

// What a read found. Only an absent record may be taken for an empty one.
struct RecordData {
    enum class State { Present, Absent, Unreadable };

    State state = State::Absent;
    Bytes bytes = {};

    bool present() const { return state == State::Present; }
    bool absent() const { return state == State::Absent; }
    bool unreadable() const { return state == State::Unreadable; }
};

// Who a member is, as the library derives it from the permanent record.
struct MemberIdentity {
    int clientId = 0;
    std::string name = std::string(60, ' ');  // the name record; for T1 two halves of 30
    std::string account = {};                 // the office's own code for the client
    std::string officeCode = {};
    bool restricted = false;
    int sin = 0;        // or the nine digits of a business number
    int birthDate = 0;  // yyyymmdd
    int yearEnd = 0;    // month * 100 + day
    int province = 0;
    int kw702Code = 0;
    Language language = Language::English;
    StatusWord summaryStatus = 0;
    int inactiveKind = 0;  // why the client was set aside, and in which tax year
    int inactiveYear = 0;

    bool IsInactive(int taxYear) const;
    bool operator==(const MemberIdentity&) const = default;
};

// A member, owned by its family file: valid until that loads another family or year, or the member
// is removed through it.
class CFamMemAllData {
public:
    virtual ~CFamMemAllData() = default;

    virtual int clientId() const = 0;
    virtual int memberNumber() const = 0;
    virtual ClientType clientType() const = 0;
    // A family keeps one head and one spouse: whoever held the type takes this member's old one.
    virtual void ChangeMemberType(ClientType type) = 0;

    virtual MemberIdentity identity() const = 0;
    virtual bool IsInactive() const = 0;
    virtual void In_Re_Activate() = 0;

    // The status word of the return's year record; 0, and not settable, without that record.
    virtual StatusWord GetYearProcStat() const = 0;
    virtual void SetYearProcStat(StatusWord word) = 0;
    // The carry-forward that this year's data started from; 0 when none.
    virtual int carryForwardStamp() const = 0;

    [[nodiscard]] virtual RecordData ReadRec(int type, int plan = 0) const = 0;
    virtual void WriteRec(int type, int plan, ByteSpan bytes) = 0;
    virtual void MarkForDeletion(int type, int plan) = 0;
    // True for an unreadable record too, so that it is never taken for a free place.
    bool AccessRec(int type, int plan = 0) const { return !ReadRec(type, plan).absent(); }

    // Empty when the member has no such notes; nothing when they cannot be read.
    std::optional<CMemRecParaMgr> GetMemRecParaMgr(int type, int plan) const;
    void WriteNotes(int type, int plan, const CMemRecParaMgr& notes);

    virtual void RemoveCalcResults(int plan) = 0;
    virtual void RemoveCalcResultsAllPlans() = 0;
    virtual void RemoveCalcPrint(int plan) = 0;
    virtual void RemoveCalcEfile(int plan) = 0;

    // Brings a corporation's permanent record of layout 1 or 2 to the current layout.
    virtual void ConvertT2Perm() = 0;
    // A year record (header and stream) without the keywords that the permanent record holds.
    virtual Bytes RemoveT2PermDataFromYearBuff(ByteSpan yearRecord) const = 0;
};

class CFamFile {
public:
    virtual ~CFamFile() = default;

    // Loading another family or year drops what was staged. Loading the same one again keeps it, and
    // the member objects, and only catches up with members that others added or removed.
    // Load answers NotFound when there is no file; LoadWithCreate then starts an empty family, whose
    // file appears with the first thing stored.
    [[nodiscard]] virtual FlatError Load(int familyId, int taxYear) = 0;
    [[nodiscard]] virtual FlatError LoadWithCreate(int familyId, int taxYear) = 0;
    // Forgets what was staged, and the staged page.
    virtual void DropLocalData() = 0;
    // Durable on success, and the client database is brought up to date with it. Whatever the result,
    // nothing is staged afterwards: to try again, write the records again.
    [[nodiscard]] virtual FlatError Commit() = 0;

    // 0 until a family is loaded.
    virtual int familyId() const = 0;
    virtual int taxYear() const = 0;
    // Not to be edited: the file is damaged, was written by a later program, or is set aside.
    virtual bool isFlagged() const = 0;

    // Head, spouse, then the dependants in the order in which they joined.
    virtual std::vector<CFamMemAllData*> members() const = 0;
    // Null when the client is no member.
    CFamMemAllData* GetMemberById(int clientId) const;
    // 0 when there is none.
    int GetFamilyHeadId() const;
    int GetFamilySpouseId() const;
    // Absent when the client is no member.
    [[nodiscard]] RecordData GetClientRec(int clientId, int type, int plan = 0) const;

    // Joins under the next unused member number. The commit enters a new client in the client
    // database too, and fails with NumberTaken when another family has the number by then.
    virtual CFamMemAllData& AddMember(int clientId, ClientType type) = 0;
    // Unlike other staged changes, a removal is forgotten by the next load.
    virtual void RemoveMember(int clientId) = 0;

    // Named texts of a member. One that was never set is empty; nothing means it could not be read.
    virtual std::optional<std::string> GetVarValue(int clientId, std::string_view name) const = 0;
    [[nodiscard]] virtual bool SetVarValue(int clientId, std::string_view name, std::string_view text) = 0;
    // Sets "LOCK<jurisdiction>" to the date (yyyy-mm-dd) and the user, or empties it.
    [[nodiscard]] virtual bool LockPrintQForJur(int clientId, bool locked, int jurisdiction) = 0;

    // A field of the computed return; nothing when the return or that page was not computed.
    virtual std::optional<std::string> GetPrintQueueField(int clientId, std::string_view page,
                                                          int field) const = 0;
    [[nodiscard]] virtual bool SetPrintQueueField(int clientId, std::string_view page, int field,
                                                  std::string_view text) = 0;

    // Anyone may append, even while another workstation holds the family's lock.
    [[nodiscard]] virtual RecordData ReadSection(int section) = 0;
    [[nodiscard]] virtual FlatError AppendToSection(int section, ByteSpan bytes) = 0;
    // Removes what this object's last ReadSection gave, and keeps what has arrived since.
    [[nodiscard]] virtual FlatError RemoveSections(int section) = 0;

    // Appended to the section by the next commit, with the records it stores.
    virtual void AppendOnCommit(int section, ByteSpan bytes) = 0;
    // The next commit replaces what this object's last ReadSection gave by `rest`, ahead of what has
    // arrived since, with the records it stores: what is taken from a section leaves it in the commit that
    // stores what it became. Without such a read the commit fails. The same read may be replaced again.
    virtual void ReplaceReadOnCommit(int section, ByteSpan rest) = 0;
    // A page of the member that the next commit puts at `target` together with the records, so that a
    // kill leaves both or neither: the page is written at the path given, and once the records are stored
    // it takes its place. Until the commit or DropLocalData, other workstations wait to stage theirs.
    // Nothing when the page cannot be prepared.
    [[nodiscard]] virtual std::optional<std::filesystem::path> StagePage(
        int clientId, const std::filesystem::path& target) = 0;
};

}  // namespace korvan
