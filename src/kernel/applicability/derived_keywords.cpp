/*
 * Adds, numbers and removes keywords whose presence follows from other answers in the return. The
 * free functions at the end check the type, year or setup and then either change the store
 * directly or run one pass of a short-lived Derivation. Additions go through the store's
 * add-if-absent call and removals through its remove-if-empty call, which is what lets the updates
 * run again after each edit. Slip numbers are the exception: they are inserted outright, so the
 * code looks for an existing number first.
 */
#include "kernel/applicability/derived_keywords.h"

#include <fmt/core.h>

#include "kernel/applicability/applicability.h"
#include "kernel/applicability/jurisdictions.h"
#include "kernel/store/linked_rows.h"
#include "kernel/store/tax_return.h"
#include "platform/utility.h"

namespace korvan {
namespace {

constexpr std::size_t kSetupQuebecDefault = 1055;

// Keeps a reference to the return's store and writes through it, so an object must not outlive the
// return. The callers use it as a temporary for one call.
class Derivation : ReturnQueries {
public:
    explicit Derivation(TaxReturn& taxReturn) : ReturnQueries(taxReturn), store_(taxReturn.store) {}

    // Each type has its own sign of Quebec and its own codes that prevent the default. The keyword
    // and value differ too: a T1 gets 16596, a T5013 gets 28903 with 22 instead of 1.
    void AddQuebecDefault() {
        switch (returnType()) {
        case ReturnType::T1:
            if ((values(kw::Province).holds(1) || values(12521).holds(1)) &&
                taxReturn().GetClientAge() >= 16 && !values(7004).holds(4))
                AddIfAbsent(16596, "1");
            break;
        case ReturnType::T3:
            if ((values(kw::TrustProvince).holds(2) || values(12521).holds(1)) && !values(30375).holds(4))
                AddIfAbsent(28903, "1");
            break;
        case ReturnType::T2:
            if (values(kw::Jurisdiction).holds(2) && !values(241).holds(7, 3) && !values(27424).hasValue())
                AddIfAbsent(28903, "1");
            break;
        case ReturnType::T5013:
            if (values(kw::Jurisdiction).holds(2) && !values(241).holds(3))
                AddIfAbsent(28903, "22");
            break;
        }
    }

    void UpdateCorporation() {
        if (isFiledIn(kQuebecBit) && taxYear() >= 2006 && applies(27325))
            AddIfAbsent(27325, "2");
        // Comes second on purpose or not, its effect depends on the order: when both conditions
        // hold, the 2 is already there and the 9 is not added.
        if (isFiledIn(8) && taxYear() >= 2009 && values(20290).holds(17))
            AddIfAbsent(27325, "9");

        if (needsStatements(16))
            OfferStatements();
        else if (taxYear() >= 2016)
            store_.RemoveEmptyKeywordValue(26901);

        // Stays last, so that an empty 26901 offered just above goes again if it doesn't apply.
        // Rows with a value are left alone.
        for (const int keyword : {22050, 23312, 27325, 20080, 26901})
            if (!applies(keyword))
                store_.RemoveEmptyKeywordValue(keyword);
    }

    void UpdatePartnership(UtilityLibrary& utility) {
        if (isFiledIn(kQuebecBit))
            NumberSlips(utility);
        if (needsStatements(7))
            OfferStatements();
    }

private:
    bool isFiledIn(int bit) const { return taxReturn().IsJurisdictionSelected(bit); }
    bool applies(int keyword) const {
        return IsKwApplicable(taxReturn(), taxReturn().address(keyword, 0), ShortForm::Strict);
    }
    // An unanswered 20500 gives false, so nothing is offered until it has a value.
    bool needsStatements(int exemptCode) const {
        return values(20500).hasValue() && !values(20500).holds(exemptCode);
    }

    void AddIfAbsent(int keyword, std::string_view value) {
        store_.AddKeywordValueIfAbsent(keyword, {value}, Origin::Entered);
    }

    void OfferStatements() {
        if (applies(20500))
            AddIfAbsent(26901, "");
    }

    // Partners are numbered by occurrence, owners with code 1 in 29125 through their link. The
    // second series is used only when 29279 holds 2, and doesn't ask for 22840 as the first does.
    void NumberSlips(UtilityLibrary& utility) {
        const bool twoSeries = values(29279).holds(2);
        for (const KwDataItem& partner : values(25100)) {
            const int occurrence = partner.occurrence;
            if (partner.code() <= 0)
                continue;
            if (values(22840).in(occurrence).hasValue() && !values(29161).in(occurrence))
                StoreSlipNumber(utility, SlipSeries::First, taxReturn().address(29161, occurrence));
            if (twoSeries && !values(29277).in(occurrence))
                StoreSlipNumber(utility, SlipSeries::Second, taxReturn().address(29277, occurrence));
        }
        for (const KwDataItem& owner : values(29125).withCode(1)) {
            NumberLinkedSlip(utility, SlipSeries::First, 29160, owner);
            if (twoSeries)
                NumberLinkedSlip(utility, SlipSeries::Second, 29278, owner);
        }
    }

    void NumberLinkedSlip(UtilityLibrary& utility, SlipSeries series, int keyword, const KwDataItem& owner) {
        const bool numbered = values(keyword).any(
            [&](const KwDataItem& row) { return ownerOccurrence(row) == owner.occurrence; });
        std::optional row = GetKwLinkFirstRow(store_, owner.linkId);
        if (numbered || !row)
            return;
        // The link's first row serves as a template: only the keyword index changes, so the number
        // lands in the same link.
        row->kwIndex = taxReturn().address(keyword).kwIndex;
        StoreSlipNumber(utility, series, *row);
    }

    // Eight digits and a check digit. When no number can be had now, the next update asks again.
    void StoreSlipNumber(UtilityLibrary& utility, SlipSeries series, const tagKwDataIdx_s& at) {
        // The address is tested before a number is requested, so none is used up for a place that
        // can't hold it. Number 1234 is stored as 000012342, since 1234 % 7 is 2.
        if (const std::optional number =
                at.isKeyword() ? utility.GetNextFreeRL15Number(series) : std::nullopt)
            std::ignore = store_.InsertKwDataItem(at, {fmt::format("{:08}{}", *number, *number % 7)});
    }

    KWT& store_;
};

}  // namespace

void ApplySetupDefaultKw(TaxReturn& taxReturn, const SetupRecord& setup) {
    if (taxReturn.taxYear() >= 2019 && setup.ReadNumber<std::uint8_t>(kSetupQuebecDefault) == 1)
        Derivation(taxReturn).AddQuebecDefault();
}

bool NeedsKeyword13413(const TaxReturn& taxReturn) {
    return taxReturn.IsQReturn() && taxReturn.GetClientAge() > 17 && !taxReturn.values(12574).holds(1, 3);
}

// When the need ends, only an empty row is taken away; an answer stays.
void UpdateKeyword13413(TaxReturn& taxReturn) {
    if (NeedsKeyword13413(taxReturn))
        taxReturn.store.AddKeywordValueIfAbsent(13413, {});
    else
        taxReturn.store.RemoveEmptyKeywordValue(13413);
}

void UpdateT2DerivedKeywords(TaxReturn& taxReturn) {
    if (taxReturn.returnType() == ReturnType::T2)
        Derivation(taxReturn).UpdateCorporation();
}

void UpdateT5013DerivedKeywords(TaxReturn& taxReturn, UtilityLibrary& utility) {
    if (taxReturn.returnType() == ReturnType::T5013)
        Derivation(taxReturn).UpdatePartnership(utility);
}

}  // namespace korvan
