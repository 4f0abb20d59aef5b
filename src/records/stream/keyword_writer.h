// Turns the values of the open return into keyword records.
#pragma once

#include <functional>
#include <unordered_map>
#include <vector>

#include "records/stream/keyword_stream.h"

namespace korvan {

class KeywordDictionary;
class TaxReturn;
struct KwDataItem;

// The pieces that follow keyword 102 when a business's name is too long for one record.
inline constexpr int kSecondNamePiece = 27362;
inline constexpr int kThirdNamePiece = 27363;

// Appends to a stream without limit; the caller asks whether the finished record fits. Keywords that are
// kept in order are sorted on the way, which is the only change to the return.
class KeywordWriter {
public:
    // Sees every value that is not empty, in the order of writing; true leaves it out.
    using Filter = std::function<bool(const KwDataItem&)>;

    KeywordWriter(TaxReturn& taxReturn, KeywordStream& stream, Filter leaveOut = {});

    // Every value of a stand-alone keyword, or every occurrence of the keyword's group.
    void WriteKeywordRecords(int kwIndex);

private:
    using Items = std::vector<const KwDataItem*>;
    struct GroupValue {
        int occurrence;
        int kwIndex;
        const KwDataItem* item;
    };

    // By occurrence, then keyword, then list order.
    const std::vector<GroupValue>& ValuesOfGroup(int firstIndex);
    KeywordStream GroupOccurrence(int firstIndex, int occurrence);
    KeywordStream LinkedRows(const KwDataItem& owner);
    void WriteLines(KeywordStream& out, Items items);
    void WriteLine(KeywordStream& out, std::span<const KwDataItem* const> line);
    void WriteKeywordValue(KeywordStream& out, const KwDataItem& item, bool subValueFollows) const;

    TaxReturn& return_;
    const KeywordDictionary& dictionary_;
    KeywordStream& stream_;
    Filter leaveOut_;
    // Gathered at the first use, since a group is written an occurrence at a time. Writing renumbers only
    // lines, so no value changes its occurrence meanwhile.
    std::unordered_map<int, std::vector<GroupValue>> groups_;
};

// Appends one or two short records, framed as an occurrence when the first belongs to a group. The second
// is left out when it is empty. False, with nothing appended, when the catalogue lacks the first keyword
// or the stream would outgrow the capacity.
[[nodiscard]] bool AppendKeywordRecords(KeywordStream& stream, std::size_t capacity,
                                        const KeywordDictionary& dictionary, const KwRecordBuf& first,
                                        const KwRecordBuf& second = {});

}  // namespace korvan
