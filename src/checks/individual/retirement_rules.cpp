// Retirement savings: who may still contribute, and what may be deducted or repaid.
#include "checks/individual/chk_t1.h"
#include "kernel/text/numbers.h"

namespace korvan {
namespace {

// Codes of the RRSP keyword.
constexpr int kOwnPlan = 1;
constexpr int kSpousalPlan = 2;
constexpr int kDeductionLimit = 5;

// Holds for the years after 2006; IsTooOldToContribute has the earlier limit.
constexpr int kLastContributionAge = 71;

}  // namespace

void ChkT1::CheckKw12686() {
    ReportOtherOccurrences(12686, Report::Warning, 752);
}

// Run for members who have had no spouse all year.
void ChkT1::CheckKw13404() {
    // One message is enough for the spousal plan, so only its first entry is taken, while each
    // 12729 entry with code 1 gets its own.
    if (const KwDataItem* plan = values(kw::Rrsp).withCode(kSpousalPlan).first())
        AddMessageNode(Report::Error, *plan, 199);
    ReportEach(Report::Error, values(12729).withCode(1), 199);
}

void ChkT1::CheckRetirementIncome() {
    // Either 12607 or the keyword of the province is enough to keep this quiet: 12326 in Quebec,
    // 12327 elsewhere.
    if (age_ >= 60 && age_ <= 70 && values(17040).hasValue() &&
        !anyHasValue({12607, livesInQuebec() ? 12326 : 12327}))
        WarnOn(17040, 658);
    // An occurrence of 0 means that no 13100 entry is flagged, and then the totals are not
    // compared.
    if (const int occurrence = FirstFlaggedOccurrence(taxReturn(), 13100);
        occurrence != 0 && AmountExceeds(values(13100).sum(), values(13208).sum() + values(12240).sum() +
                                                                  values(12315).sum() + kHalfCent))
        WarnAt(13100, occurrence, 667);

    CheckOwnPlanAge();
    CheckSpousalPlanAge();
    CheckDeductionLimit();
    for (const KwDataItem& plan : values(kw::Rrsp)) {
        const Values contributions = values(kw::RrspContribution).in(plan.occurrence);
        // Code 3 is treated as a portion of code 2 in the same occurrence, so it may not be the
        // larger of the two.
        const double portion = contributions.withCode(3).sum();
        if (!AmountsEqual(portion, 0) && AmountExceeds(portion, contributions.withCode(2).sum()))
            AddMessageKwNode(Report::Warning, kw::RrspContribution, plan, 283);
    }
    CheckKw12688();

    // Stops at the first keyword with a value and leaves the whole method, so a check added after
    // this loop would sometimes be skipped.
    if (taxYear() <= 2003 && age_ >= 55 && livesInQuebec())
        for (const int keyword : {13609, 13610, 13397})
            if (values(keyword).hasValue())
                return WarnOfFirst(values(keyword), 638);
}

// The limit was 69 until 2006.
bool ChkT1::IsTooOldToContribute(int age) const {
    // At 70 a person is too old in 2006 but not in 2007; at 72 in both.
    return age > (taxYear() <= 2006 ? 69 : kLastContributionAge);
}

// Points at the first of the two keywords present for the plan, so there is one message at most
// and none when both are absent.
void ChkT1::WarnOfContributions(int plan, int message) {
    for (const int keyword : {kw::RrspContribution, kw::RrspCarried})
        if (values(keyword).in(plan))
            return WarnAt(keyword, plan, message);
}

void ChkT1::CheckOwnPlanAge() {
    const KwDataItem* plan = values(kw::Rrsp).withCode(kOwnPlan).first();
    // From 2007 a person of 71 passes the age test below, so this is the only report on the own
    // plan at that age, and it concerns code 4 alone.
    if (plan && age_ == kLastContributionAge)
        WarnOfFirst(values(kw::RrspCarried).in(plan->occurrence).withCode(4), 52);
    if (!IsTooOldToContribute(age_))
        return;
    const int message = taxYear() < 2007 ? 948 : 52;
    // Without an own plan the warning goes to 12688, if that has a value.
    if (plan)
        WarnOfContributions(plan->occurrence, message);
    else if (values(12688).hasValue())
        WarnOn(12688, message);
}

void ChkT1::CheckSpousalPlanAge() {
    const KwDataItem* plan = values(kw::Rrsp).withCode(kSpousalPlan).first();
    if (!plan)
        return;
    // An age of 0 means unknown. It is then worked out from the birth year beside the spouse's
    // entry: born in 1940, the spouse is 70 for 2010. If that is missing too, the age stays 0 and
    // neither test below applies.
    int age = taxReturn().partner().age;
    if (const KwDataItem* spouse = values(kw::SpouseInfo).withCode(1).first(); spouse && age == 0)
        if (const int birthYear = values(12410).in(spouse->occurrence).year(); birthYear != 0)
            age = taxYear() - birthYear;
    if (age == kLastContributionAge)
        WarnOfFirst(values(kw::RrspCarried).in(plan->occurrence).withCode(4), 53);
    if (IsTooOldToContribute(age))
        WarnOfContributions(plan->occurrence, taxYear() < 2007 ? 949 : 53);
}

void ChkT1::CheckDeductionLimit() {
    if (!values(kw::RrspLimit).isBlank() || !anyHasValue({kw::RrspContribution, kw::RrspCarried}))
        return;
    const KwDataItem* limit = values(kw::Rrsp).withCode(kDeductionLimit).first();
    // With no entry for the limit to point at, the warning goes to the contributions, or else to
    // the carried amounts.
    if (!limit)
        return WarnOn(values(kw::RrspContribution).hasValue() ? kw::RrspContribution : kw::RrspCarried, 270);
    // A catalogue that requires the limit has had its absence reported already.
    const bool required =
        taxReturn().dictionary()[taxReturn().address(kw::RrspLimit).kwIndex].requiredLevel != 0;
    const KwDataItem* entered = values(kw::RrspLimit).in(limit->occurrence).first();
    // When the catalogue requires the limit, only an entry left empty is reported here; a missing
    // one would otherwise be reported twice.
    if (!required || (entered && entered->value.empty()))
        WarnAt(kw::RrspLimit, limit->occurrence, 270);
}

void ChkT1::CheckKw12688() {
    const double amount = values(12688).sum();
    if (taxYear() > 1994 && anyHasValue({12688, 14176})) {
        const KwDataItem* plan = values(kw::Rrsp).withCode(kOwnPlan).first();
        // A plan may be entered under 11034 instead, with the same code.
        if (!plan)
            plan = values(11034).withCode(kOwnPlan).first();
        if (plan) {
            // The 0.1 is leeway for rounding. The loop below adds amounts from 13397 up to 2013
            // and from 11034 after that, so the sum is complete only when it ends.
            double contributed = values(kw::RrspCarried).in(plan->occurrence).withCode(3, 4, 5).sum() +
                                 values(kw::RrspContribution).in(plan->occurrence).withCode(1, 2).sum() + 0.1;
            for (const KwDataItem& item : values(11034).withCode(kOwnPlan))
                contributed += total(taxYear() < 2014 ? 13397 : 11034, item.occurrence);
            // One message at most: 14176 is looked at only when 12688 is within the contributions.
            if (AmountExceeds(amount, contributed))
                WarnOn(12688, 291);
            else if (AmountExceeds(values(14176).sum(), contributed))
                WarnOn(14176, 972);
        } else if (values(12688).hasValue()) {
            WarnOn(12688, 290);
        } else {
            WarnOn(14176, 971);
        }
    }

    if (values(14404).isBlank())
        ReportMissingCompanion(12688, 12686, Report::Error, 284);
    ReportMissingCompanion(12688, 12689, Report::Error, 284);
    // Both 12688 and 12689 are held to this balance, and 12688 also to 12689. With a balance of
    // 5,000, 1,000 in 12689 and 1,200 in 12688, only the last test reports.
    const double balance = values(14404).sum() + values(12686).sum();
    const double due = values(12689).sum();
    if (AmountExceeds(amount, balance))
        WarnOn(12688, 285);
    if (AmountExceeds(due, balance))
        WarnOn(12689, 285);
    if (AmountExceeds(due, kCent) && AmountExceeds(amount, due))
        WarnOn(12688, 286);
}

}  // namespace korvan
