// The suite's data library, for the return type that the host has chosen: the client database, the
// family files (family_file.h), the client locks and the audit trail.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "platform/family_file.h"

namespace korvan {

// A client in the database, as of the latest tax year saved.
struct CZqDbRec : MemberIdentity {
    int familyId = 0;
    ClientType relation = ClientType::None;
    int memberStamp = 0;
};

// What the database keeps of one client's tax year, so that lists need not open family files.
struct SummaryRec {
    int taxYear = 0;
    StatusWord summaryStatus = 0;
    StatusWord yearStatus = 0;
    int carryForwardStamp = 0;  // changes whenever this year's carry-forward record does; 0 without one
};

struct NewClientNumber {
    static constexpr int kRangeFull = -1;
    static constexpr int kBadRange = -2;

    int number = 0;  // positive on success
    int error = 0;   // one of the above, or a FlatError
};

struct NewMemberRecord {
    std::optional<CZqDbRec> record;
    FlatError refusal = FlatError::None;  // NumberTaken, or what kept the number from being looked at

    explicit operator bool() const { return record.has_value(); }
};

struct ClientQuery {
    enum class Order { Name, Number };

    int taxYear = 0;
    // The start of any word of a name, in any case and with or without accents; or a client number or SIN.
    std::string search = {};
    Order order = Order::Name;
    int offset = 0;
    int limit = -1;  // negative for all
};

struct ClientListRow {
    CZqDbRec client;
    SummaryRec year;  // all zeros for a client who has nothing in that year
};

class CZqDb {
public:
    virtual ~CZqDb() = default;

    virtual std::optional<CZqDbRec> GetZqDbRec(int clientId) const = 0;
    // The client's family id.
    std::optional<int> GetFileId(int clientId) const;
    // The members of a family in any year, the head first.
    virtual std::vector<CZqDbRec> GetFamily(int familyId) const = 0;
    virtual std::optional<SummaryRec> GetSumRec(int clientId, int taxYear) const = 0;

    // The number after the highest one used in the range, or else its first gap. It is not reserved.
    virtual NewClientNumber GetNewClientNum(int low, int high) const = 0;
    // A record with a fresh member stamp, from which to build a new member's permanent record; the
    // commit of that member stores it. Nothing, with the reason, when the number is taken or cannot be told
    // free.
    virtual NewMemberRecord MakeNewZqDbRec(int clientId, int familyId, ClientType relation,
                                           std::string_view officeCode) const = 0;

    // Client numbers, lowest first.
    virtual std::vector<int> FindSinDuplicates(int sin, int most) const = 0;
    virtual std::vector<int> FindClientIDsMatchingSinAndClientcode(int sin, std::string_view code,
                                                                   int most) const = 0;

    // Nothing when the database cannot be read.
    virtual std::optional<std::vector<ClientListRow>> ListClients(const ClientQuery& query) const = 0;

    // The clients of that name whose permanent records were made with this member stamp, lowest number
    // first. A stamp follows its client through a renumbering; clients made in the same second share one.
    virtual std::vector<CZqDbRec> FindMemberStamp(int memberStamp, const std::string& name) const = 0;
};

struct LockResult {
    bool granted = false;
    std::string holder = {};   // who has the family, when refused
    std::string details = {};  // where, and since when

    explicit operator bool() const { return granted; }
};

// Holds the lock of at most one family, for all its years, against every other manager in any
// process. The lock ends with this object, or with the process however that ends.
class CClientLockMgr {
public:
    virtual ~CClientLockMgr() = default;

    // Succeeds for the family already held; any other is let go first.
    [[nodiscard]] virtual LockResult Lock(int familyId) = 0;
    // Harmless when nothing is held.
    virtual void UnLock() = 0;
    // 0 when nothing is held.
    virtual int lockedFamily() const = 0;
    // The lock that was taken is no longer this manager's, as when someone removed its file: another
    // workstation may then hold the family. False when nothing is held.
    virtual bool isLost() const = 0;
};

enum class AuditEvent {
    ClientOpened = 1,
    ClientSaved = 3,
    GifiImported = 4,
    ClientAdded = 14,
    AnonymisedExport = 15,
    StatusChanged = 16,
    PlanDeleted = 17,
    ClientExtracted = 18,
    CraDataStored = 46,
    QuebecDataStored = 47,
    NoticeStored = 49,
    // Events of the office rather than of a return; they name no family.
    SystemClientRemoved = 106,
    SystemAnonymisedExport = 133,
    SystemExtract = 135,
};

struct AuditEntry {
    AuditEvent event;
    int familyId = 0;
    int clientId = 0;
    int plan = 0;  // a letter or a number, as the event has it
    StatusWord status = 0;
    std::string text = {};

    bool operator==(const AuditEntry&) const = default;
};

// What a look at the changes that workstations left unfinished found, and did.
struct Settlement {
    FlatError error = FlatError::None;  // ChangesHeld while another workstation makes a change
    // Then who keeps the office's change lock, as its file names them, and how long this one waited.
    LockResult holder = {};
    std::chrono::milliseconds waited{0};
    int finished = 0;  // changes carried to their end
    int undone = 0;    // changes taken back, since they had not gone far enough
    // Records that still wait, as the family that a change names is open somewhere: their numbers are
    // refused to everyone until they are played back.
    int waiting = 0;
    // Records, or the folder, that cannot be read: nothing was played back, and every client of the type
    // is refused until they are seen to.
    std::vector<std::filesystem::path> damaged = {};
    // Records that can be neither finished nor undone, since a number they name was given to someone else.
    std::vector<std::filesystem::path> stuck = {};
};

class FlatLibrary {
public:
    virtual ~FlatLibrary() = default;

    // Finishes or undoes what workstations left unfinished, as far as it can now, and says what it found.
    // An operation that uses the client database takes this step once, before it does.
    virtual const Settlement& Settle() = 0;
    // What the last step found.
    virtual const Settlement& settlement() const = 0;
    // The connection alone: it settles nothing.
    virtual CZqDb& database() = 0;
    // With no family loaded. Neither object may outlive the library.
    virtual std::unique_ptr<CFamFile> NewFamFile() = 0;
    virtual std::unique_ptr<CClientLockMgr> NewLockMgr() = 0;

    // Loaded; null when there is no such file or it cannot be read.
    std::unique_ptr<CFamFile> OpenFamFile(int familyId, int taxYear);

    // "T1/2025/17.P25" under the data root.
    virtual std::filesystem::path FamilyFilePath(int familyId, int taxYear) const = 0;

    // These act on every tax year, and answer Locked while another workstation has the family open.
    // A family goes with its last member.
    [[nodiscard]] virtual FlatError DeleteClient(int clientId) = 0;
    [[nodiscard]] virtual FlatError DeleteFamily(int familyId) = 0;
    // A family takes the new number of the client it is named for, and a lock held here follows it.
    // Answers NumberTaken, NotFound or Locked when it refuses.
    [[nodiscard]] virtual FlatError RenumberClient(int oldId, int newId) = 0;
    // Takes back a client who was added to a year and never saved; the client's other years stay.
    [[nodiscard]] virtual FlatError DiscardClient(int clientId, int taxYear) = 0;
    // Who is changing the office's clients, as the change lock names them, when a change answered
    // ChangesHeld; nothing when nobody holds that lock now.
    virtual std::optional<LockResult> ChangesHolder() const = 0;

    // Stamped with the time and the user. False when it could not be stored.
    virtual bool RecordEvent(const AuditEntry& entry) = 0;
};

}  // namespace korvan
