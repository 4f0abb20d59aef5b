// Dispositions of property, and amounts carried from one year to another.
#include <cmath>

#include "checks/individual/chk_t1.h"
#include "kernel/text/numbers.h"
#include "kernel/text/strings.h"

namespace korvan {

// Checks each disposition on its own, then the keywords tied to them. Up to 2011, a 17010 entry
// with code 5 is reported when there is no disposition at all.
void ChkT1::CheckKw17007() {
    for (const KwDataItem& disposition : values(17007))
        CheckDisposition(disposition);
    CheckKw12154();
    CheckKw12633();
    if (!values(17007).hasValue() && taxYear() <= 2011)
        ReportEach(Report::Warning, values(17010).withCode(5), 754);
}

// In 1994 and 1995 some kinds of property have their amount in a keyword of that year.
int ChkT1::ChooseProceedsKeyword(const KwDataItem& disposition) {
    // Choosing also reports, so this is to be called once per disposition; CheckDisposition keeps
    // the result for all its tests.
    const int occurrence = disposition.occurrence;
    if (values(13789).in(occurrence) ||
        (values(12426).in(occurrence) && (taxYear() < 1996 || taxYear() >= 2000))) {
        if (!values(12690).in(occurrence))
            WarnAt(12690, occurrence, 680);
        return 13789;
    }
    // Past this point only 1994 and 1995 can lead to a keyword other than 13789.
    if (!IsOneOf(taxYear(), 1994, 1995))
        return 13789;

    const int keyword = taxYear() == 1994 ? 12944 : 12467;
    const int limit = taxYear() == 1994 ? 12403 : 12468;
    // It is the following code's applicability that decides.
    if (!taxReturn().dictionary().AppliesForKnownCode(taxReturn().address(keyword).kwIndex,
                                                      disposition.integer() + 1))
        return 13789;
    // Ten percent of leeway: with 1,000 in the limit keyword, an amount above 1,100 draws the
    // warning. Without an entry in the limit keyword nothing is compared.
    if (values(limit).in(occurrence) &&
        AmountExceeds(total(keyword, occurrence), 1.1 * total(limit, occurrence)))
        WarnAt(keyword, occurrence, 961);
    return keyword;
}

void ChkT1::CheckDisposition(const KwDataItem& disposition) {
    const int occurrence = disposition.occurrence;
    const int proceeds = ChooseProceedsKeyword(disposition);
    // With 10,000 in the proceeds keyword, 8,000 in 13786 and 2,500 in 13787, the net is -500, a
    // loss.
    const double net = total(proceeds, occurrence) - total(13786, occurrence) - total(13787, occurrence);
    // The proceeds must have been entered, or the two deductions alone would make every unfinished
    // disposition look like a loss.
    const bool loss = values(proceeds).in(occurrence) && AmountExceeds(0, net);
    if (loss && proceeds != 13789)
        WarnAt(proceeds, occurrence, 921);

    // After 2004 any positive amount is reported, in 2004 only one above the net, and before that
    // none.
    if (const double claimed = total(12404, occurrence); claimed > 0) {
        if (taxYear() > 2004)
            WarnAt(12404, occurrence, 46);
        else if (taxYear() == 2004 && AmountExceeds(claimed, net))
            WarnAt(12404, occurrence, 45);
    }

    const int kind = disposition.integer();
    if (kind == 1 && loss)
        Warn(disposition, 650);
    // The reverse of the test above: this kind is reported for a gain.
    if (kind == 8 && AmountExceeds(net, 0))
        Warn(disposition, 652);
    const bool needs12319 =
        IsOneOf(kind, 4, 13) || (kind == 17 && IsOneOf(values(12409).in(occurrence).code(), 2, 3, 4));
    // Applies up to 1997, and not where the proceeds came from 12944, the keyword that
    // ChooseProceedsKeyword can pick for 1994.
    if (needs12319 && loss && !values(12319).in(occurrence) && proceeds != 12944 && taxYear() <= 1997)
        Warn(disposition, 651);
}

void ChkT1::CheckKw12154() {
    const int year = taxYear() % 100;
    if (!IsOneOf(year, 90, 91))
        return;
    // For 1990 this compares 12096 with 12097, for 1991 12676 with 12677. 12096 has a second role
    // below, as the keyword that calls for 12637 in 1991.
    const int balanced = year == 90 ? 12096 : 12676;  // against the keyword that follows it
    const int needs12637 = year == 90 ? 13677 : 12096;
    double difference = 0;
    for (const KwDataItem& item : values(12154).withCode(1)) {
        // The difference runs over all occurrences with code 1, so 100 too much in one and 100 too
        // little in another cancel out. That is why the warning comes once, after the loop, at the
        // last occurrence.
        difference += total(balanced, item.occurrence) - total(balanced + 1, item.occurrence);
        if (total(needs12637, item.occurrence) > 0 && !values(12637).hasValue())
            WarnAt(needs12637, item.occurrence, 659);
    }
    if (AmountExceeds(std::abs(difference), kHalfCent))
        WarnAt(12154, values(12154).maxOccurrence(), 661);
}

void ChkT1::CheckKw12633() {
    ReportMissingCompanion(12633, 12224, Report::Error, 665);
    if (taxYear() == 2015)
        ReportMissingCompanion(12633, 15934, Report::Error, 665);
    for (const KwDataItem& item : values(12633)) {
        // In 2015 codes 10 and 11 have their whole amount in 15934; every other case uses 12224.
        // The two parts are the same keywords either way.
        const SplitAmount split{.whole = taxYear() == 2015 && IsOneOf(item.code(), 10, 11) ? 15934 : 12224,
                                .first = 12027,
                                .second = 12226};
        CheckSplitAddsUp(split, item.occurrence);
        if (taxYear() <= 2014 && item.code() != 12)
            CheckSplitIsEntered(split, item.occurrence);
    }
}

void ChkT1::CheckKw17010() {
    RequireBeside(values(17010).withCode(3), 12009, Report::Warning, 922);
}

void ChkT1::CheckKw12021() {
    if (taxYear() > 1994)
        return;
    for (const KwDataItem& item : values(12021).withCode(1, 2, 3)) {
        const Values kind = values(12022).in(item.occurrence);
        // An absent kind passes, as do kinds 1 and 2; for the others a negative total in either
        // keyword is reported.
        if (!kind || IsOneOf(kind.integer(), 1, 2))
            continue;
        for (const int keyword : {12016, 12017})
            if (IsAtLeast(-total(keyword, item.occurrence), kCent))
                WarnAt(keyword, item.occurrence, 677);
    }
}

void ChkT1::CheckKw12033() {
    for (const KwDataItem& item : values(12033).withCode(3))
        if (!values(12595).in(item.occurrence))
            Warn(item, 676);
}

// The year in 12060 has two digits or four.
void ChkT1::CheckKw12058() {
    const int shortYear = taxYear() % 100;
    // Puts the tax year on the scale of the origin below: 1995 becomes 95 and 2005 becomes 105. An
    // origin of 96 or 1996 gives 96, so in 2005 it is 9 years old, too old for the seven-year
    // codes but within the ten years of codes 3 and 4.
    const int yearsSince1900 = shortYear < 80 ? shortYear + 100 : shortYear;
    for (const KwDataItem& item : values(12058).withCode(1, 2, 3, 4, 5, 6)) {
        const Values origin = values(12060).in(item.occurrence);
        const bool lastsTenYears = IsOneOf(item.code(), 3, 4);
        if (origin && yearsSince1900 - origin.integer() % 1900 > (lastsTenYears ? 10 : 7))
            WarnAt(12060, item.occurrence, lastsTenYears ? 675 : 674);
    }
}

void ChkT1::CheckKw14590() {
    if (taxYear() != 2004)
        return;
    // Adds up the amounts of one keyword at the occurrences where the given keys stand.
    const auto totalBeside = [&](const Values& keys, int keyword) {
        double sum = 0;
        for (const KwDataItem& key : keys)
            sum += total(keyword, key.occurrence);
        return sum;
    };
    for (const KwDataItem& key : values(14590).withCode(1))
        for (const KwDataItem& item : values(14591).in(key.occurrence))
            if (Contains(item.value, "^"))
                Warn(item, 874);

    const double entered = totalBeside(values(14590).withCode(6), 14592);
    const double balance =
        totalBeside(values(14396).withCode(5), 14453) - totalBeside(values(14396).withCode(2), 14453);
    // A positive balance must have been entered under code 6, to within 0.99. With no 14592 entry
    // to point at, the message goes to 14590 instead.
    if (AmountExceeds(balance, 0) && AmountExceeds(std::abs(balance - entered), 0.99)) {
        if (const KwDataItem* first = values(14592).first())
            Warn(*first, 43);
        else
            AddMessageAt(Report::Warning, 14590, 0, 0, 43);
    }
    // The search for equal amounts under the same code in 14591 and 14592 is made only when the
    // balance is nil.
    if (!AmountsEqual(balance, 0))
        return;
    for (const KwDataItem& item : values(14592).main())
        for (const KwDataItem& other : values(14591).main().withCode(item.code()))
            if (AmountsEqual(item.amount(), other.amount()))
                Warn(item, 44);
}

}  // namespace korvan
