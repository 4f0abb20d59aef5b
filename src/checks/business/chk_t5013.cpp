/*
 * Fixes the order in which a partnership's checks run. RunRules keeps a constant table of member
 * function pointers and hands it to RunInOrder; rules inherited from ChkBusiness stand in it
 * beside those of ChkT5013.
 */
#include "checks/business/chk_t5013.h"

namespace korvan {

// The lists are bounded, so the earlier rules win when one fills.
void ChkT5013::RunRules() {
    // A new rule needs an entry here besides its declaration, and must take no arguments and
    // return nothing to fit the table.
    static constexpr void (ChkT5013::*kRules[])() = {
        &ChkT5013::CheckInactiveClient,   &ChkT5013::CheckIdentificationNumbers,
        &ChkT5013::CheckKw20170Rows,      &ChkT5013::CheckAllKeywords,
        &ChkT5013::CheckUniqueValues,     &ChkT5013::CheckRequiredProfileKeywords,
        &ChkT5013::CheckRequiredEntries,  &ChkT5013::CheckDates,
        &ChkT5013::CheckValueFormats,     &ChkT5013::CheckCodeListRows,
        &ChkT5013::CheckKw20120Rows,      &ChkT5013::CheckKw25100Codes,
        &ChkT5013::CheckKw20530Code1,     &ChkT5013::CheckKw20340Codes,
        &ChkT5013::CheckGifiStatements,   &ChkT5013::CheckKw27062Limits,
        &ChkT5013::CheckNegativeAmounts,  &ChkT5013::CheckKw21050Rows,
        &ChkT5013::CheckKw22780Rows,      &ChkT5013::CheckKw24150Code2,
        &ChkT5013::CheckKw26370Rows,      &ChkT5013::CheckKw28903Codes,
        &ChkT5013::CheckDuplicateNumbers, &ChkT5013::CheckSetupIdentifiers,
        &ChkT5013::CheckKw27486Dates,     &ChkT5013::CheckAttachments,
        &ChkT5013::CheckKw29646Rows,
    };
    RunInOrder(kRules);
}

}  // namespace korvan
