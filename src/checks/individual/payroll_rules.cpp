// T4 slips: the contributions withheld against what the earnings call for.
#include <algorithm>

#include "checks/individual/chk_t1.h"
#include "checks/individual/payroll_rates.h"
#include "kernel/text/dates.h"
#include "kernel/text/numbers.h"
#include "kernel/text/strings.h"

namespace korvan {
namespace {

// Below this age the expected pension contribution is zero, at this age the exemption is cut to
// the months that count, and above it the whole year counts.
constexpr int kContributionAge = 18;
// A yearly amount, which CheckPension scales by months. The plan maximum already has the exemption
// taken off, so it caps earnings less the exemption and not the earnings themselves.
constexpr double kBasicExemption = 3500;
constexpr double kSecondRate = 0.04;

// Codes of the exemption box.
constexpr int kPensionExempt = 2;
constexpr int kEiExempt = 3;
constexpr int kQpipExempt = 5;

}  // namespace

// Everything the checks need to know of one slip. The three references are set positionally in
// ReadPaySlip, so their order matters, and a PaySlip must not outlive the return, the income item
// or the rates it points to.
struct ChkT1::PaySlip {
    const TaxReturn& taxReturn;
    const KwDataItem& income;
    const PayrollRates& rates;
    bool quebec = false;
    bool earningsReported = false;  // the slip must then show its pensionable and insurable earnings
    double pensionable = 0;
    double exemptPart = 0;

    // Boxes belong to the same slip when they share the occurrence of the T4 income, so each
    // lookup goes through here.
    Values box(int keyword) const { return taxReturn.values(keyword).in(income.occurrence); }
    // The box, when something was withheld in it.
    const KwDataItem* withheld(int keyword) const {
        // An entry of zero counts as nothing withheld, and the callers then ask whether a
        // contribution was due.
        return IsAtLeast(box(keyword).amount(), kCent) ? box(keyword).first() : nullptr;
    }
    bool isExempt(int code) const { return box(kw::Exempt).holds(code); }
    // The margin of one dollar keeps a fully exempt slip from owing: with 5,000 pensionable and
    // 5,000 exempt nothing is due, while 5,001 pensionable is enough.
    bool owes(int exemptionCode) const {
        return !isExempt(exemptionCode) && IsAtLeast(pensionable, exemptPart + 1);
    }
};

// The CPP or the QPP: the same rules on other boxes, with other messages.
struct ChkT1::PensionPlan {
    bool quebec;
    double rate;
    double maximum;
    int contribution;
    int secondContribution;
    int earnings;
    // From here on the fields are message numbers, while the three before are keywords.
    int wrongPlan;
    int exempt;
    int nilEarnings;
    int differs;
    int missing;
    int secondDiffers;
};

// Runs every main T4 slip through both plans, including the one that does not fit its province,
// because that pass is what finds a contribution made to the wrong plan.
void ChkT1::CheckPayrollContributions() {
    if (taxYear() < 2007)
        return;
    const PayrollRates& rates = GetPayrollRates(taxYear());
    const PensionPlan plans[] = {
        {.quebec = false,
         .rate = rates.cppRate,
         .maximum = rates.cppMax,
         .contribution = kw::Cpp,
         .secondContribution = kw::Cpp2,
         .earnings = kw::CppEarnings,
         .wrongPlan = 72,
         .exempt = 54,
         .nilEarnings = 103,
         .differs = 58,
         .missing = 68,
         .secondDiffers = 387},
        {.quebec = true,
         .rate = rates.qppRate,
         .maximum = rates.qppMax,
         .contribution = kw::Qpp,
         .secondContribution = kw::Qpp2,
         .earnings = kw::QppEarnings,
         .wrongPlan = 73,
         .exempt = 55,
         .nilEarnings = 104,
         .differs = 59,
         .missing = 69,
         .secondDiffers = 388},
    };
    for (const KwDataItem& income : values(kw::T4).main()) {
        const PaySlip slip = ReadPaySlip(income);
        CheckPaySlipMarks(slip);
        for (const PensionPlan& plan : plans) {
            CheckPension(slip, plan);
            CheckSecondPension(slip, plan);
        }
        CheckEmploymentInsurance(slip);
        if (slip.quebec)
            CheckParentalInsurance(slip);
        if (slip.withheld(12885) && !slip.box(kw::Rl1Income))
            AddMessageKwNode(Report::Warning, kw::Rl1Income, income, 94);
    }
}

ChkT1::PaySlip ChkT1::ReadPaySlip(const KwDataItem& income) const {
    PaySlip slip{taxReturn(), income, GetPayrollRates(taxYear())};
    const Values workProvince = slip.box(kw::WorkProvince);
    // The province on the slip wins over that of the return, so a resident of another province
    // with a Quebec slip is held to the QPP rules.
    slip.quebec = (workProvince ? workProvince.code() : province_) == kQuebec;
    slip.earningsReported = slip.box(12512).onLine(1).holds(1);
    slip.pensionable =
        slip.quebec && slip.box(kw::Rl1Income) ? slip.box(kw::Rl1Income).amount() : income.amount();
    // 12885 counts only on a Quebec slip. With 300 in 12885 and 200 in 13147, the exempt part is
    // 500 in Quebec and 200 elsewhere.
    slip.exemptPart =
        (slip.quebec ? slip.box(12885).sum() : 0) + slip.box(13147).sum() + slip.box(12125).sum();
    return slip;
}

// A "?" stands where a scan or an import could not read the amount.
void ChkT1::CheckPaySlipMarks(const PaySlip& slip) {
    const double quebecTax = slip.box(kw::QuebecTaxDeducted).sum();
    if (!slip.quebec && IsAtLeast(quebecTax, kCent))
        AddMessageKwNode(Report::Warning, kw::QuebecTaxDeducted, slip.income, 74);
    if (Contains(slip.income.value, "?"))
        AddMessageNode(Report::NamedError, slip.income, 462);
    const Values federalTax = slip.box(kw::TaxDeducted);
    if (Contains(federalTax.text(), "?"))
        AddMessageKwNode(Report::NamedError, kw::TaxDeducted, slip.income, 462);
    // Looks for an absent box, not a zero one: a slip with Quebec tax above 10 must at least show
    // the federal box.
    if (!federalTax && AmountExceeds(quebecTax, 10))
        AddMessageKwNode(Report::NamedWarning, kw::TaxDeducted, slip.income, kRequired);
}

// Returns the earnings to calculate with and reports on the box along the way, so a second call
// for the same box repeats its messages. The fallback serves only when the box is absent; an
// entered zero is returned as zero.
double ChkT1::ReadEarnings(const PaySlip& slip, int keyword, double otherwise, int nilMessage) {
    const Values earnings = slip.box(keyword);
    if (slip.earningsReported && !earnings)
        AddMessageKwNode(Report::NamedError, keyword, slip.income, kRequired);
    else if (slip.earningsReported && !IsAtLeast(earnings.amount(), kCent))
        AddMessageKwNode(Report::Warning, keyword, slip.income, nilMessage);
    return earnings ? earnings.amount() : otherwise;
}

void ChkT1::CompareContribution(const KwDataItem& at, double entered, double expected, int message) {
    if (DiffersByADollar(entered, expected) && HasRoomFor(Report::Warning))
        AddMessageNode(Report::Warning, at, message, FormatAmountAndExpected(entered, expected));
}

// Without a contribution the only question is whether one was due; with one, its amount is
// compared with what the earnings call for.
void ChkT1::CheckPension(const PaySlip& slip, const PensionPlan& plan) {
    const bool rightPlan = slip.quebec == plan.quebec;
    const KwDataItem* contribution = slip.withheld(plan.contribution);
    if (!contribution) {
        if (rightPlan && age_ > kContributionAge && slip.owes(kPensionExempt))
            AddMessageKwNode(Report::Warning, plan.contribution, slip.income, plan.missing);
        return;
    }
    // Ends here, since the rate and maximum of this plan say nothing about a slip that belongs to
    // the other.
    if (!rightPlan)
        return Warn(*contribution, plan.wrongPlan);
    // The exemption is reported, but the amount is still compared below.
    if (slip.isExempt(kPensionExempt))
        Warn(*contribution, plan.exempt);

    // Contributions start in the month after the eighteenth birthday.
    const int months = age_ == kContributionAge ? 12 - SplitDateText(values(kw::BirthDate).text()).month : 12;
    const double earnings = ReadEarnings(slip, plan.earnings, slip.pensionable, plan.nilEarnings);
    // For a birthday in March 9 months count, so the exemption is 3500 * 9 / 12 = 2625 and
    // earnings of 10,000 leave 7,375. The lower bound keeps earnings under the exemption from
    // giving a negative contribution.
    const double contributory = std::clamp(earnings - kBasicExemption * months / 12, 0.0, plan.maximum);
    const double expected = age_ < kContributionAge ? 0 : plan.rate * contributory;
    CompareContribution(*contribution, contribution->amount(), expected, plan.differs);
}

// Unlike CheckPension, this goes on to the comparison when nothing was withheld, provided the plan
// fits, the slip is not exempt and the pensionable amount is above the first ceiling. The entered
// amount then stands against the full expected one.
void ChkT1::CheckSecondPension(const PaySlip& slip, const PensionPlan& plan) {
    const bool rightPlan = slip.quebec == plan.quebec;
    const bool exempt = slip.isExempt(kPensionExempt);
    if (const KwDataItem* contribution = slip.withheld(plan.secondContribution)) {
        if (!rightPlan)
            return Warn(*contribution, plan.wrongPlan);
        if (exempt)
            Warn(*contribution, plan.exempt);
    } else if (!rightPlan || exempt || !AmountExceeds(slip.pensionable, slip.rates.ympe)) {
        return;
    }

    // Read straight from the box: ReadEarnings would repeat the messages that CheckPension draws
    // from the same box.
    const double earnings = slip.box(plan.earnings) ? slip.box(plan.earnings).amount() : slip.pensionable;
    // Only the slice between the ceilings counts. With ceilings of 60,000 and 65,000, earnings of
    // 63,000 give 3,000, lower ones than 60,000 give 0 and higher ones than 65,000 give 5,000.
    // std::clamp requires that yampe is not below ympe in any row of the rates.
    const double contributory = std::clamp(earnings, slip.rates.ympe, slip.rates.yampe) - slip.rates.ympe;
    const double expected = age_ < kContributionAge ? 0 : kSecondRate * contributory;
    const Values entered = slip.box(plan.secondContribution);
    // With no box to point at, the message goes to the slip's income item.
    CompareContribution(entered ? *entered.first() : slip.income, entered.amount(), expected,
                        plan.secondDiffers);
}

void ChkT1::CheckEmploymentInsurance(const PaySlip& slip) {
    const KwDataItem* premium = slip.withheld(kw::Ei);
    if (!premium) {
        if (slip.owes(kEiExempt))
            AddMessageKwNode(Report::Warning, kw::Ei, slip.income, 70);
        return;
    }
    if (slip.isExempt(kEiExempt))
        Warn(*premium, 56);
    // The fallback is the T4 income, not the pensionable amount, which on a Quebec slip may come
    // from Rl1Income.
    const double earnings = ReadEarnings(slip, kw::EiEarnings, slip.income.amount(), 105);
    const PayrollRates& rates = slip.rates;
    const double expected = slip.quebec ? rates.eiRateQuebec * std::min(earnings, rates.eiMaxQuebec)
                                        : rates.eiRate * std::min(earnings, rates.eiMax);
    CompareContribution(*premium, premium->amount(), expected, 60);
}

void ChkT1::CheckParentalInsurance(const PaySlip& slip) {
    const KwDataItem* premium = slip.withheld(kw::Qpip);
    if (!premium) {
        if (slip.owes(kQpipExempt))
            AddMessageKwNode(Report::Warning, kw::Qpip, slip.income, 71);
        return;
    }
    if (slip.isExempt(kQpipExempt))
        Warn(*premium, 57);
    const Values entered = slip.box(kw::QpipEarnings);
    // Falls back like ReadEarnings but raises no message when the box is absent or nil.
    const double earnings = entered ? entered.amount() : slip.income.amount();
    CompareContribution(*premium, premium->amount(),
                        slip.rates.qpipRate * std::min(earnings, slip.rates.qpipMax), 61);
}

void ChkT1::CheckEmploymentCompanions() {
    if (taxReturn().globals().setupDigit803 == 3)
        ReportMissingCompanion(kw::Ei, kw::EiEarnings, Report::Error, 184);
    ReportAmountAbove(kw::TaxDeducted, 13098, 587);
    ReportMissingCompanion(kw::EiEarnings, kw::Ei, Report::Error, 184);
}

// Compares totals of the whole return, where the checks above work slip by slip. The half cent
// absorbs rounding in the sums.
void ChkT1::CheckEmploymentTotals() {
    const double income = values(kw::T4).sum();
    if (AmountExceeds(income, kHalfCent) && AmountExceeds(values(kw::EiEarnings).sum(), income + kHalfCent))
        WarnOn(kw::EiEarnings, 195);
    if (livesInQuebec()) {
        const Values rl1 = values(kw::Rl1Income);
        // Without an Rl1Income value, the Quebec share of the T4 amounts stands in for it.
        const double quebecIncome = rl1.hasValue() ? rl1.sum() : SumKwPartAmounts(values(kw::T4), kQuebec);
        if (AmountExceeds(values(kw::QppEarnings).sum(), quebecIncome + kHalfCent))
            WarnOn(kw::QppEarnings, 751);
    } else if (AmountExceeds(values(kw::CppEarnings).sum(), income + kHalfCent)) {
        WarnOn(kw::CppEarnings, 196);
    }
}

void ChkT1::CheckKw12512() {
    // The program version selects both the keyword that must be filled and the message that goes
    // with it.
    const bool recent = programVersion() > 1010;
    if (values(recent ? 13952 : 12898).isBlank())
        WarnOfFirst(values(12512).withCode(32), recent ? 481 : 762);

    constexpr int kStart = 1;
    constexpr int kEnd = 2;
    // Codes 1 and 2 of 13958 are the two ends of a period and belong together by occurrence.
    // Either one alone draws 480; after that only the starts go on, so that a pair is judged once.
    for (const KwDataItem& bound : values(13958).withCode(kStart, kEnd)) {
        const Values opposites =
            values(13958).in(bound.occurrence).withCode(bound.code() == kStart ? kEnd : kStart);
        if (!opposites)
            Warn(bound, 480);
        if (bound.code() != kStart)
            continue;
        for (const KwDataItem& end : opposites) {
            // A period must run forward and touch the tax year. For 2020, one from 2019 to 2020
            // passes, one from 2018 to 2019 draws 479.
            if (end.dayNumber() < bound.dayNumber())
                Warn(bound, 478);
            else if (end.year() < taxYear() || bound.year() > taxYear())
                Warn(bound, 479);
        }
    }
}

void ChkT1::CheckKw12850() {
    // A value in 12850 and code 1 in 12851 must come together; each message covers one of them
    // standing without the other.
    const bool explained = values(12851).holds(1);
    if (values(12850).hasValue() && !explained)
        WarnAt(12850, values(12850).first()->occurrence, 748);
    if (!values(12850).hasValue() && explained)
        WarnOn(12851, 749);
}

void ChkT1::CheckKw15918() {
    if (taxYear() >= 2018 && taxReturn().globals().customEdition6 && values(12512).holds(26, 115) &&
        values(15918).isBlank())
        AddMessageKw(Report::Error, 15918, 795);
}

}  // namespace korvan
