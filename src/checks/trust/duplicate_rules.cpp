// Names and numbers that the rows of a trust's schedules may not repeat.
#include <vector>

#include "checks/trust/chk_t3.h"
#include "kernel/text/strings.h"

namespace korvan {
namespace {

constexpr int kRepeated = 256;

// Identity is tested by address, so an item does not repeat itself. Both arguments must therefore
// refer to the stored items, not to copies.
bool IsRepeatOf(const KwDataItem& item, const KwDataItem& other) {
    return &item != &other && EqualsIgnoringCase(item.value, other.value);
}

}  // namespace

void ChkT3::CheckT3Duplicates() {
    if (taxYear() < 2021)
        return;
    CheckRepeatedAccounts();
    CheckRepeatedNames();
    for (const KwDataItem& owner : values(31199))
        for (const KwDataItem& answer : rows(owner, 31200).withCode(1))
            for (const int keyword : {31201, 31202, 31205})
                if (!rows(owner, keyword))
                    AddMessageKwNode(Report::NamedError, keyword, answer, kRequired);
    CheckNameNumbers();
    // Only the first value with code 1, 5 or 8 carries the warning, however many there are.
    if (const KwDataItem* kind = values(30076).withCode(1, 5, 8).first(); kind && !values(31355).hasValue())
        AddMessageNode(Report::Warning, *kind, kRequired,
                       keywordName(31355) + phrase({" in ", " dans "}) + keywordName(30710));
}

void ChkT3::CheckRepeatedAccounts() {
    // A row owned by a 31199 value gets its own message; other rows get the general one.
    const auto messageFor = [&](const KwDataItem& row) { return ownerOf(row, 31199) ? 248 : kRepeated; };
    const Values ownAccount = values(kw::TrustAccount);
    for (const int keyword : {31161, 31164, 31165, 31354, 31353, 31352, 31163, 31351})
        for (const KwDataItem& item : values(keyword)) {
            // These two keywords are also compared with the trust's own account number. The
            // hasValue test comes before first() is dereferenced.
            if (IsOneOf(keyword, 31164, 31353) && ownAccount.hasValue() &&
                IsRepeatOf(item, *ownAccount.first()))
                AddMessageNode(Report::NamedError, item, messageFor(item),
                               phrase({" and ", " et "}) + keywordName(kw::TrustAccount));
            // Repeats count only within one keyword and one owner occurrence. Each ordered pair is
            // visited, so both items of a pair are reported, and three equal numbers give two
            // messages apiece.
            for (const KwDataItem& other : values(keyword))
                if (IsRepeatOf(item, other) && ownerOccurrence(item) == ownerOccurrence(other))
                    AddMessageNode(Report::NamedError, item, messageFor(other));
        }
}

void ChkT3::CheckRepeatedNames() {
    // The clash predicate narrows which equal values count as repeats. It is asked in both orders,
    // so it should be symmetric for both items to be reported.
    const auto refuseRepeats = [&](int keyword, int message, const auto& clash) {
        for (const KwDataItem& item : values(keyword))
            for (const KwDataItem& other : values(keyword))
                if (IsRepeatOf(item, other) && clash(item, other))
                    AddMessageNode(Report::NamedError, item, message);
    };
    const auto ownerCode = [&](const KwDataItem& row) {
        const KwDataItem* kind = ownerOf(row, 30710);
        // Zero stands for a row without a 30710 owner. It is neither 9 nor 10, so such rows do not
        // clash below.
        return kind ? kind->integer() : 0;
    };
    refuseRepeats(31194, kRepeated, [](const KwDataItem&, const KwDataItem&) { return true; });
    // The same name under links 4 and 7 is refused if both owners have code 9, but allowed if one
    // has 9 and the other 10, or if both rows share one link.
    refuseRepeats(30713, kRepeated, [&](const KwDataItem& a, const KwDataItem& b) {
        return a.linkId != b.linkId && IsOneOf(ownerCode(a), 9, 10) && ownerCode(a) == ownerCode(b);
    });
    for (const int keyword : {26390, 31198})
        refuseRepeats(keyword, 249,
                      [](const KwDataItem& a, const KwDataItem& b) { return a.occurrence != b.occurrence; });
}

// One name has one number, and one number one name, over three kinds of row.
void ChkT3::CheckNameNumbers() {
    struct Keywords {
        int name, text, number;
    };
    // The pointers refer to items in the return's store and own nothing. Rows kept in the list
    // have all three set.
    struct Row {
        const KwDataItem* name;
        const KwDataItem* text;
        const KwDataItem* number;
    };
    constexpr Keywords kKinds[] = {{30713, 31182, 31195}, {30715, 31241, 31196}, {26390, 31192, 31198}};

    std::vector<Row> numbered;
    for (const Keywords& kind : kKinds)
        for (const KwDataItem& name : values(kind.name))
            if (const Row row{&name, rows(name, kind.text).first(), rows(name, kind.number).first()};
                row.text && row.number)
                numbered.push_back(row);

    // Pairs are formed across all three kinds, not just within one. A row paired with itself
    // agrees on both name and number, so it needs no special case.
    for (const Row& row : numbered)
        for (const Row& other : numbered) {
            const bool sameName = EqualsIgnoringCase(row.name->value, other.name->value) &&
                                  EqualsIgnoringCase(row.text->value, other.text->value);
            const bool sameNumber = row.number->integer() == other.number->integer();
            // The two tests must agree. One name with numbers 12 and 15 gives 255; two names
            // sharing number 12 give 268. Each row of the pair is reported in its turn.
            if (sameName != sameNumber)
                AddMessageNode(Report::NamedWarning, *row.number, sameNumber ? 268 : 255);
        }
}

}  // namespace korvan
