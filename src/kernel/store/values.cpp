/*
 * Narrows, walks and sums up views of one keyword's list. Each narrowing copies the view and sets
 * one more condition, and nothing is read until begin() is called. The iterator then passes over
 * items that fail Matches(), going either through the whole list or through the candidates that
 * the store's index gives for an occurrence. The single-value questions all go through first() and
 * fall back to 0 or empty text.
 */
#include "kernel/store/values.h"

#include <algorithm>

#include "kernel/store/kwt.h"
#include "kernel/store/occurrence_index.h"
#include "kernel/text/strings.h"

namespace korvan {

Values Values::filled() const {
    Values result = *this;
    result.filledOnly_ = true;
    return result;
}

Values Values::from(const KwDataItem& item) const {
    Values result = *this;
    // The item is kept by address and begin() looks for that address, so it must be an element of
    // this very list; a copy of it would give an empty view.
    result.from_ = &item;
    return result;
}

Values Values::withCode(std::span<const int> codes) const {
    Values result = *this;
    // The new codes replace those of an earlier withCode() and do not narrow them further.
    result.codeCount_ = codes.size();
    // Up to 16 codes go into the view's own array and leave this pointer null, so that a copied
    // view reads its own array and not the one it was copied from. A list of 17 is only pointed
    // to.
    result.longCodes_ = codes.size() > kMostCodes ? codes.data() : nullptr;
    if (!result.longCodes_)
        std::ranges::copy(codes, result.codes_.begin());
    return result;
}

bool Values::Matches(const KwDataItem& item) const {
    const auto agrees = [](const std::optional<int>& wanted, int actual) {
        return !wanted || *wanted == actual;
    };
    if (!agrees(occurrence_, item.occurrence) || !agrees(line_, item.line) || !agrees(part_, item.part) ||
        !agrees(linkId_, item.linkId) || (filledOnly_ && item.value.empty()))
        return false;
    // This asks whether codes were given at all, not whether there are any: an empty list of codes
    // matches no item.
    if (!codeCount_)
        return true;
    // The column test comes first, so an uncoded item is not found even when code 0 is asked for.
    return item.codeColumn != KwDataItem::CodeColumn::None &&
           IsInIntList(item.code(), {longCodes_ ? longCodes_ : codes_.data(), *codeCount_});
}

// The iterator points to its view, which must therefore outlive it; a loop directly over a
// temporary view keeps that view alive.
Values::Iterator::Iterator(const Values* values, KwDataList::const_iterator at) : values_(values), at_(at) {
    SkipMismatches();
}

Values::Iterator::Iterator(const Values* values, Candidates candidates)
    : values_(values),
      candidate_(candidates.data()),
      lastCandidate_(candidates.data() + candidates.size()),
      epoch_(values->store_->indexEpoch()) {
    SkipMismatchingCandidates();
}

void Values::Iterator::SkipMismatches() {
    while (at_ != values_->list_->end() && !values_->Matches(*at_))
        ++at_;
}

void Values::Iterator::SkipMismatchingCandidates() {
    while (candidate_ != lastCandidate_ && !values_->Matches(**candidate_))
        ++candidate_;
    // Iterators compare by list position alone, so running out of candidates has to put this one
    // at the list's end for loops to stop.
    at_ = candidate_ != lastCandidate_ ? *candidate_ : values_->list_->end();
}

Values::Iterator& Values::Iterator::operator++() {
    // The candidates belong to the index, so the epoch is compared before they are touched. After
    // a change both pointers are cleared, and every later step walks the list.
    if (candidate_ && values_->store_->indexEpoch() == epoch_) {
        ++candidate_;
        SkipMismatchingCandidates();
    } else {
        candidate_ = lastCandidate_ = nullptr;
        ++at_;
        SkipMismatches();
    }
    return *this;
}

Values::Iterator Values::Iterator::operator++(int) {
    const Iterator before = *this;
    ++*this;
    return before;
}

Values::Iterator Values::begin() const {
    // A view that starts from an item cannot use the index, which would also offer the
    // occurrence's values before that item. Short lists, and a store that gives no index, take the
    // walk below.
    if (store_ && occurrence_ && !from_ && list_->size() > kListedDirectly)
        if (OccurrenceIndex* index = store_->occurrenceIndex())
            return {this, index->In(kwIndex_, side_, *occurrence_)};
    auto start = list_->begin();
    while (from_ && start != list_->end() && &*start != from_)
        ++start;
    return {this, start};
}

const KwDataItem* Values::first() const {
    const Iterator found = begin();
    return found == end() ? nullptr : &*found;
}

int Values::count() const {
    return static_cast<int>(std::ranges::distance(begin(), end()));
}

int Values::maxOccurrence() const {
    int highest = 0;
    for (const KwDataItem& item : *this)
        highest = std::max(highest, item.occurrence);
    return highest;
}

double Values::sum() const {
    double total = 0;
    // Without a chosen part only part 0 is added, so sub-values are not counted on top of their
    // main value: a main 100 with a part 2 of 30 sums to 100, and ofPart(2) to 30.
    for (const KwDataItem& item : ofPart(part_.value_or(0)))
        total += item.amount();
    return total;
}

std::string_view Values::text() const {
    const KwDataItem* item = first();
    // The result refers to the item's own text and is valid only while that item stays unchanged.
    return item ? std::string_view(item->value) : std::string_view();
}

int Values::code() const {
    const KwDataItem* item = first();
    return item ? item->code() : 0;
}

int Values::integer() const {
    const KwDataItem* item = first();
    return item ? item->integer() : 0;
}

double Values::amount() const {
    const KwDataItem* item = first();
    return item ? item->amount() : 0;
}

int Values::dayNumber() const {
    const KwDataItem* item = first();
    return item ? item->dayNumber() : 0;
}

int Values::year() const {
    const KwDataItem* item = first();
    return item ? item->year() : 0;
}

bool Values::isBlank() const {
    return IsBlankText(text());
}

bool IsInIntList(int value, std::span<const int> list) {
    return std::ranges::find(list, value) != list.end();
}

}  // namespace korvan
