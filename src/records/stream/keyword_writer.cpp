/*
 * Collects the values of a keyword or group from the store and writes them as records in order of
 * occurrence, line and part. A group occurrence is built in a stream of its own and framed only if
 * something was written into it. Linked rows take the same path: a line asks for the rows of its
 * owner, which are again a group occurrence, and places them behind its own records.
 * AppendKeywordRecords stands apart and needs no return, only a dictionary.
 */
#include "records/stream/keyword_writer.h"

#include <algorithm>
#include <tuple>

#include "kernel/store/ordering.h"
#include "kernel/store/positions.h"
#include "kernel/store/tax_return.h"
#include "kernel/text/strings.h"
#include "records/stream/value_text.h"

namespace korvan {
namespace {

constexpr std::size_t kPieceLength = 60;

std::vector<const KwDataItem*> ItemsOf(const Values& values) {
    std::vector<const KwDataItem*> items;
    for (const KwDataItem& item : values)
        items.push_back(&item);
    return items;
}

KeywordStream Framed(const KeywordDefinition& first, const KeywordStream& records) {
    KeywordStream framed;
    // The opening record carries the group id as its text; the closing one has only its number.
    framed.Append(first.isLinked() ? kLinkedRowsStart : kGroupStart, std::to_string(first.groupId));
    framed.Append(records);
    framed.Append(first.isLinked() ? kLinkedRowsEnd : kGroupEnd);
    return framed;
}

}  // namespace

// The return and the stream are held by reference and must outlive the writer. An empty filter
// leaves nothing out.
KeywordWriter::KeywordWriter(TaxReturn& taxReturn, KeywordStream& stream, Filter leaveOut)
    : return_(taxReturn),
      dictionary_(taxReturn.dictionary()),
      stream_(stream),
      leaveOut_(std::move(leaveOut)) {}

void KeywordWriter::WriteKeywordRecords(int kwIndex) {
    if (dictionary_[kwIndex].inGroup()) {
        // Any keyword of a group will do, since the range leads back to its first. Calling this
        // for several keywords of one group would write the group several times.
        const KeywordRange group = dictionary_.GetKeywordGroupRange(kwIndex);
        for (const int occurrence : GetOccurrencesInRange(return_.store, Sides::Current, group))
            stream_.Append(GroupOccurrence(group.first, occurrence));
    } else if (!return_.store.list(kwIndex).empty()) {
        // Sorted before the items are gathered, so the pointers are taken from the list in its
        // final state.
        if (dictionary_.HasKeywordSubType(kwIndex))
            SortKeywordOccurrences(return_, kwIndex, 1);
        WriteLines(stream_, ItemsOf(return_.store.valuesAt(kwIndex)));
    }
}

const std::vector<KeywordWriter::GroupValue>& KeywordWriter::ValuesOfGroup(int firstIndex) {
    // Gathered once for each group, so values added to the store later are not seen. The returned
    // reference survives when linked rows add another group during a walk, because an
    // unordered_map does not move its elements when it grows.
    const auto [group, isNew] = groups_.try_emplace(firstIndex);
    std::vector<GroupValue>& values = group->second;
    if (isNew) {
        const int lastIndex = dictionary_.GetKeywordGroupRange(firstIndex).last;
        for (int index = firstIndex; index <= lastIndex; ++index)
            for (const KwDataItem& item : return_.store.list(index))
                values.push_back({item.occurrence, index, &item});
        // Occurrence comes first because GroupOccurrence finds its share by binary search. Being
        // stable, the sort keeps the list order within a keyword.
        std::ranges::stable_sort(
            values, {}, [](const GroupValue& value) { return std::pair(value.occurrence, value.kwIndex); });
    }
    return values;
}

// Empty, without a frame, when no value of the occurrence is written.
KeywordStream KeywordWriter::GroupOccurrence(int firstIndex, int occurrence) {
    KeywordStream records;
    auto [value, end] =
        std::ranges::equal_range(ValuesOfGroup(firstIndex), occurrence, {}, &GroupValue::occurrence);
    while (value != end) {
        const int index = value->kwIndex;
        Items items;
        // Takes the run of values with the same keyword; value then stands on the next keyword or
        // at the end.
        for (; value != end && value->kwIndex == index; ++value)
            items.push_back(value->item);
        // Must come before WriteLines, which reads the line numbers that this sort may change.
        SortTableKeywordLines(return_, index, occurrence);
        WriteLines(records, std::move(items));
    }
    return records.empty() ? records : Framed(dictionary_[firstIndex], records);
}

KeywordStream KeywordWriter::LinkedRows(const KwDataItem& owner) {
    const KeywordDefinition& definition = dictionary_[owner.kwIndex];
    const KwLinkEntry* link = return_.store.links().GetKwLink(owner.linkId);
    // A linked keyword never leads on to further rows. This ends the circle from here through
    // GroupOccurrence and WriteLine back to this method.
    if (!definition.ownsLinkedRows || definition.isLinked() || !link || link->rowOccurrence == 0)
        return {};
    return GroupOccurrence(link->groupFirstIndex, link->rowOccurrence);
}

// A stream has no addresses, only an order. Sorting leaves a list out of that order, so restore it.
void KeywordWriter::WriteLines(KeywordStream& out, Items items) {
    std::ranges::stable_sort(items, {}, [](const KwDataItem* item) {
        return std::tuple(item->occurrence, item->line, item->part);
    });
    for (auto first = items.begin(); first != items.end();) {
        // A line ends at the next main value or where the occurrence or line number changes. Given
        // as occurrence, line and part, the items 1/1/0, 1/1/2 and 1/2/0 make two lines.
        const auto next = std::find_if(first + 1, items.end(), [&](const KwDataItem* item) {
            return item->isMain() || item->occurrence != (*first)->occurrence || item->line != (*first)->line;
        });
        WriteLine(out, {first, next});
        first = next;
    }
}

// Sub-values and linked rows attach to the record before them, so a line that has any gets a main record
// even when its main value is empty or missing.
void KeywordWriter::WriteLine(KeywordStream& out, std::span<const KwDataItem* const> line) {
    Items written;
    for (const KwDataItem* item : line)
        if (!item->value.empty() && !(leaveOut_ && leaveOut_(*item)))
            written.push_back(item);
    // Asked of the first item even if it was left out above, so rows outlive an empty or filtered
    // owner.
    const KeywordStream rows = LinkedRows(*line.front());
    if (written.empty() && rows.empty())
        return;

    if (written.empty() || !written.front()->isMain())
        out.Append(dictionary_[line.front()->kwIndex].number);
    for (const KwDataItem* item : written)
        WriteKeywordValue(out, *item, item != line.back());
    out.Append(rows);
}

void KeywordWriter::WriteKeywordValue(KeywordStream& out, const KwDataItem& item,
                                      bool subValueFollows) const {
    // Part 3 of a line is written as 9953, whatever its keyword; the main record before it tells
    // which keyword it belongs to.
    int number = item.isMain() ? dictionary_[item.kwIndex].number : kSubValueBase + item.part;
    std::string text = item.origin == Origin::Accepted ? std::string(1, kOriginMarker) : std::string();

    std::string_view value = item.value;
    if (number == kw::LastName && IsBusiness(return_.returnType())) {
        // A business name of 150 characters becomes 60 under 102, 60 under 27362 and 30 under
        // 27363. The exchanges switch to the next number and empty the text, so the origin mark
        // stands only on the first piece, and annotations only on the last.
        for (const int nextPiece : {kSecondNamePiece, kThirdNamePiece}) {
            if (value.size() <= kPieceLength)
                break;
            out.Append(std::exchange(number, nextPiece),
                       std::exchange(text, {}).append(value, 0, kPieceLength));
            value.remove_prefix(kPieceLength);
        }
        // Matters only after two full pieces: anything beyond 180 characters is dropped.
        value = value.substr(0, kPieceLength);
    }
    text += value;

    if (dictionary_.HasKeywordSubType(item.kwIndex)) {
        // The blank separates two columns, so it is added only when both have content: "12" and
        // "7" give "12 7".
        if (!IsBlankText(item.value) && !IsBlankText(item.secondText))
            text += ' ';
        text += item.secondText;
    }
    out.Append(number, text + FormatAnnotations(item, item.linkId != 0 || subValueFollows));
}

bool AppendKeywordRecords(KeywordStream& stream, std::size_t capacity, const KeywordDictionary& dictionary,
                          const KwRecordBuf& first, const KwRecordBuf& second) {
    const std::optional<int> index = dictionary.FindKeywordIndex(first.keyword);
    if (!index)
        return false;

    // Built aside, so that a failure leaves the stream as it was.
    KeywordStream block;
    block.Append(first.keyword, Substring(first.text, 0, kPieceLength));
    // A second record whose keyword the dictionary lacks is left out without failing the call.
    if (!second.text.empty() && dictionary.FindKeywordIndex(second.keyword))
        block.Append(second.keyword, Substring(second.text, 0, kPieceLength));
    if (dictionary[*index].inGroup())
        block = Framed(dictionary[*index], block);

    // The frame counts as well. A text of 5 takes 2 + 5 + 1 = 8 bytes; in group 12 the frame adds
    // 5 and 3, making 16. Filling the capacity exactly is allowed.
    if (stream.size() + block.size() > capacity)
        return false;
    stream.Append(block);
    return true;
}

}  // namespace korvan
