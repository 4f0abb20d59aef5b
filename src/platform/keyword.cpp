/*
 * Cuts the keyword section of an open system file into its tables, and composes the names of the
 * keyword and message files. Locate reads one of two header layouts, chosen by the file's version,
 * and then takes the tables in their stored order, since each begins where the last one ended. The
 * spans point into the file's own bytes, so the file must outlive them.
 */
#include "platform/keyword.h"

#include <fmt/format.h>

#include "platform/bytes.h"

namespace korvan {

std::optional<KeywordSection> KeywordSection::Locate(const SysFileIn& file) {
    constexpr int kFirstVersionWithLongHeader = 5;
    constexpr int kOldNameWidth = 12;
    constexpr std::size_t kMostRows = 0x7FFF;

    const ByteSpan bytes = file.Section(SysSection::Keywords).value_or(ByteSpan{});
    ByteReader reader(bytes);
    KeywordSection section;
    std::size_t count = 0;
    if (file.version() < kFirstVersionWithLongHeader) {
        section.catalogueYear = reader.u16();
        count = reader.u16();
        section.nameWidth = kOldNameWidth;
    } else {
        // The header opens with its own length, so taking that many bytes leaves the reader at the
        // first table.
        const ByteSpan header = reader.bytes(LoadAt<std::uint32_t>(bytes, 0));
        section.catalogueYear = LoadAt<std::uint16_t>(header, 8);
        count = LoadAt<std::uint32_t>(header, 12);
        section.nameWidth = LoadAt<std::int32_t>(header, 16);
    }
    // Tested before the sizes below are computed: a negative width would become a huge unsigned
    // factor.
    if (count == 0 || count > kMostRows || section.nameWidth <= 0)
        return std::nullopt;

    section.rows = reader.bytes(count * kRowSize);
    section.numberOrder = reader.bytes(count * sizeof(std::uint16_t));
    // The stored byte is one less than the number of limits: 3 means four of them, or 72 bytes.
    section.limits = reader.bytes((reader.u8() + 1U) * kLimitsSize);
    section.applicabilityPool = reader.bytes(reader.u16());
    section.jurisdictionPool = reader.bytes(reader.u16());
    section.nameOrder = reader.bytes(count * sizeof(std::uint16_t));
    section.names = reader.bytes(count * (static_cast<std::size_t>(section.nameWidth) + 1));
    // A catalogue without linked groups may stop here.
    if (!reader.atEnd()) {
        section.links = reader.bytes(reader.u16() * kLinkSize);
        section.columnStrings = reader.bytes(reader.u16() * sizeof(std::uint16_t));
    }
    if (!reader.ok())
        return std::nullopt;
    return section;
}

// The year is padded to two digits: 2005 gives "05".
std::string KeywordFileName(ReturnType type, int programYear, Language language) {
    return fmt::format("ZQ{}W1_{:02}.ZQ{}", static_cast<int>(type), programYear % 100,
                       static_cast<char>(language));
}

std::string MessageFileName(Language language) {
    return fmt::format("ZQW2.ZQ{}", static_cast<char>(language));
}

}  // namespace korvan
