// The value store: every keyword value of the open return and, beside it, of the comparison data.
//
// A keyword's lists are reached directly by its catalogue index. An index outside the catalogue reads
// as an empty list and takes no value. See positions.h for walks, linked_rows.h for the rows under an
// owner, marks.h for marks and ordering.h for sorting.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "kernel/catalogue/keyword_dictionary.h"
#include "kernel/store/kw_link_table.h"
#include "kernel/store/values.h"

namespace korvan {

class CParaAccess;
class OccurrenceIndex;
class PlaceIndex;

// Asked before a value of the open return changes; the answer may come from the user.
class FiledReturnGuard {
public:
    virtual ~FiledReturnGuard() = default;
    // True when the change may go ahead. `force` skips the question but still records the change.
    [[nodiscard]] virtual bool ConfirmFiledReturnChange(int kwIndex, bool force = false) = 0;
};

struct NewValue {
    // A leading "=" marker byte is dropped and makes the origin Accepted, unless the origin is Accepted
    // already: the marker has then been taken, and the byte belongs to the text.
    std::string_view value;
    std::string_view secondText;
    Origin origin = Origin::Entered;
    int noteNumber = 0;
    bool exclamationMark = false;
    bool queryMark = false;
};

// The value and second text of a line.
struct LineTexts {
    std::string_view value;
    std::string_view secondText;
};

struct DeleteOptions {
    bool guarded = true;
    bool keepNote = false;
    // When set, the file that the value names is removed too, provided it lies in this folder.
    std::filesystem::path attachmentFolder;
};

enum class Deletion { Deleted, NotFound, Refused };

class KWT {
public:
    explicit KWT(const KeywordDictionary& dictionary);
    ~KWT();
    KWT(const KWT&) = delete;
    KWT& operator=(const KWT&) = delete;

    // Either may be null: notes are then left alone, and every change is allowed.
    void SetNoteAccess(CParaAccess* notes) { notes_ = notes; }
    void SetGuard(FiledReturnGuard* guard) { guard_ = guard; }
    [[nodiscard]] bool ConfirmFiledReturnChange(int kwIndex, bool force = false);

    const KeywordDictionary& dictionary() const { return dictionary_; }
    const KwLinkTable& links() const { return links_; }
    KwLinkTable& links() { return links_; }
    int keywordCount() const { return static_cast<int>(lists_.size()) - 1; }

    const KwDataList& list(int kwIndex, Side side = Side::Current) const {
        const auto& pair = kwIndex >= 0 && kwIndex < keywordCount() ? lists_[kwIndex] : lists_.back();
        return side == Side::Current ? pair[0] : pair[1];
    }
    // For changing or removing items. New ones come through InsertKwDataItem.
    KwDataList& list(int kwIndex, Side side = Side::Current);
    Values values(int keyword, Side side = Side::Current) const {
        return valuesAt(dictionary_.FindKeywordIndex(keyword).value_or(-1), side);
    }
    Values valuesAt(int kwIndex, Side side = Side::Current) const {
        return Values(*this, list(kwIndex, side), kwIndex, side);
    }

    // The first item with the address's occurrence, line and part among the list's first 1002.
    const KwDataItem* FindKwDataItem(const tagKwDataIdx_s& at, Side side = Side::Current) const;
    KwDataItem* FindKwDataItem(const tagKwDataIdx_s& at, Side side = Side::Current);

    // Creates a value and puts it in order, after any with the same address. An owner without a link id
    // is given one, to be read from the result.
    //
    // Null, with nothing changed, when the value could not be kept whole: the index is not a keyword's,
    // the note number does not fit, or the keyword owns rows and the link table is full.
    [[nodiscard]] KwDataItem* InsertKwDataItem(const tagKwDataIdx_s& at, const NewValue& value,
                                               Side side = Side::Current);
    // The same for a caller that knows that no value of the list has a later place, such as a loader that
    // reads the list first: the value goes at the end without a search, where InsertKwDataItem puts it too.
    [[nodiscard]] KwDataItem* AppendKwDataItem(const tagKwDataIdx_s& at, const NewValue& value,
                                               Side side = Side::Current);
    // The same, in place of the item at that address, whose serial it takes over. `value` may refer to that
    // item's texts.
    [[nodiscard]] KwDataItem* ReplaceKwDataItem(const tagKwDataIdx_s& at, const NewValue& value,
                                                Side side = Side::Current);
    // True when the keyword had no value and has this one now. The texts are braced, so that
    // {"1", "Note"} gives both columns and is never read as the bounds of one text.
    bool AddKeywordValueIfAbsent(int keyword, LineTexts texts, Origin origin = Origin::Loaded);

    // Removes just the item: its note, its link and the numbers of other lines stay. True when found.
    bool DeleteKwDataItem(const tagKwDataIdx_s& at, Side side = Side::Current);
    // Removes one sub-value or, for part 0, the whole line with its notes and linked rows; the lines
    // after it move up.
    Deletion DeleteKwDataLine(const tagKwDataIdx_s& at, const DeleteOptions& options = {});
    // Removes the keyword's first value when it is empty; true when it did.
    bool RemoveEmptyKeywordValue(int keyword);
    // Detaches the item's note, and deletes it unless another value of the keyword shares it.
    void ReleaseItemNote(KwDataItem& item);

    void FreeKwData(Sides sides);

    // Null unless a FrozenStore lives.
    PlaceIndex* placeIndex() const {
        return frozen_ == 0 ? nullptr : index_ ? index_.get() : MakePlaceIndex();
    }
    // The same, for a question about one keyword: null too when its lists are so short that reading them
    // is quicker than indexing them.
    PlaceIndex* placeIndexFor(int kwIndex) const {
        return list(kwIndex).size() + list(kwIndex, Side::Comparison).size() > kShortLists ? placeIndex()
                                                                                           : nullptr;
    }
    static constexpr std::size_t kShortLists = 8;
    OccurrenceIndex* occurrenceIndex() const {
        return frozen_ == 0 ? nullptr : occurrences_ ? occurrences_.get() : MakeOccurrenceIndex();
    }
    // Counts the times the indexes were dropped, so that a walk begun from one can tell that it is gone.
    std::uint64_t indexEpoch() const { return indexEpoch_; }

private:
    friend class FrozenStore;

    std::optional<KwDataItem> CreateKwDataItem(tagKwDataIdx_s at, const NewValue& value, Side side);
    KwDataItem* Place(KwDataItem&& item, Side side);
    KwDataItem* Append(KwDataItem&& item, Side side);
    // The serial of the item removed, when there was one.
    std::optional<std::uint64_t> EraseKwDataItem(const tagKwDataIdx_s& at, Side side);
    void DeleteLineItem(KwDataItem& item, const DeleteOptions& options);
    void CloseLineGap(const tagKwDataIdx_s& at);
    PlaceIndex* MakePlaceIndex() const;
    OccurrenceIndex* MakeOccurrenceIndex() const;
    void DropIndexes() const;

    const KeywordDictionary& dictionary_;
    std::vector<std::array<KwDataList, 2>> lists_;  // the spare pair at the end serves bad indexes
    KwLinkTable links_;
    CParaAccess* notes_ = nullptr;
    FiledReturnGuard* guard_ = nullptr;
    mutable int frozen_ = 0;
    mutable std::unique_ptr<PlaceIndex> index_;             // made when first asked for while frozen
    mutable std::unique_ptr<OccurrenceIndex> occurrences_;  // likewise
    mutable std::uint64_t indexEpoch_ = 0;
    std::uint64_t lastSerial_ = 0;
};

// While it lives nothing changes the store, and its walks and values(...) may answer from an index: see
// place_index.h and occurrence_index.h.
class FrozenStore {
public:
    explicit FrozenStore(const KWT& store) : store_(store) { ++store_.frozen_; }
    ~FrozenStore();
    FrozenStore(const FrozenStore&) = delete;
    FrozenStore& operator=(const FrozenStore&) = delete;

private:
    const KWT& store_;
};

}  // namespace korvan
