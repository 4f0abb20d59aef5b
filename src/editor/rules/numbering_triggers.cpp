// Triggers that number slips, parties and rows.
#include "editor/rules/stored_entry.h"
#include "kernel/text/strings.h"

namespace korvan::entry_rules {
namespace {

// The last number given out: at a highest of 1499 the next is 1500, and after that
// NextSequenceNumber returns nothing.
constexpr int kLastSequenceNumber = 1500;

// Gives 0 when there are no values, so that a new series starts at 1.
int Highest(const Values& values) {
    int highest = 0;
    for (const KwDataItem& item : values)
        highest = std::max(highest, item.integer());
    return highest;
}

// The sum is made in long long, because adding 1 to the largest int would overflow.
std::string Successor(int number) {
    return std::to_string(static_cast<long long>(number) + 1);
}

std::optional<std::string> NextSequenceNumber(const Values& values) {
    const int highest = Highest(values);
    return highest < kLastSequenceNumber ? std::optional(Successor(highest)) : std::nullopt;
}

// With its check digit.
std::optional<std::string> DrawRl16Number(const StoredEntry& e, SlipSeries series) {
    const std::optional<int> number = e.utility().GetNextFreeRL16Number(series);
    // The check digit is the remainder of a division by 7, appended as text: 1234 leaves 2 and
    // becomes "12342".
    return number ? std::optional(std::to_string(*number) + std::to_string(*number % 7)) : std::nullopt;
}

// One condition is enough. Residence 19 counts only together with a 2 in 30305, while the last two
// answers count whatever the residence.
bool AllBeneficiariesGetRl16(const StoredEntry& e) {
    const int residence = e.values(kw::TrustProvince).in(1).code();
    return residence == 2 || (residence == 19 && e.values(30305).holds(2)) || e.values(12521).holds(1) ||
           e.values(12489).holds(2);
}

// One kind of party: the two keywords that identify it, and the one that holds its number.
struct Party {
    int name;
    int detail;
    int number;
};

struct PartyKeywords {
    Party parties[3];  // these share one series of numbers
    int numberOfCodes4To7;
    int numberOfCode8;
};

// A return that is neither a T2 nor a T3 gets the partnership keywords.
const PartyKeywords& PartyKeywordsOf(const StoredEntry& e) {
    static constexpr PartyKeywords kCorporation{
        {{30713, 28972, 28971}, {30715, 28983, 28984}, {26390, 29005, 29006}}, 28966, 28965};
    static constexpr PartyKeywords kTrust{
        {{30713, 31182, 31195}, {30715, 31241, 31196}, {26390, 31192, 31198}}, 31194, 31355};
    static constexpr PartyKeywords kPartnership{
        {{30713, 29356, 29371}, {29423, 29364, 29372}, {26390, 29373, 29376}}, 29370, 29428};
    return e.isT2() ? kCorporation : e.isT3() ? kTrust : kPartnership;
}

// The three kinds of party are searched together, because they share one series: with highest
// numbers 4, 7 and 2 the next is 8. The limit of NextSequenceNumber does not apply here.
std::string NextPartyNumber(const StoredEntry& e) {
    int highest = 0;
    for (const Party& party : PartyKeywordsOf(e).parties)
        highest = std::max(highest, Highest(e.values(party.number)));
    return Successor(highest);
}

// The number of another row that names the same party; 0 when that row has none.
std::optional<int> NumberOfSameParty(const StoredEntry& e, const Party& entered) {
    for (const Party& party : PartyKeywordsOf(e).parties)
        for (const KwDataItem& name : e.values(party.name)) {
            const Values detail = e.values(party.detail).under(name.linkId);
            // The entered row must not match itself, so the same name keyword under the same link
            // is passed over. A row without a detail cannot match.
            if ((party.name != entered.name || name.linkId != e.at.linkId) && detail &&
                EqualsIgnoringCase(name.value, e.inThisLink(entered.name).text()) &&
                EqualsIgnoringCase(detail.text(), e.inThisLink(entered.detail).text()))
                return e.values(party.number).under(name.linkId).integer();
        }
    return std::nullopt;
}

}  // namespace

void AssignRl16Numbers(const StoredEntry& e) {
    const auto assign = [&](int keyword, int occurrence, SlipSeries series) {
        // Tested before a number is drawn, so a slip that has its number keeps it and repeated
        // calls use up no further numbers.
        if (e.values(keyword).in(occurrence))
            return;
        if (const std::optional<std::string> number = DrawRl16Number(e, series))
            e.Set(keyword, occurrence, *number);
    };
    const bool everyone = AllBeneficiariesGetRl16(e);
    for (const KwDataItem& beneficiary : e.values(kw::Beneficiary)) {
        const int occurrence = beneficiary.occurrence;
        const bool hasShare =
            e.rowOwnedIn(occurrence, e.values(30226)) || e.rowOwnedIn(occurrence, e.values(30263));
        // A beneficiary needs a share, and then either the rule for everyone or a 2 in their own
        // 30382.
        if (!hasShare || !(everyone || e.values(30382).in(occurrence).holds(2)))
            continue;
        assign(30384, occurrence, SlipSeries::First);
        if (e.from(2015))
            assign(30884, occurrence, SlipSeries::Second);
    }
}

void NumberRl16Row(const StoredEntry& e) {
    // The two series are handled apart: a row that already has one of the numbers still gets the
    // other.
    for (const auto& [keyword, series] : {std::pair{30386, SlipSeries::First}, {30883, SlipSeries::Second}}) {
        if (e.ownsHere(e.values(keyword)))
            continue;
        if (const std::optional<std::string> number = DrawRl16Number(e, series))
            e.SetInLink(keyword, *number);
    }
}

void NumberOccurrence(const StoredEntry& e, int number) {
    if (const auto next = NextSequenceNumber(e.values(number)); next && !e.here(number))
        e.Set(number, e.at.occurrence, *next);
}

// Does not look for a number already in the link, unlike NumberOccurrence. Calling it again
// replaces the number with the next one.
void NumberInLink(const StoredEntry& e, int number) {
    if (const auto next = NextSequenceNumber(e.values(number)))
        e.SetInLink(number, *next);
}

void NumberAtOwner(const StoredEntry& e, int number) {
    const std::optional<tagKwDataIdx_s> owner = e.owner(e.at.linkId);
    const std::optional<std::string> next = NextSequenceNumber(e.values(number));
    // An owner that already has a number gets another only while the entry's own keyword has a
    // value.
    if (!owner || !next || (e.atOwner(number) && !e.own().hasValue()))
        return;
    int lastLine = 0;
    for (const KwDataItem& item : e.values(number))
        lastLine = std::max(lastLine, item.line);
    e.Set(number, InitKwDataIdx(0, owner->occurrence, lastLine + 1, owner->part), *next);
}

void NumberByCode(const StoredEntry& e) {
    const PartyKeywords& keywords = PartyKeywordsOf(e);
    const int shared = keywords.parties[0].number;
    const int own = keywords.numberOfCodes4To7;
    if (IsOneOf(e.code, 1, 2, 3, 9, 10) && !e.inThisLink(shared))
        e.SetInLink(shared, NextPartyNumber(e));
    else if (IsOneOf(e.code, 4, 5, 6, 7) && !e.inThisLink(own))
        e.SetInLink(own, Successor(std::max(Highest(e.values(own)), 1)));
    else if (e.code == 8 && !e.values(keywords.numberOfCode8))
        e.SetInLink(keywords.numberOfCode8, "1");
}

void NumberByName(const StoredEntry& e) {
    for (const Party& party : PartyKeywordsOf(e).parties) {
        // Nothing is numbered until both the name and the detail are there, since together they
        // identify the party.
        if (!e.is(party.name, party.detail) || !e.inThisLink(party.name) || !e.inThisLink(party.detail))
            continue;
        const std::optional<int> known = NumberOfSameParty(e, party);
        // A party known from another row passes its number on, even over one that this row already
        // has. If that row has no number (0), or no such row exists, a new number is drawn; an
        // empty optional compares as not greater than 0. A row whose party is not found elsewhere
        // keeps the number it has.
        if (known || !e.inThisLink(party.number))
            e.SetInLink(party.number, known > 0 ? std::to_string(*known) : NextPartyNumber(e));
    }
}

}  // namespace korvan::entry_rules
