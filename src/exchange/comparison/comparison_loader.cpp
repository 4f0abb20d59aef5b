/*
 * Fills the comparison side of the open return's keyword store from one source, which the mode in
 * the kernel globals picks. LoadRhsData frees the old data, settles whose data is wanted and hands
 * over to a template, a transfer file, a download or a family file; each path ends in Place, which
 * loads a keyword stream. The client number must be settled first, because the transfer, download
 * and family file paths read it from clientId_. Failure travels back as false, and some failures
 * also change the mode in the globals.
 */
#include "exchange/comparison/comparison_loader.h"

#include "exchange/comparison/comparison_description.h"
#include "exchange/files/template_file.h"
#include "exchange/files/transfer_file.h"
#include "kernel/setup/client_visibility.h"
#include "kernel/setup/editor_kernel.h"
#include "kernel/store/tax_return.h"
#include "kernel/text/numbers.h"
#include "platform/files.h"
#include "platform/flat.h"
#include "records/client/client_records.h"
#include "records/client/family_queries.h"
#include "records/client/keyword_loader.h"
#include "records/groups/group_sorting.h"

namespace korvan {
namespace {

constexpr int kThirdYearRecord = 24;
constexpr int kClientNumberLimit = 100'000'000;
// Tried in this order by GetTransferMemberNote; the first one that the member's stream holds wins.
constexpr int kNoteKeywords[] = {14400, 12811};
constexpr Phrase kNumberGivenToAnother{
    "Client %d is no longer the client compared: the comparison with %s has ended.",
    "Le client %d n'est plus le client comparé : la comparaison avec %s a pris fin."};
constexpr Phrase kThatClient{"that client", "ce client"};

// Another client may belong to another family, so the database is first asked which file holds the
// client. Null when it knows of none; otherwise the caller owns the family object.
std::unique_ptr<CFamFile> OpenFamilyOf(FlatLibrary& flat, int clientId, int year) {
    const std::optional<int> familyId = flat.database().GetFileId(clientId);
    return familyId ? flat.OpenFamFile(*familyId, year) : nullptr;
}

// A null family holds nothing, so the result of OpenFamilyOf can be passed straight in.
bool Holds(const CFamFile* family, int clientId, const RhsRecord& record) {
    return family && family->GetClientRec(clientId, record.type, record.plan).present();
}

}  // namespace

// The plan is 0 where a case gives none. With 2023 as the tax year, PreviousYear gives the Year
// record of 2022 and CarriedForward the CarryForward record of 2023.
std::optional<RhsRecord> GetRhsRecordForMode(const KernelGlobals& globals, int openPlan) {
    const int year = globals.taxYear;
    switch (globals.rhsMode) {
    case RhsMode::PreviousYear: return RhsRecord{rec::Year, year - 1};
    case RhsMode::PreviousYearCarriedForward: return RhsRecord{rec::CarryForward, year - 1};
    case RhsMode::ThisYear: return RhsRecord{rec::Year, year};
    case RhsMode::CarriedForward: return RhsRecord{rec::CarryForward, year};
    case RhsMode::NextYear: return RhsRecord{rec::Year, year + 1};
    case RhsMode::Spouse: return RhsRecord{rec::Year, year, openPlan};
    case RhsMode::OtherClient: return RhsRecord{rec::Year, year, globals.rhsPlan};
    case RhsMode::ThirdYearRecord: return RhsRecord{kThirdYearRecord, year, globals.rhsPlan};
    case RhsMode::OtherClientPreviousYear: return RhsRecord{rec::Year, year - 1, globals.rhsPlan};
    case RhsMode::OtherClientNextYear: return RhsRecord{rec::Year, year + 1, globals.rhsPlan};
    default: break;
    }
    // The plan modes are a range and are worked out after the switch: FirstPlan + 2 gives plan 3
    // of the current year.
    if (const int plan = PlanOfMode(globals.rhsMode); plan != 0)
        return RhsRecord{rec::Year, year, plan};
    return std::nullopt;
}

// globals_ is taken from kernel_, so kernel_ must stay declared before it in the class. The
// records must outlive the loader, whose destructor still writes to their hooks.
ComparisonLoader::ComparisonLoader(ClientRecords& records)
    : records_(records), kernel_(records.kernel()), globals_(kernel_.globals()) {
    records_.hooks.comparison = this;
}

ComparisonLoader::~ComparisonLoader() {
    records_.hooks.comparison = nullptr;
}

bool ComparisonLoader::LoadRhsData(const RhsRequest& request) {
    // Freed before anything can fail, so that a failed load does not leave the previous comparison
    // standing.
    kernel_.taxReturn().store.FreeKwData(Sides::Comparison);
    clientId_ = TargetClient();
    // Zero means no new choice: a reload keeps the number from the last request that gave one.
    if (request.sourceNumber != 0)
        lastSourceNumber_ = request.sourceNumber;

    // A target below 1 stops every mode here, templates included, before any source is touched.
    if (clientId_ < 1 || !LoadFromSource(request)) {
        description_.clear();
        return false;
    }
    ResortAllKeywordGroups(kernel_.taxReturn(), records_.hooks.rows);
    // LoadTemplate has already set the description from the template's own name, which must not be
    // overwritten.
    if (globals_.rhsMode < RhsMode::FirstTemplate)
        description_ = BuildRhsDescription(records_);
    return true;
}

int ComparisonLoader::TargetClient() const {
    const int open = kernel_.taxReturn().client.clientId;
    // The remainder drops whatever stands above eight digits: 300,000,042 gives client 42.
    if (NamesOtherClient(globals_.rhsMode))
        return globals_.rhsClientId % kClientNumberLimit;
    if (globals_.rhsMode != RhsMode::Spouse)
        return open;

    const int head = records_.family().GetFamilyHeadId();
    const int spouse = records_.family().GetFamilySpouseId();
    // Tested before the head and the spouse are compared, so that a 0 from either query is not
    // taken for the open client.
    if (open == 0)
        return 0;
    // An open head gets the spouse and an open spouse the head. Any other member gets 0, which
    // LoadRhsData takes as nothing to load.
    return open == head ? spouse : open == spouse ? head : 0;
}

bool ComparisonLoader::LoadFromSource(const RhsRequest& request) {
    if (globals_.rhsMode >= RhsMode::FirstTemplate)
        return LoadTemplate();
    switch (globals_.rhsMode) {
    case RhsMode::None: globals_.rhsPlan = 0; return false;
    case RhsMode::TransferFile: return LoadTransferMember(request.transferPath);
    case RhsMode::QuebecTaxData:
    case RhsMode::CraTaxData: return LoadDownload(request.interactive);
    default: return LoadStoredReturn();
    }
}

bool ComparisonLoader::LoadTemplate() {
    const TemplateFile file(kernel_.host(), globals_);
    // The permanent record is optional and goes in first; without a year record the template does
    // not load.
    if (const auto permanent = file.ReadExtractMemberRecord(lastSourceNumber_, rec::Permanent))
        PlacePermanentRecord(permanent->contents);
    const auto year = file.ReadExtractMemberRecord(lastSourceNumber_, rec::Year);
    if (!year)
        return false;
    // Cut to 39 characters. LoadRhsData clears it again if the year record cannot be placed.
    description_ = year->clientName.substr(0, kLongestRhsDescription);
    return PlaceYearRecord(year->contents, globals_.taxYear);
}

bool ComparisonLoader::LoadTransferMember(const std::filesystem::path& path) {
    // A given path is a new choice and is taken as it stands. An empty one repeats the last file,
    // but only if its name without the extension reads as the target client's number, as 1234 does
    // for client 1234.
    if (!path.empty()) {
        lastTransferPath_ = path;
    } else if (TextToInt(PathText(lastTransferPath_.stem())) != clientId_) {
        globals_.rhsMode = RhsMode::Unset;  // the file is named for a family's head, and this is someone else
        return false;
    }
    const auto member = TransferFileReader(lastTransferPath_).ReadMember(lastSourceNumber_);
    return member && Place(*member, 0, globals_.taxYear);
}

bool ComparisonLoader::LoadDownload(bool interactive) {
    constexpr Phrase kNoService{"This government service is not available here.",
                                "Ce service gouvernemental n'est pas offert ici."};
    // The lookup adds a null entry for a mode that was never registered, which then reads the same
    // as a source taken out.
    DownloadSource* source = sources_[globals_.rhsMode];
    if (!source) {
        globals_.rhsMode = RhsMode::None;
        if (interactive)
            kernel_.messenger().ShowMessageText(kNoService.in(globals_.language));
        return false;
    }
    // The data that the mode names comes only once the preparer has been asked or has signed in: until
    // then the comparison column shows nothing, rather than what stood beside the return before.
    if (interactive && records_.hooks.rows)
        records_.hooks.rows->ShowWithoutComparison();
    const auto stream = source->Load(clientId_, interactive);
    return stream && Place(*stream, 0, globals_.taxYear);
}

bool ComparisonLoader::LoadStoredReturn() {
    std::optional<RhsRecord> record = GetRhsRecordForMode(globals_, kernel_.taxReturn().client.plan);
    if (!record)
        return false;
    // Written back only after the record is worked out, because GetRhsRecordForMode reads the old
    // value for the other-client modes. PreviousYear thus resets the plan to 0, and a plan mode
    // sets it to 1 to 6.
    globals_.rhsPlan = record->plan;

    FlatLibrary& flat = *kernel_.host().flat;
    // Until the other client has a return for next year, what is carried forward stands in for it.
    if (globals_.rhsMode == RhsMode::OtherClientNextYear &&
        !Holds(OpenFamilyOf(flat, clientId_, record->year).get(), clientId_, *record))
        record = {rec::CarryForward, globals_.taxYear, record->plan};

    // The open family serves when it is of the right year and holds the record. Otherwise the
    // client's own family file for that year is opened.
    if (const CFamFile& open = records_.family();
        open.taxYear() == record->year && Holds(&open, clientId_, *record))
        return LoadMember(open, *record);
    const std::unique_ptr<CFamFile> other = OpenFamilyOf(flat, clientId_, record->year);
    return other && LoadMember(*other, *record);
}

bool ComparisonLoader::LoadMember(const CFamFile& family, const RhsRecord& record) {
    const CFamMemAllData* member = family.GetMemberById(clientId_);
    if (!member)
        return false;
    // Another year's file may be older than the restriction, which the client database knows.
    const MemberIdentity identity = member->identity();
    if (!IsClientVisibleToUser(kernel_.settings(), identity.officeCode, identity.restricted) ||
        !IsClientIdVisibleToUser(kernel_.host(), kernel_.settings(), clientId_))
        return false;

    // Asked after the visibility tests, so a client whom the user may not see is never recorded as
    // the chosen one.
    if (NamesOtherClient(globals_.rhsMode) && !IsTheClientChosen(*member, identity.name))
        return false;

    // Read and tested before the permanent values are placed, so a missing year record adds
    // nothing to the lists.
    RecordData year = member->ReadRec(record.type, record.plan);
    if (!year.present())
        return false;
    if (record.type != rec::CarryForward)
        PlacePermanentRecord(member->ReadRec(rec::Permanent).bytes);
    else if (globals_.returnType == ReturnType::T2)
        year.bytes = member->RemoveT2PermDataFromYearBuff(year.bytes);
    return PlaceYearRecord(year.bytes, record.year);
}

// Clients made in the same second share a stamp, so the name must agree too, as it does for the client
// list's marks.
bool ComparisonLoader::IsTheClientChosen(const CFamMemAllData& member, const std::string& nameRecord) {
    const std::optional<PermRecord> permanent = PermRecord::Decode(member.ReadRec(rec::Permanent).bytes);
    const int stamp = permanent ? permanent->header.memberStamp : 0;
    int& chosen = globals_.rhsClientStamp;
    // A chosen stamp of 0 means that no client is fixed yet, so this one is adopted. The stamp
    // lives in the globals but the name only in this loader, so the stamp can be set while the
    // name is empty; then the stamp alone decides.
    if (chosen == 0 || (stamp == chosen && (chosenName_.empty() || nameRecord == chosenName_))) {
        chosen = stamp;
        chosenName_ = nameRecord;
        comparedName_ = GetClientDisplayName(records_, clientId_);
        return true;
    }
    const Language language = globals_.language;
    const std::string name = comparedName_.empty() ? std::string(kThatClient.in(language)) : comparedName_;
    kernel_.messenger().ShowMessageText(FillText(kNumberGivenToAnother.in(language), {clientId_, name}));
    // Ends the comparison and forgets the client, so that the next one loaded meets a stamp of 0
    // and is accepted.
    globals_.rhsMode = RhsMode::None;
    chosen = 0;
    chosenName_.clear();
    comparedName_.clear();
    return false;
}

// A record that does not decode is passed over in silence. The values go in under the current tax
// year even when the year record beside them is of another year.
void ComparisonLoader::PlacePermanentRecord(ByteSpan stored) {
    if (const std::optional<PermRecord> record = PermRecord::Decode(stored))
        Place(record->stream, record->header.writerVersion, globals_.taxYear);
}

bool ComparisonLoader::PlaceYearRecord(ByteSpan stored, int year) {
    const std::optional<YearRecord> record = YearRecord::Decode(stored);
    return record && Place(record->stream, record->header.writerVersion, year);
}

// The side is fixed here, so no source can write to the open return's own values. Streams that
// come without a record header pass 0 as their data version.
bool ComparisonLoader::Place(const KeywordStream& stream, int dataVersion, int year) {
    return LoadKeywordRecords(kernel_, stream,
                              {.dataVersion = dataVersion,
                               .taxYear = year,
                               .side = Side::Comparison,
                               .webData = globals_.rhsMode == RhsMode::TransferFile});
}

// Reads the member from the file again, using the path and number that the last transfer request
// left behind. Empty when the member or both keywords are missing.
std::string ComparisonLoader::GetTransferMemberNote() {
    if (const auto member = TransferFileReader(lastTransferPath_).ReadMember(lastSourceNumber_))
        for (const int keyword : kNoteKeywords)
            if (std::optional<std::string> note = FindStreamValue(*member, keyword))
                return std::move(*note);
    return {};
}

}  // namespace korvan
