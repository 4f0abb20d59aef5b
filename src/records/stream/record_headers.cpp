/*
 * Turns the two kinds of member record from stored bytes into structs and back. Decoding checks
 * that the header fits, reads its fields one after another and gives the bytes behind it to the
 * keyword stream; encoding writes the same fields in the same order and appends the stream's
 * bytes. No field carries an offset or a tag, so the reading and writing lists have to stay in
 * step: a field added, moved or resized in one of them shifts everything behind it.
 */
#include "records/stream/record_headers.h"

#include <algorithm>

#include "platform/bytes.h"

namespace korvan {
namespace {

// The word that holds the status code.
constexpr int kStatusFieldMask = 0x3F;
// From the low end the word holds six bits of code, six of year, one marital flag and three other
// bits. Code 5, year 30 and the flag give 5 + 30 * 64 + 4096 = 6021; reading takes 6021 & 63 = 5,
// then 94 & 63 = 30, then 1.
constexpr int kStatusYearShift = 6;
constexpr int kOtherMaritalShift = 12;
constexpr int kOtherBitsShift = 13;

// Only the low four bits of the year header's last word count; the mask is applied in reading and
// in writing.
constexpr int kMergeStateMask = 0x0F;

std::string ReadText(ByteReader& in, std::size_t width) {
    return std::string(in.text(width));
}

// The widths read here add up to kSize, 150 bytes, which is where Decode lets the stream begin.
PermRecordHeader ReadPermHeader(ByteReader& in) {
    PermRecordHeader header;
    header.clientNumber = in.i32();
    header.officeCode = ReadText(in, 4);
    header.name = AsText(in.bytes(PermRecordHeader::kNameSize));
    header.partnerOrYearEnd = in.i32();
    header.parentId = in.i32();
    header.memberStamp = in.i32();
    header.writerVersion = in.u16();
    header.idNumber = ReadText(in, 11);
    header.layoutMark = in.u8();
    header.birthDate = ReadText(in, 10);
    header.maritalStatus = ReadText(in, 2);
    header.sex = ReadText(in, 1);
    header.language = ReadText(in, 1);
    header.province = ReadText(in, 2);
    header.role = ReadText(in, 2);
    header.summaryStatus = in.u32();
    header.saveTime = in.i32();
    header.saveCount = in.i32();
    header.kw706 = ReadText(in, 1);
    header.statusRuleCode = in.u8();
    header.nameFlags = in.u8();
    header.acceptedFields = in.u16();
    header.planningYear = in.u8();
    // The foreign bytes lie at offsets 130, 131 and 133, with relationClass between them at 132,
    // so these four reads cannot be grouped by field.
    header.foreignAt130[0] = in.u8();
    header.foreignAt130[1] = in.u8();
    header.relationClass = in.u8();
    header.foreignAt130[2] = in.u8();

    const int status = in.u16();
    header.statusCode = status & kStatusFieldMask;
    header.statusYear = status >> kStatusYearShift & kStatusFieldMask;
    header.otherMaritalStatus = (status >> kOtherMaritalShift & 1) != 0;
    // No mask is needed: a 16-bit word shifted by 13 leaves at most three bits.
    header.otherStatusBits = status >> kOtherBitsShift;

    std::ranges::copy(in.bytes(header.foreignAt136.size()), header.foreignAt136.begin());
    return header;
}

// Fixed text widths keep each later field at its offset whatever the length of the strings. Code
// and year are masked before they are packed, so that a large value cannot spill into its
// neighbour: a year of 70 is stored as 6.
void WritePermHeader(ByteWriter& out, const PermRecordHeader& header) {
    out.i32(header.clientNumber)
        .text(header.officeCode, 4, ' ')
        .text(header.name, PermRecordHeader::kNameSize, ' ')
        .i32(header.partnerOrYearEnd)
        .i32(header.parentId)
        .i32(header.memberStamp)
        .u16(header.writerVersion)
        .text(header.idNumber, 11, ' ')
        .u8(header.layoutMark)
        .text(header.birthDate, 10, ' ')
        .text(header.maritalStatus, 2, ' ')
        .text(header.sex, 1, ' ')
        .text(header.language, 1, ' ')
        .text(header.province, 2, ' ')
        .text(header.role, 2, ' ')
        .u32(header.summaryStatus)
        .i32(header.saveTime)
        .i32(header.saveCount)
        .text(header.kw706, 1, ' ')
        .u8(header.statusRuleCode)
        .u8(header.nameFlags)
        .u16(header.acceptedFields)
        .u8(header.planningYear)
        .u8(header.foreignAt130[0])
        .u8(header.foreignAt130[1])
        .u8(header.relationClass)
        .u8(header.foreignAt130[2])
        .u16((header.statusCode & kStatusFieldMask) |
             (header.statusYear & kStatusFieldMask) << kStatusYearShift |
             int{header.otherMaritalStatus} << kOtherMaritalShift | header.otherStatusBits << kOtherBitsShift)
        .bytes(header.foreignAt136);
}

}  // namespace

std::optional<PermRecord> PermRecord::Decode(ByteSpan stored) {
    // Exactly 150 bytes are enough; the stream then gets an empty span.
    if (stored.size() < PermRecordHeader::kSize)
        return std::nullopt;
    ByteReader in(stored);
    return PermRecord{ReadPermHeader(in), KeywordStream(stored.subspan(PermRecordHeader::kSize))};
}

// Does not test the size limit. That is left to fits(), which wants the total to be below
// kMaxSize, not equal to it.
Bytes PermRecord::Encode() const {
    ByteWriter out;
    WritePermHeader(out, header);
    return out.bytes(stream.bytes()).take();
}

// The status word and the merge state are not named here, so they start at 0.
YearRecordHeader InitYearRecordHeader(const PermRecordHeader& permanent) {
    return {.clientId = permanent.clientNumber,
            .writerVersion = permanent.writerVersion,
            .memberStamp = permanent.memberStamp,
            .saveCount = permanent.saveCount};
}

std::optional<YearRecord> YearRecord::Decode(ByteSpan stored) {
    if (stored.size() < YearRecordHeader::kSize)
        return std::nullopt;
    ByteReader in(stored);
    // Braces make the reads run from left to right, so the initializers consume the bytes in
    // stored order: 4 + 2 + 4 + 4 + 4 + 2 = 20, the header's kSize.
    return YearRecord{.header = {.clientId = in.i32(),
                                 .writerVersion = in.u16(),
                                 .memberStamp = in.i32(),
                                 .saveCount = in.i32(),
                                 .statusWord = in.u32(),
                                 .mergeState = in.u16() & kMergeStateMask},
                      .stream = KeywordStream(stored.subspan(YearRecordHeader::kSize))};
}

Bytes YearRecord::Encode() const {
    return ByteWriter()
        .i32(header.clientId)
        .u16(header.writerVersion)
        .i32(header.memberStamp)
        .i32(header.saveCount)
        .u32(header.statusWord)
        .u16(header.mergeState & kMergeStateMask)
        .bytes(stream.bytes())
        .take();
}

}  // namespace korvan
