// Dates against the fiscal period and against each other. A text that is no date counts as day 0.
#include "kernel/text/dates.h"

#include <algorithm>
#include <optional>

#include "checks/business/chk_t2.h"
#include "checks/business/chk_t5013.h"
#include "kernel/text/strings.h"

namespace korvan {

// The date is the value or, failing that, the second column; a keyword with neither is passed over.
void ChkBusiness::CheckDateTyped(int keyword, const auto& faulty, Report type, int message) {
    // The dictionary decides, once for the whole keyword, which column holds the date. The
    // callback gets the item and its day number and answers whether to report it.
    const KeywordDefinition& definition = taxReturn().dictionary()[taxReturn().address(keyword).kwIndex];
    const bool inValue = definition.dataType == DataType::Date;
    if (!inValue && definition.secondType != DataType::Date)
        return;
    for (const KwDataItem& item : values(keyword))
        if (faulty(item, DateTextToDayNumber(inValue ? item.value : item.secondText)))
            AddMessageNode(type, item, message);
}

void ChkBusiness::CheckNotAfterPeriod(Keywords keywords) {
    const auto late = [this](const KwDataItem& item, int day) {
        // Items with an empty value are left out, and that includes those whose date stands in the
        // second column.
        return !item.value.empty() && day > period().end;
    };
    for (const int keyword : keywords)
        CheckDateTyped(keyword, late, Report::Error, 832);
}

void ChkBusiness::CheckWithinPeriod(Keywords keywords) {
    const auto outside = [this](const KwDataItem&, int day) {
        // Both limits are inclusive: a day exactly kLongestPeriodDays before the period end
        // passes, one day earlier does not. There is no test for empty text here, so an entry
        // without a date counts as day 0 and falls below the lower limit.
        return day > period().end || day < period().end - kLongestPeriodDays;
    };
    for (const int keyword : keywords)
        CheckDateTyped(keyword, outside, Report::Warning, 833);
}

void ChkBusiness::CheckNotBeforePeriodEnd(Keywords keywords) {
    // A date on the period end itself passes; a text that is no date is day 0 and counts as early.
    const auto early = [this](const KwDataItem&, int day) { return day < period().end; };
    for (const int keyword : keywords)
        CheckDateTyped(keyword, early, Report::Warning, 1134);
}

void ChkBusiness::CheckYearEndInTaxYear() {
    const Values yearEnd = values(kw::YearEnd);
    // Comparing the last two digits lets the text give the year as 24 or as 2024.
    if (yearEnd && SplitDateText(yearEnd.text()).year % 100 != taxYear() % 100)
        AddMessageKw(Report::Warning, kw::YearEnd, 831);
}

void ChkBusiness::CheckExpiredCodes() {
    // A period that ends on the day named still accepts the codes; they expire for periods ending
    // later. The second group follows a year after the first, so a period ending in 1995 is tested
    // for both.
    if (period().end > DateToDayNumber(3, 12, 1993)) {
        ReportEach(values(26113).withCode(5), Report::Error, 847);
        ReportEach(values(26114).withCode(2), Report::Error, 847);
    }
    if (period().end > DateToDayNumber(3, 12, 1994)) {
        ReportEach(values(26113).withCode(6), Report::Error, 848);
        ReportEach(values(26114).withCode(3), Report::Error, 848);
    }
}

// Each earlier year must end before the next, by no more than the longest period. A year that was not
// entered is taken to have lasted 365 days.
void ChkBusiness::CheckPriorYearSequence(int message) {
    constexpr int kEarliestYear = 10;
    // Walks back from this period's end, with laterEnd as the end of the year after the one being
    // tested.
    int laterEnd = period().end;
    for (int code = 2; code <= kEarliestYear; ++code) {
        const Values years = values(kw::PriorYear).withCode(code);
        std::optional<int> end;
        for (const KwDataItem& year : years)
            if (const Values date = values(kw::PriorYearEnd).in(year.occurrence).filled())
                end = date.dayNumber();
        // With code 2 ending 31 December 2023 and code 3 missing, code 3 is taken as 31 December
        // 2022. A code 4 that also says 31 December 2022 is then reported, because it does not end
        // before that. The assumed date itself is never reported.
        if (!end)
            end = laterEnd - 365;
        else if (*end >= laterEnd || *end < laterEnd - kLongestPeriodDays)
            AddMessageAt(Report::Error, kw::PriorYearEnd, years.first()->occurrence, 1, message);
        // A date that was just reported is carried on as well, so the next older year is measured
        // from it.
        laterEnd = *end;
    }
}

// Dates that lie between the day the business began (0 when unknown) and the end of this period.
void ChkBusiness::CheckEarlierDates(int keyword, int foundedDay, int tooEarlyMessage) {
    for (const KwDataItem& item : values(keyword)) {
        // The two tests are independent. A blank date is day 0, which passes this one but is too
        // early once a founding day is known.
        if (item.dayNumber() >= period().end)
            AddMessageNode(Report::Error, item, 861);
        if (item.dayNumber() < foundedDay)
            AddMessageNode(Report::Error, item, tooEarlyMessage);
    }
}

void ChkBusiness::CheckZeroDates() {
    // Looks at the first two characters and at the fourth and fifth: 00/05/2020 and 12/00/2020
    // fail, 10/05/2020 passes.
    const auto complete = [](std::string_view text) {
        return !text.starts_with("00") && Substring(text, 3, 2) != "00";
    };
    const KeywordDictionary& dictionary = taxReturn().dictionary();
    // Goes through the dictionary and not a list of keywords, so a new date keyword is covered
    // without a change here. Tracked keywords are left out.
    for (int index = 1; index < dictionary.size(); ++index)
        if (!dictionary[index].tracked &&
            IsOneOf(dictionary[index].dataType, DataType::Date, DataType::DateText, DataType::DayMonth))
            RequireForm(taxReturn().store.valuesAt(index), complete,
                        taxYear() >= 2018 ? Report::Error : Report::Problem, 204);
}

void ChkT5013::CheckDates() {
    CheckYearEndInTaxYear();
    CheckNotAfterPeriod({21130, 22240, 27306});
    CheckWithinPeriod({22250, 20355});
    CheckNotBeforePeriodEnd({20630, 27065});
    CheckExpiredCodes();
    CheckPriorYearSequence(993);
    const int founded = values(27306).dayNumber();
    CheckEarlierDates(kw::PriorYearEnd, founded, 912);
    CheckEarlierDates(27008, founded, 1085);
    CheckZeroDates();
}

void ChkT2::CheckDates() {
    CheckYearEnd();
    CheckNotAfterPeriod({21130, 22240, kw::Incorporation, 20310, 20320});
    // Not done with CheckNotAfterPeriod, since only the 20354 dates of events with code 2 are
    // meant, and as a warning, not an error.
    const auto afterPeriod = [this](const KwDataItem& item) { return item.dayNumber() > period().end; };
    for (const KwDataItem& event : values(kw::BusinessEvent).withCode(2))
        ReportEachIf(values(20354).in(event.occurrence), afterPeriod, Report::Warning, 832);
    CheckWithinPeriod({26766, 22250, 20470, 20355});
    CheckNotBeforePeriodEnd({20630, 26300, 27065});
    CheckExpiredCodes();

    CheckPriorYearSequence(860);
    // The later of the two days applies. If one is missing it is day 0 and the other one wins.
    const int founded = std::max(values(kw::Incorporation).dayNumber(), values(20310).dayNumber());
    CheckEarlierDates(kw::PriorYearEnd, founded, 894);
    // No founding day applies to this keyword. With 0 in its place a blank date passes the lower
    // test, so the 0 given as message number is not used for it.
    CheckEarlierDates(20370, 0, 0);
    CheckEarlierDates(27008, founded, 1085);
    if (period().end > DateToDayNumber(19, 5, 1993))
        ReportEach(values(23420).withCode(11), Report::Error, 888);
    CheckZeroDates();

    CheckPeriodLength(27442, 27449, Report::Warning, 1048, Report::Warning);
    CheckPeriodLength(28490, 28491, Report::Missing, 1136, Report::Problem);
    if (taxYear() >= 2023) {
        CheckAfterYear(26462, 1972);
        CheckAfterYear(27371, 1997);
        CheckAfterYear(27372, 1997);
    }
}

void ChkT2::CheckYearEnd() {
    const int setupDay = DateTextToDayNumber(taxReturn().globals().setupDate);
    // A missing setup date gives day 0 and is left out by the second condition; otherwise it would
    // lie before every period end.
    if (taxYear() >= 2000 && setupDay > 0 && setupDay < period().end && !isShortForm())
        AddMessageKw(Report::Problem, kw::YearEnd, 1084);
    CheckYearEndInTaxYear();

    const Date yearEnd = SplitDateText(values(kw::YearEnd).text());
    // The year end must be 31 December only when activity 11 and related party 4 are both present.
    if (taxYear() >= 2018 && values(kw::Activity).holds(11) && values(kw::RelatedParty).holds(4) &&
        (yearEnd.day != 31 || yearEnd.month != 12))
        AddMessageKw(Report::Problem, kw::YearEnd, 239);
}

void ChkT2::CheckPeriodLength(int startKeyword, int endKeyword, Report reversedType, int reversedMessage,
                              Report tooLongType) {
    for (const KwDataItem& end : values(endKeyword)) {
        for (const KwDataItem& start : values(startKeyword).in(end.occurrence)) {
            // Equal dates give 0 and pass, as does a span of exactly kLongestPeriodDays. Each
            // start in the occurrence is compared, so one end can be reported more than once.
            const int days = end.dayNumber() - start.dayNumber();
            if (days < 0)
                AddMessageNode(reversedType, end, reversedMessage);
            else if (days > kLongestPeriodDays)
                AddMessageNode(tooLongType, end, 1137);
        }
    }
}

void ChkT2::CheckAfterYear(int keyword, int year) {
    const auto early = [&](const KwDataItem& item) {
        return item.dayNumber() <= DateToDayNumber(31, 12, year);
    };
    // The limit goes into the message as text, for example 31/12/1972.
    ReportEachIf(values(keyword), early, Report::Warning, 324, "31/12/" + std::to_string(year));
}

void ChkT2::CheckKw21461Dates() {
    const bool recent = taxYear() >= 2016;
    // The last accepted day and the message number both hang on the same year test, so change them
    // together. For 2016 and later, 31 March 2014 passes and 1 April 2014 is reported.
    const int lastDay = recent ? DateToDayNumber(31, 3, 2014) : DateToDayNumber(29, 3, 2004);
    for (const KwDataItem& row : values(21460).withCode(2))
        if (const Values date = values(21461).in(row.occurrence); date.dayNumber() > lastDay)
            ReportFirst(date, Report::Warning, recent ? 1182 : 1131);
}

// Code 1 is the start of something and the other codes its end; neither may come alone.
void ChkBusiness::CheckKw27486Dates() {
    // Only the occurrence of the very first entry is examined; entries in other occurrences are
    // not paired.
    const KwDataItem* first = values(27486).first();
    if (taxYear() < 2020 || !first)
        return;
    bool paired = false;
    for (const KwDataItem& other : values(27486).in(first->occurrence)) {
        if (other.code() == first->code())
            continue;
        paired = true;
        // The entries may come in either order. If the first has code 2 and 10 March, and the
        // other has code 1 and 12 March of that year, the other becomes the start and is reported
        // as later than its end.
        const KwDataItem& start = first->code() == 1 ? *first : other;
        const KwDataItem& end = first->code() == 1 ? other : *first;
        if (start.dayNumber() > end.dayNumber())
            AddMessageNode(Report::Error, start, 193);
    }
    // Reached without a pair when every entry in the occurrence has the first one's code,
    // including when it stands alone.
    if (!paired)
        AddMessageNode(Report::Missing, *first, kRecommended);
}

}  // namespace korvan
