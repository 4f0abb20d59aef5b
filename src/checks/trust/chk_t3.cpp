// The run order, and the rules about amounts and entries that call for others.
#include "checks/trust/chk_t3.h"

#include "kernel/text/numbers.h"

namespace korvan {

// CheckTrustBusinessNumbers and CheckTrustType36 are left out of the table because CheckT3Slips
// and CheckKw30068 call them; listing them too would run them twice. CheckT3Dates updates the
// fiscal period, so moving a rule across it can change the period that rule sees.
void ChkT3::RunRules() {
    static constexpr void (ChkT3::*kOrder[])() = {
        &ChkT3::CheckInactiveClient,   &ChkT3::CheckAllKeywords,   &ChkT3::CheckUniqueValues,
        &ChkT3::CheckT3Parties,        &ChkT3::CheckT3Identifiers, &ChkT3::CheckT3Dates,
        &ChkT3::CheckKw30113,          &ChkT3::CheckKw30232,       &ChkT3::CheckKw30226,
        &ChkT3::CheckKw30771,          &ChkT3::CheckKw30800,       &ChkT3::CheckT3Slips,
        &ChkT3::CheckLinkedRows13572,  &ChkT3::CheckKw13428T3,     &ChkT3::CheckKw12302Totals,
        &ChkT3::CheckKw30718,          &ChkT3::CheckKw30809,       &ChkT3::CheckKw30068,
        &ChkT3::CheckKw28903,          &ChkT3::CheckT3Duplicates,  &ChkT3::CheckKw31161,
        &ChkT3::CheckSetupIdentifiers,
    };
    RunInOrder(kOrder);
}

// Compares totals within the item's own occurrence: 500 in 30228 against 300 in 30124 and 150 in
// 30229 warns, since 500 exceeds 450.
void ChkT3::CheckKw30113() {
    for (const KwDataItem& item : values(30113).withCode(19))
        if (AmountExceeds(total(30228, item.occurrence),
                          total(30124, item.occurrence) + total(30229, item.occurrence)))
            Warn(item, 1204);
}

void ChkT3::CheckKw30232() {
    constexpr SplitAmount kSplit{.whole = 30233, .first = 30235, .second = 30234};
    // The values of 30232 choose the occurrences, so split amounts in an occurrence without one
    // are not examined here.
    for (const KwDataItem& item : values(30232)) {
        CheckSplitAddsUp(kSplit, item.occurrence);
        CheckSplitIsEntered(kSplit, item.occurrence);
    }
}

// The beneficiaries' shares of two kinds; code 3 counts for both.
void ChkT3::CheckKw30226() {
    // The small excess over 100 absorbs floating-point error in the sum. Shares of 60 with code 1
    // and 50 with code 3 make 110, and both are reported; 40 with code 2 and the same 50 make 90
    // and pass.
    const auto limit = [&](const Values& shares, int message) {
        if (shares.sum() > 100.0001)
            ReportEach(Report::Warning, shares, message);
    };
    limit(values(30226).withCode(1, 3), 1200);
    limit(values(30226).withCode(2, 3), 1201);
}

void ChkT3::CheckKw30771() {
    // Either of the two keywords holding 1 is enough to require the entry.
    if (values(30771).isBlank() && (values(30705).holds(1) || values(30706).holds(1)))
        AddMessageKw(Report::Warning, 30771, kRequired, keywordName(30771));
}

void ChkT3::CheckKw30800() {
    if (taxYear() > 2013)
        return;
    for (const KwDataItem& item : values(30800))
        if (const int row = rowOccurrence(item); row != 0 && !values(30398).in(row))
            AddMessage(Report::Warning,
                       InitKwDataIdx(taxReturn().address(30398).kwIndex, row, 1, 0, item.linkId), 1186);
}

// The partner and duplicate checks run for each business occurrence, while names, business numbers
// and percentages are checked once over the whole return, after the loop.
void ChkT3::CheckT3Slips() {
    for (const KwDataItem& business : values(kw::Business)) {
        if (!IsOneOf(business.code(), 0, 6, 7) && !values(kw::BusinessName).in(business.occurrence))
            AddMessageAt(Report::Error, kw::BusinessName, business.occurrence, 1, 271);
        CheckPartners(business.occurrence);
        CheckKw12474(business.occurrence);
        CheckKw14945Duplicates(business.occurrence);
    }
    CheckBusinessNames(kw::BusinessName);
    CheckTrustBusinessNumbers();
    CheckPercentPerOccurrence(12521);
    for (const KwDataItem& item : values(30342).withCode(4))
        if (const int row = rowOccurrence(item); row != 0 && values(30705).in(row).code() != 1)
            Warn(item, 1194);
}

void ChkT3::CheckKw13428T3() {
    CheckKw13428Amounts(Report::Warning);
}

void ChkT3::CheckKw30718() {
    for (const KwDataItem& item : values(30718))
        if (const Values limit = values(30717).under(item.linkId);
            !limit || AmountExceeds(item.amount(), limit.amount()))
            Warn(item, 1199);
}

void ChkT3::CheckKw30809() {
    if (const KwDataItem* item = values(30809).withCode(1).first(); item && !values(30818).hasValue())
        AddMessageKwNode(Report::NamedWarning, 30818, *item, kRequired);
}

void ChkT3::CheckKw30068() {
    const auto isType36 = [&](const KwDataItem& item) { return values(30929).in(item.occurrence).holds(36); };
    // Type 36 is excluded here because CheckTrustType36 applies its own conditions to 30927, so
    // message 142 is not given twice.
    if (values(30068).withCode(1).any(isType36) && !values(kw::TrustType).holds(36) &&
        !values(30927).hasValue())
        WarnOn(30927, 142);

    // The beneficiary's number is a row under the name, so it is found through that row's owner.
    for (const KwDataItem& item : values(30910).withCode(1)) {
        const KwDataItem* beneficiary = ownerOf(item, kw::Beneficiary);
        if (beneficiary && !values(30141).any([&](const KwDataItem& sin) {
                return ownerOccurrence(sin) == beneficiary->occurrence;
            }))
            AddMessageKwNode(Report::NamedWarning, 30141, item, kRequired);
    }
    if (values(kw::TrustType).holds(36))
        CheckTrustType36();

    // The first two calls make 14521 and 14522 require each other; 30265 requires 30264, but not
    // the reverse.
    if (taxYear() >= 2017) {
        RequireBeside(values(14522), 14521, Report::NamedError, kRequired);
        RequireBeside(values(14521), 14522, Report::NamedError, kRequired);
        RequireBeside(values(30265), 30264, Report::NamedError, kRequired);
    }
    if (taxYear() >= 2022) {
        CheckAgainstLimit(28533, 28532, 610);
        CheckAgainstLimit(28596, 28595, 611);
    }
    if (values(30044).holds(34) && !values(31455).hasValue())
        AddMessageKw(Report::Warning, 31455, kRequired, keywordName(31455));
    // Applies from 2025. Each address with code 1 or 2 in a trustee's occurrence must have a 30015
    // row beneath it, and every address without one gets its own warning.
    if (taxYear() > 2024 && values(kw::TrustType).holds(18))
        for (const KwDataItem& trustee : values(30001))
            for (const KwDataItem& address : values(30062).in(trustee.occurrence).withCode(1, 2))
                if (!rows(address, 30015))
                    Warn(address, 143);
}

// Distinguishes three states of 30910: some value has code 1, values exist but none has code 1, or
// there are no values. The last has no item to attach to, so its message goes to the keyword
// itself.
void ChkT3::CheckTrustType36() {
    const Values electing = values(30910).withCode(1);
    if (electing) {
        if (values(kw::TrustProvince).holds(18, 19))
            WarnOn(kw::TrustProvince, 143);
        const auto lacks30140 = [&](const KwDataItem& item) {
            return !values(30140).in(item.occurrence).holds(1);
        };
        // Asks for 30927 only when every electing row has 30140 holding 1. With electing rows 1
        // and 2 and a 1 in row 1 alone, nothing is asked.
        if (!electing.any(lacks30140) && !values(30927).hasValue())
            WarnOn(30927, 142);
    } else if (const KwDataItem* first = values(30910).first()) {
        AddMessageNode(Report::NamedWarning, *first, 141);
    } else {
        AddMessageKw(Report::NamedWarning, 30910, 141);
    }
    // Stands outside the branches, so a 1 in 30927 warns in all three states.
    if (values(30927).holds(1))
        WarnOn(30927, 191);
}

void ChkT3::CheckKw28903() {
    // Progress code 60 silences the rule.
    if (taxYear() >= 2019 && !values(kw::Progress).holds(60))
        WarnOfFirst(values(28903).withCode(1, 2), 577);
}

}  // namespace korvan
