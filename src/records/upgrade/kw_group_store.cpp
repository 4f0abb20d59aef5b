/*
 * Gathers records in numbered buffers and later inserts a buffer's records into a stream as one
 * block. The current buffer of each number sits in slots_; starting another moves the older one to
 * spares_, where a search by tag or text still finds it. Adding a record yields a reference,
 * through which its sub-values are then added to the same buffer. Writing gives a buffer up unless
 * it is kept, and flushing deals with the current buffers only, not with the spares.
 */
#include "records/upgrade/kw_group_store.h"

#include <algorithm>

#include "kernel/text/numbers.h"
#include "kernel/text/strings.h"

namespace korvan {
namespace {

// The section that a T1 buffer opens: its group, and the key record, whose code counts up along a range
// of buffers. No buffer closes its section; that runs until the next one starts.
struct InitialRecords {
    int firstBuffer;
    int lastBuffer;
    int group;
    int keyword;
    int firstCode;
};

// A group of 0 opens no section and a keyword of 0 adds no key record: buffer 3 starts with group
// 98 alone, buffer 51 with a 14284 of "7" alone. A number in no row, such as 4, starts empty. The
// ranges do not overlap, so at most one row applies.
constexpr InitialRecords kInitialRecordsT1[] = {
    {1, 2, 107, 13404, 1},   {3, 3, 98, 0, 0},         {11, 11, 107, 13404, 5}, {14, 14, 46, 13995, 1},
    {15, 15, 46, 13995, 6},  {16, 16, 46, 13995, 4},   {17, 17, 46, 13995, 3},  {18, 18, 42, 12033, 6},
    {19, 36, 132, 14139, 1}, {37, 42, 134, 14146, 1},  {43, 49, 133, 14143, 1}, {51, 51, 0, 14284, 7},
    {52, 52, 133, 14143, 8}, {53, 53, 187, 14590, 15}, {54, 54, 187, 14590, 1}, {55, 55, 187, 14590, 6},
};

KeywordStream InitGroupBufferT1(int number) {
    KeywordStream records;
    for (const InitialRecords& row : kInitialRecordsT1) {
        if (number < row.firstBuffer || number > row.lastBuffer)
            continue;
        if (row.group != 0)
            records.Append(kGroupStart, std::to_string(row.group));
        // Buffer 20 lies in the row from 19 to 36, so it starts with group 132 and a 14139 of 1 +
        // 20 - 19 = 2.
        if (row.keyword != 0)
            records.Append(row.keyword, std::to_string(row.firstCode + number - row.firstBuffer));
    }
    return records;
}

KeywordStream InitGroupBufferT2(int number) {
    constexpr int kLinkedRowsBuffer = 5;
    return number == kLinkedRowsBuffer ? KeywordStream{{kLinkedRowsStart, ""}} : KeywordStream{};
}

KeywordStream EncodeBoundedRecord(const KwRecordBuf& record) {
    return {{record.keyword, record.text.substr(0, KwGroupBuffer::kMaxText)}};
}

// The origin mark comes from the text already held, not from the record being added: "=10.50" plus
// 4.25 gives "=14.75".
std::string Sum(const KwRecordBuf& record, std::string_view other) {
    return std::string(OriginMarkOf(other)) +
           FormatFixedDecimals(record.amount() + TextToDouble(SkipOriginMark(other)), 2);
}

// Buffer numbers start at 1 and index slots_ directly, so the array has one place more than there
// are buffers and place 0 stays unused.
bool IsBufferNumber(int number) {
    return number >= 1 && number <= KwGroupStore::kBufferCount;
}

bool Write(std::unique_ptr<KwGroupBuffer>* place, KeywordStream& stream, KeywordStream::Position position) {
    if (!place)
        return false;
    stream.Insert(position, (*place)->records);
    // Resetting a spare leaves an empty place in spares_, which Find passes over and SetAside
    // fills again.
    if (!(*place)->keep)
        place->reset();
    return true;
}

}  // namespace

KeywordStream::Position KwGroupBuffer::AddRecord(const KwRecordBuf& record, GroupMode mode) {
    if (mode != GroupMode::Append) {
        const bool byCode = mode == GroupMode::AddAmountByCode;
        for (const KeywordStream::Entry held : records) {
            // By code, the second words are compared as numbers, and a record of the same keyword
            // with another code is passed over.
            if (held.keyword != record.keyword ||
                (byCode && TextToInt(SkipFirstWord(held.text)) != record.secondWord()))
                continue;
            std::string total = Sum(record, held.text);
            // Sum returns the amount alone, so the code has to be put back: "10.00 5" and "2.50 5"
            // become "12.50 5".
            if (byCode)
                total.append(" ").append(SkipFirstWord(record.text));
            records.ReplaceRecord(held.position, EncodeBoundedRecord({record.keyword, total}));
            // The replaced record still begins at the same position, so that remains valid for the
            // sub-values to come. Returning at once also keeps the loop from walking on through a
            // stream that has just changed.
            return held.position;
        }
    }
    // Taken before the append: the old end of the stream is where the new record begins.
    const KeywordStream::Position position = records.size();
    records.Append(EncodeBoundedRecord(record));
    return position;
}

// Only the owner's own sub-values can match: those of a later record are another amount's.
void KwGroupBuffer::AddSubValue(KeywordStream::Position owner, const KwRecordBuf& subValue) {
    const KeywordStream::Position behindOwner = records.NextPosition(owner);
    for (auto at = behindOwner; IsSubValueNumber(records.KeywordAt(at)); at = records.NextPosition(at)) {
        if (records.KeywordAt(at) == subValue.keyword) {
            records.ReplaceRecord(at, {{subValue.keyword, Sum(subValue, records.TextAt(at))}});
            return;
        }
    }
    // The insertion shifts whatever lies behind the owner, so positions of later records noted
    // earlier no longer hold.
    records.Insert(behindOwner, EncodeBoundedRecord(subValue));
}

KwGroupBuffer* KwGroupStore::StartBuffer(int number, bool keep) {
    if (!IsBufferNumber(number))
        return nullptr;
    Place& slot = slots_[number];
    // The older buffer keeps its address when it is set aside, because only the owning pointer
    // moves; a pointer returned for it earlier stays good until the buffer is given up.
    if (slot)
        SetAside(std::move(slot));

    // A new buffer has tag 0 and no text; one that is to be found by another tag or by text must
    // be given it through the returned pointer.
    slot = std::make_unique<KwGroupBuffer>(KwGroupBuffer{.number = number, .keep = keep});
    if (returnType_ == ReturnType::T1)
        slot->records = InitGroupBufferT1(number);
    else if (returnType_ == ReturnType::T2)
        slot->records = InitGroupBufferT2(number);
    return slot.get();
}

void KwGroupStore::SetAside(Place buffer) {
    // An emptied place is used again before the vector grows. Growing may move the places, so a
    // pointer from Find must not be held across this call.
    const auto free = std::ranges::find(spares_, Place{});
    (free != spares_.end() ? *free : spares_.emplace_back()) = std::move(buffer);
}

KwGroupBuffer* KwGroupStore::GetBuffer(int number) {
    return IsBufferNumber(number) && slots_[number] ? slots_[number].get() : StartBuffer(number);
}

std::optional<KwGroupRef> KwGroupStore::AddRecord(int number, const KwRecordBuf& record, GroupMode mode) {
    KwGroupBuffer* buffer = GetBuffer(number);
    if (!buffer)
        return std::nullopt;
    return KwGroupRef{number, buffer->AddRecord(record, mode)};
}

// The reference holds a number and a position, not the buffer itself, so it is good only while the
// buffer it came from is the current one of that number.
void KwGroupStore::AddSubValue(const KwGroupRef& owner, const KwRecordBuf& subValue) {
    if (KwGroupBuffer* buffer = GetBuffer(owner.buffer))
        buffer->AddSubValue(owner.owner, subValue);
}

// The current buffer is tried before the spares. Emptied places are filled again, so among several
// matching spares the first is not necessarily the oldest.
template <class Predicate>
KwGroupStore::Place* KwGroupStore::Find(int number, Predicate matches) {
    if (!IsBufferNumber(number))
        return nullptr;
    if (slots_[number] && matches(*slots_[number]))
        return &slots_[number];
    for (Place& spare : spares_)
        if (spare && spare->number == number && matches(*spare))
            return &spare;
    return nullptr;
}

KwGroupStore::Place* KwGroupStore::FindBuffer(int number, int tag) {
    return Find(number, [&](const KwGroupBuffer& buffer) { return buffer.tag == tag; });
}

KwGroupStore::Place* KwGroupStore::FindBufferByText(int number, std::string_view text) {
    return Find(number, [&](const KwGroupBuffer& buffer) {
        // A buffer without a text matches no text, not even an empty one.
        return buffer.text && EqualsIgnoringCase(*buffer.text, text);
    });
}

bool KwGroupStore::HasBuffer(int number, int tag) {
    return FindBuffer(number, tag) != nullptr;
}

bool KwGroupStore::HasBufferWithText(int number, std::string_view text) {
    return FindBufferByText(number, text) != nullptr;
}

bool KwGroupStore::WriteBuffer(int number, int tag, KeywordStream& stream, KeywordStream::Position position) {
    return Write(FindBuffer(number, tag), stream, position);
}

bool KwGroupStore::WriteBufferWithText(int number, std::string_view text, KeywordStream& stream,
                                       KeywordStream::Position position) {
    return Write(FindBufferByText(number, text), stream, position);
}

void KwGroupStore::FlushBuffer(int number, KeywordStream& stream, KeywordStream::Position position) {
    if (!IsBufferNumber(number))
        return;
    // The move empties the slot before anything is tested, so a kept buffer is dropped here too,
    // just without being inserted.
    if (const Place buffer = std::move(slots_[number]); buffer && !buffer->keep)
        stream.Insert(position, buffer->records);
}

void KwGroupStore::FlushAll(KeywordStream& stream, KeywordStream::Position position) {
    // With buffers 2 and 5 both flushed at position 100, 2 goes in first and 5 then pushes it
    // back, so the stream reads 5, 2.
    for (int number = 1; number <= kBufferCount; ++number)
        FlushBuffer(number, stream, position);
}

}  // namespace korvan
