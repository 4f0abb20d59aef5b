// One stored value of a keyword, and the list in which a keyword keeps them.
#pragma once

#include <cstdint>
#include <list>
#include <string>

#include "kernel/store/kw_data_idx.h"

namespace korvan {

// Every keyword has two lists: the open return's, and that of the data shown beside it.
enum class Side : std::uint8_t { Current = 1, Comparison = 2 };
enum class Sides : std::uint8_t { None = 0, Current = 1, Comparison = 2, Both = 3 };

inline constexpr Side kBothSides[] = {Side::Current, Side::Comparison};

constexpr bool Includes(Sides sides, Side side) {
    return (static_cast<int>(sides) & static_cast<int>(side)) != 0;
}
constexpr Sides Only(Side side) {
    return static_cast<Sides>(side);
}
constexpr Sides With(Sides sides, Side side) {
    return static_cast<Sides>(static_cast<int>(sides) | static_cast<int>(side));
}
constexpr Sides Without(Sides sides, Sides dropped) {
    return static_cast<Sides>(static_cast<int>(sides) & ~static_cast<int>(dropped));
}

enum class Origin : std::uint8_t {
    Loaded = 0,
    Entered = 1,
    Accepted = 2,  // the preparer's "=" mark, which silences ordinary warnings about the value
};

// A value's note number is stored in five bits.
inline constexpr int kLastAttachedNote = 31;

struct KwDataItem {
    enum class CodeColumn : std::uint8_t { None, First, Second };
    enum class Verdict : std::uint8_t { Unchecked, Passed, Failed };

    int kwIndex = 0;
    int occurrence = 0;
    int line = 0;
    int part = 0;
    int linkId = 0;
    int noteNumber = 0;
    Origin origin = Origin::Loaded;
    bool marked = false;
    bool exclamationMark = false;
    bool queryMark = false;
    CodeColumn codeColumn = CodeColumn::None;
    mutable Verdict verdict = Verdict::Unchecked;  // what CheckKwDataItem last found
    std::string value;
    std::string secondText;
    // Given by the store, and never given again: it tells this value from one made later where it stood, even
    // in the same memory. A value put in place of another takes its serial over. Not stored.
    std::uint64_t serial = 0;

    tagKwDataIdx_s address() const { return InitKwDataIdx(kwIndex, occurrence, line, part, linkId); }
    bool isMain() const { return part == 0; }
    ItemPlace place() const { return {occurrence, line, part}; }
    bool isAt(const tagKwDataIdx_s& at) const { return place() == at.place(); }

    // The code, from whichever column is the coded one; 0 when the keyword is not coded.
    int code() const;

    // The value text read as a number or a date; 0 when it is not one.
    int integer() const;
    double amount() const;
    int dayNumber() const;
    int year() const;
};

// Items never move in memory. A list starts out ordered by occurrence, line and part, but sorting
// renumbers items where they stand, so "the first value" means the first in the list.
using KwDataList = std::list<KwDataItem>;

}  // namespace korvan
