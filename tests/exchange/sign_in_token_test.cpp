/*
 * Checks how a token is taken from lines of output, first from one whole line, then from text that
 * arrives in pieces. SignInOutput keeps an unfinished line from one Take to the next and gives the
 * token once the line has ended, while Finish gives that of a last line with no end, and gives it
 * once.
 */
#include <gmock/gmock.h>

#include "exchange/cra/sign_in_token.h"

namespace korvan::test {
namespace {

TEST(SignInToken, IsTheTextBetweenTheFirstBraces) {
    const struct {
        std::string_view line;
        std::optional<std::string> token;
    } cases[] = {
        {"token={abc123}", "abc123"},  {"token={abc}tail}", "abc"},
        {"token={}", std::nullopt},    {"token={abc", std::nullopt},
        {"Token={abc}", std::nullopt}, {" token={abc}", std::nullopt},
        {"token=", std::nullopt},      {"", std::nullopt},
    };
    for (const auto& [line, token] : cases)
        EXPECT_EQ(ParseSignInToken(line), token) << line;
}

TEST(SignInToken, ArrivesInPiecesAndOnlyOnAWholeLine) {
    SignInOutput output;
    EXPECT_EQ(output.Take("starting\ntok"), std::nullopt);
    EXPECT_EQ(output.Take("en={x7"), std::nullopt);
    EXPECT_EQ(output.Take("}\r\nmore"), "x7");

    SignInOutput unended;
    EXPECT_EQ(unended.Take("token={last}"), std::nullopt);
    EXPECT_EQ(unended.Finish(), "last");
    EXPECT_EQ(unended.Finish(), std::nullopt);
}

TEST(SignInToken, AnOverlongLineIsCutAndItsTailIsNoToken) {
    SignInOutput output;
    // With the prefix and the brace, the line is 8 characters over kLongestLine. The long line
    // yields no token, but the next one is read as usual.
    const std::string padded = "token={" + std::string(SignInOutput::kLongestLine, 'a') + "}\n";
    EXPECT_EQ(output.Take(padded), std::nullopt);
    EXPECT_EQ(output.Take("token={ok}\n"), "ok");
}

}  // namespace
}  // namespace korvan::test
