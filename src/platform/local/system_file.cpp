/*
 * Packs numbered sections into one checksummed block of bytes and unpacks them again, refusing a
 * block that does not match its checksum. LocalSysFile then hands out views into the unpacked
 * sections, cutting a section of records at the lengths that AddRecord put there.
 */
#include "platform/local/system_file.h"

#include <zlib.h>

#include "platform/bytes.h"

namespace korvan {
namespace {

constexpr std::string_view kMagic = "KSYS";
constexpr std::size_t kTagWidth = 4;

std::uint32_t Checksum(ByteSpan bytes) {
    return static_cast<std::uint32_t>(crc32_z(0, bytes.data(), bytes.size()));
}

}  // namespace

void SystemFileContent::AddRecord(SysSection section, ByteSpan record) {
    // The length takes two bytes, so a record of 5 bytes adds 7 to the section.
    const Bytes framed = ByteWriter().u16(record.size()).bytes(record).take();
    Bytes& bytes = sections[section];
    bytes.insert(bytes.end(), framed.begin(), framed.end());
}

Bytes EncodeSystemFile(const SystemFileContent& content) {
    // The body is built first because its checksum stands before it.
    ByteWriter body;
    body.u16(content.version).u16(content.sections.size());
    for (const auto& [section, bytes] : content.sections)
        body.u16(static_cast<int>(section)).u32(bytes.size()).bytes(bytes);

    ByteWriter file;
    file.bytes(AsBytes(kMagic)).text(content.tag, kTagWidth).u32(Checksum(body.data())).bytes(body.data());
    return file.take();
}

std::optional<SystemFileContent> DecodeSystemFile(ByteSpan bytes) {
    ByteReader reader(bytes);
    if (reader.text(kMagic.size()) != kMagic)
        return std::nullopt;
    SystemFileContent content;
    content.tag = reader.text(kTagWidth);
    const std::uint32_t checksum = reader.u32();
    // The sum covers everything from byte 12 on, after the magic, the tag and the sum itself; the
    // tag is not covered.
    if (checksum != Checksum(Slice(bytes, reader.position())))
        return std::nullopt;

    content.version = reader.u16();
    for (int left = reader.u16(); left > 0 && reader.ok(); --left) {
        const SysSection section{reader.u16()};
        const ByteSpan body = reader.bytes(reader.u32());
        // If a section number occurs twice, the later one replaces the earlier.
        content.sections[section].assign(body.begin(), body.end());
    }
    if (!reader.ok())
        return std::nullopt;
    return content;
}

// The span points into content_ and is valid only as long as this object. An empty section is
// returned as an empty span, not as nothing.
std::optional<ByteSpan> LocalSysFile::Section(SysSection section) const {
    const auto found = content_.sections.find(section);
    if (found == content_.sections.end())
        return std::nullopt;
    return found->second;
}

std::vector<ByteSpan> LocalSysFile::Records(SysSection section) const {
    std::vector<ByteSpan> records;
    ByteReader reader(Section(section).value_or(ByteSpan{}));
    while (!reader.atEnd()) {
        const ByteSpan record = reader.bytes(reader.u16());
        // A record that could not be read whole is left out.
        if (reader.ok())
            records.push_back(record);
    }
    return records;
}

}  // namespace korvan
