/*
 * Writes the placed keywords of one catalogue, in one language, as binary sections of a system
 * file. Each writer builds its section in byte buffers and stores it in file.sections at the end,
 * so the writers do not depend on each other's order. Keyword rows are narrow: values that many of
 * them share go into common tables while the rows are written, and a row keeps only an index or
 * offset. Those tables can therefore be written only after the last reference has been asked for.
 */
#include <algorithm>
#include <numeric>

#include "compiler/sections.h"
#include "kernel/catalogue/stored_layout.h"
#include "kernel/text/folding.h"
#include "platform/bytes.h"

namespace korvan::compiler {
namespace {

// The tables that keywords share, because a row has only one or two bytes to point into each.
class SharedTables {
public:
    explicit SharedTables(Diagnostics& diagnostics) : diagnostics_(diagnostics) {}

    // The stored bytes are the key, so equal limits share one row. The index is the count of rows
    // before it: the first gets 0, the next different one 1, and a repeat of the first 0 again.
    std::size_t LimitsIndex(const KeywordLimits& limits, const Place& place) {
        const Bytes row =
            ByteWriter().f64(limits.minimum).f64(limits.maximum).u8(limits.count).u8(limits.width).take();
        const auto [known, isNew] = limitsIndexes_.emplace(row, limitsIndexes_.size());
        if (isNew)
            limits_.bytes(row);
        return Checked(known->second, UINT8_MAX, place, "over 256 combinations of min, max, count and width");
    }

    // Sets take three bytes each after the leading one, so offsets run 1, 4, 7 and so on; the 85th
    // lies at 253 and the 86th at 256, too far for one byte.
    std::size_t JurisdictionOffset(std::uint32_t word, const Place& place) {
        if (word == 1)
            return 0;
        const auto [known, isNew] = jurisdictionOffsets_.emplace(word, jurisdictions_.size());
        if (isNew)
            jurisdictions_.u16(word).u8(word >> 16);
        return Checked(known->second, UINT8_MAX, place, "over 85 different sets of jurisdictions");
    }

    // Strings are read by position only, so one may lie inside or across others.
    std::size_t StringReference(const std::string& text, const Place& place) {
        if (text.empty())
            return 0;
        const auto [known, isNew] = stringOffsets_.emplace(text, 0);
        if (isNew) {
            // A text that already occurs in the pool is not added: with "ABCA" in the pool, "CA"
            // is found at 2 and referred to as 3, because references count from 1 and 0 means
            // none. The pool only grows, so positions stay valid.
            known->second = strings_.find(text);
            if (known->second == std::string::npos) {
                known->second = strings_.size();
                strings_ += text;
            }
        }
        // Tests where the text ends. The limit is one below the u16 maximum because Write stores
        // the pool's size plus its terminator.
        Checked(known->second + text.size(), UINT16_MAX - 1, place,
                "for=, except= and columns= overflow their pool");
        return known->second + 1;
    }

    void Write(ByteWriter& section) const {
        // One less than the count lets 256 rows fit a byte. There is at least one row, because the
        // placeholder keyword writes one too.
        section.u8(limitsIndexes_.size() - 1).bytes(limits_.data());
        // The columns strings can contain zero bytes, so the stored size, not the terminator,
        // shows where the pool ends.
        section.u16(strings_.size() + 1).terminatedText(strings_);
        section.u16(jurisdictions_.size()).bytes(jurisdictions_.data());
    }

private:
    std::size_t Checked(std::size_t value, std::size_t most, const Place& place, std::string reason) const {
        if (value > most)
            diagnostics_.Error(place, std::move(reason));
        return value;
    }

    Diagnostics& diagnostics_;
    std::map<Bytes, std::size_t> limitsIndexes_;
    ByteWriter limits_;
    std::map<std::uint32_t, std::size_t> jurisdictionOffsets_;
    ByteWriter jurisdictions_ = ByteWriter().u8(0);  // offset 0 stands for "everywhere"
    std::map<std::string, std::size_t> stringOffsets_;
    std::string strings_;
};

unsigned TypeWord(const KeywordDefinition& keyword) {
    return static_cast<unsigned>(keyword.kind) |
           static_cast<unsigned>(keyword.rowClass) << stored::kRowClassShift |
           static_cast<unsigned>(keyword.dataType) << stored::kDataTypeShift;
}

unsigned FlagWord(const KeywordDefinition& keyword) {
    return static_cast<unsigned>(keyword.secondType) | (keyword.keyed ? stored::kKeyed : 0) |
           (keyword.uniqueCodes ? stored::kUniqueCodes : 0) |
           (keyword.countedOverAll ? stored::kCountedOverAll : 0) | (keyword.tracked ? stored::kTracked : 0) |
           (keyword.ownsLinkedRows ? stored::kOwnsLinkedRows : 0);
}

void WriteRow(const PlacedKeyword& keyword, SharedTables& tables, ByteWriter& section) {
    const KeywordDefinition& definition = keyword.definition;
    const Place& place = keyword.source->place;
    section.i16(definition.number)
        .u16(definition.groupId << stored::kGroupIdShift | definition.requiredLevel);
    section.u16(definition.enumeration).u16(tables.StringReference(keyword.applicability, place));
    section.u8(0).u8(tables.LimitsIndex(definition.limits, place));
    section.u8(0).u8(definition.yearBits);
    section.u8(tables.JurisdictionOffset(definition.jurisdictions, place)).u8(0);
    section.u16(TypeWord(definition)).u16(FlagWord(definition));
}

// The catalogue indexes in the order of their keys.
template <typename Key>
void WriteOrder(const std::vector<Key>& keys, ByteWriter& section) {
    std::vector<std::size_t> order(keys.size());
    std::iota(order.begin(), order.end(), 0);
    // keys[i] belongs to catalogue index i, so keys 30, 10, 20 give the order 1, 2, 0. Equal keys
    // stay in catalogue order.
    std::ranges::stable_sort(order, [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
    for (const std::size_t index : order)
        section.u16(index);
}

}  // namespace

void KeywordFileWriter::WriteKeywords() {
    constexpr int kHeaderSize = 20;
    ByteWriter section;
    // These fields add up to kHeaderSize: 4 + 4 + 2 + 2 + 4 + 4 = 20 bytes.
    section.u32(kHeaderSize)
        .zeros(4)
        .u16(kCatalogueYear)
        .zeros(2)
        .u32(catalogue.size())
        .u32(stored::kNameLength);

    SharedTables tables(diagnostics);
    std::vector<int> numbers;
    std::vector<std::string> names;
    for (const PlacedKeyword& keyword : catalogue.keywords) {
        WriteRow(keyword, tables, section);
        numbers.push_back(keyword.definition.number);
        names.push_back(FoldUpper(keyword.source->name.in(language)));
    }
    // These references go out at the end of the section but must be collected before tables.Write,
    // because asking for one can still add to the string pool.
    ByteWriter columnStrings;
    for (int index = 0; index < catalogue.firstOwnIndex; ++index)
        columnStrings.u16(tables.StringReference(catalogue[index].columns, catalogue[index].source->place));

    WriteOrder(numbers, section);
    tables.Write(section);
    WriteOrder(names, section);
    for (const PlacedKeyword& keyword : catalogue.keywords)
        section.text(AnsiToOem(keyword.source->name.in(language)), stored::kNameLength + 1);
    section.u16(catalogue.links.size());
    for (const KwLinkDefinition& link : catalogue.links)
        section.i16(link.owner).i16(link.groupStart).u8(link.column).u8(0);
    section.u16(catalogue.firstOwnIndex).bytes(columnStrings.data());
    file.sections[SysSection::Keywords] = section.take();
}

void KeywordFileWriter::WriteAliases() {
    ByteWriter rows;
    int count = 0;
    for (int index = 1; index < catalogue.size(); ++index) {
        for (const AliasSource& alias : catalogue[index].source->aliases) {
            rows.text(AnsiToOem(alias.name.in(language)), stored::kAliasNameSize).i16(index).i16(alias.code);
            ++count;
        }
    }
    file.sections[SysSection::Aliases] = ByteWriter().u16(count).bytes(rows.data()).take();
}

void KeywordFileWriter::WriteDescriptions() {
    ByteWriter offsets;
    ByteWriter texts;
    texts.u8(0);  // offset 0 stands for "no description"
    const auto add = [&](const Bilingual& text) {
        const std::size_t offset = texts.size();
        texts.terminatedText(AnsiToOem(text.in(language)));
        return offset;
    };
    for (const PlacedKeyword& keyword : catalogue.keywords) {
        const auto& byCode = keyword.source->descriptionsByCode;
        // The order here is fixed: the alternatives' texts go in first to learn their offsets,
        // then the main text, and the mark, count and table of codes follow directly behind it,
        // where they can be found without an offset of their own.
        ByteWriter alternatives;
        for (const auto& [code, text] : byCode)
            alternatives.u16(code).u32(add(text));
        offsets.u32(add(keyword.source->description));
        if (!byCode.empty())
            texts.u32(stored::kAlternativesMark).u16(byCode.size()).bytes(alternatives.data());
    }
    file.sections[SysSection::DescriptionOffsets] = offsets.take();
    file.sections[SysSection::Descriptions] = texts.take();
}

void KeywordFileWriter::WriteTopics() {
    ByteWriter index;
    ByteWriter records;
    // Topics lie end to end, so only first indexes are stored: a topic ends where the next begins,
    // and the last at the catalogue's size.
    index.u16(catalogue.topics.size() + 1).u16(catalogue.size());
    index.u32(0).u16(0);  // position 0 is no topic
    for (const PlacedTopic& topic : catalogue.topics) {
        index.u32(records.size()).u16(topic.firstIndex);
        records.terminatedText(std::to_string(topic.source->id));
        records.terminatedText(AnsiToOem(topic.source->name.in(language)))
            .terminatedText("")
            .terminatedText("");
    }
    file.sections[SysSection::TopicIndex] = index.take();
    file.sections[SysSection::TopicRecords] = records.take();
}

}  // namespace korvan::compiler
