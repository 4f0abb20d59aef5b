/*
 * Checks the conversions between UTF-8 and the ANSI and OEM byte encodings, and the escaping of
 * control characters, against literal bytes.
 */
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

TEST(CodePage, ControlCharactersAreShownEscaped) {
    EXPECT_EQ(EscapeControls("Roy\x1B]0;pwned\x07\x1B[2J\nforged\x7F"),
              "Roy\\x1B]0;pwned\\x07\\x1B[2J\\x0Aforged\\x7F");
    EXPECT_EQ(EscapeControls(AnsiToUtf8("\x9D\x8F\x80 \xE9t\xE9")), "\\u009D\\u008F€ été");
    // 0xC2 can begin a two-byte control character, but here nothing follows it, so it passes
    // through unchanged.
    EXPECT_EQ(EscapeControls("a\xC2"), "a\xC2");
}

TEST(CodePage, ForeignAndBrokenTextBecomesQuestionMarks) {
    EXPECT_EQ(Utf8ToAnsi("a漢b"), "a?b");
    EXPECT_EQ(Utf8ToAnsi("a\xC3"), "a?");
    // The three bytes form one overlong sequence and give one question mark, not three.
    EXPECT_EQ(Utf8ToAnsi("\xE0\x80\xAF"), "?");
}

}  // namespace
}  // namespace korvan
