// The identification part of the return: addresses, jurisdictions, officers, events and the short form.
#include <cmath>

#include "checks/business/chk_t2.h"
#include "checks/business/chk_t5013.h"
#include "kernel/applicability/applicability.h"
#include "kernel/text/masks.h"
#include "kernel/text/numbers.h"
#include "kernel/text/strings.h"

namespace korvan {
namespace {

// Codes of kw::BusinessAddress.
constexpr int kHeadOffice = 1;
constexpr int kBooks = 2;
constexpr int kMailing = 3;
constexpr int kPreparer = 5;  // only as the address that another is the same as

// A row of this keyword or the next holds, as its code, the kind of address that is meant;
// CheckSameAddress looks that kind up.
constexpr int kMailingSameAs = 20226;
constexpr int kBooksSameAs = 20225;
constexpr int kStreet = 20180;

// Codes of kw::BusinessEvent.
constexpr int kAmalgamation = 1;
constexpr int kAmendedReturn = 12;
constexpr int kBooksMoved = 13;
constexpr int kHeadOfficeMoved = 18;

// Code 1 in an officer's occurrence marks that officer as holding shares.
constexpr int kHoldsShares = 27036;
constexpr int kPreviousYear = 2;

// Compares the first five characters of dates that begin with day and month. 29 February counts as
// 28 February, so "29-02-2024" and "28-02-2025" are the same year end.
bool SameDayAndMonth(std::string_view first, std::string_view second) {
    const auto dayAndMonth = [](std::string_view date) {
        return date.starts_with("29-02") ? "28-02" : Substring(date, 0, 5);
    };
    return dayAndMonth(first) == dayAndMonth(second);
}

}  // namespace

void ChkBusiness::CheckKw20170Rows() {
    const Values addresses = values(kw::BusinessAddress);
    for (const KwDataItem& address : addresses)
        CheckAddress(address);
    // A mailing address taken from another needs a street there; the books address below only
    // needs the other to exist.
    for (const KwDataItem& reference : values(kMailingSameAs))
        CheckSameAddress(reference, true);
    for (const KwDataItem& reference : values(kBooksSameAs))
        CheckSameAddress(reference, false);

    // A head office, a mailing address or a mailing reference is enough. The two tests that follow
    // ask for an address only when an event says that it moved.
    if (!addresses.holds(kHeadOffice, kMailing) && !values(kMailingSameAs))
        AddMessageKw(Report::Problem, kw::BusinessAddress, 1064);
    if (!addresses.holds(kBooks) && !values(kBooksSameAs) && values(kw::BusinessEvent).holds(kBooksMoved))
        AddMessageKw(Report::Missing, kw::BusinessAddress, 1062);
    if (!addresses.holds(kHeadOffice) && values(kw::BusinessEvent).holds(kHeadOfficeMoved))
        AddMessageKw(Report::Missing, kw::BusinessAddress, 1063);
}

void ChkBusiness::CheckAddress(const KwDataItem& address) {
    // One keyword of the list is enough. If all are absent, the message goes to the first, so the
    // order of the list decides where it appears.
    const auto requireOneOf = [&](Keywords keywords, Report type, int message) {
        if (!hasAny(keywords, address.occurrence))
            AddMessageKwNode(type, *keywords.begin(), address, message);
    };
    requireOneOf({kStreet, 20186}, Report::Missing, 1054);
    requireOneOf({20190}, Report::Missing, 1054);
    requireOneOf({20200, 20203}, Report::Problem, 1055);
    requireOneOf({20220, 20204, 20206}, Report::Problem, 1056);
    if (isT2() && has(20240, address.occurrence))
        requireOneOf({20250}, Report::Problem, 1086);
    if (address.code() == 8 && taxYear() >= 2002)
        requireOneOf({20175}, Report::Missing, 1110);
}

// An address that another is said to be the same as must exist.
void ChkBusiness::CheckSameAddress(const KwDataItem& reference, bool needsStreet) {
    const int kind = reference.code();
    // The preparer's address comes from the setup and not from the address rows, so its two global
    // flags are tested instead of looking for a row.
    if (kind == kPreparer) {
        if (!taxReturn().globals().setupItemsComplete)
            AddMessageNode(Report::Problem, reference, 1052);
        if (!taxReturn().globals().setupPhoneValid)
            AddMessageNode(Report::Problem, reference, 1053);
        return;
    }
    if (!IsOneOf(kind, kHeadOffice, kBooks, kMailing))
        return;

    // All addresses of the kind are read: a street on one of them is enough, and the last one is
    // where a missing street is reported.
    const KwDataItem* last = nullptr;
    bool hasStreet = false;
    for (const KwDataItem& address : values(kw::BusinessAddress).withCode(kind)) {
        last = &address;
        hasStreet = hasStreet || has(kStreet, address.occurrence);
    }
    if (!last)
        AddMessageNode(Report::Problem, reference, kind == kHeadOffice ? 1065 : kind == kBooks ? 1067 : 1066);
    else if (needsStreet && kind != kMailing && !hasStreet)
        AddMessageAt(Report::Problem, kStreet, last->occurrence, 1, 1129);
}

// With more than one province, each needs a basis for its share of the income.
void ChkBusiness::CheckAllocations(Keywords bases, Codes exemptActivities) {
    // One exempt activity anywhere excuses the whole return, not just one jurisdiction.
    if (values(kw::Activity).withCode(std::span(exemptActivities)))
        return;
    for (const KwDataItem& jurisdiction : values(kw::Jurisdiction))
        if (jurisdiction.code() != kFederal && !hasAny(bases, jurisdiction.occurrence))
            AddMessageNode(Report::Error, jurisdiction, 892);
}

void ChkT5013::CheckKw20120Rows() {
    // The federal jurisdiction has a row of its own, so three rows stand for two provinces.
    if (values(kw::Jurisdiction).count() >= 3)
        CheckAllocations({20130, 20135}, {7});
}

void ChkT2::CheckKw20120Rows() {
    if (isShortForm() || values(kw::Jurisdiction).count() < 3)
        return;
    CheckAllocations({20130, 20135, 20140, 20141, 20142, 20145, 20146, 20147, 20160}, {16, 19});

    double total = 0;
    // Remembers the last province with a percentage, where a wrong total is reported.
    int lastOccurrence = 0;
    for (const KwDataItem& jurisdiction : values(kw::Jurisdiction)) {
        if (jurisdiction.code() != kFederal && has(20160, jurisdiction.occurrence)) {
            total += values(20160).in(jurisdiction.occurrence).sum();
            lastOccurrence = jurisdiction.occurrence;
        }
    }
    // A total of zero is taken as no percentages and passes. Shares of 60 and 40 pass too, while
    // three of 33.3 give 99.9 and bring the warning.
    if (AmountExceeds(total, 0.01) && AmountExceeds(std::abs(total - 100), 0.01))
        AddMessageAt(Report::Warning, 20160, lastOccurrence, 1, 893);
}

void ChkT2::CheckKw20530Rows() {
    // Only one officer may have a signing code. The first is taken as the signer, and a later one
    // is an error.
    const KwDataItem* signer = values(kw::Officer).withCode(3, 5, 6, 7).first();
    for (const KwDataItem& officer : values(kw::Officer)) {
        // Compares addresses and not contents, so two rows with equal text still count as two
        // officers. This relies on both calls of values() giving the same stored items.
        if (IsOneOf(officer.code(), 3, 5, 6, 7) && &officer != signer)
            AddMessageNode(Report::Error, officer, 906);
        if (IsOneOf(officer.code(), 5, 7)) {
            RequireBeside(officer, 20625, Report::Problem, 1070);
            if (taxYear() >= 2025 && filesIn(kAlberta))
                RequireBeside(officer, 28328, Report::NamedError);
        }
        CheckShareholder(officer);
        if (taxYear() >= 2024 && corporationType() == 1 && filesIn(kQuebec))
            CheckQuebecShareholder(officer);
    }
    if (!signer)
        AddMessageKw(Report::Problem, kw::Officer, 1087);
    // Stands after the loop because it judges the officers together and not one by one.
    CheckQuebecHasShareholder();
    if (taxYear() >= 2013)
        ReportEachIf(values(20570).filled(), LacksSecondText, Report::Problem, 1195);
}

void ChkT2::CheckShareholder(const KwDataItem& officer) {
    const int occurrence = officer.occurrence;
    // Codes 1 and 8 hold shares by their role; the others only when kHoldsShares says so in their
    // occurrence.
    const bool holdsShares = IsOneOf(officer.code(), 1, 8) || values(kHoldsShares).in(occurrence).holds(1);
    if (holdsShares && !hasAny({20531, 20532}, occurrence))
        AddMessageKwNode(Report::Warning, 20531, officer, 1068);
    if (officer.code() == 8)
        RequireForm(values(27661).in(occurrence), IsTrustNumberOrNA, Report::Problem, 489);
}

void ChkT2::CheckQuebecShareholder(const KwDataItem& officer) {
    const int role = officer.code();
    // Code 1 counts without a further test, and codes 4, 5 and 7 only when marked as holding
    // shares. Codes such as 3 or 6 are left alone.
    const bool individual =
        role == 1 || (IsOneOf(role, 4, 5, 7) && values(kHoldsShares).in(officer.occurrence).holds(1));
    // Both kinds of holder need 20550, but only an individual needs 20590. Code 8 needs one of
    // three numbers instead, and its message lists all three.
    if (individual || role == 8)
        RequireBeside(officer, 20550, Report::NamedWarning);
    if (individual)
        RequireBeside(officer, 20590, Report::NamedWarning);
    if (role == 8 && !hasAny({28338, 20601, 20602}, officer.occurrence))
        AddMessageNode(Report::NamedWarning, officer, kRequired,
                       naming({": %s or %s or %s", ": %s ou %s ou %s"}, {28338, 20601, 20602}));
}

void ChkT2::CheckQuebecHasShareholder() {
    // An officer with code 1 or 8 is already a shareholder, so nothing more is asked.
    if (taxYear() < 2025 || corporationType() != 1 || !filesIn(kQuebec) || values(kw::Officer).holds(1, 8))
        return;
    const Values officers = values(kw::Officer).withCode(4, 5, 7, 9);
    const auto holdsShares = [this](const KwDataItem& officer) {
        return values(kHoldsShares).in(officer.occurrence).holds(1);
    };
    // One officer who holds shares is enough. Without an officer of these codes there is no one to
    // ask about, and nothing is reported.
    if (officers && !officers.any(holdsShares))
        AddMessageKw(Report::Warning, kHoldsShares, 612);
}

void ChkBusiness::CheckExclusiveEvents() {
    const Values events = values(kw::BusinessEvent);
    // Each event looks only for higher codes, so a pair is reported once, on the lower one. With 3
    // and 5, the message goes to 3; with 3, 4 and 5, it goes to 3 and to 4.
    const auto excluded = [&](const KwDataItem& event) {
        switch (event.code()) {
        case 1: return events.holds(2);
        case 3: return events.holds(4, 5, 6);
        case 4: return events.holds(5, 6);
        case 5: return events.holds(6);
        default: return false;
        }
    };
    ReportEachIf(events, excluded, Report::Warning, 842);
}

// Only an event can move the year end.
void ChkBusiness::CheckYearEndUnchanged() {
    const KwDataItem* previous = values(kw::PriorYear).withCode(kPreviousYear).first();
    // A previous year and a year end are both needed to compare, and one event with a code from 2
    // to 9 is enough to explain a change.
    if (!previous || !values(kw::YearEnd) || values(kw::BusinessEvent).holds(2, 3, 4, 5, 6, 7, 8, 9))
        return;
    const Values previousEnd = values(kw::PriorYearEnd).in(previous->occurrence);
    if (previousEnd && !SameDayAndMonth(previousEnd.text(), values(kw::YearEnd).text()))
        ReportFirst(previousEnd, Report::Warning, 965);
}

// Reports a predecessor row that gives the return's own number, so that it would name itself as
// its predecessor.
void ChkBusiness::CheckPredecessors(int event, int keyword, int message) {
    for (const KwDataItem& row : values(kw::BusinessEvent).withCode(event)) {
        const KwDataItem* number = values(keyword).in(row.occurrence).first();
        if (number && number->value == ownNumber().value_or(""))
            AddMessageNode(Report::Problem, *number, message);
    }
}

void ChkT5013::CheckKw20340Codes() {
    CheckExclusiveEvents();
    CheckYearEndUnchanged();
    CheckPredecessors(2, 27354, 1177);
}

void ChkT2::CheckKw20340Codes() {
    CheckExclusiveEvents();
    CheckPriorCorporationType();
    CheckYearEndUnchanged();
    // An amalgamation joins at least two corporations, so a single row is incomplete. None and two
    // or more pass.
    if (values(kw::BusinessEvent).withCode(kAmalgamation).count() == 1)
        AddMessageKw(Report::Problem, kw::BusinessEvent, 1198);
    CheckPredecessors(kAmalgamation, 20400, 1197);
}

void ChkT2::CheckPriorCorporationType() {
    const KwDataItem* previous = values(kw::PriorYear).withCode(kPreviousYear).first();
    // Event 15 accounts for a change of type, so it ends the check.
    if (!previous || values(kw::BusinessEvent).holds(15))
        return;
    const Values previousType = values(20675).in(previous->occurrence);
    // A move from type 13 to type 1 is accepted, but from 1 to 13 is reported.
    if (previousType.code() != corporationType() && !(corporationType() == 1 && previousType.code() == 13))
        ReportFirst(previousType, Report::Warning, 964);
}

void ChkT2::CheckShortForm() {
    if (taxYear() == 2006 && programVersion() >= 2000)
        ReportEach(values(kw::ShortFormReturn).withCode(2), Report::NamedWarning, kObsoleteCode);
    if (taxYear() < 2009)
        return;
    // Comes before the short-form exit, so it applies to other returns too.
    ReportMissingCompanion(kw::ShortFormFiler, kw::ShortFormReturn, Report::Error, 83);
    if (!isShortForm())
        return;
    const KeywordDictionary& dictionary = taxReturn().dictionary();
    // Only keywords that start a row are tested, so a row the short form doesn't take is reported
    // at its start and not again for each keyword within it.
    for (int index = dictionary.firstOwnIndex(); index < dictionary.size(); ++index)
        if (dictionary.IsRowStartKeyword(index) && !IsShortFormKw(taxReturn(), index, ShortForm::Lenient))
            for (const KwDataItem& item : taxReturn().store.valuesAt(index).filled())
                AddMessage(Report::NamedWarning, InitKwDataIdx(index, item.occurrence, item.line), 82);
}

void ChkT2::CheckKw28518AndKw12502Codes() {
    const KwDataItem* number = values(28518).first();
    // The mask asks for eight digits. Once it fits, beginning with eight zeros means that the
    // number is all zeros.
    if (number && (!FitsMask(number->value, "12345678") || number->value.starts_with("00000000")))
        AddMessageNode(Report::Error, *number, 1196);
    if (taxYear() < 2018)
        return;

    CheckAmendedReturn();
    const auto reportIf = [this](bool amends, int keyword, int message) {
        if (amends)
            AddMessageKw(Report::Warning, keyword, message);
    };
    // The counterpart of ChkT2::CheckFiledSeparately, which uses 28163 with step 54 and 28155 with
    // step 56: here a code that speaks of amending is reported while the first filing has not been
    // reached.
    if (!reached(54)) {
        reportIf(values(28800).holds(2, 3), 28800, 789);
        reportIf(values(28163).holds(2, 3, 4), 28163, 790);
    }
    if (!reached(56)) {
        reportIf(values(28801).holds(2, 3), 28801, 791);
        reportIf(values(28155).holds(2, 3, 4), 28155, 792);
    }
}

// A return that was already filed can only be sent again as an amended one.
void ChkT2::CheckAmendedReturn() {
    // Either sign of an amended return ends the check.
    if (values(14581).holds(1) || values(kw::BusinessEvent).holds(kAmendedReturn))
        return;
    // The three tests stand apart, so a return that reached several of these steps gets a message
    // for each.
    if (reached(23) || reached(31))
        AddMessageKw(Report::Warning, kw::BusinessEvent, 794);
    if (reached(3) || reached(8))
        AddMessageKw(Report::Warning, kw::BusinessEvent, 793);
    // Step 20 counts only from 2019, and only while 27819 is blank.
    if (taxYear() >= 2019 && reached(20) && values(27819).isBlank())
        AddMessageKw(Report::Warning, kw::BusinessEvent, 580);
}

}  // namespace korvan
