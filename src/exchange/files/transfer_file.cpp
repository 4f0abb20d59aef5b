/*
 * Reads and writes the file that carries a family's keyword streams: a header with the number of
 * members, then for each member a header with its length in bytes and the stream itself. Both ways
 * of reading first cut the buffer into members and then refuse those larger than a year record.
 * The remaining functions build the file's path and take decoded values out of a stream.
 */
#include "exchange/files/transfer_file.h"

#include <fmt/format.h>

#include "kernel/setup/kernel_globals.h"
#include "kernel/text/numbers.h"
#include "kernel/text/strings.h"
#include "platform/bytes.h"
#include "platform/data_folders.h"
#include "platform/files.h"
#include "records/stream/record_headers.h"

namespace korvan {
namespace {

// Both headers begin with a tag and hold one number, in decimal digits.
struct HeaderLayout {
    std::string_view tag;
    std::size_t size;
    std::size_t numberAt;
    std::size_t numberWidth;
};
// The writer fills everything but tag and number with blanks. A member of 1234 bytes has "FMEM",
// blanks up to offset 28 and the number right-justified in the last 6 of 34 bytes.
constexpr HeaderLayout kFileHeader{"WEB2ZQ1", 336, 20, 4};
constexpr HeaderLayout kMemberHeader{"FMEM", 34, 28, 6};

constexpr std::size_t kLongestMemberName = 128;

// The header's bytes are consumed even when it is refused. A negative number is refused because
// the cast would turn it into an enormous count or length.
std::optional<std::size_t> ReadHeader(ByteReader& in, const HeaderLayout& layout) {
    const ByteSpan header = in.bytes(layout.size);
    const int number = TextToInt(LoadTextAt(header, layout.numberAt, layout.numberWidth));
    if (!AsText(header).starts_with(layout.tag) || number < 0)
        return std::nullopt;
    return static_cast<std::size_t>(number);
}

void WriteHeader(ByteWriter& out, const HeaderLayout& layout, std::size_t number) {
    out.text(layout.tag, layout.numberAt, ' ');
    out.text(RightJustify(std::to_string(number), layout.numberWidth), layout.size - layout.numberAt, ' ');
}

bool FitsYearRecord(ByteSpan member) {
    return member.size() <= YearRecord::kStreamCapacity;
}

}  // namespace

std::filesystem::path TransferFilePath(const KernelGlobals& globals, int familyHeadId) {
    return data_folders::YearFolder(globals.dataFolder, globals.returnType, globals.taxYear) /
           data_folders::kWebData / std::to_string(familyHeadId);
}

TransferFileReader::TransferFileReader(const std::filesystem::path& path)
    : content_(ReadWholeFile(path).value_or(Bytes{})) {}

TransferFileReader::TransferFileReader(Bytes content) : content_(std::move(content)) {}

// The spans point into content_ and are valid as long as the reader is.
std::vector<ByteSpan> TransferFileReader::LocateMembers() const {
    ByteReader in(content_);
    const std::size_t count = ReadHeader(in, kFileHeader).value_or(0);
    std::vector<ByteSpan> members;
    while (members.size() < count) {
        const std::optional<std::size_t> length = ReadHeader(in, kMemberHeader);
        // The next header's place follows from this length, so after a damaged member nothing
        // further can be located.
        if (!length || *length > in.remaining())
            break;
        members.push_back(in.bytes(*length));
    }
    return members;
}

std::optional<KeywordStream> TransferFileReader::ReadMember(int number) const {
    const std::vector<ByteSpan> members = LocateMembers();
    // Number 3 is index 2; 0 and negative numbers give index 0.
    const auto index = static_cast<std::size_t>(std::max(number, 1) - 1);
    if (index >= members.size() || !FitsYearRecord(members[index]))
        return std::nullopt;
    return KeywordStream(members[index]);
}

// An oversized member ends this list, while ReadMember can still reach those after it by number.
std::vector<KeywordStream> TransferFileReader::ReadMembers() const {
    std::vector<KeywordStream> members;
    for (const ByteSpan member : LocateMembers()) {
        if (!FitsYearRecord(member))
            break;
        members.emplace_back(member);
    }
    return members;
}

Bytes MakeTransferFile(std::span<const KeywordStream> members) {
    ByteWriter out;
    WriteHeader(out, kFileHeader, members.size());
    for (const KeywordStream& member : members) {
        WriteHeader(out, kMemberHeader, member.size());
        out.bytes(member.bytes());
    }
    return out.take();
}

std::optional<std::string> FindStreamValue(const KeywordStream& stream, int keyword) {
    // Keyword 0 is answered with nothing, without a search.
    const auto found = keyword != 0 ? stream.find(keyword) : std::nullopt;
    return found ? std::optional(DecodePercentEscapes(found->text)) : std::nullopt;
}

// A missing value leaves its place empty but keeps the punctuation, so a stream with none of the
// three gives two blanks and "()".
std::string FormatTransferMemberName(const KeywordStream& member) {
    const auto value = [&](int keyword) { return FindStreamValue(member, keyword).value_or(""); };
    return fmt::format("{} {} ({})", value(103), value(102), value(108)).substr(0, kLongestMemberName);
}

}  // namespace korvan
