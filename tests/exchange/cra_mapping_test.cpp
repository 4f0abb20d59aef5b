#include <gmock/gmock.h>

#include "kernel/catalogue/keyword_dictionary.h"
#include "platform/local/mapping_file.h"
#include "support/records/stored_client.h"

namespace korvan::test {
namespace {

// A mapping row that names a keyword the catalogue lacks would drop a slip's box without a word.
TEST(CraMapping, EveryKeywordOfTheMappingFilesIsInItsCatalogue) {
    for (const ReturnType type : {ReturnType::T1, ReturnType::T2}) {
        TestOffice office({.type = type});
        RecordsDesk desk(office);
        const std::string name = type == ReturnType::T1 ? "zq1wef25" : "zq2wef25";
        const std::optional<MappingFile> mapping = MappingFile::Read(SystemFolder() / name);
        ASSERT_TRUE(mapping) << name;
        int keywords = 0;
        for (const MappingRow& row : mapping->rows) {
            // The keyword is the field after the element (or line number); slips name theirs second too.
            const std::size_t at = row.kind == "box" ? 2 : 1;
            if (row.kind == "limited" || row.fields.size() <= at)
                continue;
            const int keyword = std::stoi(row.fields[at]);
            EXPECT_TRUE(desk.kernel.dictionary().FindKeywordIndex(keyword)) << name << ": " << keyword;
            ++keywords;
        }
        EXPECT_GT(keywords, 2) << name;
        EXPECT_TRUE(mapping->values.contains(type == ReturnType::T1 ? "015TProdKey" : "ProductID")) << name;
    }
}

}  // namespace
}  // namespace korvan::test
