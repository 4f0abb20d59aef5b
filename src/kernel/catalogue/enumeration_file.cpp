// The part of the enumeration table that reads the system file.
#include <algorithm>

#include "kernel/catalogue/enumeration_table.h"
#include "kernel/catalogue/stored_layout.h"
#include "platform/bytes.h"

namespace korvan {
namespace {

// What differs between the versions of the file.
struct EntryFormat {
    explicit EntryFormat(int version)
        : hasLongRecords(version >= 5),
          textScale(version >= 8   ? stored::kEntryTextAlignment
                    : version >= 4 ? 8
                                   : 1) {}

    bool hasLongRecords;
    std::size_t textScale;
};

EnumIndexRow ReadIndexRow(ByteReader& reader, int entryTotal) {
    const int first = std::min<int>(reader.u16(), entryTotal);
    const int count = reader.u16();
    return {.firstEntry = first,
            .entryCount = std::min(count % stored::kOpenListBias, entryTotal - first),
            .open = count >= stored::kOpenListBias,
            .width = reader.u16(),
            .freeTextCode = reader.u16()};
}

EnumEntry ReadEntry(ByteReader& reader, EntryFormat format, ByteSpan texts, ByteSpan jurisdictionPool) {
    EnumEntry entry;
    entry.code = format.hasLongRecords ? reader.i32() : reader.u16();
    entry.yearFlags = reader.u8();
    entry.level = reader.u8();
    const std::size_t position = reader.u16() * format.textScale;
    const std::size_t length = std::clamp<std::size_t>(reader.u8(), 1, stored::kLongestEntryText + 1) - 1;
    entry.storedText = LoadTextAt(texts, position, length);
    const unsigned flags = reader.u8();
    entry.onlyOnce = (flags & stored::kEntryOnlyOnce) != 0;
    entry.heading = (flags & stored::kEntryHeading) != 0;
    if (const std::size_t offset = reader.u16(); offset != 0)
        entry.jurisdictions = LoadAt<std::uint32_t>(jurisdictionPool, offset);
    entry.groupBits = reader.u16();
    reader.skip(format.hasLongRecords ? 8 : 0);
    return entry;
}

}  // namespace

std::unique_ptr<EnumerationTable> EnumerationTable::LoadEnumerations(const SysFileIn& file,
                                                                     const KeywordDictionary& dictionary,
                                                                     const KernelGlobals& globals,
                                                                     const Messenger& messenger) {
    const auto section = [&](SysSection number) { return file.Section(number).value_or(ByteSpan{}); };
    auto table = std::make_unique<EnumerationTable>(dictionary, globals, messenger, file.version());

    ByteReader index(section(SysSection::EnumIndex));
    const int rowTotal = index.u16();
    const int entryTotal = index.u16();
    const std::size_t poolPosition = file.version() >= 4 ? index.u32() : index.u16();
    while (table->size() < rowTotal && index.ok())
        table->rows_.push_back(ReadIndexRow(index, entryTotal));

    const ByteSpan texts = section(SysSection::EnumTexts);
    ByteReader pool(texts, poolPosition);
    const ByteSpan jurisdictionPool = pool.bytes(pool.u16());

    ByteReader entries(section(SysSection::EnumEntries));
    while (std::ssize(table->entries_) < entryTotal && entries.ok())
        table->entries_.push_back(ReadEntry(entries, EntryFormat(file.version()), texts, jurisdictionPool));

    if (!index.ok() || !pool.ok() || !entries.ok())
        return nullptr;
    return table;
}

}  // namespace korvan
