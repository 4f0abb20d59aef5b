/*
 * Gives out client numbers and writes a new member's first permanent record into a family.
 * AddNewClient takes a number drawn beforehand, finds the relative to attach to, has the database
 * make a row, loads the family and commits the record. FindOrRestoreMember does the last part
 * again for a client whom the database knows but the family lacks. Both go through
 * AddFamilyMember, which builds the header from the row, the relative and the program's defaults.
 */
#include "records/client/new_clients.h"

#include <fmt/format.h>

#include "kernel/setup/client_visibility.h"
#include "kernel/setup/editor_kernel.h"
#include "kernel/store/values.h"
#include "kernel/text/dates.h"
#include "kernel/text/identifiers.h"
#include "kernel/text/strings.h"
#include "platform/flat.h"
#include "platform/utility.h"
#include "records/client/client_messages.h"
#include "records/client/client_records.h"

namespace korvan {
namespace {

constexpr int kBadRangeMessage = 133;
constexpr int kRangeFullMessage = 134;
constexpr int kFamilyFullMessage = 140;
constexpr int kSpouseExistsMessage = 148;
constexpr int kNumberingFailed = 901;
constexpr Phrase kNoNewClient{"No new client was made.", "Aucun nouveau client n'a été créé."};
constexpr std::size_t kMostMembers = 30;

// Who is joining a family, and as what.
struct Joiner {
    CZqDbRec row;
    int relativeId = 0;  // the head of a spouse, the parent of a dependant
    bool commonLaw = false;
    std::string code = {};
};

// A spouse or a dependant starts with what is likely the same as the relative's.
void Inherit(PermRecordHeader& header, const MemberIdentity& relative, bool isSpouse) {
    // The first name part alone is taken, so an individual's spouse or child starts with the last
    // name and no first name.
    header.name = Substring(relative.name, 0, PermRecordHeader::kNamePartSize - 1);
    header.province = fmt::format("{:02}", relative.province);
    header.language = relative.language == Language::French ? "2" : "1";
    // Code 2 gives "1"; any other code, also one not filled in, gives "2".
    if (isSpouse)
        header.sex = relative.kw702Code == 2 ? "1" : "2";
}

// Filled in layers, and their order matters: defaults for the relation first, then what the
// relative passes on, then the row's own name, number and birth date, which must win over both.
PermRecordHeader FirstHeader(const EditorKernel& kernel, const CFamFile& family, const Joiner& joiner) {
    const KernelGlobals& globals = kernel.globals();
    const CZqDbRec& row = joiner.row;
    PermRecordHeader header{
        .clientNumber = row.clientId,
        .officeCode = IsBlankText(row.officeCode) ? kernel.settings().officeCode : row.officeCode,
        .memberStamp = row.memberStamp,
        .writerVersion = static_cast<std::uint16_t>(globals.programVersion),
        .layoutMark = PermRecordHeader::kCurrentLayout,
        .saveTime = row.memberStamp};

    if (row.relation == ClientType::Head) {
        header.language = globals.defaultCode844;
        if (globals.returnType == ReturnType::T1) {
            header.province = globals.defaultCode840;
            header.role = "01";
        }
    } else if (row.relation == ClientType::Spouse) {
        // For a spouse this field carries the head's client number.
        header.partnerOrYearEnd = joiner.relativeId;
        header.maritalStatus = joiner.commonLaw ? "07" : "02";
        header.role = joiner.commonLaw ? "15" : " 2";
    } else {
        header.parentId = joiner.relativeId;
        header.idNumber = "000-000-000";
        header.maritalStatus = "01";
    }
    // A head has relativeId 0 and nobody to inherit from. A relative missing from the family
    // leaves the defaults as they are.
    if (const CFamMemAllData* relative = family.GetMemberById(joiner.relativeId))
        Inherit(header, relative->identity(), row.relation == ClientType::Spouse);

    if (!IsBlankText(row.name))
        header.name = row.name;
    // Replaces the zeros that a dependant was given above; a row without a number keeps them.
    if (row.sin != 0)
        header.idNumber = FormatSinGroups(row.sin);
    // The row packs the date as one number, year first: 19800215 gives day 15, month 2 and year
    // 1980. Zero means no date, and the field stays empty.
    if (row.birthDate != 0)
        header.birthDate =
            FormatDate({row.birthDate % 100, row.birthDate / 100 % 100, row.birthDate / 10000});
    return header;
}

// What another system calls the client. Two editions fill the office's account up to a unique key.
std::string ClientCode(const EditorKernel& kernel, const Joiner& joiner) {
    constexpr std::size_t kLongestCode = 38;
    constexpr std::size_t kAccountWidth = 12;
    // A code that came with the client wins, cut to the longest length. With neither code nor
    // account this returns an empty text, and the caller then stores no code at all.
    if (!joiner.code.empty() || joiner.row.account.empty())
        return joiner.code.substr(0, kLongestCode);

    std::string code = RightJustify(joiner.row.account, kAccountWidth);
    // The identifier is taken from where the account ends, so with a 12-character account its
    // first 12 characters are left out and the key is as long as a whole identifier.
    if (kernel.globals().customEdition2 || kernel.globals().customEdition6)
        code += Substring(kernel.host().utility->NewGuid(), code.size());
    return code;
}

FlatError AddFamilyMember(const EditorKernel& kernel, CFamFile& family, const Joiner& joiner) {
    PermRecord record{FirstHeader(kernel, family, joiner)};
    const std::string code = ClientCode(kernel, joiner);
    if (!code.empty())
        record.stream.Append(kernel.globals().returnType == ReturnType::T1 ? 12833 : 135, code);

    Bytes stored = record.Encode();
    // Tied to the code on purpose: without one there is no such record at the end, and the cut
    // would take a byte of the header.
    if (!code.empty())
        stored.pop_back();  // this one record is stored without its terminator
    family.AddMember(joiner.row.clientId, joiner.row.relation).WriteRec(rec::Permanent, 0, stored);
    return family.Commit();
}

// A number is taken when the database knows it or when a family file of that number has members,
// since a family bears the number of the head who founded it. A file without members does not
// count.
std::optional<int> FamilyWithNumber(const EditorKernel& kernel, int number) {
    FlatLibrary& flat = *kernel.host().flat;
    if (const std::optional<int> familyId = flat.database().GetFileId(number))
        return familyId;
    const auto namesake = flat.OpenFamFile(number, kernel.globals().taxYear);
    return namesake && !namesake->members().empty() ? std::optional(number) : std::nullopt;
}

ClientType RelationOf(NewClientKind kind) {
    // The cast needs the other kinds to keep the same values as their ClientType. Common law is
    // lost here, so AddNewClient passes it on separately.
    return kind == NewClientKind::CommonLawSpouse ? ClientType::Spouse : static_cast<ClientType>(kind);
}

// The member to whom a spouse or dependant is attached; nothing when the family cannot take one.
std::optional<int> FindRelative(const EditorKernel& kernel, const CFamFile& family, ClientType relation) {
    const auto refuse = [&](int message) {
        kernel.messenger().ShowMessageById(message);
        return std::nullopt;
    };
    if (family.isFlagged())
        return refuse(kFamilyFlaggedMessage);
    // A spouse's dependant hangs on the spouse, everyone else on the head.
    const int relative =
        relation == ClientType::SpouseDependant ? family.GetFamilySpouseId() : family.GetFamilyHeadId();
    // The one refusal without a message: the family has no head, or no spouse for the spouse's
    // dependant.
    if (relative == 0 || family.GetFamilyHeadId() == 0)
        return std::nullopt;

    if (!IsClientIdVisibleToUser(kernel.host(), kernel.settings(), relative))
        return refuse(kClientNotVisibleMessage);
    if (relation == ClientType::Spouse && family.GetFamilySpouseId() != 0)
        return refuse(kSpouseExistsMessage);
    // The limit does not hold back a spouse: a family of 30 refuses another dependant but can
    // still take its missing spouse.
    if (relation != ClientType::Spouse && family.members().size() >= kMostMembers)
        return refuse(kFamilyFullMessage);
    return relative;
}

void ShowNoNewNumber(const EditorKernel& kernel, const Phrase& because) {
    constexpr Phrase kNoNewNumber{"No new client number can be given now.",
                                  "Aucun nouveau numéro de client ne peut être donné maintenant."};
    // The log gets the English text whatever language the user sees.
    kernel.host().utility->LogError(fmt::format("{} {}", kNoNewNumber.english, because.english), 0);
    const Language language = kernel.globals().language;
    kernel.messenger().ShowMessageText(fmt::format("{} {}", kNoNewNumber.in(language), because.in(language)));
}

}  // namespace

std::optional<int> GetNewClientNumber(EditorKernel& kernel, int low, int high) {
    FlatLibrary& flat = *kernel.host().flat;
    std::ignore = flat.Settle();
    const NewClientNumber drawn = flat.database().GetNewClientNum(low, high);
    if (drawn.number > 0)
        return drawn.number;
    const std::optional<std::string> because =
        drawn.error > 0 ? CauseText(kernel, static_cast<FlatError>(drawn.error)) : std::nullopt;
    // The order of the tests decides what the user reads. The two range errors come first, then a
    // damaged file, which is also logged, then any other known cause; an error without a cause is
    // reported by its bare number.
    if (drawn.error == NewClientNumber::kRangeFull)
        kernel.messenger().ShowMessageById(kRangeFullMessage);
    else if (drawn.error == NewClientNumber::kBadRange)
        kernel.messenger().ShowMessageById(kBadRangeMessage);
    else if (const std::optional<Phrase> damage = DamagedFileOf(static_cast<FlatError>(drawn.error)))
        ShowNoNewNumber(kernel, *damage);
    else if (because)
        kernel.messenger().ShowMessageText(kNoNewClient.in(kernel.globals().language) + ' ' + *because);
    else
        kernel.messenger().ReportError(kNumberingFailed, ErrorObject::Database, drawn.error);
    return std::nullopt;
}

std::optional<int> GetNewClientNumberInRange(EditorKernel& kernel) {
    return GetNewClientNumber(kernel, kernel.globals().newClientNumberLow,
                              kernel.globals().newClientNumberHigh);
}

NewClientResult AddNewClient(ClientRecords& records, const NewClient& client) {
    using enum NewClientResult::Outcome;
    const EditorKernel& kernel = records.kernel();
    CFamFile& family = records.family();
    if (client.number <= 0)
        return {Failed};
    std::ignore = kernel.host().flat->Settle();
    if (const std::optional<int> holder = FamilyWithNumber(kernel, client.number))
        return {NumberTaken, *holder};

    const ClientType relation = RelationOf(client.kind);
    const bool isHead = relation == ClientType::Head;
    // Zero stands for a head, who needs no relative, while nothing means refused. FindRelative has
    // by then shown any message there is, so the caller gets a plain failure.
    const std::optional<int> relative = isHead ? 0 : FindRelative(kernel, family, relation);
    if (!relative)
        return {Failed};

    // A head founds a family under their own number; anyone else joins the open one.
    const int familyId = isHead ? client.number : family.familyId();
    NewMemberRecord row = kernel.host().flat->database().MakeNewZqDbRec(client.number, familyId, relation,
                                                                        kernel.settings().officeCode);
    // A refused row skips the load, and its error takes the same path to the report below as a
    // failed load or commit.
    FlatError error = row ? family.LoadWithCreate(familyId, kernel.globals().taxYear) : row.refusal;
    if (error == FlatError::None) {
        // Set before the member is added, because the header takes the number from the row.
        row.record->sin = client.sin;
        error = AddFamilyMember(
            kernel, family,
            {*row.record, *relative, client.kind == NewClientKind::CommonLawSpouse, client.code});
    }
    if (error != FlatError::None) {
        ReportFailure(kernel, RecordsFailure::NotAdded, client.number, error);
        return {Failed};
    }

    // Logged and recorded after the commit has succeeded, so a failed attempt leaves no trace of
    // an added client.
    kernel.host().utility->LogError("~M=Client added", client.number, 2);
    kernel.host().flat->RecordEvent({AuditEvent::ClientAdded, familyId, client.number});
    return {Added, familyId};
}

CFamMemAllData* FindOrRestoreMember(ClientRecords& records, int familyId, int clientId) {
    CFamFile& family = records.family();
    if (CFamMemAllData* member = family.GetMemberById(clientId))
        return member;
    const std::optional<CZqDbRec> row = records.kernel().host().flat->database().GetZqDbRec(clientId);
    // A row that belongs to another family must not be restored into this one.
    if (!row || row->familyId != familyId)
        return nullptr;

    // No code and no common-law mark are known here, so a restored spouse gets the codes of a
    // married one and any code comes from the row's account.
    Joiner joiner{*row};
    const int headId = family.GetFamilyHeadId();
    // A family has one head: a row marked as head, or with no relation, becomes the spouse when
    // the family already has a head, and otherwise the head. Other relations stay.
    if (IsOneOf(row->relation, ClientType::None, ClientType::Head))
        joiner.row.relation = headId != 0 ? ClientType::Spouse : ClientType::Head;
    // Without a head in the family, the family's number stands in, as it is the number its head
    // had when it was founded.
    if (joiner.row.relation != ClientType::Head)
        joiner.relativeId = headId != 0 ? headId : familyId;

    if (const FlatError error = AddFamilyMember(records.kernel(), family, joiner); error != FlatError::None)
        ReportFailure(records.kernel(), RecordsFailure::NotAdded, clientId, error);
    // Looked up again after a failure too, so the caller must be ready for a null.
    return family.GetMemberById(clientId);
}

}  // namespace korvan
