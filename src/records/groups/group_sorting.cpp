/*
 * Sorts the rows of a keyword group by up to four keys, pairs comparison rows with similar current
 * rows, and writes the resulting numbers back to the items and their links. GroupOccurrenceTable
 * does the work in steps that build on each other: gather, sort, pair and number, move comparison
 * rows that are in the way, renumber. The store stays untouched until the pairing is settled, and
 * from then on the keys are no longer read. The functions at the end choose the groups to sort,
 * and EditDistance serves the test for similar texts.
 */
#include "records/groups/group_sorting.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <vector>

#include "kernel/store/linked_rows.h"
#include "kernel/store/ordering.h"
#include "kernel/store/positions.h"
#include "kernel/store/tax_return.h"
#include "kernel/text/dates.h"
#include "kernel/text/numbers.h"
#include "kernel/text/strings.h"
#include "records/client/client_hooks.h"

namespace korvan {
namespace {

constexpr std::size_t kMostKeys = 4;

// A key keyword gives either a number or a text. 0 and the empty text mean "none".
struct Key {
    int number = 0;
    // A view of the item's own text, not a copy.
    std::string_view text;
};

// One occurrence of one side.
struct GroupOccurrenceRow {
    Side side;
    int occurrence;
    std::array<Key, kMostKeys> keys{};
    int newOccurrence = 0;
    bool paired = false;
    bool pairedInPlace = false;  // with the row of the same old number

    bool isFreeComparison() const { return side == Side::Comparison && !paired; }
};

// What is missing goes last.
int CompareKeys(const Key& a, const Key& b) {
    // With numbers 3 and 0 the 3 goes first; with 5 and 3 the 3 does.
    if (a.number != b.number)
        return a.number == 0 || (b.number != 0 && a.number > b.number) ? 1 : -1;
    // Two empty texts give 1 - 1 = 0, a tie that the next slot decides.
    if (a.text.empty() || b.text.empty())
        return int{a.text.empty()} - int{b.text.empty()};
    return CompareIgnoringCase(a.text, b.text);
}

bool SortsBefore(const GroupOccurrenceRow& a, const GroupOccurrenceRow& b) {
    for (std::size_t slot = 0; slot < kMostKeys; ++slot)
        if (const int order = CompareKeys(a.keys[slot], b.keys[slot]); order != 0)
            return order < 0;
    // Old number and side together are unique, so no two rows tie and equal keys keep their old
    // order. A current and a comparison row with the same keys and number end up side by side.
    return std::pair(a.occurrence, a.side) < std::pair(b.occurrence, b.side);
}

// What is missing is like anything; texts may differ by a slip in every five characters.
bool AreKeysSimilar(const Key& a, const Key& b) {
    if (a.number != 0 && b.number != 0)
        return a.number == b.number;
    // The division rounds down: "Smith" and "Smyth" may differ by 10 / 10 = 1 and are similar,
    // while "Lee" and "Lea" get 6 / 10 = 0 and are not. EditDistance counts a difference of case
    // as a slip, hence the separate test that ignores case.
    return a.text.empty() || b.text.empty() || EqualsIgnoringCase(a.text, b.text) ||
           EditDistance(a.text, b.text) <= (a.text.size() + b.text.size()) / 10;
}

// Slots without a key are empty on both sides and so never stand in the way. Rows that have no
// keys at all are similar to every row.
bool AreRowsSimilar(const GroupOccurrenceRow& a, const GroupOccurrenceRow& b) {
    return std::ranges::equal(a.keys, b.keys, AreKeysSimilar);
}

bool IsDateType(DataType type) {
    return IsOneOf(type, DataType::Date, DataType::DateText, DataType::DayMonth, DataType::MonthYear);
}

bool IsKeyType(DataType type) {
    return IsDateType(type) || IsOneOf(type, DataType::Text, DataType::Code, DataType::OtherCode);
}

// A keyword turned down here uses up no slot, so the next suitable one of the group takes its
// place.
bool MayBeKey(ReturnType type, const KeywordDefinition& keyword) {
    if (keyword.keyed || IsOneOf(keyword.number, 12520, 13621, 28051, 28052))
        return false;
    switch (type) {
    case ReturnType::T1:
        return keyword.rowClass == RowClass::Year &&
               !IsOneOf(keyword.number, 13611, 13612, 13613, 13614, 14009, 14624, 16420);
    case ReturnType::T2: return !IsOneOf(keyword.number, 22885, 25175, 25170, 27735);
    case ReturnType::T5013: return keyword.number != 27377;
    case ReturnType::T3: break;
    }
    return true;
}

// Made for a single call of SortAndRenumber: the rows and the new numbers are gathered once and
// never cleared.
class GroupOccurrenceTable {
public:
    GroupOccurrenceTable(TaxReturn& taxReturn, KeywordRange group)
        : return_(taxReturn), store_(taxReturn.store), dictionary_(taxReturn.dictionary()), group_(group) {}

    int SortAndRenumber(int followed) {
        CollectRows();
        // MoveCollidingComparisonRows takes the maximum over the rows, which needs at least one.
        if (rows_.empty())
            return followed;
        std::ranges::sort(rows_, SortsBefore);
        PairAndNumberRows();
        MoveCollidingComparisonRows();
        Renumber();
        return NewNumber(Side::Current, followed);
    }

private:
    using RowId = std::pair<Side, int>;

    static RowId IdOf(const GroupOccurrenceRow& row) { return {row.side, row.occurrence}; }

    // The rows are kept in the order of their ids while they are gathered. A keyword's values mostly come
    // in the order of their occurrences, so that a new row goes at the end.
    void CollectRows() {
        std::size_t slot = 0;
        for (int index = group_.first; index <= group_.last; ++index) {
            // The first four suitable keywords give the keys, in catalogue order. A slot is used
            // up even if the keyword has no values, so that a slot means the same keyword in every
            // row.
            const bool isKey = slot < kMostKeys && IsKey(index);
            for (const Side side : kBothSides) {
                for (const KwDataItem& item : std::as_const(store_).list(index, side)) {
                    GroupOccurrenceRow& row = RowOf({side, item.occurrence});
                    // Other items still bring their row into being, so that a row without keys is
                    // numbered too.
                    if (isKey && item.isMain())
                        row.keys[slot] = KeyOf(item);
                }
            }
            hasComparison_ = hasComparison_ || !std::as_const(store_).list(index, Side::Comparison).empty();
            slot += isKey;
        }
    }

    // The reference holds only until the next call, which may move the rows.
    GroupOccurrenceRow& RowOf(RowId id) {
        if (rows_.empty() || IdOf(rows_.back()) < id)
            return rows_.emplace_back(GroupOccurrenceRow{id.first, id.second});
        // The last row's id is not below the one sought, so the search can't run off the end.
        const auto row = std::ranges::lower_bound(rows_, id, {}, IdOf);
        return IdOf(*row) == id ? *row : *rows_.insert(row, GroupOccurrenceRow{id.first, id.second});
    }

    // An integer makes a key in the first column only; in the second it doesn't count.
    bool HasKeyInFirstColumn(int index) const {
        const DataType type = dictionary_.GetKeywordDataType(index);
        return IsKeyType(type) || type == DataType::Integer;
    }

    bool IsKey(int index) const {
        return MayBeKey(return_.returnType(), dictionary_[index]) &&
               (HasKeyInFirstColumn(index) || IsKeyType(dictionary_.GetKeywordSubType(index)));
    }

    Key KeyOf(const KwDataItem& item) const {
        const int index = item.kwIndex;
        const bool first = HasKeyInFirstColumn(index);
        const DataType type =
            first ? dictionary_.GetKeywordDataType(index) : dictionary_.GetKeywordSubType(index);
        const std::string_view text = first ? item.value : item.secondText;
        // Only the month counts: two dates in May tie, whatever their day or year.
        if (IsDateType(type))
            return {.number = SplitDateText(text).month};
        if (type == DataType::Code)
            return {.number = PlaceOfCode(dictionary_[index].enumeration, TextToInt(text))};
        return {.text = text};
    }

    // Codes sort as their list shows them, and one that it lacks after all of them.
    int PlaceOfCode(int enumeration, int code) const {
        const EnumerationTable& enumerations = return_.enumerations();
        if (code == 0 || enumerations.IsYearRangeEnum(enumeration))
            return code;
        // With the list 5, 2, 9, code 2 gets place 2, and code 7, which is not in it, gets 3 + 1 =
        // 4.
        const std::span<const EnumEntry> entries = enumerations.entries(enumeration);
        return static_cast<int>(std::ranges::find(entries, code, &EnumEntry::code) - entries.begin()) + 1;
    }

    void PairAndNumberRows() {
        int number = 0;
        for (auto row = rows_.begin(); row != rows_.end(); ++row) {
            // A partner already has the number of its current row and must not use up another.
            if (row->paired)
                continue;
            row->newOccurrence = ++number;
            if (GroupOccurrenceRow* partner = row->side == Side::Current ? FindPartner(row) : nullptr) {
                // A partner that stands before the current row was given a number a step earlier,
                // which this replaces.
                partner->newOccurrence = number;
                partner->paired = true;
                partner->pairedInPlace = partner->occurrence == row->occurrence;
            }
        }
    }

    GroupOccurrenceRow* FindPartner(std::vector<GroupOccurrenceRow>::iterator current) {
        if (!hasComparison_)
            return nullptr;
        // Where the group allows a single occurrence and there are at most two rows, they belong
        // together even if their keys differ.
        const bool onlyOneFits = dictionary_.limits(group_.first).count == 1 && rows_.size() < 3;
        for (auto later = current + 1; later != rows_.end(); ++later)
            if (later->isFreeComparison() && (onlyOneFits || AreRowsSimilar(*current, *later)))
                return &*later;
        // Of the earlier rows only the direct neighbour is tried. Comparison "Smith" sorts before
        // current "Smyth" and would be missed by the search above.
        if (current != rows_.begin() && current[-1].isFreeComparison() &&
            AreRowsSimilar(*current, current[-1]))
            return &current[-1];
        return nullptr;
    }

    // A comparison occurrence that leaves the current one of its number must stop sharing that one's links.
    void MoveCollidingComparisonRows() {
        // Numbers above the highest old one of either side are free, so a moved row can't run into
        // another.
        int highest = std::ranges::max(rows_, {}, &GroupOccurrenceRow::occurrence).occurrence;
        for (GroupOccurrenceRow& row : rows_) {
            const auto collides = [&](const GroupOccurrenceRow& other) {
                return other.side == Side::Current && other.occurrence == row.occurrence;
            };
            // Say current 1 and 2 exist and comparison 1 was paired with current 2: it collides
            // with current 1 and moves to 3.
            if (row.side == Side::Comparison && !row.pairedInPlace && std::ranges::any_of(rows_, collides)) {
                MoveComparisonOccurrence(row.occurrence, ++highest);
                row.occurrence = highest;
            }
            // Recorded after the move, since the store's items now carry the moved number and will
            // be looked up by it.
            newNumbers_.emplace_back(IdOf(row), row.newOccurrence);
        }
        std::ranges::sort(newNumbers_);
    }

    void MoveComparisonOccurrence(int from, int to) {
        for (int index = group_.first; index <= group_.last; ++index) {
            for (KwDataItem& item : store_.list(index, Side::Comparison)) {
                if (item.occurrence != from)
                    continue;
                item.occurrence = to;
                if (LinkOf(item))
                    SeparateRhsLink(store_, item);
            }
        }
    }

    // An occurrence without a row keeps its number, which also covers a `followed` that no current
    // item has.
    int NewNumber(Side side, int occurrence) const {
        const RowId id{side, occurrence};
        const auto found = std::ranges::lower_bound(newNumbers_, id, {}, &std::pair<RowId, int>::first);
        return found != newNumbers_.end() && found->first == id ? found->second : occurrence;
    }

    KwLinkEntry* LinkOf(const KwDataItem& item) {
        const bool isOwner = dictionary_[item.kwIndex].ownsLinkedRows && item.isMain();
        return isOwner ? store_.links().GetKwLink(item.linkId) : nullptr;
    }

    // Each item is looked up by its old number and rewritten once, so numbers may be swapped: 1
    // becomes 2 and 2 becomes 1 without a clash.
    void Renumber() {
        for (int index = group_.first; index <= group_.last; ++index) {
            // The current side goes first, because RelinkComparisonOwner compares against current
            // items and link owners that must already have their new numbers.
            for (KwDataItem& item : store_.list(index)) {
                item.occurrence = NewNumber(Side::Current, item.occurrence);
                if (KwLinkEntry* link = LinkOf(item))
                    link->owner.occurrence = item.occurrence;
            }
            for (KwDataItem& item : store_.list(index, Side::Comparison)) {
                item.occurrence = NewNumber(Side::Comparison, item.occurrence);
                if (const KwLinkEntry* link = LinkOf(item))
                    RelinkComparisonOwner(item, *link);
            }
            // The lines are aligned within each occurrence, so this has to wait until both sides
            // are renumbered.
            if (dictionary_[index].keyed)
                for (const int occurrence : GetOccurrencesInRange(store_, Sides::Comparison, {index, index}))
                    AlignRhsLines(return_, index, occurrence);
        }
    }

    // Owners on one line share a link. Keyed ones find their lines, and so their partners, afterwards.
    void RelinkComparisonOwner(KwDataItem& owner, const KwLinkEntry& link) {
        KwDataItem* beside =
            dictionary_[owner.kwIndex].keyed ? nullptr : store_.FindKwDataItem(owner.address());
        if (beside && LinkOf(*beside))
            SetLinkOwnerLine(store_, beside, &owner, owner.line);
        else if (link.owner.occurrence != owner.occurrence)
            SeparateRhsLink(store_, owner);
    }

    TaxReturn& return_;
    KWT& store_;
    const KeywordDictionary& dictionary_;
    const KeywordRange group_;
    // In the order of ids while gathered, which RowOf relies on, then in the order of keys, which
    // FindPartner relies on.
    std::vector<GroupOccurrenceRow> rows_;
    bool hasComparison_ = false;                     // only such rows are partners
    std::vector<std::pair<RowId, int>> newNumbers_;  // by id
};

}  // namespace

int SortAndRenumberGroupOccurrences(TaxReturn& taxReturn, int kwIndex, int followed) {
    const KeywordDictionary& dictionary = taxReturn.dictionary();
    // An index outside the return's own keywords changes nothing.
    if (kwIndex < dictionary.firstOwnIndex() || !dictionary.contains(kwIndex))
        return followed;
    return GroupOccurrenceTable(taxReturn, dictionary.GetKeywordGroupRange(kwIndex))
        .SortAndRenumber(followed);
}

int ResortKeywordGroup(TaxReturn& taxReturn, EditorRows* rows, int kwIndex, int followed) {
    if (rows)
        rows->ResetSubFieldCursor();
    return SortAndRenumberGroupOccurrences(taxReturn, kwIndex, followed);
}

void ResortAllKeywordGroups(TaxReturn& taxReturn, EditorRows* rows) {
    const KeywordDictionary& dictionary = taxReturn.dictionary();
    if (rows)
        rows->ResetSubFieldCursor();
    // One call at its start sorts a whole group, so the group's other keywords are passed over. A
    // keyword outside any group is aligned only if it has current values.
    for (int index = dictionary.firstOwnIndex(); index < dictionary.size(); ++index) {
        if (dictionary.IsRepeatingGroupStart(index))
            SortAndRenumberGroupOccurrences(taxReturn, index);
        else if (!dictionary[index].inGroup() && !taxReturn.store.list(index).empty() &&
                 dictionary.HasKeywordSubType(index))
            AlignRhsOccurrences(taxReturn.store, index, 1);
    }
}

std::size_t EditDistance(std::string_view a, std::string_view b) {
    // One row of the table of costs is enough: costs[j] turns what was read of a into b's first j.
    std::vector<std::size_t> costs(b.size() + 1);
    // Turning the empty text into b's first j characters takes j insertions.
    std::iota(costs.begin(), costs.end(), 0);
    for (const char c : a) {
        // `diagonal` keeps the cost from before this character for one column to the left, which
        // the update overwrites. For "ab" and "b" the costs go from 0, 1 to 1, 1 and then 2, 1, so
        // the distance is 1.
        std::size_t diagonal = costs[0]++;
        for (std::size_t j = 1; j <= b.size(); ++j)
            diagonal = std::exchange(costs[j],
                                     std::min({costs[j] + 1, costs[j - 1] + 1, diagonal + (c != b[j - 1])}));
    }
    return costs.back();
}

}  // namespace korvan
