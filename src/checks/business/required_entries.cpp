// Entries that a return must have, always or because of another answer.
#include <algorithm>
#include <vector>

#include "checks/business/chk_t2.h"
#include "checks/business/chk_t5013.h"
#include "kernel/applicability/jurisdictions.h"

namespace korvan {

// Reports entries that are absent although the return must have them, some unconditionally and
// others because of a code, a year or another answer. Each return has CheckRequiredProfileKeywords
// for its basic keywords and CheckRequiredEntries for the rest, both drawing on shared steps in
// ChkBusiness. Year conditions sit mostly in CheckRequiredEntries, which calls the row checks from
// the year they apply. CheckJurisdictions does more than report: it writes the jurisdiction mask
// into the return, then reports if the mask is zero.
void ChkBusiness::CheckJurisdictions() {
    if (!filesIn(kFederal))
        AddMessageKw(Report::Error, kw::Jurisdiction, 887);
    // Must come before the mask is read below, which would otherwise test a value not built from
    // the current entries.
    BuildJurisdictionMask(writableReturn());
    if (taxReturn().GetJurisdictionMask() == 0)
        AddMessageKw(Report::Error, kw::Jurisdiction, 905);
}

// Left to the catalogue's sweep when the catalogue itself requires the number.
void ChkBusiness::CheckProvincialNumber(const KwDataItem& jurisdiction) {
    // The value is looked up in the occurrence that address() returns, so the test and the message
    // refer to the same place.
    const tagKwDataIdx_s at = taxReturn().address(kw::ProvincialNumber, jurisdiction.occurrence);
    if (!values(kw::ProvincialNumber).in(at.occurrence).hasValue() &&
        taxReturn().dictionary()[at.kwIndex].requiredLevel == 0)
        AddMessage(Report::Warning, at, 856);
}

void ChkBusiness::CheckBasicEntries() {
    // Relies on the order of the codes: a jurisdiction above kFederal is wanted, so the federal
    // one alone draws the message.
    if (!values(kw::Jurisdiction).any([](const KwDataItem& item) { return item.code() > kFederal; }))
        AddMessageKw(Report::Warning, kw::Jurisdiction, 1017);
    if (values(kw::BusinessAddress).isBlank())
        AddMessageKw(Report::NamedWarning, kw::BusinessAddress, 857);
    if (values(kw::Activity).isBlank())
        AddMessageKw(Report::NamedWarning, kw::Activity, 859);
}

void ChkT5013::CheckRequiredProfileKeywords() {
    CheckJurisdictions();
}

void ChkT2::CheckRequiredProfileKeywords() {
    for (const int keyword :
         {kw::LastName, kw::CorporationType, kw::YearEnd, kw::Incorporation, kw::BusinessAddress})
        if (values(keyword).isBlank() && !(keyword == kw::CorporationType && isShortForm()))
            AddMessageKw(Report::NamedError, keyword, kRequired);
    CheckJurisdictions();
}

void ChkT5013::CheckRequiredEntries() {
    for (const KwDataItem& quebec : values(kw::Jurisdiction).withCode(kQuebec))
        CheckProvincialNumber(quebec);
    CheckBasicEntries();
    if (taxYear() >= 2017)
        RequireTogether(27028, 29343);
    if (taxYear() < 2025)
        return;

    for (const KwDataItem& row : values(29649)) {
        // One amount is chosen for each row: the first 29654, or the first 29659 if there is no
        // 29654. It needs a 29115 beneath it when the row's occurrence has a 29646 with code 1.
        const KwDataItem* amount = rows(29654, row) ? rows(29654, row).first() : rows(29659, row).first();
        if (amount && values(29646).in(row.occurrence).holds(1))
            RequireUnder(*amount, 29115, Report::NamedError);
    }

    // Code 9 is judged by 29706, and the other codes let through below, 1, 7 and 8, by 29702.
    const auto needsKw29704 = [this](const KwDataItem& income) {
        return has(income.code() == 9 ? 29706 : 29702, income.occurrence);
    };
    if (filesIn(kQuebec) && values(29704).isBlank() &&
        (values(24150).holds(15) || values(20890).withCode(1, 7, 8, 9).any(needsKw29704)))
        AddMessageKw(Report::NamedWarning, 29704, kRequired);
}

void ChkT2::CheckRequiredEntries() {
    // The federal jurisdiction is checked just for years before 2000, and then if its occurrence
    // has no business number.
    for (const KwDataItem& item : values(kw::Jurisdiction))
        if (IsOneOf(item.code(), kQuebec, kOntario, 10, 11, kAlberta, 13) ||
            (item.code() == kFederal && taxYear() < 2000 && !has(kw::BusinessNumber, item.occurrence)))
            CheckProvincialNumber(item);
    CheckBasicEntries();
    CheckProfileCompanions();

    if (taxYear() >= 2016)
        for (const KwDataItem& row : values(28402))
            CheckKw28402Row(row);
    if (taxYear() >= 2017) {
        for (const KwDataItem& row : values(26880))
            CheckKw26880Row(row);
        CheckEventTimes();
    }
    // One 27999 with code 4 is accepted. From 2020 a second one needs a 26900, and the message
    // hangs on that second item.
    if (const KwDataItem* second = SecondOf(values(27999).withCode(4));
        taxYear() >= 2020 && second && values(26900).isBlank())
        AddMessageKwNode(Report::NamedWarning, 26900, *second, kRequired);
    if (taxYear() >= 2022)
        for (const KwDataItem& row : values(27422))
            if (!hasAnyRow({27423, 23090, 27417}, row))
                AddMessageKwNode(Report::Missing, 27423, row, kRequired,
                                 naming({" or %s or %s", " ou %s ou %s"}, {23090, 27417}));
    if (taxYear() >= 2024)
        CheckPartnershipIncome();
    if (taxYear() >= 2025)
        CheckKw21603Rows();
}

void ChkT2::CheckProfileCompanions() {
    const auto require = [this](int keyword) {
        if (!values(keyword).hasValue())
            AddMessageKw(Report::Missing, keyword, kRequired);
    };
    // A 22007 brings in the three other details, each reported separately if it has no value.
    if (values(22007).hasValue())
        for (const int bankDetail : {22006, 22008, 22009})
            require(bankDetail);
    if (taxYear() >= 2002 && corporationType() == 1)
        require(27087);
    if (taxYear() >= 2004 && corporationType() == 7 && values(kw::Incorporation).code() == 17)
        require(27502);
    // Up to 2011, a first year or an event with code 1 calls for 20321, provided the incorporation
    // has a value.
    if (taxYear() <= 2011 && (isFirstYear() || values(kw::BusinessEvent).holds(1)) &&
        values(kw::Incorporation).hasValue())
        require(20321);
    // Just the first 28703 with code 1 is followed, and its own occurrence must have a 28702 with
    // code 1.
    if (const KwDataItem* byEmail = values(28703).withCode(1).first();
        taxYear() >= 2016 && byEmail && values(28702).in(byEmail->occurrence).holds(1))
        require(kw::Email);

    // A prior year or a short-form filer entry lifts the requirement. Otherwise each federal
    // jurisdiction needs a first-year answer in its occurrence.
    if (taxYear() >= 2014 && !values(kw::PriorYear).hasValue() && !values(kw::ShortFormFiler).hasValue())
        for (const KwDataItem& federal : values(kw::Jurisdiction).withCode(kFederal))
            if (!has(kw::FirstYear, federal.occurrence))
                AddMessageKw(Report::Missing, kw::FirstYear, kRequired);
    if (taxYear() >= 2016)
        RequireTogether(27264, 27441);
    if (taxYear() >= 2012 && values(14581).holds(1) && values(28464).isBlank())
        AddMessageKw(Report::Missing, 28464, kRequired);
}

// The row's code says which keyword names the party, and so which rows that party needs.
void ChkT2::CheckKw28402Row(const KwDataItem& row) {
    static constexpr std::array kPartyKeywords = {28408, 28764, 28780, 28781};
    // The range test must precede the look-up, because operator[] on the array doesn't check its
    // index. Code 1 takes the first keyword, code 4 the last. Codes 1 and 2 are ignored before
    // 2017.
    const int code = row.code();
    if (code < 1 || code > 4 || (code <= 2 && taxYear() < 2017))
        return;
    const KwDataItem* party =
        values(kPartyKeywords[static_cast<std::size_t>(code - 1)]).in(row.occurrence).first();
    if (!party)
        return;

    if (code <= 2)
        RequireUnder(*party, 28762, Report::Missing);
    // Codes 1 and 2 can't get here before 2017, so in 2016 this is the one entry asked for, from
    // codes 3 and 4. From 2017 a row with code 2 needs 28762, 26778 and 28772.
    RequireUnder(*party, 26778, code <= 2 ? Report::Missing : Report::NamedError);
    if (taxYear() < 2017)
        return;
    if (code == 4) {
        const KwDataItem* first = values(28776).in(row.occurrence).first();
        if (!first || !values(28776).from(*first).holds(6))
            AddMessageKwNode(Report::Missing, 28776, row, 111);
    }
    // Code 1 has a choice of three rows, so its message goes on the party itself. The other codes
    // must have 28772.
    if (code != 1)
        RequireUnder(*party, 28772, Report::Missing);
    else if (!hasAnyRow({28772, 28159, 23050}, *party))
        AddMessageNode(Report::Missing, *party, 879);
}

void ChkT2::CheckKw26880Row(const KwDataItem& row) {
    // The amounts must include both code 1 and code 2. Lacking either or both draws a single
    // message.
    const auto requireBothCodes = [&](int keyword, Report type, int message) {
        const Values amounts = values(keyword).in(row.occurrence);
        if (!amounts.holds(1) || !amounts.holds(2))
            AddMessageKwNode(type, keyword, row, message);
    };
    const Values kinds = values(26881).in(row.occurrence);
    const bool ordinaryKind = kinds.holds(1, 2, 3, 4, 5, 7, 16);
    // Code 2 with an ordinary kind is held to 26885. Code 5 with an ordinary kind, or code 6 with
    // kind 12 or 13, is held to 26884.
    if (row.code() == 2 && ordinaryKind)
        requireBothCodes(26885, Report::Problem, 995);
    if ((row.code() == 5 && ordinaryKind) || (row.code() == 6 && kinds.holds(12, 13)))
        requireBothCodes(26884, Report::Alert, 994);
}

// Some events begin or end the period at a time of day.
void ChkT2::CheckEventTimes() {
    const Values events = values(kw::BusinessEvent);
    // The first matching event carries both messages, so several timed events don't multiply them.
    // Code 2 counts before 2018 only.
    const KwDataItem* timed = events.find([this](const KwDataItem& event) {
        return IsOneOf(event.code(), 1, 3, 5, 7, 23) || (event.code() == 2 && taxYear() < 2018);
    });
    // The two times are looked up in the whole return, not in the event's occurrence, so one of
    // each serves for all the events.
    if (timed && !values(28161))
        AddMessageKwNode(Report::Problem, 28161, *timed, 703);
    if (timed && !values(28162))
        AddMessageKwNode(Report::Problem, 28162, *timed, 704);

    // This search is separate from the one above: it takes codes 5 and 7 alone, and the event's
    // occurrence must have a 20354.
    const KwDataItem* dated =
        events.withCode(5, 7).find([this](const KwDataItem& event) { return has(20354, event.occurrence); });
    if (dated && !values(28795))
        AddMessageKwNode(Report::Missing, 28795, *dated, kRequired);
}

void ChkT2::CheckKw21603Rows() {
    for (const KwDataItem& row : values(29649))
        CheckKw29649Row(row);
    for (const KwDataItem& row : values(29099)) {
        // Each list is numbered from 1 within its own row, so 29110 and 29111 are checked
        // separately and never merged.
        CheckNumbering(rows(29110, row));
        CheckNumbering(rows(29111, row));
    }
    for (const KwDataItem& row : values(21603))
        CheckNumbering(values(29120).in(row.occurrence));
    if (filesIn(kQuebec) && values(27410).hasValue() && !values(kw::Addition).holds(73))
        AddMessageKw(Report::Warning, kw::Addition, 335);
}

void ChkT2::CheckKw29649Row(const KwDataItem& row) {
    // Under this code of 21603, a value of `source` needs `needs`. The first rule that finds it absent
    // reports.
    struct Need {
        int source, code, needs;
        Report type = Report::NamedError;
    };
    // Rules for the same needed keyword must stay next to each other, since the loop remembers
    // just the last keyword reported. Within such a group the order decides which source carries
    // the message.
    static constexpr Need kNeeds[] = {
        {29663, 1, 29662, Report::Missing},
        {29104, 2, 29651},
        {29654, 2, 29651},
        {29654, 1, 29651, Report::Missing},
        {29659, 1, 29651, Report::Missing},
        {29104, 2, 29114},
        {29654, 1, 29114},
        {29654, 2, 29114},
        {29654, 3, 29114},
        {29659, 1, 29114},
        {29659, 3, 29114},
        {29654, 3, 29133},
        {29659, 3, 29133},
    };
    const Values codes = values(21603).in(row.occurrence);
    if (codes.holds(2))
        for (const KwDataItem& item : rows(29102, row).withCode(1, 2, 3))
            if (hasAny({29104, 29654}, item.occurrence))
                RequireBeside(item, 29105, Report::NamedError);

    int reported = 0;
    // With code 2, a 29104 and a 29654 but no 29651, the second rule reports on the 29104 and the
    // third is skipped. If 29114 is absent too, the rule for 29104 reports that next, as it is a
    // different keyword.
    for (const Need& need : kNeeds) {
        const KwDataItem* source = rows(need.source, row).first();
        if (need.needs != reported && source && codes.holds(need.code) && !rows(need.needs, row)) {
            AddMessageKwNode(need.type, need.needs, *source, kRequired);
            reported = need.needs;
        }
    }
    if (codes.holds(1))
        RequireUnder(row, 29113, Report::NamedWarning);
}

// The codes must be 1, 2, 3 and so on, in any order. Every gap and repeat is reported on the last value.
void ChkT2::CheckNumbering(const Values& numbers) {
    std::vector<int> codes;
    // Null while the list is empty, but then the loop that dereferences it doesn't run. It is the
    // last item in the order given, not the one with the highest code.
    const KwDataItem* last = nullptr;
    for (const KwDataItem& item : numbers) {
        codes.push_back(item.code());
        last = &item;
    }
    std::ranges::sort(codes);
    int previous = 0;
    for (const int code : codes) {
        // Codes 1, 2, 4 draw one message, as 4 - 1 isn't 2; so do 1, 1, 2, at the second 1. A gap
        // draws one message however many numbers it skips. The subtraction is done in long long
        // because the smallest int minus 1 would overflow.
        if (code - 1LL != previous)
            AddMessageNode(Report::NamedWarning, *last, 334);
        previous = code;
    }
}

}  // namespace korvan
