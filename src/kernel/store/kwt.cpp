/*
 * Stores the values of each keyword in a list per side and keeps links, notes and lookup indexes
 * in step with them. A new value passes through CreateKwDataItem, which checks it, claims a link
 * where one is needed and gives it a serial, and then through Place or Append into its list.
 * Deleting a line asks the guard, releases what hangs on each value, erases it and closes the gap.
 * Access that allows changes drops the indexes first, because they describe the lists as they
 * were.
 */
#include "kernel/store/kwt.h"

#include <algorithm>
#include <cassert>
#include <utility>

#include "kernel/catalogue/keyword_dictionary.h"
#include "kernel/store/linked_rows.h"
#include "kernel/store/occurrence_index.h"
#include "kernel/store/para_access.h"
#include "kernel/store/place_index.h"
#include "kernel/text/strings.h"
#include "platform/files.h"

namespace korvan {
namespace {

constexpr std::size_t kMostItemsSearched = 1002;

KwDataItem::CodeColumn CodeColumnOf(const KeywordDefinition& keyword) {
    using enum KwDataItem::CodeColumn;
    // The first column takes precedence when both are coded.
    return keyword.dataType == DataType::Code ? First : keyword.secondType == DataType::Code ? Second : None;
}

// The value of a note keyword is its note's number; any other value may have a note attached.
int NoteNumberOf(const KwDataItem& item, const KeywordDefinition& keyword) {
    return keyword.dataType == DataType::Note ? item.integer() : item.noteNumber;
}

// Values can come from imports, so a name that leads out of the folder removes nothing.
void RemoveAttachment(const std::filesystem::path& folder, std::string_view name) {
    const std::filesystem::path file = (folder / ToPath(name)).lexically_normal();
    // Appending an empty name ends the path in a separator, so parent_path() yields the folder
    // itself. A name such as "../x" normalises to a different parent and is left alone.
    if (file.parent_path() == (folder / "").lexically_normal().parent_path() && FileExists(file))
        RemoveFile(file);
}

}  // namespace

KWT::KWT(const KeywordDictionary& dictionary)
    : dictionary_(dictionary), lists_(dictionary.size() + 1), links_(dictionary) {}

KWT::~KWT() = default;

PlaceIndex* KWT::MakePlaceIndex() const {
    index_ = std::make_unique<PlaceIndex>(*this);
    return index_.get();
}

OccurrenceIndex* KWT::MakeOccurrenceIndex() const {
    occurrences_ = std::make_unique<OccurrenceIndex>(*this);
    return occurrences_.get();
}

void KWT::DropIndexes() const {
    index_.reset();
    occurrences_.reset();
    ++indexEpoch_;
}

// Freezes can nest: only the end of the last one drops the indexes.
FrozenStore::~FrozenStore() {
    if (--store_.frozen_ == 0)
        store_.DropIndexes();
}

bool KWT::ConfirmFiledReturnChange(int kwIndex, bool force) {
    return !guard_ || guard_->ConfirmFiledReturnChange(kwIndex, force);
}

// Code that only reads should use the const overload, since each call here throws the indexes
// away.
KwDataList& KWT::list(int kwIndex, Side side) {
    DropIndexes();  // the caller may change the list
    return const_cast<KwDataList&>(std::as_const(*this).list(kwIndex, side));
}

const KwDataItem* KWT::FindKwDataItem(const tagKwDataIdx_s& at, Side side) const {
    const KwDataList& items = list(at.kwIndex, side);
    if (items.empty())
        return nullptr;
    // Past the limit only the list's order tells which items are searched.
    if (PlaceIndex* index = placeIndexFor(at.kwIndex); index && items.size() <= kMostItemsSearched) {
        const ItemPlace place = at.place();
        const auto found =
            index->Range(at.kwIndex, side, place, {place.occurrence, place.line, place.part + 1});
        return found.empty() ? nullptr : found.front();
    }
    std::size_t searched = 0;
    for (const KwDataItem& item : items) {
        if (item.isAt(at))
            return &item;
        if (++searched == kMostItemsSearched)
            break;
    }
    return nullptr;
}

KwDataItem* KWT::FindKwDataItem(const tagKwDataIdx_s& at, Side side) {
    DropIndexes();
    return const_cast<KwDataItem*>(std::as_const(*this).FindKwDataItem(at, side));
}

std::optional<KwDataItem> KWT::CreateKwDataItem(tagKwDataIdx_s at, const NewValue& value, Side side) {
    // Checked before a link is claimed, so a refused value does not use up a table entry.
    if (!dictionary_.contains(at.kwIndex) || value.noteNumber < 0 || value.noteNumber > kLastAttachedNote)
        return std::nullopt;

    const KeywordDefinition& keyword = dictionary_[at.kwIndex];
    if (keyword.ownsLinkedRows) {
        // An owner that arrives with a link id keeps it; otherwise one is allocated. The id goes
        // into the local copy of the address, from which both the table entry and the item take
        // it. If the table is full, the value is refused.
        if (at.linkId == 0)
            at.linkId = links_.AllocateKwLink(at.kwIndex, side);
        if (at.linkId == 0)
            return std::nullopt;
        links_.RegisterKwLinkOwner(at.linkId, at, side);
    }
    if (keyword.isLinked())
        links_.SetKwLinkOccurrence(at.linkId, at.occurrence);

    // A value that comes as Accepted has had its marker taken already: a marker byte left is its own text.
    const bool marked = value.origin != Origin::Accepted && value.value.starts_with(kOriginMarker);
    return KwDataItem{.kwIndex = at.kwIndex,
                      .occurrence = at.occurrence,
                      .line = at.line,
                      .part = at.part,
                      .linkId = at.linkId,
                      .noteNumber = value.noteNumber,
                      .origin = marked ? Origin::Accepted : value.origin,
                      .exclamationMark = value.exclamationMark,
                      .queryMark = value.queryMark,
                      .codeColumn = CodeColumnOf(keyword),
                      .value = std::string(value.value.substr(marked ? 1 : 0)),
                      .secondText = std::string(value.secondText),
                      .serial = ++lastSerial_};
}

// Inserts before the first item with a greater place: (1, 3, 0) goes between (1, 2, 0) and (2, 1,
// 0), and an equal place goes after the one already there. The returned pointer stays valid until
// the item is erased, as list nodes do not move.
KwDataItem* KWT::Place(KwDataItem&& item, Side side) {
    KwDataList& items = list(item.kwIndex, side);
    const auto later =
        std::ranges::find_if(items, [&](const KwDataItem& other) { return other.place() > item.place(); });
    return &*items.insert(later, std::move(item));
}

// Saves the search that Place makes, which matters when many values are added in order. The caller
// must guarantee that order, because the assert disappears when NDEBUG is defined.
KwDataItem* KWT::Append(KwDataItem&& item, Side side) {
    KwDataList& items = list(item.kwIndex, side);
    // The list is in place order, so its last value is the only one that could belong after this one.
    assert(items.empty() || !(items.back().place() > item.place()));
    return &items.emplace_back(std::move(item));
}

KwDataItem* KWT::InsertKwDataItem(const tagKwDataIdx_s& at, const NewValue& value, Side side) {
    std::optional<KwDataItem> item = CreateKwDataItem(at, value, side);
    return item ? Place(std::move(*item), side) : nullptr;
}

KwDataItem* KWT::AppendKwDataItem(const tagKwDataIdx_s& at, const NewValue& value, Side side) {
    std::optional<KwDataItem> item = CreateKwDataItem(at, value, side);
    return item ? Append(std::move(*item), side) : nullptr;
}

KwDataItem* KWT::ReplaceKwDataItem(const tagKwDataIdx_s& at, const NewValue& value, Side side) {
    // Built before the old value is erased, so a refused replacement leaves the old one standing.
    std::optional<KwDataItem> item = CreateKwDataItem(at, value, side);
    if (!item)
        return nullptr;
    // Passing the old serial on lets a KeptPlace that followed the old value find the new one.
    if (const std::optional<std::uint64_t> serial = EraseKwDataItem(at, side))
        item->serial = *serial;
    return Place(std::move(*item), side);
}

bool KWT::AddKeywordValueIfAbsent(int keyword, LineTexts texts, Origin origin) {
    const int index = dictionary_.FindKeywordIndex(keyword).value_or(-1);
    // A stored value with empty text also counts as present and blocks the insertion.
    return list(index).empty() &&
           InsertKwDataItem(InitKwDataIdx(index), {texts.value, texts.secondText, origin});
}

bool KWT::DeleteKwDataItem(const tagKwDataIdx_s& at, Side side) {
    return EraseKwDataItem(at, side).has_value();
}

// Removes the item alone. Its note, attachment and link are left to the caller, which must deal
// with them while the item still exists. The serial is returned for ReplaceKwDataItem to hand on.
std::optional<std::uint64_t> KWT::EraseKwDataItem(const tagKwDataIdx_s& at, Side side) {
    KwDataList& items = list(at.kwIndex, side);
    const auto found = std::ranges::find(items, at.place(), &KwDataItem::place);
    if (found == items.end())
        return std::nullopt;
    const std::uint64_t serial = found->serial;
    items.erase(found);
    return serial;
}

Deletion KWT::DeleteKwDataLine(const tagKwDataIdx_s& at, const DeleteOptions& options) {
    if (!dictionary_.contains(at.kwIndex))
        return Deletion::NotFound;
    const auto refused = [&] { return options.guarded && !ConfirmFiledReturnChange(at.kwIndex); };

    // Deleting a sub-value leaves the line itself in place, so no gap is closed. For a main value
    // the code below removes parts 0 to 20 of the line.
    if (at.part != 0) {
        if (refused())
            return Deletion::Refused;
        if (KwDataItem* item = FindKwDataItem(at))
            ReleaseItemNote(*item);
        return DeleteKwDataItem(at) ? Deletion::Deleted : Deletion::NotFound;
    }

    Deletion result = Deletion::NotFound;
    for (tagKwDataIdx_s part = at; part.part <= kLastPart; ++part.part) {
        if (!FindKwDataItem(part))
            continue;
        if (refused())
            return Deletion::Refused;
        // Looked up again: the guard may have run a dialog.
        if (KwDataItem* item = FindKwDataItem(part)) {
            DeleteLineItem(*item, options);
            result = Deletion::Deleted;
        }
    }
    CloseLineGap(at);
    return result;
}

void KWT::DeleteLineItem(KwDataItem& item, const DeleteOptions& options) {
    const KeywordDefinition& keyword = dictionary_[item.kwIndex];
    // A note keyword's value is the note's number, so its note goes even when the caller asks to
    // keep notes.
    if (keyword.dataType == DataType::Note || !options.keepNote)
        ReleaseItemNote(item);
    if (!options.attachmentFolder.empty())
        RemoveAttachment(options.attachmentFolder, item.value);
    if (keyword.ownsLinkedRows && item.linkId != 0) {
        // The rows go first, because dropping the link may free the entry that tells where they
        // are. An entry that a comparison owner shares stays in use.
        DeleteLinkedRows(*this, item.linkId);
        links_.DropKwLinkKinds(item.linkId, Sides::Current);
    }
    // Must come last: it destroys the item that the reference points to.
    DeleteKwDataItem(item.address());
}

void KWT::CloseLineGap(const tagKwDataIdx_s& at) {
    for (KwDataItem& item : list(at.kwIndex)) {
        if (item.occurrence != at.occurrence || item.line <= at.line)
            continue;
        --item.line;
        // The link entry holds the owner's line too, and has to follow the new number.
        if (dictionary_[at.kwIndex].ownsLinkedRows)
            SetLinkOwnerLine(*this, &item, nullptr, item.line);
    }
}

bool KWT::RemoveEmptyKeywordValue(int keyword) {
    KwDataList& items = list(dictionary_.FindKeywordIndex(keyword).value_or(-1));
    if (items.empty() || !items.front().value.empty())
        return false;
    // The note is released while the item is still in the list, since the release reads its number
    // and compares its address with the others.
    ReleaseItemNote(items.front());
    items.pop_front();
    return true;
}

void KWT::ReleaseItemNote(KwDataItem& item) {
    const KeywordDefinition& keyword = dictionary_[item.kwIndex];
    const int number = NoteNumberOf(item, keyword);
    if (number == 0 || !notes_)
        return;
    // If two values share note 4, releasing the first only clears its own number; releasing the
    // second finds no other user and marks the note deleted.
    const bool shared = valuesAt(item.kwIndex).any([&](const KwDataItem& other) {
        return &other != &item && NoteNumberOf(other, keyword) == number;
    });
    if (!shared) {
        notes_->MarkDeleted(NoteOf(keyword, number));
        // A note keyword's value may itself have a note attached: with value 5 and attached note
        // 7, both are marked deleted.
        if (item.noteNumber != 0 && item.noteNumber != number)
            notes_->MarkDeleted(NoteOf(keyword, item.noteNumber));
    }
    item.noteNumber = 0;
}

// Empties whole lists without releasing notes or removing attachments, unlike the deletion of a
// line.
void KWT::FreeKwData(Sides sides) {
    for (const Side side : kBothSides)
        if (Includes(sides, side))
            for (int index = 0; index < keywordCount(); ++index)
                list(index, side).clear();
    // Entries that the other side still uses keep their owner.
    for (int id = 1; id < links_.size(); ++id)
        links_.DropKwLinkKinds(id, sides);
    // Otherwise one client's row occurrences would stay reserved in the next.
    if (sides == Sides::Both)
        links_.Clear();
}

}  // namespace korvan
