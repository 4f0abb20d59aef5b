// The smaller schedules, and the choices that call for a step in the return's progress.
#include "checks/individual/chk_t1.h"
#include "kernel/text/numbers.h"
#include "kernel/text/strings.h"
#include "platform/utility.h"

namespace korvan {

void ChkT1::CheckCompanionPairs() {
    // Works in one direction: the first keyword calls for the second, and the second may stand
    // alone.
    const auto pair = [&](int keyword, int companion) {
        ReportMissingCompanion(keyword, companion, Report::Warning, 676);
    };
    pair(12070, 12071);
    if (programVersion() < 1101)
        pair(12058, 12060);
    pair(12221, 12648);
    pair(12021, 12022);
    pair(12330, 12331);
}

void ChkT1::CheckMatchingNumbers() {
    // Looks for the same number anywhere in the other keyword, not just in the same occurrence. It
    // finds only entries of the first keyword without a match, hence the two calls with the
    // keywords exchanged.
    const auto requireMatch = [&](int keyword, int other, int message) {
        for (const KwDataItem& item : values(keyword).main())
            if (!values(other).any(
                    [&](const KwDataItem& match) { return match.integer() == item.integer(); }))
                Warn(item, message);
    };
    ReportMissingCompanion(13233, 13241, Report::Warning, 938);
    requireMatch(13250, 13241, 939);
    requireMatch(13241, 13250, 940);
}

void ChkT1::CheckKw12847() {
    constexpr int kOccurrencesChecked = 49;
    for (const KwDataItem& item : values(12849)) {
        if (item.occurrence > kOccurrencesChecked || values(12847).in(item.occurrence).integer() > 2)
            continue;
        // Compares an entry with those before it in its occurrence, so the first of a set of equal
        // numbers is never reported. The loop stops by address, which works only as long as both
        // loops walk the same stored items and not copies. Three equal numbers give one message on
        // the second and two on the third.
        for (const KwDataItem& earlier : values(12849).in(item.occurrence)) {
            if (&earlier == &item)
                break;
            if (earlier.integer() == item.integer())
                AddMessageNode(Report::Error, item, 750);
        }
    }
    for (const KwDataItem& item : values(14227))
        if (StartsWithIgnoringCase(item.value, "T1A*"))
            Warn(item, 991);
}

void ChkT1::CheckKw12063() {
    for (const KwDataItem& year : values(12063))
        for (const int keyword : {12064, 12065})
            if (year.integer() > 1987 && IsAtLeast(total(keyword, year.occurrence), kCent))
                WarnAt(keyword, year.occurrence, 681);
    // Needs at least one year two or more before the tax year: for 2010, 2008 or earlier will do.
    if (values(13300).hasValue() &&
        !values(12063).any([&](const KwDataItem& year) { return year.integer() <= taxYear() - 2; }))
        WarnOn(13300, 186);
}

void ChkT1::CheckKw13718() {
    if (livesInQuebec() && !values(13718).hasValue() && anyHasValue({12157, 12158}))
        WarnOn(13718, 663);
}

void ChkT1::CheckKw17038() {
    constexpr int kOntario = 6;
    constexpr int kBritishColumbia = 10;
    // Codes 3 and 4 are reported outside Ontario. The branch for Ontario itself asks something
    // else, and only before 2010: that a person of 16 to 18 has code 15 in 14262.
    if (province_ != kOntario) {
        ReportEach(Report::Warning, values(17038).withCode(3), 633);
        ReportEach(Report::Warning, values(17038).withCode(4), 636);
    } else if (taxYear() < 2010 && age_ >= 16 && age_ <= 18 && !values(14262).holds(15)) {
        WarnOn(14262, 984);
    }
    if (province_ == kBritishColumbia)
        ReportEach(Report::Warning, values(13187), 634);
    for (const KwDataItem& item : values(14284).withCode(8))
        if (AmountExceeds(0, total(14403, item.occurrence)))
            Warn(item, 969);
}

void ChkT1::CheckKw13706() {
    if (age_ > 16 && AmountExceeds(values(13706).sum(), 1) && values(6001).isBlank())
        WarnOn(13706, 950);
    if (!livesInQuebec())
        return;
    if (taxYear() > 2003)
        RequireBeside(values(13706), 14589, Report::Warning, 42);
    // Either keyword in the same occurrence is enough; when both are missing the warning is placed
    // at 11019.
    for (const KwDataItem& item : values(14589))
        if (!anyIn(item.occurrence, {11019, 14080}))
            WarnAt(11019, item.occurrence, 41);
}

void ChkT1::CheckCodedAmountPairs() {
    // Each entry with one of the codes looks for the other in its own occurrence, so a complete
    // pair stays silent and a half is reported on the half that is there.
    const auto goTogether = [&](int code, int otherCode, int message) {
        for (const KwDataItem& item : values(12561).withCode(code, otherCode))
            if (!values(12561).in(item.occurrence).holds(item.code() == code ? otherCode : code))
                Warn(item, message);
    };
    if (programVersion() > 1100 && taxYear() == 1998) {
        goTogether(1, 4, 407);
        goTogether(5, 6, 408);
    }

    // Portions are added up per occurrence and may not exceed their wholes. The needed code must
    // be present even if another whole is: with 500 under code 4 and 200 under code 7, portions of
    // 400 and 350 make 750 against 700, and both are reported.
    const auto arePortions = [&](const Values& portions, const Values& wholes, int neededCode,
                                 int missingMessage) {
        for (const KwDataItem& item : portions) {
            if (!wholes.in(item.occurrence).holds(neededCode))
                AddMessageNode(Report::Error, item, missingMessage);
            else if (AmountExceeds(portions.in(item.occurrence).sum(), wholes.in(item.occurrence).sum()))
                Warn(item, 989);
        }
    };
    arePortions(values(14220).withCode(10, 11), values(14220).withCode(4, 7), 4, 637);
    arePortions(values(14221).withCode(8, 9), values(14221).withCode(6), 6, 968);
}

void ChkT1::CheckKw12419() {
    if (taxYear() <= 2000 && values(12419).holds(2, 5) && values(12716).isBlank())
        WarnOn(12419, 639);
}

void ChkT1::CheckKw12314() {
    // Leaves at the first entry that 12313 exceeds by more than a cent, so there is one warning at
    // most.
    for (const KwDataItem& item : values(12314))
        if (AmountExceeds(total(12313, item.occurrence) - kCent, item.amount()))
            return Warn(item, 417);
}

void ChkT1::CheckKw12574() {
    // The warning is placed at 14298 even when only 14299 has a value.
    if (values(12574).holds(1) && anyHasValue({14298, 14299}))
        WarnOn(14298, 866);
}

void ChkT1::CheckKw7004() {
    WarnOfFirst(values(7004).withCode(10), 987);
}

void ChkT1::CheckKw16300() {
    if (taxYear() != 2017)
        return;
    // The counts in the same occurrence are added up first: 2 and 1 allow a number up to 3. With
    // no count at all the most is 0, and any positive number is reported.
    const auto limit = [&](const KwDataItem& item, const Values& counts, int message) {
        int most = 0;
        for (const KwDataItem& count : counts.in(item.occurrence))
            most += count.integer();
        if (item.integer() > most)
            Warn(item, message);
    };
    for (const int keyword : {16300, 16301})
        for (const KwDataItem& item : values(keyword)) {
            // Code 3 is measured against the counts under codes 3 and 5 together, code 1 only
            // against its own.
            if (item.code() == 3)
                limit(item, values(16001).withCode(3, 5), 775);
            if (item.code() == 1)
                limit(item, values(16001).withCode(1), 776);
        }
}

// In 2017 Ontario and Saskatchewan need an amount of their own.
void ChkT1::CheckKw13103() {
    if (taxYear() != 2017 || !IsOneOf(province_, 6, 8))
        return;
    for (const KwDataItem& item : values(13103).main()) {
        const Values line = values(13103).in(item.occurrence).onLine(item.line);
        // The whole line is positive while the province's share of it is negative. Line and
        // occurrence are both needed, or amounts from other lines would mix into the sum.
        if (line.sum() > 0 && SumKwLinePartAmounts(line, province_) < 0)
            Warn(item, province_ == 6 ? 437 : 438);
    }
}

void ChkT1::CheckKw16596() {
    if (taxYear() >= 2019 && !values(kw::Progress).holds(60))
        WarnOfFirst(values(16596).withCode(1, 2), 577);
}

// Choices made elsewhere in the return call for a step in its progress; each block is silent once
// its step is there.
void ChkT1::CheckKw13552() {
    if (taxYear() < 2019)
        return;
    const Values progress = values(kw::Progress);
    if (!progress.holds(40))
        WarnOfFirst(values(13552).withCode(2, 6), 139);
    if (!progress.holds(53))
        WarnOfFirst(values(16457).withCode(1), 578);
    if (!progress.holds(33)) {
        // Code 2 in 14759 excuses code 1 of 7004 from step 33, but not the codes tested below.
        if (!values(14759).holds(2))
            WarnOfFirst(values(7004).withCode(1), 579);
        // These two settings widen the demand for step 33: a blank 7004 is then reported too, as
        // are codes 3, 4 and 5.
        if (utility().setup().ReadChar(801) != '2' && utility().setup().ReadChar(5943) == '1') {
            if (values(7004).isBlank())
                WarnOn(7004, 579);
            WarnOfFirst(values(7004).withCode(3, 4, 5), 579);
        }
    }
    if (taxYear() >= 2022) {
        CheckAgainstLimit(15829, 14090, 610);
        CheckAgainstLimit(15909, 15908, 611);
    }
}

void ChkT1::CheckKw16048() {
    // Here the code that silences the warning is looked up in 16061, not in the progress keyword
    // as in the checks above.
    if (taxYear() > 2018 && !values(16061).holds(49))
        WarnOfFirst(values(16048).withCode(4, 5), 263);
}

}  // namespace korvan
