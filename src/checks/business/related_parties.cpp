// The rows of kw::RelatedParty: a corporation's related parties, a partnership's partners.
#include <set>

#include "checks/business/chk_t2.h"
#include "checks/business/chk_t5013.h"
#include "kernel/text/dates.h"
#include "kernel/text/numbers.h"

namespace korvan {
namespace {

// Checks the kw::RelatedParty rows of both returns, reading the row's code to decide what each
// party must have. For a corporation, CheckKw25100Rows walks the parties once, gathering their
// numbers and amounts on the way, and tests the totals after the loop, when they are complete.
// CheckRelatedTotals compares sums over the whole return with yearly ceilings.
// CheckPartnershipIncome works the other way round, from income entries to the party row they
// need. The partnership's checks look for a corporate member and for somebody who signs.
constexpr int kPartnership = 4;
constexpr int kJointVenture = 7;

// The amounts of 27290 under each of the four codes of 27997, over all associated corporations.
class AssociatedTotals {
public:
    // The code must be 1 to 4, as at() throws for others; the caller filters for that. The item's
    // address is kept, so the item must outlive the totals.
    void Add(int code, const KwDataItem& item) {
        Total& total = totals_.at(static_cast<std::size_t>(code - 1));
        total.amount += item.amount();
        total.last = &item;
    }
    // The limit must not be negative: a code without amounts has a total of 0 and a null `last`,
    // and it is the limit that keeps `report` from dereferencing it.
    void ForEachAbove(double limit, const auto& report) const {
        for (const Total& total : totals_)
            if (AmountExceeds(total.amount, limit))
                report(*total.last);
    }

private:
    struct Total {
        double amount = 0;
        const KwDataItem* last = nullptr;
    };
    std::array<Total, 4> totals_;
};

}  // namespace

void ChkT2::CheckKw25100Rows() {
    // The set holds views, not copies, so the texts must stay in place while the loop runs.
    std::set<std::string_view> numbers;
    AssociatedTotals totals;
    for (const KwDataItem& party : values(kw::RelatedParty)) {
        const bool corporation = IsOneOf(party.code(), 1, 2, 3);
        const bool associated = IsOneOf(party.code(), 2, 3);
        if (taxYear() < 2013 && corporation && !values(22113).hasValue())
            AddMessageKw(Report::Missing, 22113, kRequired);
        if (taxYear() <= 2003 && associated && taxReturn().IsJurisdictionSelected(kOntario - 1))
            RequireBeside(party, 22810, Report::NamedWarning);

        const KwDataItem* number = values(21700).in(party.occurrence).first();
        // "PE" and "NR" stand in the number's place without being compared, so several parties may
        // have them.
        if (taxYear() >= 2014 && corporation && number && number->value != "PE" && number->value != "NR") {
            if (number->value == ownNumber())
                AddMessageNode(Report::Missing, *number, 1167);
            // insert fails from the second appearance on, so the first party with a number isn't
            // reported, and later ones are.
            if (!numbers.insert(number->value).second)
                AddMessageNode(Report::Missing, *number, 1168);
        }
        // Just the first 27290 under each kind is added. Codes are kept apart: 2,000,000 and
        // 1,500,000 both under code 2 exceed the limit of 3,000,000, but under codes 2 and 3 they
        // don't.
        if (taxYear() >= 2015 && associated && values(27735).in(party.occurrence).holds(1))
            for (const KwDataItem& kind : values(27997).in(party.occurrence).withCode(1, 2, 3, 4))
                if (const Values amount = rows(27290, kind); amount.hasValue())
                    totals.Add(kind.code(), *amount.first());
        CheckRelatedQuebecNumbers(party);
    }
    totals.ForEachAbove(3'000'000,
                        [this](const KwDataItem& last) { AddMessageNode(Report::Warning, last, 772); });

    const bool hasPartnership = values(kw::RelatedParty).holds(kPartnership);
    // Without a partnership row no name matches, even if a 22880 has the same text; the message
    // number then changes from 1100 to 1099.
    const auto namesPartnership = [&](std::string_view text) {
        return hasPartnership &&
               values(22880).any([&](const KwDataItem& name) { return name.value == text; });
    };
    RequireForm(values(24020), namesPartnership, Report::Warning, hasPartnership ? 1100 : 1099);
    CheckPeriodLength(22683, 22810, Report::Missing, 1136, Report::Problem);
    CheckRelatedTotals();
}

void ChkT2::CheckRelatedQuebecNumbers(const KwDataItem& party) {
    if (taxYear() < 2024 || !filesIn(kQuebec))
        return;
    // A partnership may give either of two keywords, and the message names both. A joint venture
    // must give 21903.
    if (party.code() == kPartnership && !hasAny({21903, 27341}, party.occurrence))
        AddMessageKwNode(Report::NamedWarning, 21903, party, kRequired, orKeyword(27341));
    else if (party.code() == kJointVenture)
        RequireBeside(party, 21903, Report::NamedWarning);
}

void ChkT2::CheckRelatedTotals() {
    struct Ceiling {
        int firstYear, lastYear, keyword;
        double most;
        int message;
    };
    // Both years are inclusive, and 9999 leaves the last row open-ended. The loop goes through the
    // whole table, since 2003 to 2005 have two ceilings each. A tax year before 2003 matches no
    // row.
    static constexpr Ceiling kCeilings[] = {
        {2003, 2003, 21720, 225'000, 1122}, {2003, 2003, 22803, 10'000'000, 1125},
        {2004, 2005, 21720, 250'000, 1138}, {2004, 2005, 22803, 50'000'000, 1127},
        {2006, 2006, 21720, 300'000, 1150}, {2007, 2008, 21720, 400'000, 1152},
        {2009, 9999, 21720, 500'000, 1160},
    };
    for (const Ceiling& ceiling : kCeilings)
        if (taxYear() >= ceiling.firstYear && taxYear() <= ceiling.lastYear)
            CheckRelatedTotal(ceiling.keyword, ceiling.most, Report::Problem, ceiling.message);
    if (taxYear() == 2007 && period().end < DateToDayNumber(21, 2, 2007))
        CheckRelatedTotal(26858, 400'000, Report::Warning, 1155);
}

// The message after the given one is its plural.
void ChkT2::CheckRelatedTotal(int keyword, double most, Report type, int message) {
    const Values amounts = values(keyword);
    if (AmountExceeds(amounts.sum(), most))
        ReportFirst(amounts, type, amounts.count() > 1 ? message + 1 : message);
}

// Income or a loss from a partnership or a joint venture needs the row that describes it.
void ChkT2::CheckPartnershipIncome() {
    // The two tests are independent and both messages can appear. They share keyword and number,
    // so the phrase alone tells which row is wanted.
    const Values additions = values(kw::Addition);
    const Values deductions = values(kw::Deduction);
    if ((additions.holds(32, 81, 82) || deductions.holds(96)) &&
        !values(kw::RelatedParty).holds(kJointVenture))
        AddMessageKw(
            Report::NamedWarning, kw::RelatedParty, kRequired,
            phrase({" (Joint venture - corp is venturer).", " (Coentreprise - société est conjointe)."}));
    if ((additions.holds(6, 26, 33) || deductions.holds(87)) && !values(kw::RelatedParty).holds(kPartnership))
        AddMessageKw(
            Report::NamedWarning, kw::RelatedParty, kRequired,
            phrase({" (Partnership - corp is partner).", " (Société de personnes - soc. est associée)."}));
}

void ChkT5013::CheckKw25100Codes() {
    const Values partners = values(kw::RelatedParty);
    // A partner with code 2 is enough. One with code 3 counts if the 29173 in its occurrence is 1
    // or 3.
    const bool corporateMember =
        partners.holds(2) || partners.withCode(3).any([this](const KwDataItem& partner) {
            return IsOneOf(values(29173).in(partner.occurrence).code(), 1, 3);
        });
    if (!corporateMember) {
        // One message for each pairing of a Quebec jurisdiction with a 23312 of code 1: one and
        // two give two messages, and none of either gives none.
        const int reports =
            values(kw::Jurisdiction).withCode(kQuebec).count() * values(23312).withCode(1).count();
        for (int report = 0; report < reports; ++report)
            AddMessageKw(Report::Error, kw::RelatedParty, 1191);
    }

    if (taxYear() >= 2016 && filesIn(kQuebec))
        for (const KwDataItem& partner : partners)
            if (const Values kind = values(27313).in(partner.occurrence); kind.code() == 7)
                RequireUnder(*kind.first(), 29333, Report::NamedError);
}

// Somebody must sign: an authorized person, or an individual partner.
void ChkT5013::CheckKw20530Code1() {
    const auto signs = [this](const KwDataItem& partner) {
        return values(27350).in(partner.occurrence).code() == 1;
    };
    // The 27350 answer is read for partners with code 1 alone; on other partners it doesn't help.
    if (!values(kw::Officer).holds(1) && !values(kw::RelatedParty).withCode(1).any(signs))
        AddMessageKw(Report::Problem, kw::Officer, 1187);
}

}  // namespace korvan
