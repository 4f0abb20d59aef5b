/*
 * Collects the open return's progress steps, name and e-file codes for the status dialog, and
 * writes the edited steps back into the keyword store. A step is one occurrence of the progress
 * keyword, with its date as the value and its code as the second text; its note is another keyword
 * at the same occurrence. Reading records the occurrence in each entry and writing finds the step
 * again by it, so the number must come back unchanged. Occurrence 0 marks a step that is not
 * stored yet.
 */
#include "editor/document/progress_keywords.h"

#include "kernel/applicability/jurisdictions.h"
#include "kernel/store/positions.h"
#include "kernel/store/tax_return.h"
#include "records/client/status_words.h"

namespace korvan {
namespace {

constexpr int kProgressNote = 12346;
constexpr int kFederalEfile = 12594;
constexpr int kQuebecEfile = 12947;
constexpr int kProgressSteps[] = {1,  2,  3,  4,  5,  8,  9,  10, 11, 12, 13, 15, 16, 18,
                                  19, 20, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 36, 37};

// The status bits of a corporation that follow a jurisdiction of its return.
constexpr std::pair<int, int> kProvincialReturns[] = {{5, 8}, {4, 11}};

// Works on a copy of the stored word: bits that are not named here keep their stored state.
StatusWord CurrentYearStatus(const TaxReturn& taxReturn, StatusWord word) {
    const CurrentClient_t& client = taxReturn.client;
    const auto setIf = [&word](int bit, bool on) {
        on ? SetStatusBit(word, bit) : ClearStatusBit(word, bit);
    };
    setIf(year_bit::Verified, (client.statusFlags & kStatusFlagVerified) != 0);
    setIf(year_bit::Approved, (client.statusFlags & kStatusFlagApproved) != 0);
    setIf(year_bit::InQuebec, taxReturn.IsJurisdictionSelected(kQuebecBit));
    if (taxReturn.returnType() == ReturnType::T2) {
        // Status bit 5 follows jurisdiction 8, and bit 4 follows jurisdiction 11.
        for (const auto& [statusBit, jurisdiction] : kProvincialReturns)
            setIf(statusBit, taxReturn.IsJurisdictionSelected(jurisdiction));
    }
    const ChangeBits& changes = client.changeBits;
    // Edited is only ever set here. A return without changes keeps the bit as it was stored.
    if (changes.anyData() || changes.yearTracked || changes.permanentTracked)
        SetStatusBit(word, year_bit::Edited);
    return word;
}

// Tells whether the step's occurrence holds values besides its date and note. Such a step becomes
// read-only, and WriteProgressKeywords does not remove it.
bool HoldsOtherKeywords(const TaxReturn& taxReturn, const KwDataItem& step) {
    const KeywordDictionary& dictionary = taxReturn.dictionary();
    const KeywordRange group = dictionary.GetKeywordGroupRange(step.kwIndex);
    for (int index = group.first; index <= group.last; ++index)
        if (!IsOneOf(dictionary[index].number, kw::Progress, kProgressNote) &&
            taxReturn.store.valuesAt(index).in(step.occurrence))
            return true;
    return false;
}

// Keeps a missing value apart from a code of 0.
std::optional<int> CodeOf(const Values& values) {
    return values ? std::optional(values.code()) : std::nullopt;
}

// An empty text removes the value.
void Put(KWT& store, const tagKwDataIdx_s& at, std::string_view text, std::string_view secondText = {}) {
    const KwDataItem* old = store.FindKwDataItem(at);
    if (text.empty() && secondText.empty()) {
        if (old)
            store.DeleteKwDataLine(at, {.guarded = false});
    } else if (!old) {
        std::ignore = store.InsertKwDataItem(at, {text, secondText});
    } else if (old->value != text) {
        // The old note number is passed along, so that a new date does not drop the note attached
        // to the value.
        std::ignore = store.ReplaceKwDataItem(
            at, {.value = text, .secondText = secondText, .noteNumber = old->noteNumber});
    }
}

}  // namespace

bool IsProgressStep(int code) {
    return IsInIntList(code, kProgressSteps);
}

OpenReturnStatus ReadOpenReturnStatus(const TaxReturn& taxReturn, StatusWord loadedWord) {
    OpenReturnStatus status{.yearStatus = CurrentYearStatus(taxReturn, loadedWord),
                            .name = std::string(taxReturn.values(kw::LastName).text())};
    // Steps whose code is not in kProgressSteps are passed over, so they never reach the dialog
    // and are not touched on the way back.
    for (const KwDataItem& step : taxReturn.values(kw::Progress))
        if (const int code = ProgressCode(step); IsProgressStep(code))
            status.progress.push_back({
                .code = code,
                .date = step.value,
                .note = std::string(taxReturn.values(kProgressNote).in(step.occurrence).text()),
                .occurrence = step.occurrence,
                .readOnly = HoldsOtherKeywords(taxReturn, step),
            });
    // An individual's name is put together as "Roy, Anne", or "Roy" alone without a first name.
    // Business returns leave both e-file codes empty.
    if (!IsBusiness(taxReturn.returnType())) {
        if (const Values firstName = taxReturn.values(kw::FirstName); firstName.hasValue())
            status.name.append(", ").append(firstName.text());
        status.federalEfileCode = CodeOf(taxReturn.values(kFederalEfile));
        status.quebecEfileCode = CodeOf(taxReturn.values(kQuebecEfile));
    }
    return status;
}

void WriteProgressKeywords(TaxReturn& taxReturn, std::span<const ProgressEntry> progress) {
    KWT& store = taxReturn.store;
    const int stepIndex = taxReturn.address(kw::Progress).kwIndex;
    for (const ProgressEntry& entry : progress) {
        // Never stored and not set: there is nothing to write or remove.
        if (entry.occurrence == 0 && !entry.isSet)
            continue;
        // The highest occurrence is read anew for each new entry. With three stored steps, the
        // first new one becomes 4 and, once that is in the store, the next becomes 5.
        const int occurrence =
            entry.occurrence != 0 ? entry.occurrence : GetMaxGroupOccurrence(store, stepIndex) + 1;
        const tagKwDataIdx_s step = taxReturn.address(kw::Progress, occurrence);
        const tagKwDataIdx_s note = taxReturn.address(kProgressNote, occurrence);
        if (entry.isSet) {
            Put(store, step, entry.date, std::to_string(entry.code));
            // Clearing the note in the dialog removes its keyword, since Put deletes on empty
            // text.
            Put(store, note, entry.note);
        } else if (!entry.readOnly) {
            // Both parts of the step go, or neither: a read-only entry that is not set stays
            // whole.
            Put(store, note, {});
            Put(store, step, {});
        }
    }
}

}  // namespace korvan
