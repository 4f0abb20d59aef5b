// The data checks of an individual's return. The rules are defined by subject: the member and the family,
// payroll, slips, business, property, retirement savings, dates, and the further schedules.
#pragma once

#include "checks/individual/chk_personal.h"
#include "kernel/store/value_queries.h"

namespace korvan {

class DoubleEntryList;

// The public rules return nothing: they read the tax return and leave their findings as messages.
// The date, dividend and member rules read age_ and province_ without setting them, so both must
// be filled before a rule that uses them is called.
class ChkT1 : public ChkPersonal {
public:
    // `doubleEntry` is null when the office does not key values twice.
    ChkT1(TaxReturn& taxReturn, UtilityLibrary& utility, const DoubleEntryList* doubleEntry = nullptr);

    // The member and the family.
    void CheckInactiveMember();
    void CheckDoubleEntry();
    void CheckMemberRules();
    void CheckPartnerDuplicates();
    void CheckKw12574Partner();
    void CheckYoungSpouse();
    void CheckMailingAddress();
    void CheckKw13301();

    // Payroll.
    void CheckEmploymentTotals();
    void CheckPayrollContributions();
    void CheckKw12512();
    void CheckKw12850();
    void CheckKw15918();

    // Other slips.
    void CheckDividends();
    void CheckSlipAmounts();
    void CheckCreditSlips();
    void CheckKw15953();
    void CheckKw12488();

    // Business statements.
    void CheckKw12005();
    void CheckSlips();
    void CheckSlipDuplicates();
    void CheckKw13428();
    void CheckKw12609();

    // Property and losses.
    void CheckKw17007();
    void CheckKw17010();
    void CheckKw12021();
    void CheckKw12033();
    void CheckKw12058();
    void CheckKw14590();

    // Retirement savings.
    void CheckKw12686();
    void CheckRetirementIncome();
    void CheckKw13404();

    // Dates.
    void CheckT1Dates();
    void CheckMinorCode();
    void CheckKw12174();
    void CheckLinkedDates();

    // Further schedules.
    void CheckCompanionPairs();
    void CheckMatchingNumbers();
    void CheckKw12847();
    void CheckKw12063();
    void CheckKw13718();
    void CheckKw17038();
    void CheckKw13706();
    void CheckCodedAmountPairs();
    void CheckKw12419();
    void CheckKw12314();
    void CheckKw12574();
    void CheckKw7004();
    void CheckKw16300();
    void CheckKw13103();
    void CheckKw16596();
    void CheckKw13552();
    void CheckKw16048();

private:
    // The code in province_ that livesInQuebec() looks for.
    static constexpr int kQuebec = 1;

    // These three types are named here and defined outside the header. A reference to one needs no
    // more than its name, but code that builds a Member or calls ReadPaySlip needs the full
    // definition in view.
    struct Member;
    struct PaySlip;
    struct PensionPlan;

    void PrepareRun() override;
    void RunRules() override;
    // False while province_ is still 0, so the rules for Quebec residents stay silent until the
    // province is known.
    bool livesInQuebec() const { return province_ == kQuebec; }

    void CheckIdentity(const Member& member);
    void CheckSpouseStatus(const Member& member);
    void CheckHead(const Member& member);
    // Takes no Member because it reads the number and the partner's facts straight from the
    // return. CheckMemberRules calls it after hasPartner() has held.
    void CheckSinAgainstPartner();
    // This rule and the next look at a couple from its two sides: the first runs on the head's
    // return, the second on the spouse's. Both report on the return being checked.
    void CheckHeadAgainstSpouse(const Member& member);
    void CheckSpouseAgainstHead(const Member& member);
    void CheckPartnerDeath(const Member& member);
    void CheckResidenceElection(const Member& member);
    void CheckDependant(const Member& member);
    void CheckDependantsOnlyKeywords();
    void CheckWithoutSpouse(const Member& member);
    void CheckEmploymentCompanions();

    PaySlip ReadPaySlip(const KwDataItem& income) const;
    void CheckPaySlipMarks(const PaySlip& slip);
    void CheckPension(const PaySlip& slip, const PensionPlan& plan);
    void CheckSecondPension(const PaySlip& slip, const PensionPlan& plan);
    void CheckEmploymentInsurance(const PaySlip& slip);
    void CheckParentalInsurance(const PaySlip& slip);
    double ReadEarnings(const PaySlip& slip, int keyword, double otherwise, int nilMessage);
    void CompareContribution(const KwDataItem& at, double entered, double expected, int message);

    void CheckQuebecDividendsEntered(const KwDataItem& slip);
    void CheckDividendAmounts(const KwDataItem& slip);
    void CheckSlipLimits();
    void CheckSlipCompanions();
    void CheckBenefitSlip(int slip);
    void CheckOldBenefitSlip(int slip);
    void CheckKw12432Twins(int slip);
    void CheckSlipsAgainstContributions();
    void CheckSlipsWith15972();
    void CheckCodeGroups();
    void CheckKw12487();
    void ReportCodeGroupAbove(int keyword, std::span<const int> limitCodes, std::span<const int> codes);
    void CheckCreditRates(int slip);
    void CheckCreditTotals(int slip);
    const KwDataItem* FindCreditWithBase(int slip, int base, std::initializer_list<int> credits);

    void CheckBusinessNumbers();

    void CheckDisposition(const KwDataItem& disposition);
    int ChooseProceedsKeyword(const KwDataItem& disposition);
    void CheckKw12154();
    void CheckKw12633();

    void CheckOwnPlanAge();
    void CheckSpousalPlanAge();
    bool IsTooOldToContribute(int age) const;
    void WarnOfContributions(int plan, int message);
    void CheckDeductionLimit();
    void CheckKw12688();

    // `isWrong` is a plain function pointer, so a lambda passed for it cannot capture anything;
    // the tax year therefore comes in as its second argument. It returns true for a year that
    // deserves the message.
    void CheckDateYears(std::initializer_list<int> keywords, bool (*isWrong)(int year, int taxYear),
                        int message);
    void CheckFiscalPeriods();
    void CheckKw15942();

    // A raw pointer that does not keep the list alive, so the list must outlast its use here.
    // CompareWithDoubleEntry accepts a null list and answers that the values agree.
    const DoubleEntryList* doubleEntry_;
    // Below zero when the birth date lies after the tax year, which CheckT1Dates reports. The
    // starting value of 0 reads as a minor: CheckKw12574Partner stops early for it and
    // CheckYoungSpouse may warn.
    int age_ = 0;
    // 0 stands for no province, which CheckIdentity reports as an error.
    int province_ = 0;
};

}  // namespace korvan
