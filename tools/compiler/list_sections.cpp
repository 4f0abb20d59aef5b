/*
 * Turns the lists of a catalogue into three sections of a keyword file: index rows, fixed-size
 * entries and texts. WriteLists goes through the list numbers in order, writes for each a row that
 * names its first entry, then hands the entries to EntryWriter. That class gathers entries, texts
 * and jurisdiction words in three buffers, where an entry refers to the other two by position. The
 * sections are put in the file only once the last list has fitted.
 */
#include <algorithm>

#include "compiler/sections.h"
#include "kernel/catalogue/stored_layout.h"
#include "kernel/text/strings.h"
#include "platform/bytes.h"

namespace korvan::compiler {
namespace {

// "{YEAR-1}" becomes the year marker and "-1". The stroke after a bare marker keeps what follows it apart.
std::string StoredText(std::string_view text) {
    constexpr std::string_view kField = "{YEAR";
    std::string result = AnsiToOem(text);
    for (std::size_t start = result.find(kField); start != std::string::npos; start = result.find(kField)) {
        // For "{YEAR-1}" the closing brace is at start + 7, so the offset is the two characters
        // from start + 5 and all eight are replaced. A field without a closing brace stays as
        // written and ends the loop, which would otherwise find the same start again.
        const std::size_t end = result.find('}', start);
        if (end == std::string::npos)
            break;
        const std::string offset = result.substr(start + kField.size(), end - start - kField.size());
        result.replace(start, end + 1 - start, stored::kYearMarker + (offset.empty() ? "/" : offset));
    }
    return result;
}

class EntryWriter {
public:
    EntryWriter(ReturnType type, Language language) : type_(type), language_(language) {}

    // An edition renames every entry that shares a text with the edition list, so that list shares none.
    void Add(const EntrySource& entry, bool sharesText) {
        const std::string text = StoredText(entry.text.in(language_));
        // count() divides the bytes written by kEntrySize, so the fields of one entry must add up
        // to exactly that size.
        entries.i32(entry.code).u8(YearFlags(entry)).u8(entry.level);
        entries.u16(sharesText ? SharedText(text) : NewText(text)).u8(text.size() + 1);
        entries.u8((entry.once ? stored::kEntryOnlyOnce : 0) | (entry.heading ? stored::kEntryHeading : 0));
        entries.u16(JurisdictionOffset(entry.jurisdictions)).u16(entry.groupBits).zeros(8);
    }

    std::size_t count() const { return entries.size() / stored::kEntrySize; }
    bool overflows() const {
        return std::max({count(), texts.size() / stored::kEntryTextAlignment, pool.size()}) > UINT16_MAX;
    }

    ByteWriter entries;
    ByteWriter texts;
    ByteWriter pool = ByteWriter().u32(0);  // offset 0 stands for "everywhere"

private:
    unsigned YearFlags(const EntrySource& entry) const {
        return IsBusiness(type_) ? entry.yearBits : entry.yearBits & ~stored::kUniqueYearFlag;
    }

    std::size_t NewText(const std::string& text) {
        // The position counts alignment units, not bytes, which lets 16 bits reach further. The
        // added unit leaves room after a text that would fill its last unit exactly.
        const std::size_t position = texts.size() / stored::kEntryTextAlignment;
        texts.text(text, (text.size() / stored::kEntryTextAlignment + 1) * stored::kEntryTextAlignment);
        return position;
    }

    std::size_t SharedText(const std::string& text) {
        const auto [known, isNew] = textPositions_.emplace(text, 0);
        if (isNew)
            known->second = NewText(text);
        return known->second;
    }

    std::size_t JurisdictionOffset(std::uint32_t word) {
        // The offset is taken before the word is appended, so it marks where the word starts. The
        // map begins with 0 at offset 0 to match the zero that opens the pool.
        const auto [known, isNew] = jurisdictionOffsets_.emplace(word, pool.size());
        if (isNew)
            pool.u32(word);
        return known->second;
    }

    ReturnType type_;
    Language language_;
    std::map<std::string, std::size_t> textPositions_;
    std::map<std::uint32_t, std::size_t> jurisdictionOffsets_{{0, 0}};
};

void WriteIndexRow(const ListSource& list, std::size_t firstEntry, Language language, ByteWriter& rows) {
    std::size_t width = 0;
    int freeTextCode = 0;
    for (const EntrySource& entry : list.entries) {
        width = std::max(width, SubstituteYear(entry.text.in(language), kProgramYear).size());
        if (entry.freeText)
            freeTextCode = entry.code;
    }
    // The field of such a list is also where the free text is typed.
    constexpr std::size_t kFreeTextWidth = 35;
    if (freeTextCode != 0)
        width = std::max(width, kFreeTextWidth);
    rows.u16(firstEntry).u16(std::ssize(list.entries) + (list.open ? stored::kOpenListBias : 0));
    rows.u16(width).u16(freeTextCode);
}

}  // namespace

void KeywordFileWriter::WriteLists() {
    const int last =
        std::max(stored::kLastYearRange, catalogue.lists.empty() ? 0 : catalogue.lists.rbegin()->first);
    const ListSource unused;
    EntryWriter writer(catalogue.type, language);
    ByteWriter rows;
    for (int number = 0; number <= last; ++number) {
        const auto found = catalogue.lists.find(number);
        const ListSource& list = found == catalogue.lists.end() ? unused : found->second;
        // The row comes before its entries, while count() is still the index of the first one. A
        // number without a list gets a row too, so that rows can be found by list number.
        WriteIndexRow(list, writer.count(), language, rows);
        for (const EntrySource& entry : list.entries)
            writer.Add(entry, number != stored::kEditionList);
        if (writer.overflows())
            return diagnostics.Error(list.place, "the lists of one return type overflow the file");
    }

    // The count and the text size are read here, before the entries are taken and the pool joins
    // the texts.
    file.sections[SysSection::EnumIndex] =
        ByteWriter().u16(last + 1).u16(writer.count()).u32(writer.texts.size()).bytes(rows.data()).take();
    file.sections[SysSection::EnumEntries] = writer.entries.take();
    file.sections[SysSection::EnumTexts] =
        writer.texts.u16(writer.pool.size()).bytes(writer.pool.data()).take();
}

}  // namespace korvan::compiler
