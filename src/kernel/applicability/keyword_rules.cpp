// Finds and runs a keyword's own applicability rule.
#include <unordered_map>

#include "kernel/applicability/applicability.h"
#include "kernel/applicability/rule_context.h"

namespace korvan {
namespace applicability {

int KindOfOccurrence(const Row& row, int occurrence) {
    return row.values(row.isT1() ? 13552 : row.isT3() ? 30076 : 26370).in(occurrence).code();
}

// Skips the row's own occurrence, so that a value already entered there does not rule itself out.
bool IsInOtherOfKind(const Row& row, std::initializer_list<int> kinds) {
    return row.values(row.keyword).any([&](const KwDataItem& item) {
        return item.occurrence != row.at.occurrence &&
               IsInIntList(KindOfOccurrence(row, item.occurrence), kinds);
    });
}

bool OneOccurrenceOnly(const Row& row) {
    return row.oneOccurrenceOnly();
}

bool OncePerKindOfOccurrence(const Row& row) {
    const int kind = KindOfOccurrence(row, row.at.occurrence);
    // Outside T1, kinds 1 and 5 share a single place, and kind 8 joins them from 2021. For a T3 of
    // 2020, a value in an occurrence of kind 1 shuts out kind 5 but not kind 8; for 2021 it shuts
    // out both.
    if (!row.isT1() && (IsOneOf(kind, 1, 5) || (kind == 8 && row.from(2021))))
        return !IsInOtherOfKind(row, {1, 5}) && !(row.from(2021) && IsInOtherOfKind(row, {8}));
    // Kinds 3 and 4 have one place each; the kinds that get this far and are neither may repeat.
    return !IsOneOf(kind, 3, 4) || !IsInOtherOfKind(row, {kind});
}

bool OnceAmongKinds1_5_8(const Row& row) {
    return row.isT1() || !IsOneOf(KindOfOccurrence(row, row.at.occurrence), 1, 5, 8) ||
           !IsInOtherOfKind(row, {1, 5, 8});
}

bool Kw13607Allows(const Row& row) {
    if (row.before(2019) || row.isBusiness())
        return true;
    // The lambda tells whether a 13607 value excludes the keyword, so one excluding value is
    // enough and an occurrence without 13607 allows it. With code 78 and 14240 holding 1, keyword
    // 31077 is allowed and 13579 is not; with code 78 alone it is the other way round.
    return !row.here(13607).any([&](const KwDataItem& item) {
        const bool is78 = item.code() == 78;
        const bool is78With14240 = is78 && row.holdsHere(14240, 1);
        if (IsOneOf(row.keyword, 13576, 13578, 13770, 16557))
            return is78;
        if (IsOneOf(row.keyword, 13579, 13759))
            return is78With14240;
        return IsOneOf(row.keyword, 16578, 16579) ? !is78 : !is78With14240;
    });
}

}  // namespace applicability

namespace {

using applicability::Row;
using applicability::Rule;

const Rule* FindRule(int keyword) {
    // Built once, on the first call. It keeps pointers into the tables, which therefore have to
    // last as long as the program. As emplace does not overwrite, a keyword listed twice gets the
    // rule from the earlier band or the earlier entry.
    static const auto kByKeyword = [] {
        std::unordered_map<int, const Rule*> rules;
        for (const auto band :
             {applicability::IndividualRules, applicability::BusinessRules, applicability::TrustRules})
            for (const Rule& rule : band())
                for (const int number : rule.keywords)
                    rules.emplace(number, &rule);
        return rules;
    }();
    const auto found = kByKeyword.find(keyword);
    return found == kByKeyword.end() ? nullptr : found->second;
}

// The number of a list means yes/no only together with the return type: 5 counts for a business
// and 9 for the others.
bool IsYesNoList(ReturnType type, int enumeration) {
    if (IsBusiness(type))
        return IsOneOf(enumeration, 5, 18, 38);
    return IsOneOf(enumeration, 9, 189) || (type == ReturnType::T3 && enumeration == 306);
}

// The nearest yes/no keyword before this one in its group; else the keyword just before the group.
int FindSelector(const TaxReturn& taxReturn, int kwIndex) {
    const KeywordDictionary& dictionary = taxReturn.dictionary();
    const int start = dictionary.GetKeywordGroupStart(kwIndex);
    // With a group starting at 40 and a yes/no keyword at 41, keyword 43 gets 41 if 42 is no
    // yes/no keyword. With none in the group the result is 39, which the caller recognizes by its
    // different groupId.
    int index = kwIndex - 1;
    while (index >= start && !IsYesNoList(taxReturn.returnType(), dictionary[index].enumeration))
        --index;
    return index;
}

// The selector alone decides for a yes/no row, except for these.
bool YesNoRowHasRule(const Row& row, const KeywordDefinition& selector) {
    if (row.isT1() && row.from(2007) && (selector.groupId == 1 || row.keyword == 14511))
        return true;
    // A rule in the tables has no effect on a yes/no row unless this function lets it through.
    // Before the year given here, the selector's answer stands alone.
    switch (row.keyword) {
    case 16242: return row.from(2017) && !row.isBusiness();
    case 16299: return row.from(2017) && row.isT1();
    case 26079:
    case 26086: return row.from(2017) && row.isT2();
    case 31020: return row.from(2018) && row.isT3();
    case 13579:
    case 13759:
    case 31077:
    case 31078:
    case 31079: return row.from(2019) && !row.isBusiness();
    case 27786: return row.from(2023) && row.isBusiness();
    case 16617: return row.from(2023) && row.isT1();
    case 29069:
    case 29071:
    case 29072:
    case 29073: return row.from(2024) && row.isT2();
    case 27600: return row.from(2025) && row.isT2();
    default: return false;
    }
}

}  // namespace

bool KwApplicabilityRules(const TaxReturn& taxReturn, const tagKwDataIdx_s& at) {
    const KeywordDictionary& dictionary = taxReturn.dictionary();
    const KeywordDefinition& keyword = dictionary[at.kwIndex];
    if (!keyword.inGroup() || keyword.kind == KeywordKind::None)
        return true;

    const bool isYesNoRow =
        IsOneOf(keyword.kind, KeywordKind::WhenSelectorIsYes, KeywordKind::WhenSelectorIsNotYes);
    const Row row(taxReturn, at, isYesNoRow);
    if (isYesNoRow) {
        const int selector = FindSelector(taxReturn, at.kwIndex);
        const bool yes = taxReturn.store.valuesAt(selector).in(at.occurrence).onLine(1).main().integer() == 1;
        // Only a selector in the keyword's own group can rule it out. With an answer of 2, a
        // WhenSelectorIsYes row is refused, while a WhenSelectorIsNotYes row goes on to the next
        // test.
        if (dictionary[selector].groupId == keyword.groupId &&
            yes != (keyword.kind == KeywordKind::WhenSelectorIsYes))
            return false;
        if (!YesNoRowHasRule(row, dictionary[selector]))
            return true;
    }
    const Rule* rule = FindRule(keyword.number);
    // A keyword without a rule applies.
    return !rule || rule->applies(row);
}

}  // namespace korvan
