/*
 * Reads the rows of a file of lists into the model. A 'list' row opens a list, and the rows below
 * it add entries until the next one. An entry starts out neutral, with a text made from its code,
 * and then takes its own texts and attributes. In lists that are not open, the newest entry is
 * also compared with the texts seen so far.
 */
#include <fmt/format.h>

#include "compiler/model.h"
#include "kernel/catalogue/stored_layout.h"
#include "kernel/text/folding.h"
#include "kernel/text/strings.h"

namespace korvan::compiler {
namespace {

ListSource ReadListLine(const Row& row, const std::vector<std::string>& words) {
    // A missing name becomes an empty one here. From the third word on, the order is free, and the
    // number stays 0 if none is given.
    ListSource list{.place = row.place(), .name = words.size() > 1 ? words[1] : ""};
    for (std::size_t i = 2; i < words.size(); ++i) {
        if (words[i] == "open")
            list.open = true;
        else if (const std::optional<ReturnType> type = ParseReturnType(words[i]))
            list.types.insert(*type);
        else
            list.number = row.Number(words[i], "a list number", {1, 9999});
    }
    if (list.types.empty() || row.size() != 1)
        row.Error("expected: list NAME [NUMBER] TYPES [open]");
    return list;
}

std::uint16_t GroupBits(const Row& row, std::string_view letters) {
    unsigned bits = 0;
    for (const char letter : letters) {
        if (letter >= 'A' && letter <= 'P')
            bits |= 1U << (letter - 'A');
        else
            row.Error(fmt::format("groups are letters from A to P, not '{}'", letters));
    }
    return static_cast<std::uint16_t>(bits);
}

void ReadEntryAttribute(const Row& row, std::string_view word, EntrySource& entry) {
    const auto [name, value] = Attribute(word);
    if (name == "years")
        entry.yearBits = row.YearBits(value);
    else if (name == "only")
        entry.jurisdictions = row.Bits(value, 31);
    else if (name == "groups")
        entry.groupBits = GroupBits(row, value);
    else if (name == "level")
        entry.level = row.Number(value, name, {0, 7});
    else if (word == "once")
        entry.once = true;
    else if (word == "free-text")
        entry.freeText = true;
    else if (word == "heading")
        entry.heading = true;
    else
        row.Error(fmt::format("unknown attribute '{}'", word));
}

void ReadEntries(const Row& row, ListSource& list) {
    if (!row.HasColumns({1, 2, 3, 4}, "code | English | French | attributes"))
        return;
    // Neutral entries may give their attributes in the second column or in the fourth.
    const bool neutral = row.size() <= 2 || (row.column(1).empty() && row.column(2).empty());
    const std::vector<int> codes = row.Numbers(row.column(0), "a code", kCodes);
    // Several codes would share one text, and a text could then no longer lead back to a single
    // code.
    if (!neutral && codes.size() > 1)
        return row.Error("a range of codes takes no texts");

    for (const int code : codes) {
        EntrySource entry = NeutralEntry(row.place(), code);
        if (!neutral)
            entry.text = row.Texts(1, "text", stored::kLongestEntryText);
        // In a row of two columns the second holds the attributes, otherwise the fourth does.
        for (const std::string& word : Words(row.column(row.size() == 2 ? 1 : 3)))
            ReadEntryAttribute(row, word, entry);
        list.entries.push_back(std::move(entry));
    }
}

// A chosen line is turned back into its code by its text, so no two lines may read alike.
void CheckTextsDiffer(const Row& row, const ListSource& list, std::map<std::string, int>& codesByText) {
    const EntrySource& entry = list.entries.back();
    for (const Language language : kLanguages) {
        // The language goes in front of the key, so an English text may equal a French one.
        // Folding makes texts that differ only in case count as alike.
        const std::string key = static_cast<char>(language) + FoldUpper(entry.text.in(language));
        const auto [other, isNew] = codesByText.emplace(key, entry.code);
        // The same code may repeat its text. This also lets the last entry pass when a refused row
        // added nothing and it is compared with itself.
        if (!isNew && other->second != entry.code)
            row.Error(fmt::format("code {} of this list has the same text", other->second));
    }
}

}  // namespace

EntrySource NeutralEntry(const Place& place, int code) {
    const std::string text = "Code " + std::to_string(code);
    // Fields not named stay at zero, and jurisdictions of 0 are stored as "everywhere".
    return {.place = place, .code = code, .text = {text, text}};
}

void ParseLists(const std::vector<Row>& rows, Model& model) {
    ListSource* list = nullptr;
    std::map<std::string, int> codesByText;
    for (const Row& row : rows) {
        if (FirstWord(row.column(0)) == "list") {
            list = &model.lists.emplace_back(ReadListLine(row, Words(row.column(0))));
            // Texts need to differ only within one list.
            codesByText.clear();
        } else if (list == nullptr) {
            return row.Error("a file of lists starts with: list NAME [NUMBER] TYPES [open]");
        } else {
            ReadEntries(row, *list);
            if (!list->open && !list->entries.empty())
                CheckTextsDiffer(row, *list, codesByText);
        }
    }
}

}  // namespace korvan::compiler
