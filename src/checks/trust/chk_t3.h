// The data checks of a trust's return.
#pragma once

#include "checks/individual/chk_personal.h"

namespace korvan {

// RunRules fixes the order in which the public checks run; the private ones are steps called from
// within them. The checks read the shared return and report through messages instead of returning
// results.
class ChkT3 : public ChkPersonal {
public:
    using ChkPersonal::ChkPersonal;

    void CheckT3Parties();
    void CheckT3Identifiers();
    // Also brings the return's fiscal period up to date.
    void CheckT3Dates();
    void CheckKw30113();
    void CheckKw30232();
    void CheckKw30226();
    void CheckKw30771();
    void CheckKw30800();
    void CheckT3Slips();
    void CheckKw13428T3();
    void CheckKw30718();
    void CheckKw30809();
    void CheckKw30068();
    void CheckKw28903();
    void CheckT3Duplicates();
    void CheckKw31161();

private:
    // A declaration is enough here, because the helpers below take it by reference only.
    struct Party;

    void RunRules() override;

    void CheckPartiesAreListed();
    void CheckPartyAddress(const Party& party, const KwDataItem& item);
    void CheckPartyIdentified(const Party& party, const KwDataItem& item);
    void CheckBeneficiaryIdentified(const Party& party, const KwDataItem& item);

    void CheckIdentifier(int keyword, const KwDataItem& item);
    void CheckTrustAccount(const KwDataItem& item, Report type);
    // From tax year strictFrom a wrong form is an error; before it, a warning.
    void CheckAccountForm(const KwDataItem& item, int strictFrom);
    void CheckKw30376(const KwDataItem& item);
    void CheckTrustBusinessNumbers();

    void CheckDatesInPeriod();
    void CheckYearEnd();

    void CheckTrustType36();

    // The three steps that CheckT3Duplicates runs from 2021 on.
    void CheckRepeatedAccounts();
    void CheckRepeatedNames();
    void CheckNameNumbers();
};

}  // namespace korvan
