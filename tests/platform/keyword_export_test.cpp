/*
 * Checks how deeply a control file may nest before it is refused, and how a tree is written out as
 * text. The first test builds its documents with Nested, stores them in the office's folder and
 * measures what was read with DepthOf. The second compares the whole serialized text, so
 * indentation and line breaks count too.
 */
#include <gmock/gmock.h>

#include "platform/files.h"
#include "support/platform/test_office.h"

namespace korvan::test {
namespace {

std::string Nested(int depth) {
    std::string text;
    for (int level = 0; level < depth; ++level)
        text += "<A>";
    for (int level = 0; level < depth; ++level)
        text += "</A>";
    return text;
}

// Follows the first child alone, which is enough because Nested gives an element at most one, and
// loops instead of recursing. The root counts as 1, so Nested(3) measures 3.
int DepthOf(const FM_XMLNode& node) {
    int depth = 1;
    for (const FM_XMLNode* at = &node; !at->children.empty(); at = &at->children.front())
        ++depth;
    return depth;
}

// A control file of a damaged install may nest as deep as it likes: the reader refuses it, where a walk
// over every level would run out of stack.
TEST(KeywordExport, AControlFileNestedBeyondAnyTemplateIsRefused) {
    TestOffice office;
    const KeywordExportLibrary& exporter = office.platform.keywordExport;
    const std::filesystem::path file = office.folder() / "ZQ1WRP25.XML";

    // 100 and 101 pin both sides of the limit.
    for (const auto& [depth, read] : {std::pair{30, true}, {100, true}, {101, false}, {30000, false}}) {
        ASSERT_TRUE(WriteWholeFile(file, AsBytes(Nested(depth))));
        const std::optional<FM_XMLNode> control = exporter.LoadFromFile(file);
        EXPECT_EQ(control.has_value(), read) << depth << " levels";
        if (control) {
            EXPECT_EQ(DepthOf(*control), depth);
        }
    }
}

TEST(KeywordExport, ATreeIsWrittenInItsOrder) {
    TestOffice office;
    FM_XMLNode root{"ROOT"};
    root.children = {FM_XMLNode{"A", "1"}, FM_XMLNode{"B"}, FM_XMLNode{"C", "3"}};
    root.children[1].attributes["KW"] = "x";
    root.children[1].children = {FM_XMLNode{"D", "4"}, FM_XMLNode{"E"}};
    // F lies three levels below the root, hence its six spaces of indent.
    root.children[1].children[1].children.emplace_back("F", "6");
    EXPECT_EQ(office.platform.keywordExport.Serialize(root),
              "<?xml version=\"1.0\"?>\n<ROOT>\n  <A>1</A>\n  <B KW=\"x\">\n    <D>4</D>\n    <E>\n"
              "      <F>6</F>\n    </E>\n  </B>\n  <C>3</C>\n</ROOT>\n");
}

}  // namespace
}  // namespace korvan::test
