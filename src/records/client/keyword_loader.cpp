/*
 * Replays a stored stream into the value store, record by record, and works out each value's
 * address on the way. LoadKeywordRecords puts an upgrading reader over the stream and hands what
 * it yields to one RecordPlacer. The placer carries state from record to record: control records
 * reset its counters, a value that owns linked rows opens a link for them, and a sub-value joins
 * the value placed last. The records must therefore arrive in stream order. Highest lines, places
 * and occurrences are remembered per keyword or group, so that long streams need no repeated
 * scans.
 */
#include "records/client/keyword_loader.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <unordered_map>
#include <utility>
#include <vector>

#include "kernel/applicability/applicability.h"
#include "kernel/catalogue/topic_table.h"
#include "kernel/setup/editor_kernel.h"
#include "kernel/store/positions.h"
#include "kernel/store/tax_return.h"
#include "kernel/text/numbers.h"
#include "kernel/text/strings.h"
#include "platform/host.h"
#include "records/stream/value_text.h"
#include "records/upgrade/readers.h"

namespace korvan {
namespace {

constexpr int kValueNotCreated = 946;
// Before this version an empty second column stood for itself, not for code 1.
constexpr int kDefaultCodeVersion = 1011;

// Takes one number from the front of the text and drops that word, Count times over, so "4 1 2"
// read as three numbers gives 4, 1 and 2.
template <std::size_t Count>
std::array<int, Count> ReadNumbers(std::string_view text) {
    std::array<int, Count> numbers{};
    for (int& number : numbers) {
        number = TextToInt(text);
        text = SkipFirstWord(text);
    }
    return numbers;
}

// A stream stores no addresses: they follow from the order of its records.
class RecordPlacer {
public:
    RecordPlacer(EditorKernel& kernel, const StreamSource& source)
        : return_(kernel.taxReturn()),
          store_(return_.store),
          dictionary_(kernel.dictionary()),
          topics_(kernel.topics()),
          source_(source) {}

    // False when the store has no room for the value.
    bool Place(const KwRecordBuf& record) {
        if (IsSubValueNumber(record.keyword))
            return PlaceSubValue(record);
        if (!IsControlNumber(record.keyword))
            return PlaceValue(record);

        // Both sides must follow the structure, since addresses depend on it. Selections, marks,
        // positions and diagnostics belong to the open return, so comparison data leaves them
        // alone.
        FollowStructure(record.keyword);
        if (!isComparison())
            RestoreEditorState(record);
        return true;
    }

private:
    bool isComparison() const { return source_.side == Side::Comparison; }
    Sides ownSide() const { return isComparison() ? Sides::Comparison : Sides::Current; }
    // Comparison occurrences start above the return's; sorting pairs them up afterwards.
    Sides groupSides() const { return isComparison() ? Sides::Both : Sides::Current; }
    // The store is scanned once per group, under the group's first keyword, and Noted keeps that
    // answer current. Reserved rows are asked about at each call, because the remembered number
    // does not include them.
    int highestOccurrence(int index) {
        const int first = dictionary_.GetKeywordGroupStart(index);
        const auto [group, isNew] = groupHighest_.try_emplace(first);
        if (isNew)
            group->second = GetMaxGroupValueOccurrence(store_, first, groupSides());
        return std::max(group->second, GetMaxReservedRowOccurrence(store_, first));
    }

    void FollowStructure(int control) {
        // The cases fall through from the widest reset to the narrowest. A group boundary clears
        // occurrence, link and row; the end of linked rows clears link and row; their start clears
        // the row alone, so the link that the owning value has just set stays for the rows that
        // follow.
        switch (control) {
        case kGroupStart:
        case kGroupEnd: groupOccurrence_ = 0; [[fallthrough]];
        case kLinkedRowsEnd: activeLink_ = 0; [[fallthrough]];
        case kLinkedRowsStart: rowOccurrence_ = 0; break;
        }
    }

    void RestoreEditorState(const KwRecordBuf& record) {
        switch (record.keyword) {
        case kTopicSelected:
            if (const auto topic = FindTopic(record))
                topics_.SetSelected(*topic, true);
            break;
        case kTopicMarked:
            if (const auto topic = FindTopic(record))
                topics_.SetMarked(*topic, true);
            break;
        case kEditorPosition: {
            // Two addresses of index, occurrence and line: the first three numbers give the first
            // row, the last three the active row.
            const auto numbers = ReadNumbers<6>(record.text);
            return_.client.firstRowPos = InitKwDataIdx(numbers[0], numbers[1], numbers[2]);
            return_.client.activeRowPos = InitKwDataIdx(numbers[3], numbers[4], numbers[5]);
            break;
        }
        case kHeaderQueryMark:
            // The mark goes to the keyword's first value, which must have been placed by now;
            // without one the mark is dropped.
            if (KwDataItem* item = FirstValue(record.integer()))
                item->queryMark = true;
            break;
        case kHeaderNote:
            if (KwDataItem* item = FirstValue(record.integer()))
                if (const int note = record.secondWord(); note >= 0 && note <= kLastAttachedNote)
                    item->noteNumber = note;
            break;
        case kDiagnostic: return_.client.AddListedDiagnostic(record.integer()); break;
        }
    }

    std::optional<int> FindTopic(const KwRecordBuf& record) const {
        return record.integer() != 0 ? topics_.FindById(record.integer()) : std::nullopt;
    }

    KwDataItem* FirstValue(int keyword) {
        KwDataList& list = store_.list(dictionary_.FindKeywordIndex(keyword).value_or(-1));
        return list.empty() ? nullptr : &list.front();
    }

    // True means that loading can go on, even when the record was dropped; false is kept for a
    // store without room.
    bool PlaceValue(const KwRecordBuf& record) {
        // Cleared before any early return, so that the sub-values of a dropped value are dropped
        // too instead of joining the value before it.
        main_.reset();
        const std::optional<int> index = dictionary_.FindKeywordIndex(record.keyword);
        if (!index || (dictionary_[*index].isLinked() && activeLink_ == 0))
            return true;

        const tagKwDataIdx_s at = NextAddress(*index);
        ValueText text = Parse(record, *index);
        if (record.keyword == kw::Progress && !IsKnownCode(text, *index))
            return true;
        if (dictionary_.GetKeywordSubType(*index) == DataType::Code && LacksCode(text))
            text.secondText = "1";

        const KwDataItem* item = Store(at, text);
        if (!item)
            return false;
        // Read back from the stored item rather than from the address asked for, whose link is 0
        // when the keyword is not itself linked. The rows that follow take the item's link.
        main_ = item->address();
        if (dictionary_[*index].ownsLinkedRows)
            activeLink_ = item->linkId;
        return true;
    }

    bool PlaceSubValue(const KwRecordBuf& record) {
        if (!main_)
            return true;
        // A sub-value shares its main value's whole address except the part, which is its distance
        // from kSubValueBase: base plus 2 becomes part 2. Its text is parsed by the main keyword's
        // columns.
        tagKwDataIdx_s at = *main_;
        at.part = static_cast<std::uint16_t>(record.keyword - kSubValueBase);
        if (!Store(at, Parse(record, at.kwIndex)))
            return false;
        if (dictionary_[at.kwIndex].ownsLinkedRows)  // the link stays the main value's
            store_.links().RegisterKwLinkOwner(at.linkId, *main_, source_.side);
        return true;
    }

    // The second column's type decides the layout: none means one column, an amount after a text
    // has a layout of its own, and the rest are plain pairs.
    ValueText Parse(const KwRecordBuf& record, int index) const {
        const DataType second = dictionary_.GetKeywordSubType(index);
        if (second == DataType::Amount && dictionary_.GetKeywordDataType(index) == DataType::Text)
            return ParseValueText(record.text, Columns::TextAndAmount);
        return ParseValueText(record.text, second == DataType::None ? Columns::One : Columns::Two);
    }

    // Keywords without codes pass. For the others a code that reads as 0 fails before the
    // enumeration is asked.
    bool IsKnownCode(const ValueText& text, int index) const {
        const bool inSecondColumn = dictionary_.GetKeywordSubType(index) == DataType::Code;
        const std::string_view code = inSecondColumn ? text.secondText.value_or("") : text.value;
        return !dictionary_[index].isCoded() ||
               (TextToInt(code) != 0 && return_.enumerations().GetCodedValueText(code, index).found);
    }

    // A second column that is absent counts as lacking at every version. One that is present but
    // empty counts only beside a filled first column and from kDefaultCodeVersion on: version 1011
    // gets code 1, version 1010 keeps the empty text.
    bool LacksCode(const ValueText& text) const {
        return !text.secondText || (text.secondText->empty() && !text.value.empty() &&
                                    source_.dataVersion >= kDefaultCodeVersion);
    }

    // The permanent header has given these two a value already, which the year's own supersedes.
    bool SupersedesHeader(int index) const {
        return !isComparison() && return_.returnType() == ReturnType::T1 &&
               IsOneOf(dictionary_[index].number, kw::MaritalStatus, kw::Province);
    }

    tagKwDataIdx_s NextAddress(int index) {
        // Worked out even for a value that replaces the header's, because the call also moves the
        // group and row counters on.
        const int occurrence = NextOccurrence(index);
        if (SupersedesHeader(index))
            return InitKwDataIdx(index);
        const int line = highestLine(index, occurrence) + 1;
        return InitKwDataIdx(index, occurrence, line, 0, dictionary_[index].isLinked() ? activeLink_ : 0);
    }

    // What the placer knows of a keyword's values on its side.
    struct Seen {
        // The highest line of each occurrence, by occurrence. Values mostly come in the order of their
        // occurrences, so that a new one goes at the end.
        std::vector<std::pair<int, int>> highestLines;
        ItemPlace highestPlace;  // of any value; a removed one may leave it higher than needed
        int highestOccurrence = 0;

        // Gives the occurrence's entry or, if it has none, the place to insert one that keeps the
        // vector sorted. Callers must compare the occurrence before they use the entry.
        std::vector<std::pair<int, int>>::iterator LinesOf(int occurrence) {
            if (highestLines.empty() || highestLines.back().first < occurrence)
                return highestLines.end();
            return std::ranges::lower_bound(highestLines, occurrence, {}, &std::pair<int, int>::first);
        }
    };

    // The placer is the only writer while it works: it reads each keyword's values once and keeps what it
    // learnt up to date as it adds values, rather than look through them again for each one. It does the
    // same for the highest occurrence of each group's values.
    Seen& SeenOf(int index) {
        const auto [seen, isNew] = seen_.try_emplace(index);
        if (isNew)
            for (const KwDataItem& item : std::as_const(store_).list(index, source_.side))
                Note(seen->second, item);
        return seen->second;
    }

    int highestLine(int index, int occurrence) {
        Seen& seen = SeenOf(index);
        const auto found = seen.LinesOf(std::abs(occurrence));
        return found == seen.highestLines.end() || found->first != std::abs(occurrence) ? 0 : found->second;
    }

    // An occurrence is negative while it is being renumbered.
    static void Note(Seen& seen, const KwDataItem& item) {
        const int occurrence = std::abs(item.occurrence);
        auto lines = seen.LinesOf(occurrence);
        // The iterator is taken anew from insert, since growing the vector invalidates the old
        // one.
        if (lines == seen.highestLines.end() || lines->first != occurrence)
            lines = seen.highestLines.insert(lines, {occurrence, 0});
        lines->second = std::max(lines->second, item.line);
        seen.highestPlace = std::max(seen.highestPlace, item.place());
        // Compared with its sign, unlike the lines above, so an occurrence that is being
        // renumbered does not raise it.
        seen.highestOccurrence = std::max(seen.highestOccurrence, item.occurrence);
    }

    int NextOccurrence(int index) {
        const KeywordDefinition& definition = dictionary_[index];
        if (definition.isLinked()) {
            // All values of a linked row share one occurrence. The first takes the next free
            // number and the others reuse it until FollowStructure sets the counter back to 0.
            if (rowOccurrence_ == 0)
                rowOccurrence_ = highestOccurrence(index) + 1;
            return rowOccurrence_;
        }
        // A keyword outside groups ends any group or row in progress, and each of its records
        // becomes a new occurrence.
        if (!definition.inGroup()) {
            groupOccurrence_ = rowOccurrence_ = groupId_ = 0;
            return SeenOf(index).highestOccurrence + 1;
        }
        // A new occurrence is due after a reset, when the group changes, or when the first keyword
        // of a repeating group comes round again; otherwise the value joins the current one.
        if (groupOccurrence_ == 0 || definition.groupId != groupId_ ||
            dictionary_.IsRepeatingGroupStart(index)) {
            const bool repeats = GetGroupRequirementCount(store_, index) > 1;
            // With 2 as the highest occurrence, a repeating group goes on to 3 while another stays
            // at 2. The lower bound makes an empty group start at 1.
            groupOccurrence_ = std::max(1, highestOccurrence(index) + (repeats ? 1 : 0));
            groupId_ = definition.groupId;
        }
        return groupOccurrence_;
    }

    const KwDataItem* Store(const tagKwDataIdx_s& at, const ValueText& text) {
        const NewValue value{.value = text.value,
                             .secondText = text.secondText.value_or(""),
                             .origin = text.accepted ? Origin::Accepted : Origin::Loaded,
                             .noteNumber = text.noteNumber,
                             .exclamationMark = text.exclamationMark,
                             .queryMark = text.queryMark};
        if (SupersedesHeader(at.kwIndex))
            return Noted(store_.ReplaceKwDataItem(at, value));
        // Values mostly come in the order of their places, and then need no search for where they go.
        Seen& seen = SeenOf(at.kwIndex);
        // Appending is right only at or after the highest known place. If that place is higher
        // than needed, the value takes the searching insert, which costs time but not order.
        return Noted(at.place() >= seen.highestPlace ? store_.AppendKwDataItem(at, value, source_.side)
                                                     : store_.InsertKwDataItem(at, value, source_.side));
    }

    // Every stored item passes through here, or the remembered numbers would fall behind the store
    // and later addresses would collide. A keyword or group not yet remembered is skipped, since
    // its first scan will find the item in the store. A null passes through as the sign of a
    // failed store.
    const KwDataItem* Noted(const KwDataItem* item) {
        if (!item)
            return item;
        if (const auto seen = seen_.find(item->kwIndex); seen != seen_.end())
            Note(seen->second, *item);
        if (const auto group = groupHighest_.find(dictionary_.GetKeywordGroupStart(item->kwIndex));
            group != groupHighest_.end())
            group->second = std::max(group->second, item->occurrence);
        return item;
    }

    // Must stay declared before store_, which is initialised from it. The source is held by
    // reference too and has to outlive the placer.
    TaxReturn& return_;
    KWT& store_;
    const KeywordDictionary& dictionary_;
    TopicTable& topics_;
    const StreamSource& source_;

    std::unordered_map<int, Seen> seen_;         // by keyword
    std::unordered_map<int, int> groupHighest_;  // by the group's first keyword
    std::optional<tagKwDataIdx_s> main_;         // the value that sub-values join; none when it was dropped
    // In the four counters below, 0 means that none is open, and the next value that needs one
    // works it out.
    int activeLink_ = 0;
    int groupId_ = 0;
    int groupOccurrence_ = 0;
    int rowOccurrence_ = 0;
};

}  // namespace

bool LoadKeywordRecords(EditorKernel& kernel, const KeywordStream& stream, const StreamSource& source) {
    if (stream.empty())
        return false;

    const bool isT1 = kernel.globals().returnType == ReturnType::T1;
    const std::unique_ptr<KwRdr> reader = MakeKeywordReader({.taxReturn = kernel.taxReturn(),
                                                             .utility = *kernel.host().utility,
                                                             .dataVersion = source.dataVersion,
                                                             .dataYear = source.taxYear,
                                                             .callBeforeKeyword = isT1 && source.webData,
                                                             .conversionRun = source.conversionRun},
                                                            stream);
    RecordPlacer placer(kernel, source);
    return ReadKeywordRecords(*reader, source.collected, [&](const KwRecordBuf& record) {
        if (placer.Place(record))
            return true;
        // A full store is reported for the open return alone; for comparison data the caller
        // learns of it from the result.
        if (source.side == Side::Current)
            kernel.messenger().ReportError(kValueNotCreated, ErrorObject::Logic, record.keyword);
        return false;
    });
}

}  // namespace korvan
