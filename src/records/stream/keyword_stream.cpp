/*
 * Reads, searches and edits a byte string of keyword records. Walking goes through NextPosition,
 * which finds the length of a record from its text, so a position is only meaningful if it is the
 * start of a record. Text enters through Append, which cuts it at a NUL and adds the terminator;
 * the other edits splice in bytes of streams built that way. Entries and texts handed out are
 * views into the bytes, and any edit can invalidate them.
 */
#include "records/stream/keyword_stream.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>

#include "kernel/text/numbers.h"
#include "kernel/text/strings.h"
#include "platform/bytes.h"
#include "records/stream/value_text.h"

namespace korvan {
namespace {

constexpr std::size_t kNumberSize = 2;

std::array<char, kNumberSize> EncodeNumber(int keyword) {
    // Low byte first on every platform: 9998 is 0x270E and is stored as 0E 27. Numbers must fit a
    // signed 16-bit value, as they are read back as one.
    const auto number = static_cast<std::uint16_t>(static_cast<std::int16_t>(keyword));
    return {static_cast<char>(number & 0xFF), static_cast<char>(number >> 8)};
}

// True when the text lies in these bytes, which may move as they grow.
bool LiesIn(std::string_view text, const std::string& bytes) {
    // std::less orders pointers even when they belong to different objects, where a plain < gives
    // no dependable answer.
    const std::less<const char*> before;
    return !before(text.data(), bytes.data()) && before(text.data(), bytes.data() + bytes.size());
}

}  // namespace

std::string_view OriginMarkOf(std::string_view text) {
    return text.substr(0, text.starts_with(kOriginMarker) ? 1 : 0);
}

std::string_view SkipOriginMark(std::string_view text) {
    return text.substr(OriginMarkOf(text).size());
}

int KwRecordBuf::integer() const {
    return TextToInt(SkipOriginMark(text));
}

double KwRecordBuf::amount() const {
    return TextToDouble(SkipOriginMark(text));
}

int KwRecordBuf::secondWord() const {
    return TextToInt(SkipFirstWord(text));
}

KeywordStream::KeywordStream(std::initializer_list<KwRecordBuf> records) {
    for (const KwRecordBuf& record : records)
        Append(record.keyword, record.text);
}

KeywordStream::KeywordStream(ByteSpan stored) {
    bytes_.reserve(stored.size() + 1);
    // A record needs its number and at least one more byte, so one or two bytes left at the end
    // are dropped. A last text without its NUL gets one from Append, which is the extra byte
    // reserved above.
    for (ByteReader reader(stored); reader.remaining() > kNumberSize;) {
        const int keyword = reader.i16();
        Append(keyword, reader.terminatedText());
    }
}

ByteSpan KeywordStream::bytes() const {
    return AsBytes(bytes_);
}

int KeywordStream::KeywordAt(Position position) const {
    return LoadAt<std::int16_t>(bytes(), position);
}

std::string_view KeywordStream::TextAt(Position position) const {
    return position < size() ? LoadTextAt(bytes(), position + kNumberSize, size()) : std::string_view{};
}

KwRecordBuf KeywordStream::ReadRecord(Position position) const {
    // Only the copy is cut to 254; NextPosition measures the full text, so a long record is still
    // stepped over whole.
    return {KeywordAt(position), std::string(TextAt(position).substr(0, KwRecordBuf::kMaxText))};
}

KeywordStream::Position KeywordStream::NextPosition(Position position) const {
    // Number, text and terminator: a record at 10 with the text "ABC" is followed by one at 10 + 2
    // + 3 + 1 = 16.
    return position < size() ? std::min(position + kNumberSize + TextAt(position).size() + 1, size())
                             : size();
}

std::optional<KeywordStream::Entry> KeywordStream::find(int keyword, Position from, int stop) const {
    // KeywordAt answers 0 at the end, so 0 cannot serve as a number to look for.
    if (keyword == 0)
        return std::nullopt;
    for (Position at = from; at < size(); at = NextPosition(at)) {
        const int number = KeywordAt(at);
        // Tested before the stop, so a search whose keyword equals its stop still finds the
        // record.
        if (number == keyword)
            return Entry{at, number, TextAt(at)};
        if (stop != 0 && number == stop)
            break;
    }
    return std::nullopt;
}

KeywordStream KeywordStream::slice(Position from, Position to) const {
    // A range that ends at or before its start gives an empty stream.
    return KeywordStream(Slice(bytes(), from, to > from ? to - from : 0));
}

void KeywordStream::Append(int keyword, std::string_view text) {
    text = text.substr(0, text.find('\0'));
    // Growing the string could free the bytes the text points to. The copy lies elsewhere, so the
    // second call goes straight through.
    if (LiesIn(text, bytes_)) {
        const std::string copy(text);
        Append(keyword, copy);
        return;
    }
    const std::array number = EncodeNumber(keyword);
    bytes_.append(number.data(), number.size()).append(text).push_back('\0');
}

void KeywordStream::Append(const KeywordStream& records) {
    bytes_ += records.bytes_;
}

void KeywordStream::Insert(Position position, const KeywordStream& records) {
    Replace(position, position, records);
}

void KeywordStream::Replace(Position from, Position to, const KeywordStream& records) {
    // Replacing at size() appends. Both ends must be record starts, or the bytes left over would
    // be read as a number.
    if (from <= size() && from <= to)
        bytes_.replace(from, to - from, records.bytes_);
}

void KeywordStream::ReplaceRecord(Position position, const KeywordStream& records) {
    Replace(position, NextPosition(position), records);
}

void KeywordStream::SetKeyword(Position position, int keyword) {
    // Overwrites the two bytes in place, so the size and every other position stay valid.
    if (position + kNumberSize < size())
        bytes_.replace(position, kNumberSize, EncodeNumber(keyword).data(), kNumberSize);
}

std::optional<std::string> ReadStreamKeywordText(const KeywordStream& stream, int keyword,
                                                 KeywordStream::Position from, int stop) {
    constexpr std::size_t kLongest = 60;
    const auto entry = stream.find(keyword, from, stop);
    if (!entry)
        return std::nullopt;

    std::string text(ParseValueText(entry->text, Columns::One).value.substr(0, kLongest));
    if (const std::size_t marker = text.find(kFreeTextSeparator); marker != std::string::npos) {
        // Removes the part from the first blank through the separator, or everything up to and
        // including the separator when no blank comes before it.
        const std::size_t blank = text.find(' ');
        const std::size_t start = blank < marker ? blank : 0;
        text.erase(start, marker + kFreeTextSeparator.size() - start);
    }
    return text;
}

}  // namespace korvan
