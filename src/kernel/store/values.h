// The vocabulary in which rules ask about a keyword's values.
//
//     values(26151).withCode(1)                 those with code 1, to loop over or to test for any
//     values(26155).in(item.occurrence)         those in an occurrence
//     values(20120).holds(2, 9)                 does any have code 2 or 9?
//     values(20290).code()                      the first one's code, 0 without one
//     values(13097).in(occurrence).sum()        their total
//     values(29014).under(item.linkId)          the rows that hang under an owner
//
// A Values is a view: it copies nothing, keeps list order, and sees later changes to the list.
// A keyword that the catalogue lacks has no values, and one that is not coded has no codes.
// While the store is frozen, in() reads only its occurrence's values, from the store's index.
#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <iterator>
#include <optional>
#include <span>
#include <string_view>

#include "kernel/store/kw_data_item.h"

namespace korvan {

class KWT;

class Values {
public:
    explicit Values(const KwDataList& list) : list_(&list) {}
    // Field by field, so that the compiler builds a narrowed view in place. The implicit copy moved it in
    // wider pieces than it had just been written in, and every question of the rules waited on that.
    Values(const Values& other) noexcept
        : list_(other.list_),
          store_(other.store_),
          kwIndex_(other.kwIndex_),
          side_(other.side_),
          from_(other.from_),
          occurrence_(other.occurrence_),
          line_(other.line_),
          part_(other.part_),
          linkId_(other.linkId_),
          filledOnly_(other.filledOnly_),
          codeCount_(other.codeCount_),
          codes_(other.codes_),
          longCodes_(other.longCodes_) {}
    Values& operator=(const Values&) = default;
    // A keyword's list in the store, whose index may then answer for it.
    Values(const KWT& store, const KwDataList& list, int kwIndex, Side side)
        : list_(&list), store_(&store), kwIndex_(kwIndex), side_(side) {}

    Values in(int occurrence) const { return narrowed(&Values::occurrence_, occurrence); }
    Values onLine(int line) const { return narrowed(&Values::line_, line); }
    Values ofPart(int part) const { return narrowed(&Values::part_, part); }
    Values under(int linkId) const { return narrowed(&Values::linkId_, linkId); }
    Values main() const { return ofPart(0); }
    // As in(), but occurrence 0 stands for all of them.
    Values inOrAnywhere(int occurrence) const { return occurrence == 0 ? *this : in(occurrence); }
    // Those whose text is not empty.
    Values filled() const;
    // From this item of the same keyword to the end of the list.
    Values from(const KwDataItem& item) const;

    Values withCode(std::convertible_to<int> auto... codes) const {
        static_assert(sizeof...(codes) >= 1 && sizeof...(codes) <= kMostCodes);
        return withCode(std::array{static_cast<int>(codes)...});
    }
    // Up to kMostCodes are copied; a longer list must outlive the result.
    Values withCode(std::span<const int> codes) const;

    explicit operator bool() const { return first() != nullptr; }
    const KwDataItem* first() const;
    int count() const;
    int maxOccurrence() const;
    // The total of the main values, or of the part that ofPart() chose.
    double sum() const;
    bool holds(const auto&... codes) const { return withCode(codes...).first() != nullptr; }

    // About the first value; empty, 0 or false when there is none.
    std::string_view text() const;
    int code() const;
    int integer() const;
    double amount() const;
    int dayNumber() const;
    int year() const;
    bool hasValue() const { return !text().empty(); }
    // True also when the text is only blanks.
    bool isBlank() const;

    class Iterator {
    public:
        using value_type = KwDataItem;
        using difference_type = std::ptrdiff_t;
        using Candidates = std::span<const KwDataList::const_iterator>;

        Iterator() = default;
        // At the first match from `at` on.
        Iterator(const Values* values, KwDataList::const_iterator at);
        // At the first match among the candidates that the store's index gave.
        Iterator(const Values* values, Candidates candidates);

        const KwDataItem& operator*() const { return *at_; }
        const KwDataItem* operator->() const { return &*at_; }
        Iterator& operator++();
        Iterator operator++(int);
        bool operator==(const Iterator& other) const { return at_ == other.at_; }

    private:
        void SkipMismatches();
        void SkipMismatchingCandidates();

        const Values* values_ = nullptr;
        KwDataList::const_iterator at_;
        // The rest of the candidates, while the index that gave them lives; after a change to the store
        // the list itself is walked on from the current value, as it would have been without an index.
        const KwDataList::const_iterator* candidate_ = nullptr;
        const KwDataList::const_iterator* lastCandidate_ = nullptr;
        std::uint64_t epoch_ = 0;
    };

    Iterator begin() const;
    Iterator end() const { return {this, list_->end()}; }

    // For conditions that the words above cannot say.
    const KwDataItem* find(const auto& condition) const {
        for (const KwDataItem& item : *this)
            if (condition(item))
                return &item;
        return nullptr;
    }
    bool any(const auto& condition) const { return find(condition) != nullptr; }

private:
    static constexpr std::size_t kMostCodes = 16;

    // Below this size a list is read faster than an index is asked.
    static constexpr std::size_t kListedDirectly = 8;

    // Inline, as the rules narrow a new view at nearly every question.
    Values narrowed(std::optional<int> Values::*field, int wanted) const {
        Values result = *this;
        result.*field = wanted;
        return result;
    }
    bool Matches(const KwDataItem& item) const;

    const KwDataList* list_;
    const KWT* store_ = nullptr;
    int kwIndex_ = 0;
    Side side_ = Side::Current;
    const KwDataItem* from_ = nullptr;
    std::optional<int> occurrence_, line_, part_, linkId_;
    bool filledOnly_ = false;
    std::optional<std::size_t> codeCount_;
    std::array<int, kMostCodes> codes_{};
    const int* longCodes_ = nullptr;
};

// IsOneOf(code, 1, 5, 8)
template <typename T>
constexpr bool IsOneOf(T value, std::convertible_to<T> auto... candidates) {
    return ((value == candidates) || ...);
}

bool IsInIntList(int value, std::span<const int> list);

}  // namespace korvan
