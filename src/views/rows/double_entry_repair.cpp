/*
 * Labels the free slots of the double entry with the payers of slips not yet keyed, lets the
 * preparer fill them in a dialog, and stores the result. AssignSources does the matching for both
 * slip forms, which differ only in their name patterns and in how slips are gathered from the
 * return. The labels go into the document's own list, so those left unused are taken out again
 * after the dialog, whatever its answer.
 */
#include "views/rows/double_entry_repair.h"

#include <algorithm>

#include "checks/individual/double_entry.h"
#include "editor/document/ckw_doc.h"
#include "kernel/store/tax_return.h"
#include "kernel/text/strings.h"
#include "platform/family_file.h"
#include "views/rows/view_dialogs.h"

namespace korvan {
namespace {

constexpr int kSlotsScanned = 9;
constexpr std::size_t kComparedLength = 20;
constexpr int kSlipPayer = 12458;
constexpr std::string_view kUnknownSource = "????";

// The names in the list, as patterns for a slot's number.
struct SlipSlots {
    std::string_view source;
    // Several names separated by spaces, and the slot number replaces # in all of them: slot 3 of
    // the first form gives "T414_3 T422_3 T444_3".
    std::string_view amounts;

    std::string sourceOf(int slot) const { return ReplaceAll(source, "#", std::to_string(slot)); }
    bool hasAmounts(const DoubleEntryList& list, int slot) const {
        return list.AnyHasValue(ReplaceAll(amounts, "#", std::to_string(slot)));
    }
};

constexpr SlipSlots kT4{"T4SRC_#", "T414_# T422_# T444_#"};
constexpr SlipSlots kT4A{"TASRC_#", "TA16_# TA22_#"};

// True when the source names one of the payers, who is then taken out.
bool TakePayer(std::vector<std::string_view>& payers, std::string_view source) {
    const auto payer = std::ranges::find_if(payers, [&](std::string_view name) {
        return EqualsIgnoringCase(name.substr(0, kComparedLength), source.substr(0, kComparedLength));
    });
    if (payer == payers.end())
        return false;
    payers.erase(payer);
    return true;
}

// With payers A, B and C and slot 0 already keyed for B, A and C remain with two slips to go.
// Slots 1 and 2 get these names, and {1, 2} is returned. The payers are passed by value because
// matching uses them up.
std::vector<int> AssignSources(const SlipSlots& form, int slips, std::vector<std::string_view> payers,
                               DoubleEntryList& list) {
    std::vector<int> free;
    bool allMatched = true;
    for (int slot = 0; slot < kSlotsScanned; ++slot) {
        const std::string_view source = list.value(form.sourceOf(slot));
        // A slot counts as taken if it has either a source or an amount.
        if (source.empty() && !form.hasAmounts(list, slot)) {
            free.push_back(slot);
        } else {
            // The &= runs TakePayer even after a mismatch, so later slots still use up their
            // payers.
            allMatched &= TakePayer(payers, source);
            --slips;
        }
    }
    // The slots in use already cover the slips, so nothing is labelled.
    if (slips <= 0)
        return {};

    // With a slot that names no known payer, there is no telling which slips are left.
    if (allMatched)
        std::erase(payers, "");
    else
        payers.assign(slips, kUnknownSource);
    // Cuts both to the shorter length: surplus free slots stay unlabelled, and payers without a
    // free slot are left out.
    free.resize(std::min(free.size(), payers.size()));
    for (std::size_t next = 0; next < free.size(); ++next)
        list.GetValue(form.sourceOf(free[next])) = payers[next];
    return free;
}

// A label left behind would make the slot count as taken the next time. Only slots labelled in
// this run are touched.
void UnlabelUnused(const SlipSlots& form, const std::vector<int>& labelled, DoubleEntryList& list) {
    for (const int slot : labelled)
        if (!form.hasAmounts(list, slot))
            list.GetValue(form.sourceOf(slot)).clear();
}

}  // namespace

std::vector<int> AssignT4SlipSources(const TaxReturn& taxReturn, DoubleEntryList& list) {
    std::vector<std::string_view> employers;
    for (const KwDataItem& slip : taxReturn.values(kw::T4).main())
        employers.push_back(slip.secondText);
    return AssignSources(kT4, static_cast<int>(employers.size()), employers, list);
}

std::vector<int> AssignTaSlipSources(const TaxReturn& taxReturn, DoubleEntryList& list) {
    int slips = 0;
    std::vector<std::string_view> payers;
    for (const KwDataItem& slip : taxReturn.values(kw::Slip).withCode(slip_code::T4A)) {
        // Looks a keyword up within the occurrence of this slip, so that values of other slips do
        // not count.
        const auto in = [&](int keyword) { return taxReturn.values(keyword).in(slip.occurrence); };
        if (in(kw::Pension) || in(kw::SlipTaxDeducted))
            ++slips;
        if (in(kSlipPayer))
            payers.push_back(in(kSlipPayer).text());
    }
    return AssignSources(kT4A, slips, payers, list);
}

void RepairDoubleEntry(CCkwDoc& doc, ViewDialogs& dialogs) {
    DoubleEntryList* list = doc.records().doubleEntry();
    if (!list)
        return;
    const TaxReturn& taxReturn = doc.taxReturn();
    const std::vector<int> t4Slots = AssignT4SlipSources(taxReturn, *list);
    const std::vector<int> t4aSlots = AssignTaSlipSources(taxReturn, *list);
    const bool accepted = dialogs.AskDoubleEntry(taxReturn.values(kw::FirstName).text(), *list,
                                                 CompareWithDoubleEntry(taxReturn, list));
    // Comes before the test of the answer, because a cancelled dialog must not leave the labels in
    // the list either.
    UnlabelUnused(kT4, t4Slots, *list);
    UnlabelUnused(kT4A, t4aSlots, *list);
    if (!accepted)
        return;

    if (!doc.GetFamGrp().SetVarValue(doc.GetCurrentClient(), DoubleEntryList::kVariable, list->Format())) {
        constexpr Phrase kNotStored{"The double entry could not be stored.",
                                    "La double saisie n'a pas pu être enregistrée."};
        doc.kernel().messenger().ShowMessageText(kNotStored.in(taxReturn.language()));
    }
    doc.client().modified = doc.client().recheckNeeded = true;
}

}  // namespace korvan
