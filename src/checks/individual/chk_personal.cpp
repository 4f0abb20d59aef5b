/*
 * Tests whether entries that belong together agree, and reports those that don't. Values are
 * related in two ways: by a shared occurrence, which makes them one statement, and by a shared
 * link id, which hangs rows under an owner. CheckLinkedRows13572 starts from the property rows and
 * hands each to CheckPropertyRow, which passes on to the rules for its code. The methods keep
 * nothing between calls and change the return nowhere; their order matters only for the order of
 * the findings.
 */
#include "checks/individual/chk_personal.h"

#include <algorithm>
#include <cmath>

#include "kernel/text/dates.h"
#include "kernel/text/numbers.h"
#include "kernel/text/strings.h"

namespace korvan {

int ChkPersonal::rowOccurrence(const KwDataItem& owner) const {
    // A missing link and a freed one both count as having no rows. Zero can stand for that because
    // occurrences are counted from 1.
    const KwLinkEntry* link = taxReturn().store.links().GetKwLink(owner.linkId);
    return link && !link->isFree() ? link->rowOccurrence : 0;
}

const KwDataItem* ChkPersonal::ownerOf(const KwDataItem& row, int keyword) const {
    // Owner and row carry the same link id, so this is the reverse of rows(). An id of 0 means
    // that the row hangs under nothing. An owner of another keyword also gives null.
    return row.linkId == 0 ? nullptr : values(keyword).under(row.linkId).first();
}

bool ChkPersonal::anyHasValue(std::initializer_list<int> keywords) const {
    return std::ranges::any_of(keywords, [&](int keyword) { return values(keyword).hasValue(); });
}

bool ChkPersonal::anyIn(int occurrence, std::initializer_list<int> keywords) const {
    // The presence of an entry is enough here, whereas anyHasValue goes by hasValue().
    return std::ranges::any_of(keywords, [&](int keyword) { return values(keyword).in(occurrence).first(); });
}

std::string_view ChkPersonal::dateText(const KwDataItem& item) const {
    const KeywordDefinition& keyword = taxReturn().dictionary()[item.kwIndex];
    // The first column wins when both could hold a date. A month with a year is accepted only from
    // the second, and a day with a month from neither.
    if (IsOneOf(keyword.dataType, DataType::Date, DataType::DateText))
        return item.value;
    if (IsOneOf(keyword.secondType, DataType::Date, DataType::DateText, DataType::MonthYear))
        return item.secondText;
    return {};
}

bool ChkPersonal::DiffersByADollar(double a, double b) {
    // A full dollar already counts: 100.00 and 100.99 are taken as equal, 100.00 and 101.00 are
    // not.
    return IsAtLeast(std::abs(a - b), 1);
}

bool ChkPersonal::IsAtLeast(double amount, double least) {
    return CompareAmounts(amount, least) >= 0;
}

void ChkPersonal::WarnOfFirst(const Values& found, int message) {
    // An empty selection reports nothing, so callers can pass a filtered one without testing it.
    if (const KwDataItem* item = found.first())
        Warn(*item, message);
}

void ChkPersonal::ReportEach(Report type, const Values& found, int message) {
    for (const KwDataItem& item : found)
        AddMessageNode(type, item, message);
}

void ChkPersonal::RequireBeside(const Values& found, int needed, Report type, int message) {
    for (const KwDataItem& item : found.main())
        if (!values(needed).in(item.occurrence))
            AddMessageKwNode(type, needed, item, message);
}

void ChkPersonal::CheckPartners(int business) {
    if (taxYear() <= 1994)
        return;
    const Values partners = values(12302).in(business);
    for (const KwDataItem& partner : partners)
        if (partner.secondText.empty())
            Warn(partner, 985);
    // A sole partner may go without rows of its own. As soon as there are two, each one without
    // them is warned of.
    if (partners.count() > 1)
        for (const KwDataItem& partner : partners)
            if (rowOccurrence(partner) == 0)
                Warn(partner, 282);
}

void ChkPersonal::CheckKw12474(int business) {
    if (values(12742).in(business).holds(4) && values(12475).in(business).holds(11) &&
        !values(12474).in(business).holds(2))
        WarnAt(12474, business, 281);
}

void ChkPersonal::CheckKw14945Duplicates(int business) {
    // Rows whose owner lies in another statement are left out on both sides, so a caller that goes
    // through the statements compares rows within one statement only.
    const auto ownerInBusiness = [&](const KwDataItem& row) {
        const KwDataItem* found = ownerOf(row, 14946);
        return found && found->occurrence == business ? found : nullptr;
    };
    for (const KwDataItem& row : values(14945)) {
        const KwDataItem* rowOwner = ownerInBusiness(row);
        if (!rowOwner)
            continue;
        // The inner loop starts from the beginning again, so both rows of a pair are reported. The
        // comparison of addresses keeps a row from matching itself.
        for (const KwDataItem& other : values(14945)) {
            const KwDataItem* otherOwner = ownerInBusiness(other);
            if (&other != &row && otherOwner && EqualsIgnoringCase(row.value, other.value) &&
                EqualsIgnoringCase(rowOwner->value, otherOwner->value))
                AddMessageNode(Report::Error, row, 264);
        }
    }
}

// Two statements may share a name only as a pair, one with code 5 of 12742 and one with code 6.
void ChkPersonal::CheckBusinessNames(int keyword) {
    const auto codeBeside = [&](const KwDataItem& name) {
        // If several codes stand beside the name, the last one counts; 0 means that there is none.
        int last = 0;
        for (const KwDataItem& item : values(12742).in(name.occurrence))
            last = item.code();
        return last;
    };
    for (const KwDataItem& name : values(keyword)) {
        const int code = codeBeside(name);
        // Stays 0 while no namesake is found, so a code 5 or 6 that stands alone is warned of
        // after the loop.
        int twinCode = 0;
        for (const KwDataItem& other : values(keyword)) {
            if (&other == &name || !EqualsIgnoringCase(name.value, other.value))
                continue;
            twinCode = codeBeside(other);
            // Codes 5 and 6 pass in either order. With 5 and 5, each name gets error 273 here and
            // then warning 640, since its twin is not a 6.
            if (code == twinCode || !IsOneOf(code, 5, 6) || !IsOneOf(twinCode, 5, 6))
                AddMessageNode(Report::Error, name, code == 6 ? 272 : 273);
        }
        if (code == 5 && twinCode != 6)
            Warn(name, 640);
        if (code == 6 && twinCode != 5)
            Warn(name, 274);
    }
}

// The other partners hold everything, and the client's own share is nil.
void ChkPersonal::CheckKw12302Totals() {
    const int last = values(12302).maxOccurrence();
    for (int business = 1; business <= last; ++business) {
        // Just under 100 so that rounded shares still count as everything: three partners at 33.33
        // make 99.99. Occurrences without partners drop out here as well.
        if (!IsAtLeast(total(12302, business), 99.99))
            continue;
        const KwDataItem* name = values(13635).in(business).first();
        // The rows under 13635 take precedence; 12301 is read only when the statement has no
        // 13635.
        const double ownShare = name ? rows(*name, 13626).amount() : total(12301, business);
        if (ownShare < 0.001)
            WarnAt(12302, business, 671);
    }
}

void ChkPersonal::CheckKw13428Amounts(Report type) {
    // Each code 1 amount is held on its own against the sum of the code 2 amounts in its
    // occurrence, with ten cents of slack. Against 500.00 the threshold is 500.10.
    for (const KwDataItem& item : values(13428).withCode(1))
        if (AmountExceeds(item.amount(), values(13428).in(item.occurrence).withCode(2).sum() + 0.1))
            AddMessageNode(type, item, 927);
}

void ChkPersonal::CheckIncompleteDates(int message, std::span<const int> exempt) {
    const KeywordDictionary& dictionary = taxReturn().dictionary();
    for (int index = 1; index < dictionary.size(); ++index) {
        const KeywordDefinition& keyword = dictionary[index];
        // Only the first column is looked at. Unlike dateText, this takes in dates made of day and
        // month.
        if (!IsOneOf(keyword.dataType, DataType::Date, DataType::DateText, DataType::DayMonth) ||
            keyword.tracked || IsInIntList(keyword.number, exempt))
            continue;
        // The first two characters are the day and the two from position 3 the month, so
        // "00/05/2010" and "15/00/2010" are both caught.
        for (const KwDataItem& date : taxReturn().store.valuesAt(index))
            if (date.value.starts_with("00") || Substring(date.value, 3, 2) == "00")
                AddMessageNode(taxYear() >= 2018 ? Report::Error : Report::Warning, date, message);
    }
}

void ChkPersonal::CheckAgainstLimit(int keyword, int limit, int message) {
    for (const KwDataItem& item : values(keyword)) {
        const Values most = values(limit).in(item.occurrence);
        // Where no limit is entered in the same occurrence, the amount is left alone instead of
        // being compared with zero.
        if (most.hasValue() && AmountExceeds(item.amount(), most.amount()))
            Warn(item, message);
    }
}

void ChkPersonal::CheckSplitAddsUp(const SplitAmount& split, int occurrence) {
    const double whole = total(split.whole, occurrence);
    const double first = total(split.first, occurrence);
    const double second = total(split.second, occurrence);
    if (AmountExceeds(first, whole))
        WarnAt(split.first, occurrence, 662);
    if (AmountExceeds(second, whole))
        WarnAt(split.second, occurrence, 662);
    // Both parts must be filled before their sum is judged. With a whole of 100 and parts of 60
    // and 30, the missing 10 is reported on the second. With parts of 120 and 30, the first is
    // reported above and the second here.
    if (AmountExceeds(first, kCent) && AmountExceeds(second, kCent) &&
        AmountExceeds(std::abs(whole - first - second), kCent))
        WarnAt(split.second, occurrence, 662);
}

void ChkPersonal::CheckSplitIsEntered(const SplitAmount& split, int occurrence) {
    // Expects a whole to be there, as the caller must make sure: with nothing entered, the error
    // would land on the whole. A first part of 100 in a whole of 100 is an error, since it leaves
    // the second nothing; 60 passes.
    if (values(split.second).in(occurrence))
        return;
    if (!values(split.first).in(occurrence))
        AddMessageAt(Report::Error, split.whole, occurrence, 1, 666);
    else if (AmountsEqual(total(split.first, occurrence), total(split.whole, occurrence)))
        AddMessageAt(Report::Error, split.first, occurrence, 1, 666);
}

void ChkPersonal::CheckLinkedRows13572() {
    ReportMissingCompanion(13759, 13579, Report::Warning, 747);
    if (const KwDataItem* alone = FindValueWithoutCompanion(13579, 13759);
        alone && !values(13579).in(alone->occurrence).holds(49, 51)) {
        // An individual's return names the missing 13759, other returns point to the 13579 that
        // stands alone.
        if (isT1())
            AddMessageKwNode(Report::Warning, 13759, *alone, 746);
        else
            AddMessageAt(Report::Warning, 13579, alone->occurrence, 1, 746);
    }

    for (const KwDataItem& row : values(13572))
        CheckPropertyRow(row);
    for (const KwDataItem& row : values(13607).withCode(45))
        CheckCode45Row(row);

    const int valuationDay = DateToDayNumber(31, 12, 1971);
    for (const KwDataItem& row : values(13768))
        for (const KwDataItem& date : rows(row, 13427))
            if (date.dayNumber() > valuationDay)
                Warn(row, 399);
}

void ChkPersonal::CheckPropertyRow(const KwDataItem& row) {
    const int code = row.code();
    if (code == 45)
        CheckCode45Row(row);
    if (IsCodeInList13To36(code) && taxYear() < 2005)
        for (const KwDataItem& item : rows(row, 13575))
            if (AmountExceeds(total(13575, item.occurrence), kCent) && !values(13584).in(item.occurrence))
                AddMessageKwNode(Report::Warning, 13584, item, 877);
    // 13588 and 13587 exclude each other within an occurrence, in any year.
    for (const KwDataItem& item : rows(row, 13588))
        if (values(13587).in(item.occurrence))
            Warn(item, 958);

    // Everything below applies from 2019 on, so a rule for earlier years has to stand above this
    // exit.
    if (taxYear() < 2019)
        return;
    if (IsOneOf(code, 57, 58, 74))
        CheckRowAlternatives(row, {16555}, 13576);
    if (code == 14)
        CheckRowAlternatives(row, {16556, 16559}, 13577);
    if (code == 78)
        for (const int keyword : {16555, 13932, 16579, 31077, 13583, 31079})
            for (const KwDataItem& item : rows(row, keyword))
                if (item.secondText.empty())
                    AddMessageNode(Report::NamedError, item, 1141);
}

// Such a row takes one amount in all, and no 13575 beside it.
void ChkPersonal::CheckCode45Row(const KwDataItem& row) {
    // Shared by both calls of allowOnlyOne, so the count runs on from 13576 to 16555: one of each
    // makes two, and the 16555 is reported.
    int seen = 0;
    const auto allowOnlyOne = [&](int keyword) {
        for (const KwDataItem& item : rows(row, keyword))
            if (++seen > 1)
                AddMessageNode(Report::Error, item, 957);
    };
    const auto exclude13575 = [&](int keyword, int message) {
        // Reports once per pair: two rows of the keyword and one 13575 amount give two messages on
        // that 13575.
        for (int times = rows(row, keyword).count(); times > 0; --times)
            for (const KwDataItem& item : rows(row, 13575))
                if (IsAtLeast(item.amount(), kCent))
                    AddMessageNode(Report::Error, item, message);
    };
    allowOnlyOne(13576);
    if (isT1())
        allowOnlyOne(16555);
    exclude13575(13576, 745);
    if (isT1())
        exclude13575(16555, 796);
}

// Code 1 of 16561 calls for one of the keywords, and an amount in them rules the excluded one out.
void ChkPersonal::CheckRowAlternatives(const KwDataItem& row, std::initializer_list<int> keywords,
                                       int excluded) {
    // An entry of zero counts as entered and so satisfies the first rule, but it is not positive
    // and never conflicts with the excluded keyword.
    const auto isEntered = [&](int keyword) { return rows(row, keyword).first() != nullptr; };
    const auto isPositive = [&](int keyword) {
        return rows(row, keyword).any([](const KwDataItem& item) { return item.amount() > 0; });
    };
    if (std::ranges::none_of(keywords, isEntered) && rows(row, 16561).holds(1))
        Warn(row, 576);
    if (std::ranges::any_of(keywords, isPositive) && isPositive(excluded))
        Warn(row, 572);
}

}  // namespace korvan
