// Where a reader gathers records that it takes out of an old stream, until it writes them back as a new
// section. Buffers are numbered; a buffer that is pushed aside by a newer one of its number stays
// reachable by its tag or its text.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "records/stream/keyword_stream.h"

namespace korvan {

// How a record joins a buffer.
enum class GroupMode {
    Append = 0,
    AddAmount = 1,        // into the first record of its keyword, when there is one
    AddAmountByCode = 2,  // into the first record of its keyword with the same second word
};

// A record in a buffer, which the sub-values that follow it in the stream are to join.
struct KwGroupRef {
    int buffer = 0;
    KeywordStream::Position owner = 0;
};

struct KwGroupBuffer {
    static constexpr std::size_t kMaxText = 79;

    int number = 0;
    int tag = 0;
    std::optional<std::string> text;
    // A kept buffer can be written again and again, and is left out of the flush at the end.
    bool keep = false;
    KeywordStream records;

    // Returns the position of the record that holds the result.
    KeywordStream::Position AddRecord(const KwRecordBuf& record, GroupMode mode = GroupMode::Append);
    // A new sub-value goes directly behind its owner, so several end up in reverse order of arrival.
    void AddSubValue(KeywordStream::Position owner, const KwRecordBuf& subValue);
};

class KwGroupStore {
public:
    static constexpr int kBufferCount = 80;

    explicit KwGroupStore(ReturnType returnType) : returnType_(returnType) {}

    // Both are null only for a number outside 1 to kBufferCount. GetBuffer starts one when there is none.
    KwGroupBuffer* StartBuffer(int number, bool keep = false);
    KwGroupBuffer* GetBuffer(int number);

    std::optional<KwGroupRef> AddRecord(int number, const KwRecordBuf& record,
                                        GroupMode mode = GroupMode::Append);
    void AddSubValue(const KwGroupRef& owner, const KwRecordBuf& subValue);

    bool HasBuffer(int number, int tag);
    bool HasBufferWithText(int number, std::string_view text);

    // Insert the buffer with that tag or text into the stream and, unless it is kept, give it up. False
    // when there is no such buffer.
    bool WriteBuffer(int number, int tag, KeywordStream& stream, KeywordStream::Position position);
    bool WriteBufferWithText(int number, std::string_view text, KeywordStream& stream,
                             KeywordStream::Position position);

    // Gives up the number's current buffer, inserting it first unless it is kept.
    void FlushBuffer(int number, KeywordStream& stream, KeywordStream::Position position);
    // All go in at the same position, so they end up in descending order of their numbers.
    void FlushAll(KeywordStream& stream, KeywordStream::Position position);

private:
    using Place = std::unique_ptr<KwGroupBuffer>;

    template <class Predicate>
    Place* Find(int number, Predicate matches);
    Place* FindBuffer(int number, int tag);
    Place* FindBufferByText(int number, std::string_view text);
    void SetAside(Place buffer);

    ReturnType returnType_;
    std::array<Place, kBufferCount + 1> slots_;
    std::vector<Place> spares_;
};

}  // namespace korvan
