/*
 * Runs the rules for a corporation's return in a fixed order and answers a few questions that
 * those rules share. RunRules hands a table of member functions to RunInOrder, and the rules take
 * no arguments, finding what they need in the return. The small queries below it read the profile
 * entries, while storedValues gives access to the lists themselves.
 */
#include "checks/business/chk_t2.h"

namespace korvan {

// The lists are bounded, so the earlier rules win when one fills. CheckRequiredProfileKeywords rebuilds the
// jurisdiction mask that later rules read.
void ChkT2::RunRules() {
    // A rule that is missing from this table is not started from here. Entries must be void and
    // take no arguments, so a helper such as CheckKw20890Code4 has to be called by its rule. Rules
    // inherited from ChkBusiness can be listed as well, and where ChkT2 declares the same name,
    // its own version is the one that runs.
    static constexpr void (ChkT2::*kRules[])() = {
        &ChkT2::CheckInactiveClient,
        &ChkT2::CheckIdentificationNumbers,
        &ChkT2::CheckKw20170Rows,
        &ChkT2::CheckAllKeywords,
        &ChkT2::CheckUniqueValues,
        &ChkT2::CheckRequiredProfileKeywords,
        &ChkT2::CheckRequiredEntries,
        &ChkT2::CheckKw22219Links,
        &ChkT2::CheckKw20120Code12Companions,
        &ChkT2::CheckDates,
        &ChkT2::CheckValueFormats,
        &ChkT2::CheckCodeListRows,
        &ChkT2::CheckKw20120Rows,
        &ChkT2::CheckKw20530Rows,
        &ChkT2::CheckKw28955Format,
        &ChkT2::CheckKw20340Codes,
        &ChkT2::CheckGifiStatements,
        &ChkT2::CheckKw27062Limits,
        &ChkT2::CheckNegativeAmounts,
        &ChkT2::CheckKw20890Rows,
        &ChkT2::CheckKw21050Rows,
        &ChkT2::CheckKw21050Companions,
        &ChkT2::CheckKw22780Rows,
        &ChkT2::CheckKw22330NotAboveBase,
        &ChkT2::CheckKw26488Companion,
        &ChkT2::CheckKw21390Totals,
        &ChkT2::CheckKw24150Companions,
        &ChkT2::CheckKw21920Pairs,
        &ChkT2::CheckKw21461Dates,
        &ChkT2::CheckKw25270PercentTotal,
        &ChkT2::CheckKw26151Companion,
        &ChkT2::CheckKw22430NotAboveKw22410,
        &ChkT2::CheckKw25100Companion,
        &ChkT2::CheckKw26826Companion,
        &ChkT2::CheckIdNumbersByType,
        &ChkT2::CheckKw21990,
        &ChkT2::CheckKw22816Code10,
        &ChkT2::CheckKw25100Rows,
        &ChkT2::CheckKw27320Codes,
        &ChkT2::CheckKw21609Companions,
        &ChkT2::CheckKw28768Companion,
        &ChkT2::CheckKw27540Links,
        &ChkT2::CheckShortForm,
        &ChkT2::CheckKw27424Totals,
        &ChkT2::CheckKw21667Numbers,
        &ChkT2::CheckKw28629Pairs,
        &ChkT2::CheckKw27889Codes,
        &ChkT2::CheckKw27129Code,
        &ChkT2::CheckKw26050Code,
        &ChkT2::CheckKw22781Rows,
        &ChkT2::CheckKw28518AndKw12502Codes,
        &ChkT2::CheckKw26370Rows,
        &ChkT2::CheckKw26570Rows,
        &ChkT2::CheckDistinctKw28798,
        &ChkT2::CheckKw241Rows,
        &ChkT2::CheckKw27664AndKw246Links,
        &ChkT2::CheckKw28903Codes,
        &ChkT2::CheckDuplicateNumbers,
        &ChkT2::CheckKw26596Companion,
        &ChkT2::CheckSetupIdentifiers,
        &ChkT2::CheckKw28717AndKw27486,
        &ChkT2::CheckKw29078Codes,
        &ChkT2::CheckAttachments,
    };
    RunInOrder(kRules);
}

// Either of the two entries is enough.
bool ChkT2::isShortForm() const {
    return values(kw::ShortFormReturn).hasValue() || values(kw::ShortFormFiler).hasValue();
}

// Only the first federal row is consulted, and a return without one is not in its first year.
bool ChkT2::isFirstYear() const {
    const KwDataItem* federal = values(kw::Jurisdiction).withCode(kFederal).first();
    return federal && values(kw::FirstYear).in(federal->occurrence).holds(1);
}

// The result is a reference to the list in the store, so changes made through it alter the return
// itself.
KwDataList& ChkT2::storedValues(int keyword) {
    return writableReturn().store.list(taxReturn().address(keyword).kwIndex);
}

}  // namespace korvan
