// From a member's records to the open return.
#include "kernel/applicability/derived_keywords.h"
#include "kernel/applicability/jurisdictions.h"
#include "kernel/catalogue/topic_table.h"
#include "kernel/setup/editor_kernel.h"
#include "kernel/store/fiscal_period.h"
#include "kernel/store/kept_place.h"
#include "kernel/store/ordering.h"
#include "kernel/store/para_access.h"
#include "kernel/store/tax_return.h"
#include "kernel/store/value_queries.h"
#include "kernel/text/identifiers.h"
#include "kernel/text/strings.h"
#include "platform/flat.h"
#include "platform/utility.h"
#include "records/client/client_messages.h"
#include "records/client/client_records.h"
#include "records/client/default_keywords.h"
#include "records/client/family_queries.h"
#include "records/client/keyword_loader.h"
#include "records/client/permanent_header.h"
#include "records/client/status_words.h"
#include "records/groups/group_sorting.h"

namespace korvan {
namespace {

// The keyword that ReflectInactiveStatus fills from StatusCode, or deletes on reactivation.
constexpr int kInactiveStatus = 14431;

// An absent record is an empty one; a damaged or unreadable one is nothing.
std::optional<YearRecord> DecodeYear(const RecordData& stored) {
    if (!stored.unreadable() && stored.bytes.empty())
        return YearRecord{};
    return YearRecord::Decode(stored.bytes);
}

// Carries out one load. ReadRecords decodes the stored records into the two record fields, and the
// later steps work from those and fill the return through the references.
class ClientLoad : ReturnQueries {
public:
    ClientLoad(ClientRecords& records, CFamFile& family, CFamMemAllData& member, int plan,
               const LoadOptions& options)
        : ReturnQueries(records.kernel().taxReturn()),
          records_(records),
          kernel_(records.kernel()),
          return_(kernel_.taxReturn()),
          client_(return_.client),
          family_(family),
          member_(member),
          plan_(plan),
          options_(options) {}

    // Everything is read before anything is placed, and placed before anything is stored.
    std::optional<RecordsFailure> Run() {
        // The order matters: the notes are bound only once both records have decoded. After any
        // failure the caller empties the return again, so nothing is undone here.
        if (!ReadRecords() || !kernel_.notes().Bind(member_, plan_) || !ReadDoubleEntry())
            return RecordsFailure::Unreadable;
        // Must precede FindCarryForward, which tests the firstOpen set here. It also gives
        // saveNeeded its first value, which the steps below can raise but do not lower.
        DescribeClient();
        const std::optional<YearRecord> carried = FindCarryForward();
        if (!PlaceKeywords(carried ? *carried : year_))
            return RecordsFailure::TooManyLinks;

        // Waits until the keywords are placed, so a carried record with too many links never
        // overwrites the year record.
        if (carried)
            StoreCarryForward(*carried);
        CompleteReturn();
        // A return that has just taken the carried values has nothing newer to be offered. Must
        // run before PrepareForEditing, which loads the comparison in the mode chosen here.
        if (options_.carryForwardNotice && !carried && plan_ == 0)
            OfferNewCarryForwards();
        PrepareForEditing();
        return std::nullopt;
    }

private:
    // Meaningful only after ReadRecords has succeeded; before that it is a default header.
    const PermRecordHeader& header() const { return permanent_.header; }

    bool ReadRecords() {
        std::optional<PermRecord> permanent = PermRecord::Decode(member_.ReadRec(rec::Permanent).bytes);
        if (permanent && isT2() && IsOneOf<int>(permanent->header.layoutMark, 1, 2)) {
            // The conversion works on the member's stored record, so the copy decoded above is out
            // of date and the record is read again.
            member_.ConvertT2Perm();
            permanent = PermRecord::Decode(member_.ReadRec(rec::Permanent).bytes);
        }
        std::optional<YearRecord> year = DecodeYear(member_.ReadRec(rec::Year, plan_));
        if (!permanent || !year)
            return false;
        // Both fields are filled together or not at all.
        permanent_ = std::move(*permanent);
        year_ = std::move(*year);
        return true;
    }

    bool ReadDoubleEntry() {
        DoubleEntryList* list = records_.doubleEntry();
        if (!list)
            return true;
        // Clears the list before the type and plan are looked at, so that entries of the client
        // opened before do not linger in a return that has none of its own.
        list->Clear();
        if (!isT1() || plan_ != 0)
            return true;
        const auto text = family_.GetVarValue(member_.clientId(), DoubleEntryList::kVariable);
        if (text)
            list->Parse(*text);
        // No text at all fails the whole load; an empty text is a valid, empty list.
        return text.has_value();
    }

    void DescribeClient() {
        client_.familyId = family_.familyId();
        client_.clientId = member_.clientId();
        client_.plan = plan_;
        client_.role = static_cast<MemberRole>(member_.clientType());
        client_.headId = family_.GetFamilyHeadId();
        client_.spouseId = family_.GetFamilySpouseId();

        client_.saveCount = header().saveCount;
        client_.memberStamp = header().memberStamp;
        client_.officeCode = header().officeCode;
        client_.kw702 = CharAt(header().sex, 0);
        client_.sinNumber = SinTextToNumber(header().idNumber);
        client_.isNew = header().saveCount == 0;
        client_.savedOnce = !client_.isNew;
        // Opening a client that was saved before switches the short form off. For a new client it
        // stays as it was set, and CompleteReturn passes it to the corporate defaults.
        if (!client_.isNew)
            records_.newClientShortForm = false;

        client_.localDataDropped = options_.localDataDropped;
        // The editor position in the year stream is the sign of an earlier edit. An absent year
        // record decodes as an empty one, so it too counts as a first open.
        client_.firstOpen = !year_.stream.has(kEditorPosition);
        client_.statusFlags = StatusFlagsOf(year_.header.statusWord);
        client_.saveNeeded = options_.reactivated || options_.localDataDropped || WasLeftUnfinished();

        records_.loaded() = {header(), year_.header.statusWord, year_.header.mergeState};
        // Sets the bit in the kept copy alone; header() still shows the word as it was stored.
        if (options_.localDataDropped)
            SetStatusBit(records_.loaded().permanent.summaryStatus, summary_bit::PluginCopyDropped);
    }

    // Stored by a very old program, with errors, or just as it was carried forward.
    bool WasLeftUnfinished() const {
        // One condition is enough: writer version 438 asks for a save even with every bit clear,
        // while 439 passes that test.
        return header().layoutMark <= 1 || header().writerVersion < 439 ||
               GetStatusBit(header().summaryStatus, summary_bit::HasErrors) ||
               GetStatusBit(year_.header.statusWord, year_bit::HasErrors) ||
               GetStatusBit(year_.header.statusWord, year_bit::CarriedForward);
    }

    // Why the client is inactive this year. A death or a trust's end takes effect the year after.
    int StatusCode() const {
        const int code = header().statusCode;
        const bool takesEffectLater = code == 1 || (isT3() && code == 12);
        // For example, code 1 with a status year of 2023 gives 0 for tax year 2023 and 1 for 2024.
        // Code 12 waits in the same way only for a trust; for other returns it counts at once. A
        // code above 16 is ignored.
        if (code > 16 ||
            (takesEffectLater && header().statusYear + PermRecordHeader::kStatusYearBase >= taxYear()))
            return 0;
        return code;
    }

    // A return that the editor has never saved starts from what last year's calculation carried forward.
    std::optional<YearRecord> FindCarryForward() const {
        constexpr int kVersionWithoutCarryForward = 1701;
        // Any one of these refuses the carry-forward. A status word other than 0 does so even when
        // the stream holds no editor position.
        if (plan_ != 0 || !client_.firstOpen || options_.localDataDropped || year_.header.statusWord != 0 ||
            StatusCode() != 0 || year_.header.writerVersion == kVersionWithoutCarryForward)
            return std::nullopt;
        const auto lastYear = kernel_.host().flat->OpenFamFile(family_.familyId(), taxYear() - 1);
        if (!lastYear)
            return std::nullopt;

        const Bytes stored = lastYear->GetClientRec(member_.clientId(), rec::CarryForward).bytes;
        std::optional<YearRecord> carried = YearRecord::Decode(stored);
        // A carried record written by an older version than the year record is passed over; equal
        // versions are accepted.
        if (!carried || carried->header.writerVersion < year_.header.writerVersion)
            return std::nullopt;
        // For a corporation the permanent data is taken out of the stored bytes and the rest is
        // decoded afresh, so the record above served only for the version test. If this decoding
        // fails, the load goes on with the year record.
        return isT2() ? YearRecord::Decode(member_.RemoveT2PermDataFromYearBuff(stored)) : carried;
    }

    void StoreCarryForward(const YearRecord& carried) {
        // Plan 0 is the plan being loaded, since FindCarryForward returns nothing for any other.
        member_.WriteRec(rec::Year, 0, carried.Encode());
        if (family_.Commit() != FlatError::None)
            client_.saveNeeded = true;  // the values are loaded, so the next save makes up for it
    }

    bool PlaceKeywords(const YearRecord& year) {
        std::vector<int> collected;
        // Each stream is loaded with the writer version of its own record, because the permanent
        // and year records may come from different versions. Both add to one collected list. An
        // empty stream counts as placed.
        const auto place = [&](const KeywordStream& stream, int dataVersion) {
            return stream.empty() || LoadKeywordRecords(kernel_, stream,
                                                        {.dataVersion = dataVersion,
                                                         .taxYear = taxYear(),
                                                         .conversionRun = options_.conversionRun,
                                                         .collected = &collected});
        };
        LoadHeaderKeywords(kernel_, header());
        // The permanent stream goes in before the year's, and its failure keeps the year's from
        // being tried.
        return place(permanent_.stream, header().writerVersion) &&
               place(year.stream, year.header.writerVersion);
    }

    void CompleteReturn() {
        UtilityLibrary& utility = *kernel_.host().utility;
        ApplySetupDefaultKw(return_, kernel_.setup());
        BuildJurisdictionMask(return_);
        switch (returnType()) {
        case ReturnType::T1:
            CompleteIndividual();
            FinishClientLoadT1(return_, utility);
            break;
        case ReturnType::T2:
            CreateDefaultKeywordsT2(return_, records_.newClientShortForm);
            ComputeT2PeriodDates(return_);
            break;
        case ReturnType::T3:
            CreateDefaultKeywordsT3(return_);
            ComputeT3PeriodDates(return_);
            break;
        case ReturnType::T5013:
            CreateDefaultKeywordsT5013(return_);
            ComputeT5013PeriodDates(return_);
            break;
        }
        BuildJurisdictionMask(return_);  // a new client's province is among the defaults
        // Read after the defaults are in, so a language they supply counts. Only 2 means French;
        // any other number gives English.
        client_.language = values(kw::ClientLanguage).integer() == 2 ? Language::French : Language::English;
        client_.kw701Code = values(kw::MaritalStatus).integer();
    }

    // The address is keyed once for a family, with the member who names no other.
    void CompleteIndividual() {
        // The partner comes before the parent: with partner 0 and parent 12, the relative is 12. A
        // member with a relative gets only that person's display name, and the return below skips
        // the individual defaults.
        if (const int relative =
                header().partnerOrYearEnd != 0 ? header().partnerOrYearEnd : header().parentId) {
            client_.partnerName = GetClientDisplayName(records_, relative);
            return;
        }
        CreateDefaultKeywordsT1(return_);
        client_.singleMember = family_.members().size() == 1;
        client_.spouseIdCopy = client_.spouseId;
    }

    void OfferNewCarryForwards() {
        const auto lastYear = kernel_.host().flat->database().GetSumRec(client_.clientId, taxYear() - 1);
        const int startedFrom = member_.carryForwardStamp();
        // Stamps are compared for difference, not for order. If this return started from 5, a
        // stamp of 7 last year goes on to the question, while 5 or 0 ends here.
        if (!lastYear || startedFrom == 0 || IsOneOf(lastYear->carryForwardStamp, 0, startedFrom))
            return;
        // Set before the question, so a save is due whatever the preparer answers, and also when
        // there are no dialogs.
        client_.saveNeeded = true;
        if (records_.hooks.dialogs && records_.hooks.dialogs->AskCompareNewCarryForwards())
            kernel_.globals().rhsMode = RhsMode::PreviousYearCarriedForward;
    }

    void PrepareForEditing() {
        const ClientHooks& hooks = records_.hooks;
        // Stored before the sorts below, so the total lines are sorted along with the rest.
        if (isBusiness() && kernel_.globals().gifiTotals && hooks.statements)
            hooks.statements->StoreTotals();
        // Limited to the first open: on a later one, a code 1 that the preparer had entered since
        // would turn into 3.
        if (isT3() && taxYear() >= 2023 && client_.firstOpen)
            for (const int keyword : {31362, 31363})
                AgeCarriedCodes(keyword);
        // The place where the preparer left off follows its value through the sorts.
        const KeptPlace place(return_, client_.activeRowPos, Sides::Current);
        SortAllKeywordOccurrences(return_);
        // A record may hold its groups in any order, and a save writes them as they stood before it sorted.
        ResortAllKeywordGroups(return_, hooks.rows);
        if (hooks.comparison)
            hooks.comparison->LoadRhsData();
        client_.activeRowPos = place.after(return_);

        ReflectInactiveStatus();
        if (kernel_.globals().customEdition2)
            BlockKeywordsOfFiledReturn();
        // A selection that has already been changed is left alone, and a single topic leaves
        // nothing to select.
        if (kernel_.topics().size() > 1 && !kernel_.topics().selectionChanged())
            kernel_.topics().ApplySavedSelection(GetMemberRole(return_));
    }

    void AgeCarriedCodes(int keyword) {
        for (KwDataItem& item : return_.store.list(return_.address(keyword).kwIndex)) {
            if (!IsOneOf(item.code(), 1, 2, 4, 5))
                continue;
            // Codes 1, 2 and 4 become 3, and 5 becomes 6. Neither result is in the list above, so
            // a second pass would change nothing. The new code goes into whichever column holds
            // the item's code.
            const char* aged = item.code() == 5 ? "6" : "3";
            (item.codeColumn == KwDataItem::CodeColumn::Second ? item.secondText : item.value) = aged;
            item.origin = Origin::Entered;
        }
    }

    void ReflectInactiveStatus() {
        // Reactivation is tested first because the permanent header may still hold the old status
        // code, which the other branch would put straight back.
        if (options_.reactivated) {
            for (const int keyword : {kInactiveStatus, 1002})
                return_.store.DeleteKwDataLine(return_.address(keyword), {.guarded = false});
        } else if (const int code = StatusCode(); code != 0) {
            return_.store.AddKeywordValueIfAbsent(kInactiveStatus, {std::to_string(code)});
        }
    }

    void BlockKeywordsOfFiledReturn() {
        // One progress value with code 3 or 8 is enough; without one, nothing is blocked here.
        if (!values(kw::Progress).any([](const KwDataItem& item) {
                return IsOneOf(ProgressCode(item), 3, 8);
            }))
            return;
        for (const int keyword : {15033, 15034, 15035, 15037, 15038})
            return_.blocked.AddForClient(keyword);
        // Both ends are included, which makes twelve keywords.
        for (int keyword = 15020; keyword <= 15031; ++keyword)
            return_.blocked.AddForClient(keyword);
        if (GetStatusBit(header().summaryStatus, 5))
            for (const int keyword :
                 {12503, 15075, 13557, 14996, 12672, 15049, 14998, 15050, 15051, 15052, 15067, 15068})
                return_.blocked.AddForClient(keyword);
    }

    ClientRecords& records_;
    EditorKernel& kernel_;
    TaxReturn& return_;
    CurrentClient_t& client_;
    CFamFile& family_;
    CFamMemAllData& member_;
    const int plan_;
    const LoadOptions options_;
    PermRecord permanent_;
    // Stays as it was read even when a carried record supplies the keywords, so tests of its
    // header speak of the stored year.
    YearRecord year_;
};

}  // namespace

bool ClientRecords::LoadClientKeywordData(CFamFile& family, int clientId, int plan,
                                          const LoadOptions& options) {
    const auto startAfresh = [&] {
        kernel_.taxReturn().store.FreeKwData(Sides::Both);
        kernel_.notes().Unbind();
        ResetCurrentClientState();
    };
    startAfresh();

    CFamMemAllData* member = family.GetMemberById(clientId);
    // A client who is not in the family is reported in the same way as an unreadable record.
    const std::optional<RecordsFailure> failure =
        member ? ClientLoad(*this, family, *member, plan, options).Run() : RecordsFailure::Unreadable;
    if (failure) {
        // A load can fail with some keywords already placed and the notes bound, so everything is
        // emptied again before the message.
        startAfresh();
        ReportFailure(kernel_, *failure, clientId);
        return false;
    }
    // True only when the family is the one that this object holds itself. A load from another
    // family file succeeds too, but leaves this false.
    storeHoldsClient_ = &family == family_.get();
    return true;
}

}  // namespace korvan
