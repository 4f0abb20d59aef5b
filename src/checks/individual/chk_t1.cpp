/*
 * Runs the rules for a T1 return in a fixed order. PrepareRun first takes the client's age and
 * province, which the rules share. RunRules then reports inactivity and compares the double entry,
 * and goes through its table only if the member's role is known. Most rules only report, but
 * CheckDoubleEntry also records its outcome on the client.
 */
#include "checks/individual/chk_t1.h"

#include "checks/individual/double_entry.h"

namespace korvan {

ChkT1::ChkT1(TaxReturn& taxReturn, UtilityLibrary& utility, const DoubleEntryList* doubleEntry)
    : ChkPersonal(taxReturn, utility), doubleEntry_(doubleEntry) {}

void ChkT1::PrepareRun() {
    // Both are snapshots: after a change to the return they are out of date until this is called
    // again.
    age_ = taxReturn().GetClientAge();
    province_ = values(kw::Province).code();
}

void ChkT1::RunRules() {
    // A rule runs only if it is listed here. The order is also that of the findings and, as the
    // lists are bounded, decides which ones are dropped when there are too many.
    static constexpr void (ChkT1::*kOrder[])() = {
        &ChkT1::CheckMemberRules,
        &ChkT1::CheckAllKeywords,
        &ChkT1::CheckKw12005,
        &ChkT1::CheckEmploymentTotals,
        &ChkT1::CheckKw12686,
        &ChkT1::CheckT1Dates,
        &ChkT1::CheckPartnerDuplicates,
        &ChkT1::CheckMinorCode,
        &ChkT1::CheckPayrollContributions,
        &ChkT1::CheckDividends,
        &ChkT1::CheckLinkedRows13572,
        &ChkT1::CheckKw13428,
        &ChkT1::CheckKw12609,
        &ChkT1::CheckKw12174,
        &ChkT1::CheckSlips,
        &ChkT1::CheckSlipDuplicates,
        &ChkT1::CheckMatchingNumbers,
        &ChkT1::CheckKw12574Partner,
        &ChkT1::CheckKw12850,
        &ChkT1::CheckKw12847,
        &ChkT1::CheckUniqueValues,
        &ChkT1::CheckYoungSpouse,
        &ChkT1::CheckCompanionPairs,
        &ChkT1::CheckKw12033,
        &ChkT1::CheckKw17007,
        &ChkT1::CheckKw12021,
        &ChkT1::CheckKw12063,
        &ChkT1::CheckKw12058,
        &ChkT1::CheckKw13718,
        &ChkT1::CheckRetirementIncome,
        &ChkT1::CheckKw12302Totals,
        &ChkT1::CheckMailingAddress,
        &ChkT1::CheckKw17038,
        &ChkT1::CheckKw17010,
        &ChkT1::CheckKw13706,
        &ChkT1::CheckKw12488,
        &ChkT1::CheckSlipAmounts,
        &ChkT1::CheckCreditSlips,
        &ChkT1::CheckKw15953,
        &ChkT1::CheckKw12512,
        &ChkT1::CheckCodedAmountPairs,
        &ChkT1::CheckKw13301,
        &ChkT1::CheckKw12419,
        &ChkT1::CheckKw12314,
        &ChkT1::CheckKw12574,
        &ChkT1::CheckKw7004,
        &ChkT1::CheckKw14590,
        &ChkT1::CheckMissingAttachments,
        &ChkT1::CheckKw16300,
        &ChkT1::CheckKw13103,
        &ChkT1::CheckLinkedDates,
        &ChkT1::CheckKw15918,
        &ChkT1::CheckKw16596,
        &ChkT1::CheckKw13552,
        &ChkT1::CheckSetupIdentifiers,
        &ChkT1::CheckKw16048,
    };

    // These two do not need the member's role, so they come before the exit below and report even
    // when it is missing.
    CheckInactiveMember();
    CheckDoubleEntry();
    // Too many rules depend on the member's place in the family to say anything useful without it.
    if (GetMemberRoleCode(taxReturn()) == 0)
        return AddMessageKw(Report::NamedError, kw::Role, 168);
    RunInOrder(kOrder);
}

// Only a warning: unlike other returns, an inactive individual's may still be left.
void ChkT1::CheckInactiveMember() {
    if (const std::optional<int> keyword = inactiveKeyword())
        WarnOn(*keyword, 982);
}

void ChkT1::CheckDoubleEntry() {
    // With a plan other than 0 nothing is compared, and the mismatch flag keeps its value.
    if (taxReturn().client.plan != 0)
        return;
    const DoubleEntryComparison comparison = CompareWithDoubleEntry(taxReturn(), doubleEntry_);
    if (!comparison.agrees())
        AddMessageKw(Report::Error, 12833,
                     comparison.nothingKeyed ? kDoubleEntryMissing : kDoubleEntryDiffers);
    // Set after every comparison, not just a failed one, so that a mismatch from an earlier run is
    // cleared once the entries agree.
    writableReturn().client.doubleEntryMismatch = !comparison.agrees();
}

}  // namespace korvan
