#include "kernel/store/ordering.h"

#include <algorithm>
#include <vector>

#include "kernel/store/linked_rows.h"
#include "kernel/store/positions.h"
#include "kernel/store/tax_return.h"
#include "kernel/text/strings.h"

namespace korvan {
namespace {

constexpr std::size_t kMostSortedOccurrences = 300;
constexpr std::size_t kMostSortedLines = 299;

// A main value with its sub-values. They are gathered before any number changes, and move together.
struct Line {
    KwDataItem* main;
    std::vector<KwDataItem*> items;

    void MoveToOccurrence(int occurrence) const {
        for (KwDataItem* item : items)
            item->occurrence = occurrence;
    }
    void MoveToLine(int line) const {
        for (KwDataItem* item : items)
            item->line = line;
    }
};
using Lines = std::vector<Line>;

// In list order.
Lines GatherLines(KwDataList& list, std::optional<int> occurrence = std::nullopt) {
    Lines lines;
    for (KwDataItem& item : list)
        if (item.isMain() && item.occurrence == occurrence.value_or(item.occurrence))
            lines.push_back({&item, {&item}});
    for (KwDataItem& item : list) {
        if (item.isMain())
            continue;
        const ItemPlace place{item.occurrence, item.line, 0};
        const auto line =
            std::ranges::find_if(lines, [&](const Line& l) { return l.main->place() == place; });
        if (line != lines.end())
            line->items.push_back(&item);
    }
    return lines;
}

std::optional<Line> TakeFirst(Lines& lines, const auto& matches) {
    const auto found = std::ranges::find_if(lines, [&](const Line& line) { return matches(*line.main); });
    if (found == lines.end())
        return std::nullopt;
    Line taken = std::move(*found);
    lines.erase(found);
    return taken;
}

// The column by which a keyword's values are told apart: the second, when it has one.
class KeyColumn {
public:
    KeyColumn(const KeywordDictionary& dictionary, int kwIndex)
        : second_(dictionary.HasKeywordSubType(kwIndex)),
          type_(second_ ? dictionary.GetKeywordSubType(kwIndex) : dictionary.GetKeywordDataType(kwIndex)) {}

    const std::string& of(const KwDataItem& item) const { return second_ ? item.secondText : item.value; }
    bool isCode() const { return type_ == DataType::Code; }
    // A lone amount says nothing about which line it is.
    bool identifies() const { return second_ || type_ != DataType::Amount; }
    bool same(const KwDataItem& a, const KwDataItem& b) const { return EqualsIgnoringCase(of(a), of(b)); }

    std::string sortText(const KwDataItem& item) const {
        using enum DataType;
        const std::string& text = of(item);
        if (!IsOneOf(type_, Date, DateText, DayMonth, MonthYear))
            return ToLower(text);
        return text.size() < 10 ? "" : text.substr(6, 4) + text.substr(3, 2) + text.substr(0, 2);
    }

private:
    bool second_;
    DataType type_;
};

void SortBy(Lines& lines, const auto& key) {
    std::ranges::stable_sort(lines, {}, [&](const Line& line) { return key(*line.main); });
}

// The link table says where each owner stands, so it has to follow a renumbered one.
void FollowOwner(KWT& store, KwDataItem* current, KwDataItem* rhs) {
    const KwDataItem& moved = current ? *current : *rhs;
    if (!store.dictionary()[moved.kwIndex].ownsLinkedRows)
        return;
    SetLinkOwnerLine(store, current, rhs, moved.line);
    if (KwLinkEntry* link = current ? store.links().GetKwLink(current->linkId) : nullptr)
        link->owner.occurrence = current->occurrence;
}

enum class Number { Occurrence, Line };

void RenumberPair(KWT& store, const Line* current, const Line* rhs, Number what, int number) {
    for (const Line* line : {rhs, current})
        if (line)
            what == Number::Line ? line->MoveToLine(number) : line->MoveToOccurrence(number);
    FollowOwner(store, current ? current->main : nullptr, rhs ? rhs->main : nullptr);
}

// Numbers the open return's lines from 1, each with its partner; unpaired comparison lines follow.
void Renumber(KWT& store, Number what, const Lines& current, Lines rhs, const auto& partners) {
    int number = 0;
    for (const Line& line : current) {
        const std::optional partner =
            TakeFirst(rhs, [&](const KwDataItem& other) { return partners(*line.main, other); });
        RenumberPair(store, &line, partner ? &*partner : nullptr, what, ++number);
    }
    for (const Line& line : rhs)
        RenumberPair(store, nullptr, &line, what, ++number);
}

void Renumber(KWT& store, Number what, const Lines& current) {
    Renumber(store, what, current, {}, [](const KwDataItem&, const KwDataItem&) { return false; });
}

int NewNumberOf(const Lines& lines, int occurrence) {
    const auto found =
        std::ranges::find(lines, occurrence, [](const Line& line) { return line.main->occurrence; });
    return found == lines.end() ? occurrence : static_cast<int>(found - lines.begin()) + 1;
}

// Two owners with the same key are the same line only when their first rows agree too.
bool RowsAgree(const TaxReturn& taxReturn, const KwDataItem& owner, const KwDataItem& rhsOwner) {
    const KWT& store = taxReturn.store;
    const KeywordDictionary& dictionary = store.dictionary();
    const KwLinkEntry* link = store.links().GetKwLink(owner.linkId);
    if (!dictionary[owner.kwIndex].ownsLinkedRows || !link)
        return true;

    const KeywordRange group = dictionary.GetKeywordGroupRange(link->groupFirstIndex);
    const KwDataItem* row = nullptr;
    for (int index = group.first; index <= group.last && !row; ++index)
        row = store.valuesAt(index).in(link->rowOccurrence).main().first();
    if (!row)
        return true;
    const KeyColumn key(dictionary, row->kwIndex);
    if (!key.identifies())
        return true;

    const KwLinkEntry* rhsLink = store.links().GetKwLink(rhsOwner.linkId);
    const bool anyRowWillDo = taxReturn.returnType() == ReturnType::T2 &&
                              dictionary[row->kwIndex].number == kw::GifiItem && rhsOwner.code() != 4;
    return rhsLink &&
           store.valuesAt(row->kwIndex, Side::Comparison)
               .in(rhsLink->rowOccurrence)
               .main()
               .any([&](const KwDataItem& rhsRow) { return anyRowWillDo || key.same(*row, rhsRow); });
}

void AlignRhsRows(TaxReturn& taxReturn, int ownerIndex, int occurrence) {
    for (const KwDataItem& owner : taxReturn.store.valuesAt(ownerIndex, Side::Comparison).in(occurrence)) {
        const KwLinkEntry* link = taxReturn.store.links().GetKwLink(owner.linkId);
        if (!link)
            continue;
        const KeywordRange group = taxReturn.dictionary().GetKeywordGroupRange(link->groupFirstIndex);
        for (int index = group.first; index <= group.last; ++index)
            AlignRhsLines(taxReturn, index, link->rowOccurrence);
    }
}

}  // namespace

void SortAllKeywordOccurrences(TaxReturn& taxReturn) {
    for (int index = 1; index < taxReturn.store.keywordCount(); ++index)
        if (taxReturn.store.list(index).size() > 1 && taxReturn.dictionary().HasKeywordSubType(index))
            SortKeywordOccurrences(taxReturn, index, 1);
}

int SortKeywordOccurrences(TaxReturn& taxReturn, int kwIndex, int occurrence) {
    const KeywordDefinition& keyword = taxReturn.dictionary()[kwIndex];
    if (!taxReturn.globals().sortAfterLoad || keyword.inGroup() || keyword.keyed ||
        keyword.kind == KeywordKind::NeverSorted || keyword.number == 12836)
        return occurrence;
    Lines lines = GatherLines(taxReturn.store.list(kwIndex));
    if (lines.size() < 2 || lines.size() > kMostSortedOccurrences)
        return occurrence;

    if (taxReturn.dictionary().HasKeywordSubType(kwIndex)) {
        const KeyColumn key(taxReturn.dictionary(), kwIndex);
        SortBy(lines, [&](const KwDataItem& item) { return key.sortText(item); });
    }
    const int renumbered = NewNumberOf(lines, occurrence);
    Renumber(taxReturn.store, Number::Occurrence, lines);
    return renumbered;
}

void SortTableKeywordLines(TaxReturn& taxReturn, int kwIndex, int occurrence) {
    const KeywordDefinition& keyword = taxReturn.dictionary()[kwIndex];
    if (!taxReturn.globals().sortAfterLoad || !keyword.inGroup() || !keyword.keyed ||
        keyword.kind == KeywordKind::NeverSorted)
        return;

    const KeyColumn key(taxReturn.dictionary(), kwIndex);
    const bool inListOrder = key.isCode() && !taxReturn.enumerations().IsYearRangeEnum(keyword.enumeration);
    const std::span<const EnumEntry> codes = taxReturn.enumerations().entries(keyword.enumeration);

    for (const int each : GetOccurrencesInRange(taxReturn.store, Sides::Current, {kwIndex, kwIndex})) {
        if (occurrence != 0 && each != occurrence)
            continue;
        Lines lines = GatherLines(taxReturn.store.list(kwIndex), each);
        if (lines.size() > kMostSortedLines)
            continue;
        if (inListOrder)
            SortBy(lines, [&](const KwDataItem& item) {
                return std::ranges::find(codes, item.code(), &EnumEntry::code);
            });
        else
            SortBy(lines, [&](const KwDataItem& item) { return key.sortText(item); });
        Renumber(taxReturn.store, Number::Line, lines);
    }
}

int AlignRhsOccurrences(KWT& store, int kwIndex, int occurrence) {
    KwDataList& rhs = store.list(kwIndex, Side::Comparison);
    if (store.dictionary()[kwIndex].inGroup() || store.list(kwIndex).empty() || rhs.empty())
        return occurrence;
    const Lines lines = GatherLines(store.list(kwIndex));
    const int renumbered = NewNumberOf(lines, occurrence);
    Renumber(store, Number::Occurrence, lines, GatherLines(rhs),
             [](const KwDataItem& a, const KwDataItem& b) {
                 return EqualsIgnoringCase(a.secondText, b.secondText);
             });
    return renumbered;
}

void AlignRhsLines(TaxReturn& taxReturn, int kwIndex, int occurrence) {
    KWT& store = taxReturn.store;
    const KeywordDefinition& keyword = store.dictionary()[kwIndex];
    KwDataList& rhs = store.list(kwIndex, Side::Comparison);
    if (!keyword.inGroup() || rhs.empty())
        return;

    if (keyword.keyed) {
        const KeyColumn key(store.dictionary(), kwIndex);
        Renumber(store, Number::Line, GatherLines(store.list(kwIndex), occurrence),
                 GatherLines(rhs, occurrence), [&](const KwDataItem& a, const KwDataItem& b) {
                     return !key.identifies() || (key.same(a, b) && RowsAgree(taxReturn, a, b));
                 });
    }
    if (keyword.ownsLinkedRows && !keyword.isLinked())
        AlignRhsRows(taxReturn, kwIndex, occurrence);
}

}  // namespace korvan
