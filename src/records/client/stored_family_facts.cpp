/*
 * Gathers facts about a client's partner from the family file's permanent and year records, and
 * tests one condition on the family of another client. The permanent record is read first and the
 * year record second, so that the year's values override or add to what the header gave. The
 * result stays in `partner_` and answers later calls until the partner or the role differs, or
 * Forget drops it. The check of a related client uses none of that state: it asks the library for
 * that client's own family file and reads the head's permanent record.
 */
#include "records/client/stored_family_facts.h"

#include "kernel/setup/editor_kernel.h"
#include "kernel/store/tax_return.h"
#include "kernel/store/value_queries.h"
#include "kernel/text/dates.h"
#include "kernel/text/numbers.h"
#include "kernel/text/strings.h"
#include "platform/flat.h"
#include "platform/host.h"
#include "records/client/family_queries.h"
#include "records/client/status_words.h"
#include "records/stream/record_headers.h"
#include "records/stream/value_text.h"

namespace korvan {
namespace {

// A stored stream, with the catalogue that says in which column a keyword has its code.
struct StoredValues {
    const KeywordStream& stream;
    const KeywordDictionary& dictionary;

    // Goes through the keyword's values until one has a code from the list. The catalogue picks
    // the column once for all of them: where the second column holds a code, the first is not
    // looked at.
    bool StreamHasValue(int keyword, std::initializer_list<int> codes) const {
        const int index = dictionary.FindKeywordIndex(keyword).value_or(0);
        const bool inSecondColumn = dictionary.GetKeywordSubType(index) == DataType::Code;
        for (auto found = stream.find(keyword); found;
             found = stream.find(keyword, stream.NextPosition(found->position))) {
            const ValueText text = ParseValueText(found->text, Columns::Two);
            if (IsInIntList(TextToInt(inSecondColumn ? text.secondText.value_or("") : text.value), codes))
                return true;
        }
        return false;
    }
};

// The age is the one reached within the tax year, whatever the birthday: born in 1950, tax year
// 2010, gives 60. A birth date without a year gives 0, so 0 can also mean unknown.
void ReadHeader(PartnerFacts& facts, const PermRecordHeader& header, int taxYear) {
    const int birthYear = SplitDateText(header.birthDate).year;
    facts.age = birthYear != 0 ? taxYear - birthYear : 0;
    facts.maritalCode = TextToInt(header.maritalStatus);
    facts.sin = TrimTrailingBlanks(header.idNumber);
    facts.sexCode = TextToInt(header.sex);
    facts.roleCode = TextToInt(header.role);
    facts.inactive = GetStatusBit(header.summaryStatus, summary_bit::Inactive);
}

// This sets the marks but never clears them. It must run after ReadHeader, which assigns
// `inactive` outright and would overwrite it.
void ReadInactiveStatus(PartnerFacts& facts, const StoredValues& stored) {
    if (stored.StreamHasValue(14431, {1}))
        facts.inactive = facts.deceasedOrInactive = true;
}

void ReadYear(PartnerFacts& facts, const StoredValues& year) {
    const KeywordStream& stream = year.stream;
    facts.has13990Or14056 = stream.has(13990) || stream.has(14056);
    facts.has13413 = stream.has(13413);
    facts.has13990Codes14To16 = year.StreamHasValue(13990, {14, 15, 16});
    facts.has14038 = stream.has(14038);
    facts.has12508Code1Or2 = year.StreamHasValue(12508, {1, 2});
    facts.has15043 = stream.has(15043);
    facts.has15085 = stream.has(15085);
    // The year's own marital status wins over the header's, which stays where the year has none.
    if (const auto marital = ReadStreamKeywordText(stream, kw::MaritalStatus))
        facts.maritalCode = TextToInt(*marital);

    ReadInactiveStatus(facts, year);
    // Code 5 of keyword 14551 cancels only this rule; a mark that ReadInactiveStatus has set
    // stays.
    if (year.StreamHasValue(kw::MaritalChange, {4}) && !year.StreamHasValue(14551, {5}))
        facts.deceasedOrInactive = true;
}

}  // namespace

const PartnerFacts& StoredFamilyFacts::LoadPartnerFacts() {
    constexpr std::size_t kPostalCodeLength = 7;
    const TaxReturn& taxReturn = kernel_.taxReturn();
    const int partnerId = GetPartnerId(taxReturn, true);
    const MemberRole role = GetMemberRole(taxReturn);
    // Only partner and role are compared, so newly saved records or another plan show up only
    // after Forget.
    if (partner_ && partner_->partnerId == partnerId && partner_->ownRole == role)
        return *partner_;

    // Filled in place: where a record can't be decoded, the defaults stay and are kept like any
    // other answer. The returned reference holds until the next reading or Forget.
    PartnerFacts& facts = partner_.emplace(PartnerFacts{.partnerId = partnerId, .ownRole = role});
    const bool isCouple = IsOneOf(role, MemberRole::Head, MemberRole::Spouse);
    if (const auto permanent = PermRecord::Decode(family_.GetClientRec(partnerId, rec::Permanent).bytes)) {
        if (isCouple)
            ReadHeader(facts, permanent->header, taxReturn.taxYear());
        facts.postalCode = ReadStreamKeywordText(permanent->stream, kw::PostalCode)
                               .value_or("")
                               .substr(0, kPostalCodeLength);
        ReadInactiveStatus(facts, {permanent->stream, taxReturn.dictionary()});
    }
    // For a member who is neither head nor spouse, only the postal code and the inactive mark of
    // the permanent record are read.
    if (isCouple)
        if (const auto year =
                YearRecord::Decode(family_.GetClientRec(partnerId, rec::Year, taxReturn.client.plan).bytes))
            ReadYear(facts, {year->stream, taxReturn.dictionary()});
    return facts;
}

// The family's address is its head's.
bool StoredFamilyFacts::CheckRelatedClientRecord(int clientId) {
    FlatLibrary& flat = *kernel_.host().flat;
    const std::optional<int> familyId = flat.database().GetFileId(clientId);
    const auto family = familyId ? flat.OpenFamFile(*familyId, kernel_.globals().taxYear) : nullptr;
    if (!family || !family->GetMemberById(clientId))
        return false;
    const auto head =
        PermRecord::Decode(family->GetClientRec(family->GetFamilyHeadId(), rec::Permanent).bytes);
    if (!head)
        return false;

    const int province = TextToInt(head->header.province);
    // Both conditions must hold: code 16 under keyword 7001, and a province code of 1 to 12 or 18.
    // Province 13 fails, as does a head without the keyword.
    return TextToInt(ReadStreamKeywordText(head->stream, 7001).value_or("")) == 16 &&
           ((province >= 1 && province <= 12) || province == 18);
}

}  // namespace korvan
