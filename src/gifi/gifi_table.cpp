/*
 * Converts amounts between text and whole hundredths, and keeps the items of a table in a sorted
 * vector, so that a key is found by binary search. New items go in where that search ends, which
 * keeps the order. Items with equal keys stand side by side, and the last of them is the one that
 * lookups return and replacements overwrite.
 */
#include "gifi/gifi_table.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "kernel/text/numbers.h"
#include "kernel/text/strings.h"

namespace korvan {

Cents ToCents(double amount) {
    // NaN passes through the clamp unchanged, and std::llround has no defined result for it.
    if (std::isnan(amount))
        return 0;
    return std::llround(RoundTo(std::clamp(amount, -kLargestGifiAmount, kLargestGifiAmount), 2) *
                        kCentsInUnit);
}

std::string FormatGifiAmount(Cents cents, bool withCents) {
    if (!withCents || cents == 0)
        return std::to_string(cents / kCentsInUnit);
    // The sign is written apart: -50 / 100 is 0, so -50 hundredths would otherwise lose the minus
    // of "-0.50".
    const Cents size = std::abs(cents);
    return fmt::format("{}{}.{:02}", cents < 0 ? "-" : "", size / kCentsInUnit, size % kCentsInUnit);
}

GifiItem ParseGifiAmount(GifiKey key, std::string_view text) {
    if (!ConsistsOf(text, "0123456789-.()"))
        return {.key = key, .cents = ToCents(TextToDouble(text)), .text = std::string(text)};

    const bool negative = IsOneOf(CharAt(text, 0), "-(");
    text = Substring(text, std::min(text.find_first_not_of("-("), text.size()));
    // Cutting the text keeps ToCents from rounding up: 12.349 gives 12.34, not 12.35.
    if (const std::size_t point = text.find('.'); point != std::string_view::npos)
        text = text.substr(0, point + 3);
    const Cents size = ToCents(TextToDouble(text));
    return {.key = key, .cents = negative ? -size : size};
}

std::span<const GifiItem> GifiTable::items(int schedule) const {
    return std::ranges::equal_range(items_, schedule, {},
                                    [](const GifiItem& item) { return item.key.schedule; });
}

const GifiItem* GifiTable::Find(GifiKey key) const {
    const auto equal = std::ranges::equal_range(items_, key, {}, &GifiItem::key);
    return equal.empty() ? nullptr : &equal.back();
}

Cents GifiTable::amount(GifiKey key) const {
    const GifiItem* item = Find(key);
    return item ? item->cents : 0;
}

bool GifiTable::isEntered(GifiKey key) const {
    const GifiItem* item = Find(key);
    return item && item->userEntered;
}

void GifiTable::AppendItem(GifiItem item) {
    // After its equals, so that Find returns the new item from now on.
    const auto later = std::ranges::upper_bound(items_, item.key, {}, &GifiItem::key);
    items_.insert(later, std::move(item));
}

void GifiTable::SetItem(GifiItem item) {
    const auto equal = std::ranges::equal_range(items_, item.key, {}, &GifiItem::key);
    if (equal.empty())
        items_.insert(equal.end(), std::move(item));
    else
        equal.back() = std::move(item);
}

void GifiTable::SetAmount(GifiKey key, Cents cents, bool userEntered) {
    const GifiItem* old = Find(key);
    // A copy, since the pointer leads into the vector that SetItem changes.
    GifiItem item = old ? *old : GifiItem{.key = key};
    item.cents = cents;
    item.text.reset();
    item.userEntered = userEntered;
    SetItem(std::move(item));
}

}  // namespace korvan
