/*
 * Answers questions that need several views of the store combined: sums over chosen parts or
 * codes, the member's place in the family, the latest marital changes and the paths of
 * attachments. Each reads the return afresh and keeps nothing between calls. The role is worked
 * out in stages, from the role keyword's code, then the client record, then the member that the
 * keyword refers to.
 */
#include "kernel/store/value_queries.h"

#include <fmt/core.h>

#include "kernel/text/numbers.h"
#include "kernel/text/strings.h"
#include "platform/files.h"

namespace korvan {
namespace {

double SumWhere(const Values& values, const auto& counts) {
    double total = 0;
    for (const KwDataItem& item : values.main())
        if (counts(item))
            total += item.amount();
    return total;
}

}  // namespace

double SumKwLineAmountsExcept(const Values& values, std::span<const int> excludedCodes) {
    return SumWhere(values, [&](const KwDataItem& item) { return !IsInIntList(item.code(), excludedCodes); });
}

double SumKwLinePartAmounts(const Values& values, int part) {
    // The -1 lets a caller tell a part that is absent from one whose amounts add up to 0.
    return values.ofPart(part) ? values.ofPart(part).sum() : -1;
}

double SumKwPartAmounts(const Values& values, int part) {
    double total = 0;
    for (const KwDataItem& item : values.main()) {
        // The search starts at the main value itself and goes forward in list order, so sub-values
        // listed before it are not seen. With a main value of 100 followed by a sub-value of 30,
        // and a main value of 50 alone in another occurrence, the total is 30 + 50 = 80.
        const KwDataItem* subValue = values.from(item).in(item.occurrence).ofPart(part).first();
        total += (subValue ? *subValue : item).amount();
    }
    return total;
}

int FirstFlaggedOccurrence(const TaxReturn& taxReturn, int keyword) {
    const KwDataItem* flagged = taxReturn.values(keyword).find([&](const KwDataItem& item) {
        // Once the checks have run, origin no longer matters, but a value in occurrence 0 still
        // counts only if it was not loaded.
        return item.origin != Origin::Loaded || (taxReturn.client.checksHaveRun && item.occurrence != 0);
    });
    return flagged ? flagged->occurrence : 0;
}

MemberRole GetMemberRole(const TaxReturn& taxReturn) {
    const CurrentClient_t& client = taxReturn.client;
    switch (GetMemberRoleCode(taxReturn)) {
    // Code 0 also stands for a missing role keyword, so the role held in the client record
    // applies.
    case 0: return client.role;
    case 1: return MemberRole::Head;
    case 2:
    case 15: return MemberRole::Spouse;
    default: break;
    }
    // The remaining codes make the member someone's dependant, and the reference decides whose;
    // the head is compared before the spouse.
    const int parent = GetMemberRoleReference(taxReturn);
    if (parent == client.headId)
        return MemberRole::HeadsDependant;
    return parent == client.spouseId ? MemberRole::SpousesDependant : MemberRole::None;
}

int GetMemberRoleCode(const TaxReturn& taxReturn) {
    return taxReturn.values(kw::Role).integer();
}

int GetMemberRoleReference(const TaxReturn& taxReturn) {
    const KwDataItem* role = taxReturn.values(kw::Role).first();
    return role && taxReturn.returnType() == ReturnType::T1 ? TextToInt(role->secondText) : 0;
}

LatestEvents GetLatestEventCodeFlags(const TaxReturn& taxReturn) {
    const KwDataItem* latest = nullptr;
    // The comparison is strict and starts from 0: of two equal dates the first in the list wins,
    // and a date with day number 0 is never chosen. Days 100, 250 and 250 select the second value.
    for (const KwDataItem& date : taxReturn.values(kw::MaritalChangeDate))
        if (date.dayNumber() > (latest ? latest->dayNumber() : 0))
            latest = &date;

    const int occurrence = latest ? latest->occurrence : 0;
    // Date and change are paired by occurrence. With no date found the occurrence is 0, so the
    // flags then cover the changes of all occurrences while the year stays 0.
    const Values changes = taxReturn.values(kw::MaritalChange).inOrAnywhere(occurrence);
    return {.year = latest ? latest->year() : 0,
            .codes1_6_7 = changes.holds(1, 6, 7),
            .code2 = changes.holds(2),
            .code3 = changes.holds(3),
            .code4 = changes.holds(4) && !taxReturn.values(14551).inOrAnywhere(occurrence).holds(5),
            .code8 = changes.holds(8),
            .code9 = changes.holds(9)};
}

std::filesystem::path AttachmentFolder(const TaxReturn& taxReturn) {
    return taxReturn.globals().dataFolder / fmt::format("T{}", FormNumber(taxReturn.returnType())) /
           std::to_string(taxReturn.taxYear()) / "Attachments";
}

std::filesystem::path MakeAttachmentPath(const TaxReturn& taxReturn, std::string_view name) {
    return HasFolder(name) ? ToPath(name) : AttachmentFolder(taxReturn) / ToPath(name);
}

bool IsCaretMarkedNumber(std::string_view text) {
    // Both searches are capped at the text's size because they give npos when nothing is found, as
    // in a text of blanks only. For " 12^" start is 1 and end is 4, and the character at 3 is the
    // caret.
    const std::size_t start = std::min(text.find_first_not_of(' '), text.size());
    const std::size_t end = std::min(text.find_first_not_of("-1234567890.^", start), text.size());
    // The length test comes first, as it keeps the index from going below 0 for an empty text.
    return end >= 2 && text[end - 1] == '^';
}

}  // namespace korvan
