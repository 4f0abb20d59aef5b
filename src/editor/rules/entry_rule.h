// What the tables of entry rules have in common: when a row holds, and the words in which it asks about
// the entry. To those of the applicability rules these add the row on which the entry began.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <limits>

#include "editor/entry/entry_context.h"
#include "kernel/applicability/rule_context.h"
#include "kernel/setup/editor_kernel.h"
#include "platform/utility.h"

namespace korvan::entry_rules {

using Numbers = std::initializer_list<int>;

inline bool IsAmong(int number, Numbers numbers) {
    return std::ranges::find(numbers, number) != numbers.end();
}

constexpr unsigned TypeBit(ReturnType type) {
    return 1U << static_cast<unsigned>(type);
}
inline constexpr unsigned kT1 = TypeBit(ReturnType::T1);
inline constexpr unsigned kT2 = TypeBit(ReturnType::T2);
inline constexpr unsigned kT3 = TypeBit(ReturnType::T3);
inline constexpr unsigned kT5013 = TypeBit(ReturnType::T5013);
inline constexpr unsigned kBusiness = kT2 | kT5013;
inline constexpr unsigned kAnyType = kT1 | kT3 | kBusiness;

// Both years are included.
struct When {
    unsigned types = kAnyType;
    int from = 0;
    int until = std::numeric_limits<int>::max();
    int edition = 0;  // 0 is any
};

class Entry : public applicability::Row {
public:
    explicit Entry(const EntryContext& context)
        : Row(context.kernel.taxReturn(), context.target, false),
          kernel(context.kernel),
          definition(kernel.dictionary()[at.kwIndex]),
          opened(context.entry.isKeyword() ? context.entry : context.target) {}

    EditorKernel& kernel;
    const KeywordDefinition& definition;
    const tagKwDataIdx_s opened;  // the target, when the entry began with a typed name

    UtilityLibrary& utility() const { return *kernel.host().utility; }
    bool is(auto... keywords) const { return IsOneOf(keyword, keywords...); }
    Values own() const { return taxReturn().store.valuesAt(at.kwIndex); }
    Values whereOpened(int number) const { return values(number).in(opened.occurrence); }

    bool meets(const When& when) const {
        return (when.types & TypeBit(returnType())) != 0 && from(when.from) && taxYear() <= when.until &&
               (when.edition == 0 || utility().IsCustomVersion(when.edition));
    }
    // Whether a table row, which has `keywords` and `when`, is about this entry.
    bool matches(const auto& row) const { return IsAmong(keyword, row.keywords) && meets(row.when); }
    // The first such row; null without one.
    template <typename TableRow, std::size_t Size>
    const TableRow* rowOf(const TableRow (&table)[Size]) const {
        const auto found = std::ranges::find_if(table, [this](const TableRow& row) { return matches(row); });
        return found == std::end(table) ? nullptr : found;
    }
};

}  // namespace korvan::entry_rules
