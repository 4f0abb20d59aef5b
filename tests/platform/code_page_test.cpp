#include "platform/code_page.h"

#include <gtest/gtest.h>

namespace korvan {
namespace {

TEST(CodePage, ConvertsFrenchBetweenAllThreeEncodings) {
    EXPECT_EQ(Utf8ToAnsi("Noël, 5 €"), "No\xEBl, 5 \x80");
    EXPECT_EQ(AnsiToOem("No\xEBl"), "No\x89l");
    EXPECT_EQ(AnsiToUtf8(OemToAnsi("\x90t\x82")), "Été");
}

TEST(CodePage, EveryStoredByteSurvivesTheWindow) {
    std::string everyByte;
    for (int byte = 0; byte < 256; ++byte)
        everyByte += static_cast<char>(byte);
    EXPECT_EQ(Utf8ToAnsi(AnsiToUtf8(everyByte)), everyByte);
}

TEST(CodePage, ForeignAndBrokenTextBecomesQuestionMarks) {
    EXPECT_EQ(Utf8ToAnsi("a漢b"), "a?b");
    EXPECT_EQ(Utf8ToAnsi("a\xC3"), "a?");
    EXPECT_EQ(Utf8ToAnsi("\xE0\x80\xAF"), "?");
}

}  // namespace
}  // namespace korvan
