// One set of financial statements in memory: amounts by GIFI code and by statement ("schedule").
//
// Amounts are whole hundredths, so sums are exact. The items are always in order of schedule, then code.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kernel/store/kw_data_item.h"

namespace korvan {

namespace schedule {
inline constexpr int BalanceSheet = 100;
inline constexpr int OpeningBalanceSheet = 101;
inline constexpr int FirstIncome = 125;
inline constexpr int SecondIncome = 126;
inline constexpr int LastIncome = 139;
inline constexpr int Summary = 140;  // of the income statements
inline constexpr int Checklist = 141;
}  // namespace schedule

// The codes below belong to a balance sheet.
inline constexpr int kFirstIncomeCode = 8000;

using Cents = std::int64_t;
inline constexpr Cents kCentsInUnit = 100;

// Far beyond any real amount, so that no sum can overflow.
inline constexpr double kLargestGifiAmount = 9'999'999'999'999;
// Saturates at the largest amount either way.
Cents ToCents(double amount);
constexpr double ToAmount(Cents cents) {
    return static_cast<double>(cents) / kCentsInUnit;
}
// Halves go away from zero.
constexpr Cents RoundToUnits(Cents cents) {
    return (cents + (cents < 0 ? -kCentsInUnit : kCentsInUnit) / 2) / kCentsInUnit * kCentsInUnit;
}
// "1234.50" or, with the cents cut off, "1234". Zero is "0" either way.
std::string FormatGifiAmount(Cents cents, bool withCents);

struct GifiKey {
    int schedule = 0;
    int code = 0;

    friend auto operator<=>(const GifiKey&, const GifiKey&) = default;
};

struct GifiItem {
    GifiKey key;
    Cents cents = 0;                       // of a text item: the number that it begins with
    std::optional<std::string> text = {};  // what was given, when that is no amount
    bool userEntered = false;              // such a total is verified instead of computed

    // The marks of the keyword value that the item came from.
    Origin origin = Origin::Entered;
    int noteNumber = 0;
    bool queryMark = false;
};

// "(12.5)" is -12.50 and "12.345" is 12.34. Any character beyond "0123456789-.()" makes a text item.
GifiItem ParseGifiAmount(GifiKey key, std::string_view text);

class GifiTable {
public:
    std::span<const GifiItem> items() const { return items_; }
    std::span<const GifiItem> items(int schedule) const;
    bool HasSchedule(int schedule) const { return !items(schedule).empty(); }

    // The last of equal items; null when there is none. Valid until the table changes.
    const GifiItem* Find(GifiKey key) const;
    Cents amount(GifiKey key) const;
    bool isEntered(GifiKey key) const;

    // Beside any item with the same key.
    void AppendItem(GifiItem item);
    // In place of the item with the same key.
    void SetItem(GifiItem item);
    // An existing item keeps its note and its marks.
    void SetAmount(GifiKey key, Cents cents, bool userEntered = false);
    void DeleteItems(const auto& condition) { std::erase_if(items_, condition); }

private:
    std::vector<GifiItem> items_;
};

}  // namespace korvan
