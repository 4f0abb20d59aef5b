#include <fstream>

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "platform/code_page.h"
#include "support/folders.h"
#include "support/kernel/test_return.h"

namespace korvan::test {
namespace {

constexpr int kGifiList = 236;
// A code list's text holds at most 75 characters, and the code and a blank come first.
constexpr std::size_t kNameLimit = 70;

// One row of the published index: the names, and the shorter forms that the list carries where a name
// is over the limit.
struct IndexedName {
    int code = 0;
    std::string name[2];
    std::string shortName[2];
};

std::vector<IndexedName> ReadIndex() {
    std::ifstream file(SourceFolder() / "data/reference/gifi-index.tsv");
    std::vector<IndexedName> rows;
    for (std::string line; std::getline(file, line);) {
        if (line.empty() || line.front() == '#')
            continue;
        std::vector<std::string> fields;
        for (std::size_t start = 0;;) {
            const std::size_t tab = line.find('\t', start);
            fields.push_back(line.substr(start, tab - start));
            if (tab == std::string::npos)
                break;
            start = tab + 1;
        }
        fields.resize(5);
        rows.push_back({std::stoi(fields[0]), {fields[1], fields[2]}, {fields[3], fields[4]}});
    }
    return rows;
}

std::size_t Characters(std::string_view utf8) {
    return static_cast<std::size_t>(
        std::count_if(utf8.begin(), utf8.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

TEST(GifiNames, IndexGivesEveryNameWithinTheLimit) {
    const std::vector<IndexedName> index = ReadIndex();
    ASSERT_GT(index.size(), 700u);
    for (const IndexedName& row : index)
        for (int language : {0, 1}) {
            SCOPED_TRACE(fmt::format("{} {}", row.code, row.name[language]));
            EXPECT_FALSE(row.name[language].empty());
            // A short form stands only for a name that would not fit, and fits itself.
            EXPECT_EQ(row.shortName[language].empty(), Characters(row.name[language]) <= kNameLimit);
            EXPECT_LE(Characters(row.shortName[language]), kNameLimit);
        }
}

// Every code of the lists that the index names carries that name, in both languages, so that no
// placeholder or home-made name can come back.
TEST(GifiNames, ListsCarryThePublishedNames) {
    const std::vector<IndexedName> index = ReadIndex();
    for (const ReturnType type : {ReturnType::T2, ReturnType::T5013})
        for (const Language language : {Language::English, Language::French}) {
            TestReturn subject({.type = type, .language = language});
            const EnumerationTable& lists = subject.kernel.enumerations();
            const int column = language == Language::French ? 1 : 0;
            int named = 0;
            for (const IndexedName& row : index) {
                if (!lists.GetEnumEntryByCode(kGifiList, row.code))
                    continue;
                ++named;
                const std::string& name =
                    row.shortName[column].empty() ? row.name[column] : row.shortName[column];
                EXPECT_EQ(AnsiToUtf8(lists.GetEnumValueText(kGifiList, row.code)),
                          fmt::format("{:04} {}", row.code, name));
            }
            EXPECT_GT(named, 690) << static_cast<int>(type);
        }
}

}  // namespace
}  // namespace korvan::test
