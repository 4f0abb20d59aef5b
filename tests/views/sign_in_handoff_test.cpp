/*
 * Checks how a sign-in program's output is turned into a token, with ordinary system programs in
 * its place. Wait starts one, runs the event loop until the handoff stops waiting, and returns
 * what the callbacks reported.
 */
#include <gmock/gmock.h>

#include <QTest>

#include "views/exchange/sign_in_handoff.h"

namespace korvan::test {
namespace {

using Failure = WebViewTokenHandoff::Failure;

// Stand-ins for the sign-in window: each takes the URL as its one argument.
struct Ending {
    std::optional<std::string> token;
    std::optional<Failure> failure;
};

// Gives up after ten seconds, which fails the test instead of hanging it. A field that stays empty
// means its callback was not called.
Ending Wait(const std::filesystem::path& program, const std::string& url) {
    Ending ending;
    WebViewTokenHandoff handoff(nullptr,
                                {[&](const std::string& token) { ending.token = token; },
                                 [&](Failure failure) { ending.failure = failure; }},
                                program);
    handoff.Start(url);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !handoff.isWaiting(); }, 10000));
    return ending;
}

TEST(SignInHandoff, TheTokenComesFromTheWindowsOutput) {
    const Ending ending = Wait("/bin/echo", "token={a1b2}");
    EXPECT_EQ(ending.token, "a1b2");
    EXPECT_EQ(ending.failure, std::nullopt);
}

TEST(SignInHandoff, TheUrlIsOneArgumentThatNoShellSees) {
    // The token runs to the first closing brace. A shell would have replaced $(id) and run the
    // second echo, but here the text comes back unchanged.
    const Ending ending = Wait("/bin/echo", "token={x;$(id)} && echo token={y}");
    EXPECT_EQ(ending.token, "x;$(id)");
}

TEST(SignInHandoff, AWindowThatEndsOrNeverStartsEndsTheWait) {
    EXPECT_EQ(Wait("/bin/false", "https://sign-in.example/").failure, Failure::EndedWithoutToken);
    // Empty braces count as no token, although the program itself ended well.
    EXPECT_EQ(Wait("/bin/echo", "token={}").failure, Failure::EndedWithoutToken);
    EXPECT_EQ(Wait("/no/such/program", "https://sign-in.example/").failure, Failure::NotStarted);
}

TEST(SignInHandoff, CancelClosesTheWindowAndReportsNothing) {
    bool heard = false;
    WebViewTokenHandoff handoff(
        nullptr, {[&](const std::string&) { heard = true; }, [&](Failure) { heard = true; }}, "/bin/sleep");
    // The argument makes sleep last 30 seconds, so it is still running when cancelled.
    handoff.Start("30");
    ASSERT_TRUE(handoff.isWaiting());
    QTest::qWait(50);
    handoff.Cancel();
    EXPECT_FALSE(handoff.isWaiting());
    // Leaves time for a late callback to arrive before the check that none did.
    QTest::qWait(50);
    EXPECT_FALSE(heard);
}

TEST(SignInHandoff, TheProgramLiesBesideTheRunningOne) {
    EXPECT_EQ(InstalledSignInProgram().parent_path(),
              std::filesystem::read_symlink("/proc/self/exe").parent_path());
}

}  // namespace
}  // namespace korvan::test
