// Codes that are no longer accepted, or that depend on another keyword's code or date.
#include "checks/business/chk_t2.h"
#include "checks/business/chk_t5013.h"
#include "kernel/text/dates.h"
#include "kernel/text/numbers.h"
#include "kernel/text/strings.h"

namespace korvan {

// Shared by both kinds of return. The dates and amounts that belong to the row are found by its
// occurrence.
void ChkBusiness::CheckKw22780Row(const KwDataItem& row) {
    const int occurrence = row.occurrence;
    if (const Values date = values(22900).in(occurrence); date && IsOneOf(row.code(), 4, 20)) {
        const bool late = date.dayNumber() > DateToDayNumber(12, 6, 2003);
        // Code 4 is for dates up to 12 June 2003 and code 20 for later ones, so one comparison
        // covers both mistakes. Code 4 with 13 June 2003 gives true == true and is reported; code
        // 20 with 12 June 2003 gives false == false and is reported too. A row without a date is
        // left alone.
        if (late == (row.code() == 4))
            AddMessageAt(Report::Warning, 22900, occurrence, 1, 1118);
    }
    if (IsOneOf(row.code(), 7, 21)) {
        const Values amounts = values(22930).in(occurrence);
        if (!amounts.holds(1))
            AddMessageAt(Report::Error, 22930, occurrence, 1, 903);
        // Every code 3 amount is held against every code 1 amount of the occurrence, each summed
        // over its own line. The message sits on the code 1 item, which can therefore be named
        // once for each part that exceeds it.
        for (const KwDataItem& whole : amounts.withCode(1))
            for (const KwDataItem& part : amounts.withCode(3))
                if (AmountExceeds(amounts.onLine(part.line).sum(), amounts.onLine(whole.line).sum()))
                    AddMessageNode(Report::Error, whole, 904);
    }
    if (row.code() == 23)
        AddMessageNode(Report::Error, row, 1115);
}

void ChkBusiness::CheckObsoleteKw22780Codes() {
    for (const KwDataItem& item : values(27335).withCode(3))
        AddMessageAt(Report::Error, 27335, item.occurrence, 1, 1113);
    for (const KwDataItem& item : values(27334).withCode(3))
        AddMessageAt(Report::NamedError, 27334, item.occurrence, 1, kObsoleteCode);
    ReportEach(values(26109).withCode(15), Report::NamedError, kObsoleteCode);
}

// Partnerships pass true in every year, corporations only up to 2020; with false, rows of code 2
// are skipped.
void ChkBusiness::CheckKw26101Rows(bool secondCodeToo) {
    for (const int keyword : {26112, 26114})
        ReportEach(values(keyword).withCode(99), Report::NamedError, kObsoleteCode);

    int nextLine = 1;
    for (const KwDataItem& item : values(28114))
        nextLine = item.line + 1;
    for (const KwDataItem& item : values(26101)) {
        if (item.code() != 1 && !(item.code() == 2 && secondCodeToo))
            continue;
        const Values amounts = rows(item.code() == 1 ? 26112 : 26114, item);
        // The first amount counts as the source if its code is 1; otherwise the first linked 26115
        // item takes its place. With neither, nothing is recommended.
        const KwDataItem* source = amounts.code() == 1 ? amounts.first() : rows(26115, item).first();
        if (source && !rows(28114, item).holds(1)) {
            tagKwDataIdx_s at = taxReturn().address(28114, source->occurrence, nextLine);
            // The address is of a line that need not exist yet, so the link to the 26101 row has
            // to be set by hand.
            at.linkId = item.linkId;
            AddMessage(Report::Missing, at, kRecommended);
        }
    }
}

void ChkT5013::CheckKw22780Rows() {
    for (const KwDataItem& row : values(22780))
        CheckKw22780Row(row);
    CheckObsoleteKw22780Codes();
    CheckKw26101Rows(true);
}

void ChkT2::CheckKw22780Rows() {
    for (const KwDataItem& item : values(26150))
        RequireIn(item.occurrence, 26105, Report::Warning, 1004);
    for (const KwDataItem& row : values(22780)) {
        CheckKw22780Row(row);
        // Both tests are needed: a 2015 return whose period ended on or before 1 December 2015 is
        // still exempt.
        if (taxYear() >= 2015 && period().end > DateToDayNumber(1, 12, 2015))
            CheckKw28640(row);
    }
    CheckObsoleteKw22780Codes();
    // The 27335 dates are looked at only from 2007, the 27334 dates in every year.
    // CheckDatesUnderCode picks the change day from the tax year.
    if (taxYear() >= 2007)
        CheckDatesUnderCode(27335, 22883, 1116);
    CheckDatesUnderCode(27334, 27345, 1117);
    CheckKw26101Rows(taxYear() <= 2020);
}

void ChkT2::CheckKw28640(const KwDataItem& row) {
    const int occurrence = row.occurrence;
    if (IsOneOf(row.code(), 2, 3, 8)) {
        const Values date = values(22900).in(occurrence);
        // A missing date is treated like a late one, so 28640 is left out without a message only
        // when a date up to 2 December 2014 is present.
        if (!date || date.dayNumber() > DateToDayNumber(2, 12, 2014))
            RequireIn(occurrence, 28640, Report::NamedWarning, kRequired);
    } else if (IsOneOf(row.code(), 38, 39, 40)) {
        // These codes need 28640 whatever the date, and also a 28641 under each 26362 of the
        // occurrence.
        RequireIn(occurrence, 28640, Report::NamedWarning, kRequired);
        for (const KwDataItem& item : values(26362).in(occurrence))
            RequireUnder(item, 28641, Report::NamedWarning);
    }
}

// Code 1 is for dates up to the day on which the rules changed, the other codes for later ones.
void ChkT2::CheckDatesUnderCode(int selectorKeyword, int keyword, int message) {
    // For a 2007 return the change day is 4 December 2006. Code 1 with 5 December 2006 is then
    // reported, and so is another code with 4 December 2006, because the comparison below is true
    // in both cases.
    const int changeDay = taxYear() >= 2007 ? DateToDayNumber(4, 12, 2006) : DateToDayNumber(12, 6, 2003);
    for (const KwDataItem& selector : values(selectorKeyword))
        for (const KwDataItem& date : rows(keyword, selector))
            if ((date.dayNumber() > changeDay) == (selector.code() == 1))
                AddMessageNode(Report::Warning, date, message);
}

void ChkT2::CheckKw22816Code10() {
    for (const int keyword : {22816, 20140})
        ReportFirst(values(keyword).withCode(10), Report::NamedWarning, 988);
}

void ChkT2::CheckKw27320Codes() {
    ReportEach(values(27320).withCode(10), Report::NamedError, kObsoleteCode);
    ReportEach(values(27691).withCode(13), Report::NamedError, kObsoleteCode);
    if (taxYear() >= 2022)
        ReportEach(values(22781).withCode(23), Report::NamedError, kObsoleteCode);
}

void ChkT2::CheckKw27540Links() {
    if (taxYear() == 2005)
        ReportFirst(values(27325).withCode(2), Report::Warning, 1147);
    const KwDataItem* item = values(27540).withCode(23).first();
    if (item && !hasAnyRow({27544, 27545}, *item))
        ReportOnLinkedRow(*item, 27544, Report::Missing, 79);
}

void ChkT2::CheckKw27889Codes() {
    // The codes below mean something only while the dictionary defines 27889 as a code, so with
    // another type the rule does nothing.
    if (taxReturn().dictionary().GetKeywordSubType(taxReturn().address(27889).kwIndex) != DataType::Code)
        return;
    const auto obsolete = [](const KwDataItem& item) { return IsOneOf(item.code(), 0, 24); };
    ReportEachIf(values(27889), obsolete, Report::NamedWarning, kObsoleteCode);
}

void ChkT2::CheckKw27129Code() {
    ReportEach(values(27129).withCode(23), Report::NamedError, kObsoleteCode);
}

void ChkT2::CheckKw26050Code() {
    ReportEach(values(26050).withCode(8), Report::NamedError, kObsoleteCode);
}

void ChkBusiness::CheckKw28903Codes() {
    // The two kinds of return differ only in the first code looked for: 1 for a corporation, 22
    // for a partnership. Code 6 counts for both.
    if (taxYear() >= 2019 && !reached(60))
        ReportFirst(values(28903).withCode(isT2() ? 1 : 22, 6), Report::Warning, 577);
}

void ChkT2::CheckKw28717AndKw27486() {
    // 1234567 passes, while 12345678 is too long and 12-3456 holds a character that is no digit.
    const auto upToSevenDigits = [](std::string_view text) { return IsAllDigits(text) && text.size() <= 7; };
    if (taxYear() >= 2020)
        RequireForm(values(28717), upToSevenDigits, Report::Missing, 655);
    CheckKw27486Dates();
}

void ChkT2::CheckKw29078Codes() {
    if (taxYear() < 2024)
        return;
    // Both entries must stand in the same occurrence; a 29080 of code 1 elsewhere does not count.
    for (const KwDataItem& item : values(29078).withCode(1))
        if (values(29080).in(item.occurrence).holds(1))
            AddMessageNode(Report::Warning, item, 332);
}

}  // namespace korvan
