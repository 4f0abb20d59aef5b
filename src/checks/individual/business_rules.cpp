// Business and rental statements: their partners, names, numbers and proportions.
#include <algorithm>
#include <cmath>

#include "checks/individual/chk_t1.h"
#include "kernel/text/dates.h"
#include "kernel/text/identifiers.h"
#include "kernel/text/numbers.h"
#include "kernel/text/strings.h"

namespace korvan {
namespace {

// The extra tenth is room for rounding: a computed 100.05 still passes as a whole, 100.2 does not.
constexpr double kWholePercent = 100.1;

// Of a whole that is not positive, any part is far too much.
double PercentOf(double part, double whole) {
    // A part of 30 in a whole of 120 gives 25. The 1000 lies well above kWholePercent, so a whole
    // of zero or less sets off the callers' "too much" warning, even for a part of 0.
    return whole > 0 ? part / whole * 100 : 1000;
}

bool IsCapital(char c) {
    return c >= 'A' && c <= 'Z';
}

// "123456789RT0001"
bool IsProgramAccount(std::string_view text) {
    // The length test has to come first: it keeps text[9], text[10] and substr(11) within the
    // text. An empty value fails here.
    return text.size() == 15 && IsAllDigits(text.substr(0, 9)) && IsCapital(text[9]) && IsCapital(text[10]) &&
           IsAllDigits(text.substr(11));
}

// "12345-ABCDE-12345"
bool IsThreeGroupsOfFive(std::string_view text) {
    const std::vector<std::string_view> groups = Split(text, '-');
    return groups.size() == 3 && std::ranges::all_of(groups, [](std::string_view group) {
               return group.size() == 5 &&
                      std::ranges::all_of(group, [](char c) { return IsDigit(c) || IsCapital(c); });
           });
}

}  // namespace

void ChkT1::CheckKw12005() {
    // The six keywords form one common ceiling, so an excess under one can be covered by room
    // under another. The half cent keeps rounding in the sums from counting as an excess: a
    // ceiling of 1000.00 is compared as 1000.005.
    double limit = 0;
    for (const int keyword : {12720, 12004, 12721, 12722, 12723, 12724})
        limit += values(keyword).sum();
    if (AmountExceeds(values(12005).sum(), limit + kHalfCent))
        WarnOn(12005, 453);
}

void ChkT1::CheckSlips() {
    // This exit also covers the checks after the loop. The test of 15966 in CheckBusinessNumbers
    // has no year limit of its own and depends on it.
    if (taxYear() < 1994)
        return;
    for (const KwDataItem& business : values(kw::Business)) {
        const int occurrence = business.occurrence;
        const Values amounts = values(12475).in(occurrence);
        CheckPartners(occurrence);
        // Up to 2003, code 9 of 12475 or code 2 of 12474 calls for code 11 in the same statement.
        // The error goes to an address because 12475 may be blank there, with no value to attach
        // it to.
        if (taxYear() <= 2003 && (amounts.holds(9) || values(12474).in(occurrence).holds(2)) &&
            !amounts.holds(11))
            AddMessageAt(Report::Error, 12475, occurrence, 1, 289);
        if (livesInQuebec() && taxYear() <= 1999 && !amounts.holds(10) &&
            AmountExceeds(amounts.withCode(11).amount(), 1))
            WarnOfFirst(amounts.withCode(11), 483);
        CheckKw12474(occurrence);
    }
    CheckBusinessNames(programVersion() < 912 ? 12003 : kw::BusinessName);
    if (taxYear() > 2002) {
        ReportEach(Report::Warning, values(13648).withCode(311, 337, 363, 364, 714, 716, 738, 740), 484);
        ReportEach(Report::Warning,
                   values(13649).withCode(409, 417, 423, 424, 432, 433, 445, 446, 455, 472, 476), 485);
    }
    CheckBusinessNumbers();
    CheckPercentPerOccurrence(12521);
    CheckPercentTotal(16896);
}

void ChkT1::CheckBusinessNumbers() {
    if (taxYear() > 2003)
        for (const int keyword : {14734, 14554})
            for (const KwDataItem& item : values(keyword))
                switch (CheckQuebecEnterpriseNumber(item.value, keyword, returnType(), taxYear())) {
                // A doubtful digit or prefix gives a warning that the preparer can silence with
                // the "=" mark. A wrong form or check digit, below, is an error.
                case EnterpriseNumberCheck::BadThirdDigit:
                    AddMessageNode(Report::NamedWarning, item, 486);
                    break;
                case EnterpriseNumberCheck::BadPrefix:
                    AddMessageNode(Report::NamedWarning, item, 1145);
                    break;
                case EnterpriseNumberCheck::BadForm: AddMessageNode(Report::NamedError, item, 486); break;
                case EnterpriseNumberCheck::BadCheckDigit:
                    AddMessageNode(Report::NamedError, item, 1144);
                    break;
                case EnterpriseNumberCheck::Valid: break;
                }

    // Only values that are present get tested, so a blank keyword passes. The test is a plain
    // function pointer, which means that a lambda given here cannot capture anything.
    const auto require = [&](std::initializer_list<int> keywords, bool (*isValid)(std::string_view),
                             int message) {
        for (const int keyword : keywords)
            for (const KwDataItem& item : values(keyword))
                if (!isValid(item.value))
                    AddMessageNode(Report::NamedWarning, item, message);
    };
    if (taxYear() > 2009) {
        require(
            {13628}, [](std::string_view text) { return text.size() == 9 && IsAllDigits(text); }, 97);
        require({13616, 13617}, IsProgramAccount, 98);
        require(
            {13701, 13740, 14963},
            [](std::string_view text) {
                // Up to eight characters are allowed. Eight zeros are accepted before the check
                // digit is looked at.
                return text.size() <= 8 && (text == "00000000" || CheckLuhnDigits(text));
            },
            99);
        require({15410, 15416, 15250, 14555}, TenDigitCheckDigitOk, 1120);
    }
    require({15966}, IsThreeGroupsOfFive, 116);
}

void ChkT1::CheckSlipDuplicates() {
    for (const KwDataItem& business : values(kw::Business))
        CheckKw14945Duplicates(business.occurrence);
    if (taxYear() < 2016)
        return;
    // Each of the two names must match a business statement, upper and lower case being equal.
    // Statements with code 7 do not count as a match, and a return without statements gets the
    // warning too.
    for (const int keyword : {16232, 16233}) {
        const std::string_view wanted = values(keyword).text();
        const auto bearsName = [&](const KwDataItem& business) {
            return business.code() != 7 &&
                   EqualsIgnoringCase(values(kw::BusinessName).in(business.occurrence).text(), wanted);
        };
        // The test for an empty name also guards the dereference of first().
        if (!wanted.empty() && !values(kw::Business).any(bearsName))
            AddMessageNode(Report::NamedWarning, *values(keyword).first(), 643);
    }
}

void ChkT1::CheckKw13428() {
    // Stands before the exit because these amounts are compared whether or not 12540 is filled.
    CheckKw13428Amounts(Report::Error);
    if (!values(12540).hasValue())
        return;
    // Both end days count: a 12542 of 1 October leaves 31 + 30 + 31 = 92 days, so a 12543 of 93 is
    // reported.
    const int daysLeft = DateToDayNumber(31, 12, taxYear()) - values(12542).dayNumber() + 1;
    if (values(12542).hasValue() && values(12543).hasValue() && daysLeft < values(12543).integer())
        WarnOfFirst(values(12543), 924);

    const Values stated = values(12549);
    // Without both amounts no percentage can be worked out, so the stated one becomes necessary.
    if (!values(12547).hasValue() || !values(12548).hasValue()) {
        if (!stated.hasValue())
            WarnAt(12549, values(12540).first()->occurrence, 925);
        return;
    }
    const double percent = PercentOf(values(12548).amount(), values(12547).amount());
    if (AmountExceeds(percent, kWholePercent))
        WarnOfFirst(values(12548), 927);
    // One point of difference is tolerated. With 30 of 120 the percentage is 25: a stated 26
    // passes, 27 is reported.
    if (stated.hasValue() && AmountExceeds(std::abs(stated.amount() - percent), 1))
        WarnOfFirst(stated, 926);
}

void ChkT1::CheckKw12609() {
    if (!values(12609).hasValue())
        return;
    // The findings below are placed in the occurrence of the first 12609, whichever keyword they
    // concern.
    const int occurrence = values(12609).first()->occurrence;
    const Values stated = values(12948);
    if (!values(12605).hasValue() || !values(12604).hasValue()) {
        if (!stated.hasValue())
            WarnAt(12948, occurrence, 928);
        return;
    }
    const double percent = PercentOf(values(12604).amount(), values(12605).amount());
    if (AmountExceeds(percent, kWholePercent))
        WarnAt(12604, occurrence, 930);
    if (stated.hasValue() && AmountExceeds(std::abs(stated.amount() - percent), 1))
        WarnAt(12948, occurrence, 929);
}

}  // namespace korvan
