/*
 * Finds the models for new returns in a tagged client extract, and builds extracts of the same
 * layout. Each query cuts the whole buffer into records and walks them in file order, remembering
 * the last year and client, and for member records the plan too, because a member record names
 * none of these itself. The writer is the mirror image: its caller names year, client and plan
 * before adding records, and finishes by taking the buffer. Member contents travel behind a blank
 * library header, optionally compressed, with a checksum that the reader verifies before it hands
 * them over.
 */
#include "exchange/files/template_file.h"

#include <fmt/format.h>

#include "kernel/setup/kernel_globals.h"
#include "platform/bytes.h"
#include "platform/compression.h"
#include "platform/files.h"
#include "platform/host.h"
#include "records/stream/record_headers.h"

namespace korvan {
namespace {

constexpr std::size_t kFileHeaderSize = 56;
// The 16-bit count fills the last two bytes of the 56-byte file header.
constexpr std::size_t kClientCountAt = 54;
constexpr std::size_t kRecordStartSize = 8;
constexpr std::size_t kLongestRecord = 65526;

constexpr std::string_view kFamilyTag = "EXF";
constexpr std::string_view kYearTag = "EXY";
constexpr std::string_view kClientTag = "EXC";
constexpr std::string_view kPlanTag = "EXP";
constexpr std::string_view kMemberRecordTag = "EXR";
constexpr std::string_view kFamilyEndTag = "EXT";
constexpr std::string_view kEndTag = "EXX";

constexpr std::size_t kClientRecordSize = 58;
constexpr std::size_t kNameAt = 38;
// The 8 bytes of length and tag, then the 24 bytes of fields that AddRecord puts in front of the
// data.
constexpr std::size_t kMemberDataAt = 32;
// The data library's own header, in front of a member record's contents.
constexpr std::size_t kStoredHeaderSize = 18;

// The value comes straight from a byte of the file, so others than these two can occur; Unpack
// passes over such records.
enum class Packing : std::uint8_t { Stored = 0, Compressed = 1 };

// The return type is part of the file's first four bytes: a type of value 1 gives 0xAEAEAEBE, one
// of value 2 gives 0xAEAEAEBF.
constexpr std::uint32_t MagicOf(ReturnType type) {
    return 0xAEAEAEBEU + static_cast<std::uint32_t>(type) - 1;
}

struct ExtractRecord {
    // A view into the extract's buffer, which must outlive the record. The tag decides which
    // accessors have meaning, since several kinds of record use the same offsets: bytes 8 and up
    // are a year, a plan or a record type.
    ByteSpan bytes;

    std::string_view tag() const { return LoadTextAt(bytes, 4, 4); }
    int number() const { return LoadAt<std::int32_t>(bytes, 8); }  // the year or the plan

    int clientId() const { return LoadAt<std::int32_t>(bytes, 12); }
    std::string clientName() const { return std::string(LoadTextAt(bytes, kNameAt, bytes.size())); }

    int recordType() const { return LoadAt<std::int16_t>(bytes, 8); }
    Packing packing() const { return Packing{LoadAt<std::uint8_t>(bytes, 18)}; }
    // The length is split: its low 16 bits are at 14 and the next 8 at 19. A plain length of 70000
    // is stored as 4464 and 1, and 4464 + 65536 gives 70000 again.
    std::size_t plainLength() const {
        return LoadAt<std::uint16_t>(bytes, 14) | std::size_t{LoadAt<std::uint8_t>(bytes, 19)} << 16;
    }
    std::size_t packedLength() const { return LoadAt<std::uint16_t>(bytes, 16); }
    std::uint32_t checksum() const { return LoadAt<std::uint32_t>(bytes, 24); }
    ByteSpan data(std::size_t length) const { return Slice(bytes, kMemberDataAt, length); }
};

// The records are views into `file`. The end tag itself is not returned, and a wrong magic number
// gives an empty list.
std::vector<ExtractRecord> SplitRecords(ByteSpan file, ReturnType type) {
    std::vector<ExtractRecord> records;
    if (LoadAt<std::uint32_t>(file, 0) != MagicOf(type))
        return records;
    for (ByteSpan rest = Slice(file, kFileHeaderSize);;) {
        const std::size_t length = LoadAt<std::uint32_t>(rest, 0);
        const ExtractRecord record{Slice(rest, 0, length)};
        // A length counts its own 8 bytes of length and tag, so less than that is damage, and a
        // zero would keep the loop on the same spot for good.
        if (length < kRecordStartSize || length > std::min(kLongestRecord, rest.size()) ||
            record.tag() == kEndTag)
            return records;
        records.push_back(record);
        rest = rest.subspan(length);
    }
}

// Nothing for a record that the scan passes over.
std::optional<Bytes> Unpack(const ExtractRecord& record, const Compression& compression) {
    // The limit passed here is the largest plain size that IsSound accepts: the library header
    // plus a full year record.
    if (record.packing() == Packing::Compressed)
        return compression.DecompBuff(record.data(record.packedLength()),
                                      kStoredHeaderSize + YearRecord::kMaxSize);
    if (record.packing() != Packing::Stored)
        return std::nullopt;
    const ByteSpan data = record.data(record.plainLength());
    return Bytes(data.begin(), data.end());
}

// The checksum covers the uncompressed bytes with the library header included. The minimum size is
// tested before the subtraction, which would otherwise wrap round to a huge unsigned number.
bool IsSound(const ExtractRecord& record, ByteSpan plain, const Compression& compression) {
    return plain.size() == record.plainLength() && plain.size() >= kStoredHeaderSize &&
           plain.size() - kStoredHeaderSize <= YearRecord::kMaxSize &&
           compression.Crc32(plain) == record.checksum();
}

// The choice of folder rests on existence alone, so an office file that exists but cannot be read
// does not lead back to the system folder. A failed read gives an empty buffer, not an error.
Bytes ReadTemplateFile(const EditorHostContext_t& host, const KernelGlobals& globals) {
    const std::string name = TemplateFileName(globals.returnType, globals.language);
    const std::filesystem::path& folder =
        FileExists(host.dataRoot / name) ? host.dataRoot : host.systemFolder;
    return ReadWholeFile(folder / name).value_or(Bytes{});
}

}  // namespace

// The language's value is used as a character: type 1 with a language of value 'E' gives
// "ZQ1WM.ZQE".
std::string TemplateFileName(ReturnType type, Language language) {
    return fmt::format("ZQ{}WM.ZQ{}", static_cast<int>(type), static_cast<char>(language));
}

TemplateFile::TemplateFile(const EditorHostContext_t& host, const KernelGlobals& globals)
    : TemplateFile(ReadTemplateFile(host, globals), globals.returnType, globals.taxYear, *host.compression) {}

// The compression object is kept by reference and must outlive this one.
TemplateFile::TemplateFile(Bytes content, ReturnType type, int taxYear, const Compression& compression)
    : content_(std::move(content)), type_(type), taxYear_(taxYear), compression_(compression) {}

// Clients named before the first year record, or under another year, are left out. An id that
// occurs twice in the year is listed twice.
std::vector<TemplateEntry> TemplateFile::ListTemplates(std::size_t most) const {
    std::vector<TemplateEntry> templates;
    bool inYear = false;
    for (const ExtractRecord& record : SplitRecords(content_, type_)) {
        if (record.tag() == kYearTag)
            inYear = record.number() == taxYear_;
        else if (record.tag() == kClientTag && inYear && templates.size() < most)
            templates.push_back({record.clientId(), record.clientName()});
    }
    return templates;
}

// Year, client and plan are tracked independently: a new client does not reset the plan, nor a new
// year the client. A record counts when all three match at that point, and the first sound one of
// the wanted type is returned.
std::optional<ExtractMemberRecord> TemplateFile::ReadExtractMemberRecord(int clientId, int recordType) const {
    bool inYear = false;
    bool inReturn = false;
    std::optional<std::string> name;  // set while the records are the wanted client's
    for (const ExtractRecord& record : SplitRecords(content_, type_)) {
        const std::string_view tag = record.tag();
        if (tag == kYearTag) {
            inYear = record.number() == taxYear_;
        } else if (tag == kClientTag) {
            // An optional rather than a plain string, so that a client whose name is blank still
            // counts as found.
            name = record.clientId() == clientId ? std::optional(record.clientName()) : std::nullopt;
        } else if (tag == kPlanTag) {
            inReturn = record.number() == 0;
        } else if (tag == kMemberRecordTag && inYear && name && inReturn &&
                   record.recordType() == recordType) {
            const std::optional<Bytes> plain = Unpack(record, compression_);
            // A record that yields no plain bytes is skipped and the search goes on, whereas one
            // that unpacks but is unsound ends it.
            if (!plain)
                continue;
            if (!IsSound(record, *plain, compression_))
                return std::nullopt;
            // IsSound has made certain that the library header's 18 bytes are there to be dropped.
            return ExtractMemberRecord{*name, Bytes(plain->begin() + kStoredHeaderSize, plain->end())};
        }
    }
    return std::nullopt;
}

// The fields written here take 33 bytes; the resize fills the rest of the header with zeros, which
// also starts the client count at 0.
ExtractWriter::ExtractWriter(ReturnType type, const Compression& compression, bool compress)
    : compression_(compression), compress_(compress) {
    constexpr int kFirstVolume = 1;
    constexpr char kFormatMark = '-';
    bytes_ = ByteWriter().u32(MagicOf(type)).u32(0).u16(kFirstVolume).zeros(22).u8(kFormatMark).take();
    bytes_.resize(kFileHeaderSize);
}

// The stored length includes the 8 bytes of length and tag, so a record holding one 4-byte number
// has length 12.
ExtractWriter& ExtractWriter::Append(std::string_view tag, ByteSpan body) {
    const Bytes record = ByteWriter().u32(kRecordStartSize + body.size()).text(tag, 4).bytes(body).take();
    bytes_.insert(bytes_.end(), record.begin(), record.end());
    return *this;
}

ExtractWriter& ExtractWriter::AppendNumber(std::string_view tag, int number) {
    return Append(tag, ByteWriter().i32(number).data());
}

ExtractWriter& ExtractWriter::StartFamily(int familyId) {
    return AppendNumber(kFamilyTag, familyId);
}

ExtractWriter& ExtractWriter::StartYear(int taxYear) {
    return AppendNumber(kYearTag, taxYear);
}

// The count in the header is raised in place, so it needs no correction at the end. The body's 4 +
// 4 + 22 bytes put the name at offset 38 and leave it 20 characters.
ExtractWriter& ExtractWriter::StartClient(int clientId, std::string_view name) {
    const int clients = LoadAt<std::uint16_t>(bytes_, kClientCountAt) + 1;
    StoreAt<std::uint16_t>(bytes_, kClientCountAt, static_cast<std::uint16_t>(clients));
    return Append(kClientTag,
                  ByteWriter().i32(0).i32(clientId).zeros(22).text(name, kClientRecordSize - kNameAt).data());
}

// Plan 0 stands for the return itself. It has to be written too, because the reader ignores member
// records until it has seen it.
ExtractWriter& ExtractWriter::StartPlan(int plan) {
    return AppendNumber(kPlanTag, plan);
}

// The checksum is taken before compression, as IsSound expects. An uncompressed record gets a
// packed length of 0, since its plain length already tells how much data follows: 100 bytes of
// contents become 118 plain bytes and a record of 150.
ExtractWriter& ExtractWriter::AddRecord(int recordType, ByteSpan contents) {
    const Bytes plain = ByteWriter().zeros(kStoredHeaderSize).bytes(contents).take();
    const Bytes data = compress_ ? compression_.CompBuff(plain) : plain;
    ByteWriter body;
    body.i16(recordType).i32(0).u16(plain.size()).u16(compress_ ? data.size() : 0);
    body.u8(static_cast<int>(compress_ ? Packing::Compressed : Packing::Stored)).u8(plain.size() >> 16);
    body.u32(0).u32(compression_.Crc32(plain)).u32(0).bytes(data);
    return Append(kMemberRecordTag, body.data());
}

ExtractWriter& ExtractWriter::EndFamily() {
    return AppendNumber(kFamilyEndTag, 0);
}

// The buffer is moved out, so this must be the last call on the writer.
Bytes ExtractWriter::Finish() {
    Append(kEndTag, {});
    return std::move(bytes_);
}

}  // namespace korvan
