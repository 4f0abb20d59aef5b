// Names and numbers that must not repeat, and parties whose sequence numbers must agree.
#include <set>
#include <vector>

#include "checks/business/chk_t2.h"
#include "checks/business/chk_t5013.h"
#include "kernel/text/strings.h"

namespace korvan {
namespace {

// Finds texts that repeat where they must be unique, and numbers that disagree for the same party.
// Each return's CheckDuplicateNumbers supplies a table of its keywords, and CheckNumberedParties
// runs the shared checks on it from 2021 on. Most of these compare a list with itself, item by
// item, so both sides of a clash get a message. The last three methods stand apart and belong to
// the corporation's return: two lists of distinct integers, and the weeks, texts and names of
// 22781 rows.
constexpr int kRepeated = 256;
// Replaces kRepeated when the owner is the table's specialOwner; see messageFor in
// CheckRepeatedIdentifiers.
constexpr int kRepeatedUnderSpecialOwner = 248;

bool SameText(const KwDataItem& a, const KwDataItem& b) {
    return EqualsIgnoringCase(a.value, b.value);
}

// An item is told from itself by address, so both arguments must be references to the stored
// items. A copy would count as a repeat of its original.
bool Repeats(const KwDataItem& item, const KwDataItem& other) {
    return &item != &other && SameText(item, other);
}

}  // namespace

void ChkT2::CheckDuplicateNumbers() {
    // A 0 in identifierWithOwnMessage matches none of the identifiers, so message 273 isn't used
    // with this table. The 26390 entry must stay last in `parties`, because CheckNumberedParties
    // gives the last entry an extra check.
    static constexpr NumberedParties kKeywords = {
        .identifiers = {28999, 29000, 29001, 29013, 29012, 29011, 28998, 29010},
        .notOwnNumber = {28999, 29011},
        .specialOwner = 29009,
        .identifierWithOwnMessage = 0,
        .sequenceNumber = 28966,
        .selector = 29014,
        .neededBySelector = {29015, 29016, 29019},
        .parties = {{{30713, 28972, 28971}, {30715, 28983, 28984}, {26390, 29005, 29006}}},
        .reportingEntity = 28965,
        .reportingEntityText = {"%s for Reporting entity in %s", "%s pour Déclarant dans %s"},
    };
    CheckNumberedParties(kKeywords);
}

void ChkT5013::CheckDuplicateNumbers() {
    // Here 29352 has its own message, 273. As in the corporation's table, the 26390 entry must
    // stay last.
    static constexpr NumberedParties kKeywords = {
        .identifiers = {25717, 29352, 29353, 29422, 29421, 29420, 28393, 29419},
        .notOwnNumber = {29353, 29422},
        .specialOwner = 29404,
        .identifierWithOwnMessage = 29352,
        .sequenceNumber = 29370,
        .selector = 29377,
        .neededBySelector = {29378, 29403, 29381},
        .parties = {{{30713, 29356, 29371}, {29423, 29364, 29372}, {26390, 29373, 29376}}},
        .reportingEntity = 29428,
        .reportingEntityText = {"%s in %s", "%s dans %s"},
    };
    CheckNumberedParties(kKeywords);
}

void ChkBusiness::CheckNumberedParties(const NumberedParties& keywords) {
    if (taxYear() < 2021)
        return;
    for (const int keyword : keywords.identifiers)
        CheckRepeatedIdentifiers(keyword, keywords);

    for (const KwDataItem& item : values(keywords.sequenceNumber))
        for (const KwDataItem& other : values(keywords.sequenceNumber))
            if (Repeats(item, other))
                AddMessageNode(Report::NamedError, item, kRepeated);
    CheckRepeatedPartyNames();
    // Names and numbers of the table's last party may repeat within one occurrence but not across
    // occurrences. The comparison ignores case.
    for (const int keyword : {keywords.parties.back().name, keywords.parties.back().number})
        for (const KwDataItem& item : values(keyword))
            for (const KwDataItem& other : values(keyword))
                if (other.occurrence != item.occurrence && SameText(item, other))
                    AddMessageNode(Report::NamedError, item, 249);

    // A selector with code 1 under the special owner needs each of the listed keywords beneath it.
    for (const KwDataItem& party : values(keywords.specialOwner))
        for (const KwDataItem& selector : rows(keywords.selector, party).withCode(1))
            for (const int keyword : keywords.neededBySelector)
                RequireUnder(selector, keyword, Report::NamedError);
    CheckPartyNumbers(keywords.parties);

    if (!values(keywords.reportingEntity))
        ReportFirst(values(26370).withCode(1, 5, 8), Report::Warning, kRequired,
                    naming(keywords.reportingEntityText, {keywords.reportingEntity, 28522}));
}

void ChkBusiness::CheckRepeatedIdentifiers(int keyword, const NumberedParties& keywords) {
    // Takes the owner of the item it is given, which for a repeat is the other item and not the
    // one that gets the message.
    const auto messageFor = [&](const KwDataItem& item) {
        return ownerKeyword(item) == keywords.specialOwner ? kRepeatedUnderSpecialOwner : kRepeated;
    };
    const std::optional<std::string_view> own = ownNumber();
    for (const KwDataItem& item : values(keyword)) {
        // This comes before the owner test, so items without an owner are still compared with the
        // return's own number. If there is no own number, the step is skipped.
        if (own && IsInIntList(keyword, keywords.notOwnNumber) && EqualsIgnoringCase(item.value, *own))
            AddMessageNode(Report::NamedError, item, messageFor(item),
                           naming({" and %s", " et %s"}, {kw::BusinessNumber}));
        if (!owner(item.linkId))
            continue;
        // Repeats count within one owner occurrence; the same identifier under another occurrence
        // is accepted. Message 273 takes precedence over the owner's choice.
        for (const KwDataItem& other : values(keyword))
            if (Repeats(item, other) && ownerOccurrence(other) == ownerOccurrence(item))
                AddMessageNode(Report::NamedError, item,
                               keyword == keywords.identifierWithOwnMessage ? 273 : messageFor(other));
    }
}

void ChkBusiness::CheckRepeatedPartyNames() {
    // Gives 0 when the name has no owner or its owner isn't a 28522, and 0 fails the test for
    // kinds 9 and 10 below.
    const auto partyKind = [this](const KwDataItem& name) {
        const KwDataItem* party = ownerValue(name);
        return party && ownerKeyword(name) == 28522 ? party->integer() : 0;
    };
    for (const KwDataItem& name : values(30713)) {
        if (!IsOneOf(partyKind(name), 9, 10))
            continue;
        // Both names must have the same kind, so a 9 and a 10 may share a name. Names linked to
        // the same owner aren't compared.
        for (const KwDataItem& other : values(30713))
            if (other.linkId != name.linkId && partyKind(other) == partyKind(name) && SameText(name, other))
                AddMessageNode(Report::NamedError, name, kRepeated);
    }
}

// One party has one number wherever it appears, and no other party has that number.
void ChkBusiness::CheckPartyNumbers(std::span<const PartyKeywords> parties) {
    // Entries in the list have all three pointers set: a name without a detail or a number is
    // dropped, and the loops below dereference them freely.
    struct Party {
        const KwDataItem* name;
        const KwDataItem* detail;
        const KwDataItem* number;
    };
    std::vector<Party> all;
    for (const PartyKeywords& keywords : parties) {
        for (const KwDataItem& name : values(keywords.name)) {
            const Party party{&name, rows(keywords.detail, name).first(),
                              rows(keywords.number, name).first()};
            if (party.detail && party.number)
                all.push_back(party);
        }
    }
    // Name and detail together identify a party, ignoring case. The same party with numbers 1 and
    // 2 draws 255 on both; two different parties with number 1 draw 268 on both. A party compared
    // with itself agrees on both counts, so it needs no exclusion.
    for (const Party& party : all) {
        for (const Party& other : all) {
            const bool sameParty =
                SameText(*party.name, *other.name) && SameText(*party.detail, *other.detail);
            const bool sameNumber = party.number->integer() == other.number->integer();
            if (sameParty != sameNumber)
                AddMessageNode(Report::NamedWarning, *party.number, sameParty ? 255 : 268);
        }
    }
}

void ChkT2::CheckDistinctKw28798() {
    const auto reportFirstRepeat = [this](int keyword, int message) {
        // The set is new for each keyword, so a 28798 may equal a 28799. The search stops at the
        // first repeat, which gives one message at most per keyword.
        std::set<int> seen;
        const auto repeats = [&](const KwDataItem& item) { return !seen.insert(item.integer()).second; };
        if (const KwDataItem* repeat = values(keyword).find(repeats))
            AddMessageNode(Report::Warning, *repeat, message);
    };
    reportFirstRepeat(28798, 773);
    reportFirstRepeat(28799, 774);
}

void ChkT2::CheckKw22781Rows() {
    const auto upToTwelve = [](std::string_view text) { return IsLettersAndDigits(text, 1, 12); };
    for (const KwDataItem& row : values(22781)) {
        double weeks = 0;
        // The test adds to the total as the search goes, so it relies on visiting the items in
        // order. Weeks of 20, 20 and 15 reach 55, and the third item is reported. The total starts
        // again for each row.
        const auto passesYear = [&](const KwDataItem& item) { return (weeks += item.integer()) > 52; };
        if (const KwDataItem* excess = values(28301).in(row.occurrence).find(passesYear))
            AddMessageNode(Report::NamedError, *excess, 1164);

        if (taxYear() < 2019 || !IsOneOf(row.code(), 17, 18))
            continue;
        // These texts are matched to the row through their owner's occurrence, not their own, so
        // the whole list is filtered.
        const auto faulty = [&](const KwDataItem& item) {
            return ownerOccurrence(item) == row.occurrence && !upToTwelve(item.value);
        };
        for (const int keyword : {27919, 27926})
            ReportEachIf(values(keyword), faulty, Report::NamedWarning, 128);
    }
    if (taxYear() >= 2022)
        for (const KwDataItem& row : values(22781).withCode(7, 8, 9, 10, 19, 20, 21, 22))
            CheckKw22781Pair(row);
}

// Codes 7 to 10 pair with 19 to 22, and one name may not be claimed under both.
void ChkT2::CheckKw22781Pair(const KwDataItem& row) {
    const KwDataItem* name = values(28300).in(row.occurrence).first();
    if (!name || !has(28309, row.occurrence))
        return;
    // Code 8 looks for 20, and 21 looks for 9. The message goes on the other row's name; the
    // caller visits both codes, so each side is reported in its turn.
    for (const KwDataItem& other :
         values(22781).withCode(row.code() <= 10 ? row.code() + 12 : row.code() - 12)) {
        const KwDataItem* otherName = values(28300).in(other.occurrence).first();
        // Both rows need a 28309. The address test keeps two rows that share one name item from
        // clashing, and the texts are compared exactly, case included.
        if (otherName && otherName != name && otherName->value == name->value && has(28309, other.occurrence))
            AddMessageNode(Report::NamedError, *otherName, 814);
    }
}

}  // namespace korvan
