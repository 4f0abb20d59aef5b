// The stored form of keyword data: records laid end to end, each a 16-bit little-endian keyword number
// and a NUL-terminated text.
//
// A KeywordStream owns its bytes and always holds whole records: stored bytes that stop short are
// completed or cut when they are taken in, so no walk can run past the end. Positions are byte offsets.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "platform/types.h"

namespace korvan {

// The numbers that give a stream its structure. They share the number field with keywords.
enum KwControlCode : int {
    kDeletedRecord = 9900,
    kTopicSelected = 9930,
    kTopicMarked = 9931,
    kSubValueBase = 9950,  // plus the part, 1 to 20
    kLinkedRowsStart = 9988,
    kLinkedRowsEnd = 9989,
    kEditorPosition = 9990,
    kHeaderQueryMark = 9991,
    kHeaderNote = 9992,
    kDiagnostic = 9995,
    kDiagnosticSummary = 9996,
    kGroupStart = 9998,
    kGroupEnd = 9999,
};

constexpr bool IsControlNumber(int number) {
    return number >= kDeletedRecord && number <= kGroupEnd;
}

constexpr bool IsSubValueNumber(int number) {
    return number > kSubValueBase && number <= kSubValueBase + 20;
}

// The byte that may lead a stored value, and the value without it.
std::string_view OriginMarkOf(std::string_view text);
std::string_view SkipOriginMark(std::string_view text);

// One record, copied out of a stream.
struct KwRecordBuf {
    static constexpr std::size_t kMaxText = 254;

    int keyword = 0;
    std::string text;

    int integer() const;
    double amount() const;
    // The integer that follows the first word: the code of a two-column value.
    int secondWord() const;

    bool operator==(const KwRecordBuf&) const = default;
};

class KeywordStream {
public:
    using Position = std::size_t;

    // A record where it lies; good until the stream changes.
    struct Entry {
        Position position;
        int keyword;
        std::string_view text;
    };

    class Iterator {
    public:
        Iterator(const KeywordStream& stream, Position position) : stream_(&stream), position_(position) {}

        Entry operator*() const {
            return {position_, stream_->KeywordAt(position_), stream_->TextAt(position_)};
        }
        Iterator& operator++() {
            position_ = stream_->NextPosition(position_);
            return *this;
        }
        bool operator==(const Iterator&) const = default;

    private:
        const KeywordStream* stream_;
        Position position_;
    };

    KeywordStream() = default;
    KeywordStream(std::initializer_list<KwRecordBuf> records);
    explicit KeywordStream(ByteSpan stored);

    ByteSpan bytes() const;
    std::size_t size() const { return bytes_.size(); }
    bool empty() const { return bytes_.empty(); }
    Iterator begin() const { return {*this, 0}; }
    Iterator end() const { return {*this, size()}; }

    // At and past the end: keyword 0 with an empty text.
    int KeywordAt(Position position) const;
    std::string_view TextAt(Position position) const;
    KwRecordBuf ReadRecord(Position position) const;
    Position NextPosition(Position position) const;

    // The first record of the keyword at or after `from`, unless a record numbered `stop` comes first.
    std::optional<Entry> find(int keyword, Position from = 0, int stop = 0) const;
    bool has(int keyword) const { return find(keyword).has_value(); }

    // The records from `from` up to, and without, the one at `to`.
    KeywordStream slice(Position from, Position to) const;

    // An edit at a position past the end does nothing.
    void Append(int keyword, std::string_view text = {});
    void Append(const KeywordStream& records);
    void Insert(Position position, const KeywordStream& records);
    void Replace(Position from, Position to, const KeywordStream& records);
    void ReplaceRecord(Position position, const KeywordStream& records);
    void SetKeyword(Position position, int keyword);

    bool operator==(const KeywordStream&) const = default;

private:
    std::string bytes_;
};

// The text of the first record of the keyword as a person would read it: at most 60 characters, without
// the origin mark, the free-text code and the note number.
std::optional<std::string> ReadStreamKeywordText(const KeywordStream& stream, int keyword,
                                                 KeywordStream::Position from = 0, int stop = 0);

}  // namespace korvan
