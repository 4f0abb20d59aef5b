// The keyword index: the entries written in data/index, and those that follow from the catalogue.
#include <fmt/format.h>

#include <algorithm>

#include "compiler/sections.h"
#include "kernel/text/folding.h"
#include "kernel/text/strings.h"
#include "platform/bytes.h"

namespace korvan::compiler {
namespace {

using Entry = IndexEntrySource;

constexpr std::pair<std::string_view, SysSection> kSections[] = {
    {"subject", SysSection::IndexBySubject},
    {"line", SysSection::IndexByFormLine},
    {"form", SysSection::IndexByForm},
};

// Splits the heading's first column: word 0 is "index", word 1 names the section and the rest are
// return types. A faulty line is reported but still returns an entry, so ParseIndex keeps it as
// the heading and goes on to check the rows below.
Entry ReadIndexLine(const Row& row) {
    const std::vector<std::string> words = Words(row.column(0));
    const std::string_view name = words.size() > 1 ? words[1] : std::string_view{};
    const auto* section = std::ranges::find(kSections, name, &std::pair<std::string_view, SysSection>::first);
    Entry model;
    for (std::size_t i = 2; i < words.size(); ++i)
        if (const std::optional<ReturnType> type = ParseReturnType(words[i]))
            model.types.insert(*type);
    // A word that is no return type adds nothing to types, so the sizes disagree: "index line"
    // with two good types gives 2 + 2 = 4 words, but with one bad type it gives 1 + 2 against 4.
    if (section == std::end(kSections) || model.types.empty() || model.types.size() + 2 != words.size())
        row.Error("expected: index subject|line|form TYPES");
    else
        model.section = section->second;
    return model;
}

// Takes the heading's entry by value, so each row starts with a fresh copy of its section and
// types.
Entry ReadEntry(const Row& row, Entry entry) {
    entry.place = row.place();
    entry.text = row.Texts(0, "entry", Entry::kLongestText);
    entry.description = row.size() > 3 ? row.Texts(3, "description", Entry::kLongestDescription) : entry.text;
    for (const std::string_view word : Words(row.column(2))) {
        // Brackets mark a secondary keyword and are cut off before the number is read: "(300)"
        // gives 300 with secondary set.
        const bool secondary = word.starts_with('(') && word.ends_with(')');
        const std::string_view number = secondary ? word.substr(1, word.size() - 2) : word;
        entry.keywords.push_back({row.Number(number, "a keyword number", kKeywordNumbers), secondary});
    }
    if (entry.keywords.size() > Entry::kMostKeywords)
        row.Error(fmt::format("an entry names at most {} keywords", Entry::kMostKeywords));
    return entry;
}

// The slips and forms: "T4A", "T2125", "RL-1", "TP-80", "CO-17" and the like.
bool IsFormName(std::string_view word) {
    // A digit must follow the prefix at once, which keeps ordinary words out: "T4A" passes on the
    // 4, "Total" fails on the o.
    return std::ranges::any_of(
        std::initializer_list<std::string_view>{"T", "RC", "NR", "AT", "RL-", "TP-", "CO-"},
        [&](std::string_view prefix) {
            return word.starts_with(prefix) && IsDigit(CharAt(word, prefix.size()));
        });
}

// Entries that follow from the catalogue: one for each topic, and one for each line, schedule and form
// that an English description mentions.
class DerivedEntries {
public:
    explicit DerivedEntries(const Catalogue& catalogue) : catalogue_(catalogue) {
        // Under a topic's name only the first keyword of each block is listed. Linked groups lie
        // outside the topics' ranges and are left out.
        for (const PlacedTopic& topic : catalogue.topics)
            for (int index = topic.firstIndex; index < topic.endIndex; ++index)
                if (catalogue[index].groupStart == index)
                    Add(SysSection::IndexBySubject, topic.source->name, index);
        for (int index = 1; index < catalogue.size(); ++index)
            AddMentions(index);
    }

    // Returns copies, so the result outlives the object: WriteIndex calls this on a temporary.
    std::vector<Entry> entries() const {
        std::vector<Entry> all;
        for (const auto& [key, entry] : entries_)
            all.push_back(entry);
        return all;
    }

private:
    void AddMentions(int index) {
        std::string previous;
        for (std::string word :
             Words(ReplaceChars(catalogue_[index].source->description.english, "(),;:/", ' '))) {
            if (word.ends_with('.'))
                word.pop_back();
            const bool numbered = IsDigit(CharAt(word, 0));
            if (numbered && EqualsIgnoringCase(previous, "line"))
                Add(SysSection::IndexByFormLine, {"Line " + word, "Ligne " + word}, index);
            else if (numbered && EqualsIgnoringCase(previous, "schedule"))
                Add(SysSection::IndexByForm, {"Schedule " + word, "Annexe " + word}, index);
            else if (IsFormName(word))
                Add(SysSection::IndexByForm, {word, word}, index);
            previous = word;
        }
    }

    void Add(SysSection section, const Bilingual& text, int index) {
        const PlacedKeyword& keyword = catalogue_[index];
        if (keyword.source->neutral)
            return;
        Entry& entry = entries_[{section, text.english}];
        // The constructor goes through the catalogue in rising order, so a repeat of the same
        // keyword can only be the last one added; a description that names a line twice adds it
        // once.
        if (!entry.keywords.empty() && entry.keywords.back().number == keyword.definition.number)
            return;
        entry.section = section;
        entry.text = entry.description = text;
        entry.keywords.push_back({keyword.definition.number, keyword.groupStart != index});
    }

    const Catalogue& catalogue_;
    std::map<std::pair<SysSection, std::string>, Entry> entries_;
};

// Orders "Line 99" before "Line 100".
std::string SortKey(std::string_view text) {
    constexpr std::size_t kNumberWidth = 8;
    std::string key;
    while (!text.empty()) {
        const std::string_view digits = LeadingDigits(text);
        key += digits.empty() ? FoldUpper(text.substr(0, 1)) : RightJustify(digits, kNumberWidth, '0');
        text.remove_prefix(std::max<std::size_t>(digits.size(), 1));
    }
    return key;
}

// longest must be at least the three characters of the ellipsis, since the subtraction is
// unsigned. With longest 10, a text of 12 keeps 7 characters plus "..."; blanks before the dots
// go, so the result may be shorter.
std::string Shortened(std::string_view text, std::size_t longest) {
    constexpr std::string_view kEllipsis = "...";
    if (text.size() <= longest)
        return std::string(text);
    return std::string(TrimTrailingBlanks(text.substr(0, longest - kEllipsis.size()))).append(kEllipsis);
}

Bytes Record(std::string_view text, std::string_view description, std::span<const IndexKeyword> keywords) {
    ByteWriter record;
    record.text(AnsiToOem(text), Entry::kLongestText + 1).zeros(48);
    record.text(AnsiToOem(Shortened(description, Entry::kLongestDescription)),
                Entry::kLongestDescription + 1);
    // The length counts 16-bit values, two for each keyword: three keywords give 6.
    record.zeros(2).u16(keywords.size() * 2);
    for (const IndexKeyword& keyword : keywords)
        record.i16(keyword.number).i16(keyword.secondary ? -1 : 1);
    return record.take();
}

// An entry with more keywords than a record holds continues in numbered ones.
void WriteEntry(const Entry& entry, Language language, SystemFileContent& file) {
    std::span<const IndexKeyword> left = entry.keywords;
    int part = 1;
    // Runs at least once, so an entry without keywords still gets its record.
    do {
        const std::string suffix = part == 1 ? "" : fmt::format(" ({})", part);
        // The suffix's length is taken off before shortening, so " (2)" is never cut away.
        const std::string text =
            Shortened(entry.text.in(language), Entry::kLongestText - suffix.size()) + suffix;
        const auto keywords = left.first(std::min(left.size(), Entry::kMostKeywords));
        file.AddRecord(entry.section, Record(text, entry.description.in(language), keywords));
        left = left.subspan(keywords.size());
        ++part;
    } while (!left.empty());
}

}  // namespace

// A heading holds for the rows up to the next one. Without a first heading the file is given up
// after one error, instead of one error for each row.
void ParseIndex(const std::vector<Row>& rows, Model& model) {
    std::optional<Entry> heading;
    for (const Row& row : rows) {
        if (row.size() == 1 && FirstWord(row.column(0)) == "index")
            heading = ReadIndexLine(row);
        else if (!heading)
            return row.Error("a file of the index starts with: index subject|line|form TYPES");
        else if (row.HasColumns({3, 5},
                                "English | French | keywords [| English description | French description]"))
            model.index.push_back(ReadEntry(row, *heading));
    }
}

void KeywordFileWriter::WriteIndex(const std::vector<IndexEntrySource>& written) {
    // A written entry takes the place of a derived one that reads the same.
    std::map<std::pair<SysSection, std::string>, Entry> entries;
    for (const Entry& entry : written) {
        if (!entry.types.contains(catalogue.type))
            continue;
        // Checked against this return type's catalogue, so an entry for several types must name
        // keywords that exist in each.
        for (const IndexKeyword& keyword : entry.keywords)
            if (!catalogue.indexByNumber.contains(keyword.number))
                diagnostics.Error(entry.place, fmt::format("there is no keyword {} ({})", keyword.number,
                                                           ReturnTypeName(catalogue.type)));
        const auto [other, isNew] =
            entries.emplace(std::pair(entry.section, SortKey(entry.text.in(language))), entry);
        if (!isNew)
            diagnostics.Error(entry.place,
                              fmt::format("this entry is already at {}", other->second.place.text()));
    }
    // emplace leaves an existing key alone, so the written entries must go in first; a derived one
    // with a taken key is dropped without an error.
    for (const Entry& entry : DerivedEntries(catalogue).entries())
        entries.emplace(std::pair(entry.section, SortKey(entry.text.in(language))), entry);
    for (const auto& [key, entry] : entries)
        WriteEntry(entry, language, file);
}

}  // namespace korvan::compiler
