/*
 * Decides whether a code in a keyword's list is left out, or shown but disabled. Each question
 * builds a Choice from the entry context and the code, then looks for a table row that fits the
 * enumeration, the keyword and the kind of return and whose test bars the code. kHidden answers
 * the first question. The second combines kExcluded with checks against the values already stored.
 * Neither answer includes the other, so a code that is left out may still count as available.
 */
#include "editor/rules/choice_rules.h"

#include "editor/rules/entry_rule.h"
#include "kernel/applicability/jurisdictions.h"
#include "kernel/store/value_queries.h"

namespace korvan {
namespace {

using namespace entry_rules;

// An entry together with the code under test, which need not be stored yet. Two positions matter
// in the tests: `at` is the target, `opened` the row on which the entry began.
class Choice : public Entry {
public:
    Choice(const EntryContext& context, int code) : Entry(context), code(code) {}

    const int code;

    bool codeIs(auto... codes) const { return IsOneOf(code, codes...); }
    bool codeIn(int first, int last) const { return code >= first && code <= last; }
    bool isHeadOrSpouse() const {
        return IsOneOf(GetMemberRole(taxReturn()), MemberRole::Head, MemberRole::Spouse);
    }
    // Of the family file, whatever the role keyword says.
    bool clientIs(auto... roles) const { return IsOneOf(taxReturn().client.role, roles...); }
    bool clientIsDependant() const {
        return clientIs(MemberRole::HeadsDependant, MemberRole::SpousesDependant);
    }
    // The uniqueness tests let this code through, so it can be used any number of times.
    bool isFreeText() const {
        return code == taxReturn().enumerations().GetEnumFreeTextCode(definition.enumeration);
    }
    // Keeps the value being edited from counting as a use of its own code.
    bool isEdited(const KwDataItem& item) const {
        return item.kwIndex == opened.kwIndex && item.isAt(opened);
    }
    // Compares positions only; the callers pass values of the entry's own keyword.
    bool isOnAnotherLine(const KwDataItem& item) const {
        return item.occurrence == opened.occurrence && item.line != opened.line;
    }
};
using C = const Choice&;

constexpr int kAnyKeyword = 0;

// The code is barred when the row concerns the entry and `bars` returns true. The tests are plain
// function pointers, so the lambdas in the tables cannot capture anything.
struct Bar {
    int enumeration;
    int keyword;
    When when;
    bool (*bars)(const Choice&);
};

// Serves both Bar and Rivals, which share the names of these three fields. The cheap comparisons
// come first, so `when` is only examined for a row about this list and keyword.
bool Concerns(const auto& row, const Choice& c) {
    return row.enumeration == c.definition.enumeration && IsOneOf(row.keyword, kAnyKeyword, c.keyword) &&
           c.meets(row.when);
}

// Rows for the same list add up: one that bars the code is enough, and their order does not
// matter.
bool IsBarred(const Choice& c, std::span<const Bar> table) {
    return std::ranges::any_of(table, [&](const Bar& row) { return Concerns(row, c) && row.bars(c); });
}

// Codes that are left out of their list.

bool IsRoleOfOtherMembers(C c) {
    // In a dependant's file the head and spouse codes are hidden; in the head's or spouse's file
    // it is the other codes. A client with any other role sees both kinds.
    return IsHeadOrSpouseCode(c.code) ? c.clientIsDependant()
                                      : c.clientIs(MemberRole::Head, MemberRole::Spouse);
}

// The first case hides 18, 20 to 33 and 35 to 59; the second hides 1 to 17 except 7, 13 and 16. So
// code 5 appears only in the first case, code 18 only in the second, and code 7 in both.
bool Kw28763Hides(C c) {
    if (c.values(kw::Activity).holds(2) ||
        (c.values(kw::CorporationType).holds(7) && c.values(27355).holds(2, 26)))
        return c.codeIs(18) || c.codeIn(20, 33) || c.codeIn(35, 59);
    return c.codeIn(1, 17) && !c.codeIs(7, 13, 16);
}

// Nothing is hidden unless 27289 holds 1 on the owner's line. Then a 7 in 27285 hides codes 2 and
// 3, while a 9 hides 4 as well.
bool Kw27295Hides(C c) {
    return c.onOwnersLine(27289).holds(1) && ((c.codeIs(2, 3) && c.atOwner(27285).holds(2, 4, 7, 8, 9, 10)) ||
                                              (c.codeIs(4) && c.atOwner(27285).holds(9, 10)));
}

// Selectors 1 and 3 hide the codes from 10 up, 2 and 4 those below 10. With 3 in 27759, code 12 is
// hidden and code 5 stays.
bool Kw27760Hides(C c) {
    return IsOneOf(c.whereOpened(27759).integer(), c.code >= 10 ? 1 : 2, c.code >= 10 ? 3 : 4);
}

// Selectors 1 and 3 leave the codes below 4; 2 and 4 leave 4 to 10. Any other selector hides
// nothing.
bool Kw27749Hides(C c) {
    const int selector = c.whereOpened(27748).integer();
    return (IsOneOf(selector, 1, 3) && c.code >= 4) || (IsOneOf(selector, 2, 4) && !c.codeIn(4, 10));
}

// The limit itself is hidden too: 5 in 30197 leaves the codes below 5. Without 30197 the codes up
// to 8 remain.
bool Kw30553Hides(C c) {
    const Values limit = c.whereOpened(30197);
    return c.code >= (limit ? limit.integer() : 9);
}

// Each row gives the enumeration, the keyword, the condition and the test. In the condition the
// years follow the types: {kT3, 2014} holds from 2014 on, {kT3, 2005, 2005} for 2005 alone.
const Bar kHidden[] = {
    {3, kAnyKeyword, {kT1}, IsRoleOfOtherMembers},
    {9, kAnyKeyword, {kT5013, 2018}, [](C c) { return c.codeIs(2) && !c.values(27304).holds(5, 6, 7, 9); }},
    {22,
     30261,
     {kT3, 2014},
     [](C c) { return c.codeIs(21) && c.whereOpened(kw::TrustType).integer() != 22; }},
    {22,
     30261,
     {kT3, 2017},
     [](C c) { return c.codeIs(19, 20) && !IsOneOf(c.whereOpened(kw::TrustType).integer(), 35, 36); }},
    {28, 30553, {kT3}, Kw30553Hides},
    {39, 30134, {kT3, 2005, 2005}, [](C c) { return c.codeIs(14); }},
    {48, kw::Progress, {kT1}, [](C c) { return !c.codeIs(17) && c.whereOpened(15035).hasValue(); }},
    {60, 12503, {.types = kT1, .edition = 2}, [](C c) { return c.codeIs(2); }},
    {60, 12503, {.types = kT1, .edition = 8}, [](C c) { return c.codeIs(1); }},
    {115, kw::RelatedParty, {kT5013}, [](C c) { return c.codeIs(5) && !c.values(27304).holds(2, 6); }},
    {131, kAnyKeyword, {kT1}, [](C c) { return c.codeIs(34) && c.clientIsDependant(); }},
    {134, 13907, {kT3, 2009}, [](C c) { return c.codeIs(3) && c.whereOpened(12457).integer() == 218; }},
    {135, 26045, {kT2}, [](C c) { return !c.codeIs(9, 14, 15) && c.holdsHere(27533, 1); }},
    {136, 26047, {kT2}, [](C c) { return !c.codeIs(5) && c.holdsHere(27533, 1); }},
    {145, kAnyKeyword, {kT1}, [](C c) { return c.codeIs(11) && c.ownerKeyword() == 14195; }},
    {169, 30710, {kT3, 2021}, [](C c) { return c.codeIn(4, 7) && c.holdsHere(31159, 2); }},
    {229, 15131, {kT1}, [](C c) { return !c.codeIs(5, 6) && c.isHeadOrSpouse(); }},
    {286, kAnyKeyword, {kT1}, [](C c) { return c.codeIs(3) && !c.isHeadOrSpouse(); }},
    {308, 28763, {kT2, 2017}, Kw28763Hides},
    {351, kAnyKeyword, {kT3}, [](C c) { return c.codeIs(2) && !c.values(kw::TrustType).holds(6); }},
    {378,
     27715,
     {kT2, 2020},
     [](C c) { return c.codeIs(1) && c.onOwnersLine(27714).holds(8) && c.atOwner(27710).holds(2); }},
    {382, 30340, {kT3, 2015}, [](C c) { return c.codeIs(18, 19) && !c.values(30822).holds(1); }},
    {389, 27760, {kT2}, Kw27760Hides},
    {389, 27749, {kT2}, Kw27749Hides},
    {489, 27295, {kT2, 2015}, Kw27295Hides},
    {506, 28522, {kT2, 2021}, [](C c) { return c.codeIn(4, 7) && c.holdsHere(28963, 2); }},
    {506, 28522, {kT5013, 2021}, [](C c) { return c.codeIn(4, 7) && c.holdsHere(28378, 2); }},
    {506, kAnyKeyword, {kT1}, [](C c) { return c.codeIs(1) && !c.isHeadOrSpouse(); }},
    {511, kAnyKeyword, {kT1}, [](C c) { return c.codeIs(1) && !c.isHeadOrSpouse(); }},
};

// Codes that are shown disabled.

bool IsUsedUp(C c, ChoiceTest test) {
    // Uniqueness can come from the keyword's kind, from its definition or from the caller's test.
    // Code 0 and free text are exempt from all three.
    const bool oncePerReturn = c.definition.kind == KeywordKind::UniqueAcrossOccurrences;
    if (c.code == 0 || c.isFreeText() || !(c.definition.uniqueCodes || test.unique || oncePerReturn))
        return false;
    const bool startsOccurrence =
        !c.definition.inGroup() || c.taxReturn().dictionary().IsRepeatingGroupStart(c.at.kwIndex);
    // Decides how far a use reaches. If a repeating group's first keyword has code 5 in occurrence
    // 1, code 5 is used up in occurrence 2 as well; for a later, ordinary keyword of the group it
    // is used up only within occurrence 1.
    const bool acrossOccurrences = oncePerReturn || (!c.definition.isLinked() && startsOccurrence);
    return c.own().withCode(c.code).any([&](const KwDataItem& item) {
        return (acrossOccurrences || item.occurrence == c.at.occurrence) && !item.isAt(c.at) &&
               (!test.samePartOnly || item.part == c.at.part);
    });
}

// Some codes may be used once among the occurrences whose first keyword has the same code.
bool IsUsedUnderSameSelector(C c) {
    // The selector is the group's first keyword. If occurrences 1 and 4 both have selector 3, a
    // code used in 1 is disabled in 4, but not in occurrence 2 with selector 5. The selector
    // keyword itself, linked keywords and entries opened on a part other than 0 are not judged
    // here.
    const int start = c.taxReturn().dictionary().GetKeywordGroupStart(c.at.kwIndex);
    if ((c.definition.kind != KeywordKind::UniquePerKey && !c.is(kw::Progress)) || c.isFreeText() ||
        c.definition.isLinked() || start == c.at.kwIndex || c.opened.part != 0)
        return false;
    const Values selectors = c.taxReturn().store.valuesAt(start);
    const int selector = selectors.in(c.opened.occurrence).code();
    // Without a selector code there is nothing to share, so occurrences whose selector is still
    // unfilled do not disable each other's codes.
    return selector != 0 && c.own().withCode(c.code).any([&](const KwDataItem& item) {
        return !c.isEdited(item) && selectors.in(item.occurrence).main().code() == selector;
    });
}

// Where the rival value must stand, as seen from the occurrence in which the entry was opened;
// Return accepts it anywhere.
enum class Within { Return, Occurrence, OtherOccurrences };

// A value with one of these codes bars the other side's.
struct Rivals {
    int enumeration;
    int keyword;
    When when;
    Within within;
    Numbers one;
    Numbers other;
};

// Codes within one set do not bar each other, only those of the opposite set. For 26905 the pairs
// 1 and 2, and 3 and 4, are separate rows, so 1 and 3 can stand together. For 15043 only code 4
// opposes 5 up to 2015; from 2016 on, 1 to 4 all do.
const Rivals kRivals[] = {
    {59, 22780, {kT2}, Within::OtherOccurrences, {27, 38}, {31, 32, 39}},
    {119, 15043, {.types = kT1, .until = 2015}, Within::OtherOccurrences, {4}, {5}},
    {119, 15043, {kT1, 2016}, Within::OtherOccurrences, {1, 2, 3, 4}, {5}},
    {160, 28496, {kT2, 2021}, Within::Occurrence, {9}, {10}},
    {166, 26370, {kBusiness, 2015}, Within::Return, {2}, {6}},
    {187, 13552, {kT1, 2015}, Within::Return, {2}, {6}},
    {187, 30076, {kT3, 2015}, Within::Return, {2}, {7}},
    {232, 26905, {kBusiness, 2023}, Within::Occurrence, {1}, {2}},
    {232, 26905, {kBusiness, 2023}, Within::Occurrence, {3}, {4}},
    {273, 27183, {kT2, 2015}, Within::Return, {5}, {8}},
    {493, 28340, {kT2}, Within::Return, {3}, {4}},
    {563, 16387, {kT1, 2018}, Within::Occurrence, {11}, {1, 2, 3, 4}},
};

// Works in both directions, so a table row needs to be written only once.
bool AreRivals(int a, int b, Numbers one, Numbers other) {
    return (IsAmong(a, one) && IsAmong(b, other)) || (IsAmong(b, one) && IsAmong(a, other));
}

bool HasRival(C c) {
    return std::ranges::any_of(kRivals, [&](const Rivals& row) {
        return Concerns(row, c) && c.own().any([&](const KwDataItem& item) {
            const Within place =
                item.occurrence == c.opened.occurrence ? Within::Occurrence : Within::OtherOccurrences;
            return IsOneOf(row.within, Within::Return, place) &&
                   AreRivals(c.code, item.code(), row.one, row.other);
        });
    });
}

// Counts over the whole return: with four values of the code it can still be chosen, with five it
// is disabled. Partnerships have this limit in every year, other returns only before 2016.
bool HasFiveAlready(C c, int keyword, int code) {
    return c.codeIs(code) && (c.before(2016) || c.isT5013()) && c.values(keyword).withCode(code).count() >= 5;
}

bool NeedsVerifyRight(C c) {
    return c.codeIs(2) && !c.taxReturn().settings().grants(UserRight::Verify);
}

// The value of 26897 leaves every third code from 1 to 9: 1 leaves 1, 4 and 7; 2 leaves 2, 5 and
// 8; 3 leaves 3, 6 and 9. Codes 7 to 9 are only judged from 2024 on.
bool Kw26900Bars(C c) {
    const bool recent = c.from(2024);
    if (c.holdsHere(26897, 1))
        return c.codeIs(2, 3, 5, 6) || (recent && c.codeIs(8, 9));
    if (c.holdsHere(26897, 2))
        return c.codeIs(1, 3, 4, 6) || (recent && c.codeIs(7, 9));
    return c.holdsHere(26897, 3) && (c.codeIs(1, 2, 4, 5) || (recent && c.codeIs(7, 8)));
}

// One occurrence can hold only one of these six codes, though that one may repeat: a 70 disables
// 64 and 71 but not another 70.
bool Kw21115Bars(C c) {
    return c.codeIs(64, 70, 71, 72, 73, 74) &&
           c.whereOpened(21115).withCode(64, 70, 71, 72, 73, 74).any([&](const KwDataItem& item) {
               return item.code() != c.code;
           });
}

// Codes 6 and 7, and 12 and 13, oppose each other only while the related party keyword of this
// occurrence holds 2 or 3.
bool Kw27832Bars(C c) {
    return c.whereOpened(kw::RelatedParty).holds(2, 3) &&
           c.whereOpened(27832).any([&](const KwDataItem& item) {
               return AreRivals(c.code, item.code(), {6}, {7}) || AreRivals(c.code, item.code(), {12}, {13});
           });
}

// Owners are compared by keyword, not by position. Another value under such an owner disables its
// own code and also code 13, whatever its code is. hasOwner comes first because the target's owner
// is dereferenced in the test.
bool IsTakenUnderSameOwnerKeyword(C c) {
    return c.hasOwner() && c.own().any([&](const KwDataItem& item) {
        const std::optional<tagKwDataIdx_s> owner = c.owner(item.linkId);
        return !c.isEdited(item) && owner && owner->kwIndex == c.owner(c.at.linkId)->kwIndex &&
               c.codeIs(13, item.code());
    });
}

// Either set is enough, but it must be complete: one value missing from each set disables code 5.
bool LacksBothSetsOfDetails(C c) {
    const auto complete = [&](auto... keywords) { return (c.values(keywords).hasValue() && ...); };
    return c.codeIs(5) && !complete(12593, 12572, 12571, 12573) &&
           !complete(16058, 16054, 16055, 16056, 16057);
}

// Code 4 must stand alone: a value on another line of the occurrence disables it, whatever that
// value's code.
bool Kw14511Bars(C c) {
    return c.codeIs(4) && c.own().any([&](const KwDataItem& item) { return c.isOnAnotherLine(item); });
}

// Built like kHidden, but a match here only disables the code. Only the availability test reads
// it.
const Bar kExcluded[] = {
    {16, kAnyKeyword, {kBusiness}, [](C c) { return c.codeIs(64) && !c.values(kw::Addition).holds(45); }},
    {16, kAnyKeyword, {kBusiness}, [](C c) { return HasFiveAlready(c, kw::Addition, 60); }},
    {48, kAnyKeyword, {kT1}, NeedsVerifyRight},
    {67, kAnyKeyword, {kT3}, [](C c) { return c.codeIs(3, 7) && !c.values(kw::TrustType).holds(35); }},
    {87, 26900, {kT2, 2021}, Kw26900Bars},
    {102, 21115, {kT2}, Kw21115Bars},
    {118, kAnyKeyword, {kT1}, [](C c) { return c.codeIs(1, 2) && c.values(13135).holds(8); }},
    {118, kAnyKeyword, {kT1}, [](C c) { return c.codeIs(11, 12) && c.values(13135).holds(9); }},
    {123, kAnyKeyword, {kT2}, NeedsVerifyRight},
    {211, kAnyKeyword, {kT1}, IsTakenUnderSameOwnerKeyword},
    {226, kAnyKeyword, {kBusiness}, [](C c) { return HasFiveAlready(c, kw::Deduction, 108); }},
    {229, kAnyKeyword, {kT1}, [](C c) { return c.codeIs(3, 4) && c.isHeadOrSpouse(); }},
    {237, 23230, {kT2, 2018}, [](C c) { return c.codeIs(1, 2) && c.own().holds(c.code); }},
    {264, 27485, {kT2}, [](C c) { return c.codeIs(2) && !c.filedIn(kQuebecBit); }},
    {273, 27832, {kT2, 2015}, Kw27832Bars},
    {284, kAnyKeyword, {kT1}, [](C c) { return c.isHeadOrSpouse() ? c.codeIn(3, 5) : c.codeIs(6); }},
    {319, 14511, {kT1}, Kw14511Bars},
    {482, kAnyKeyword, {kT1, 2016}, LacksBothSetsOfDetails},
};

// Asked for T3 returns only and keyed by keyword alone. In 30226, codes 1 and 2 cannot share an
// occurrence with 3 on another line.
bool IsExcludedInTrust(C c) {
    if (c.is(30264))
        return c.codeIs(2) && !c.values(30110).holds(1);
    return c.is(30226) && c.own().any([&](const KwDataItem& item) {
        return c.isOnAnotherLine(item) && AreRivals(c.code, item.code(), {1, 2}, {3});
    });
}

}  // namespace

// The target is checked before Choice is built, because its base class looks up the target's
// keyword in the dictionary at once.
bool IsEnumChoiceAllowed(const EntryContext& context, int code) {
    return context.target.isKeyword() && !IsBarred(Choice(context, code), kHidden);
}

bool IsEnumChoiceAvailable(const EntryContext& context, int code, ChoiceTest test) {
    if (!context.target.isKeyword())
        return false;
    const Choice choice(context, code);
    return !IsUsedUp(choice, test) && !IsUsedUnderSameSelector(choice) && !HasRival(choice) &&
           !IsBarred(choice, kExcluded) && !(choice.isT3() && IsExcludedInTrust(choice));
}

}  // namespace korvan
