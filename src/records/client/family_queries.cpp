/*
 * Answers questions about clients from the open family, the client database and the open return.
 * Names pass through a chain: GetClientNameById finds the raw record, FormatNameRecord joins its
 * halves, and the display functions deal with a missing name. The rest works out partners, plan
 * descriptions and the year and plan a comparison refers to. CheckHeadOrSpouseNumber also writes:
 * it puts the partner's name into the open return.
 */
#include "records/client/family_queries.h"

#include "kernel/setup/editor_kernel.h"
#include "kernel/store/tax_return.h"
#include "kernel/store/value_queries.h"
#include "kernel/text/numbers.h"
#include "kernel/text/strings.h"
#include "platform/flat.h"
#include "records/client/client_records.h"
#include "records/stream/value_text.h"

namespace korvan {

std::optional<std::string> GetClientNameById(const ClientRecords& records, int clientId) {
    // The open family comes first, so its name wins over the database row when both know the
    // client.
    if (const CFamMemAllData* member = records.family().GetMemberById(clientId))
        return member->identity().name;
    if (const auto row = records.kernel().host().flat->database().GetZqDbRec(clientId))
        return row->name;
    return std::nullopt;
}

std::string FormatNameRecord(std::string_view nameRecord, ReturnType type) {
    constexpr std::size_t kHalf = PermRecordHeader::kNamePartSize;
    // Only an individual's name has halves; any other runs on, and may have a blank where they would meet.
    if (type != ReturnType::T1)
        return std::string(TrimTrailingBlanks(Substring(nameRecord, 0, PermRecordHeader::kNameSize)));

    // Trimming the first half before the comma turns a padded SMITH and JOHN into "SMITH, JOHN".
    // With one half blank the result is "SMITH," or ", JOHN", and with both blank a lone comma.
    std::string name(TrimTrailingBlanks(Substring(nameRecord, 0, kHalf)));
    name.append(", ").append(Substring(nameRecord, kHalf, kHalf));
    // The comma and blank can push two full halves past the record's length, so the text is cut
    // back to it.
    return std::string(TrimTrailingBlanks(Substring(name, 0, PermRecordHeader::kNameSize)));
}

std::string ShownClientName(std::string_view nameRecord, ReturnType type, Language language) {
    const std::string formatted = FormatNameRecord(nameRecord, type);
    std::string_view name = TrimBlanks(formatted);
    // A lone comma goes here, which leaves nothing for the next test and ends in "(no name)".
    if (name.ends_with(','))
        name = TrimTrailingBlanks(name.substr(0, name.size() - 1));
    if (name.starts_with(','))
        name = TrimLeadingBlanks(name.substr(1));
    return name.empty() ? Phrase{"(no name)", "(sans nom)"}.in(language) : std::string(name);
}

std::string GetClientDisplayName(const ClientRecords& records, int clientId) {
    const std::optional<std::string> name = GetClientNameById(records, clientId);
    return name ? FormatNameRecord(*name, records.kernel().globals().returnType) : std::string();
}

std::string NamedInMessages(const ClientRecords& records, int clientId) {
    const std::string name = GetClientDisplayName(records, clientId);
    return name.empty() ? std::to_string(clientId) : name;
}

int CheckHeadOrSpouseNumber(ClientRecords& records, std::string_view typed) {
    constexpr int kNoFamilyMessage = 1;
    constexpr int kBadNumberMessage = 135;
    constexpr int kNotHeadOrSpouseMessage = 136;
    constexpr int kHighestClientNumber = 99'999'999;

    const CFamFile& family = records.family();
    const int number = TextToInt(typed);
    if (family.familyId() == 0)
        return kNoFamilyMessage;
    if (number < 1 || number > kHighestClientNumber)
        return kBadNumberMessage;
    // Zero has to be refused before this point: a family without a spouse gives 0 as the spouse's
    // number, and a typed 0 would match it.
    if (!IsOneOf(number, family.GetFamilyHeadId(), family.GetFamilySpouseId()))
        return kNotHeadOrSpouseMessage;
    records.kernel().taxReturn().client.partnerName = GetClientDisplayName(records, number);
    return 0;
}

std::optional<std::string> GetPlanDescription(CFamFile& family, int clientId, int plan) {
    const auto year = YearRecord::Decode(family.GetClientRec(clientId, rec::Year, plan).bytes);
    if (!year)
        return std::nullopt;
    const auto record = year->stream.find(kw::PlanDescription);
    const std::string_view text = record ? ParseValueText(record->text, Columns::One).value : "";
    // Without a separator find gives npos, and the whole text is the description.
    return std::string(text.substr(0, text.find(kFreeTextSeparator)));
}

int GetPartnerId(const TaxReturn& taxReturn, bool includeHead) {
    const CurrentClient_t& client = taxReturn.client;
    if (!IsOneOf(GetMemberRole(taxReturn), MemberRole::Head, MemberRole::Spouse))
        return includeHead ? client.headId : 0;
    if (client.clientId == client.headId)
        return client.spouseId;
    // The role can say head or spouse while the number matches neither; then there is no partner.
    return client.clientId == client.spouseId ? client.headId : 0;
}

YearAndPlan GetStateYearAndPlan(const KernelGlobals& globals) {
    using enum RhsMode;
    const RhsMode mode = globals.rhsMode;
    if (IsOneOf(mode, PreviousYear, OtherClientPreviousYear))
        return {globals.taxYear - 1, globals.rhsPlan};
    if (IsOneOf(mode, NextYear, OtherClientNextYear))
        return {globals.taxYear + 1, globals.rhsPlan};
    if (IsOneOf(mode, ThisYear, Spouse, ThirdYearRecord))
        return {globals.taxYear, 0};
    if (mode == OtherClient)
        return {globals.taxYear, globals.rhsPlan};
    // The plan modes must stay consecutive, since a plan's number is its distance from FirstPlan
    // plus one: FirstPlan gives 1, the mode after it 2.
    if (mode >= FirstPlan && mode <= LastPlan)
        return {globals.taxYear, static_cast<int>(mode) - static_cast<int>(FirstPlan) + 1};
    return {};
}

}  // namespace korvan
