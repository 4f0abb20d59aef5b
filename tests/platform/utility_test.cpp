/*
 * Runs the local platform's setup, utilities, vault and portal against an office on disk. Most
 * tests start from a TestOffice; those about shared state open a second platform or a colleague on
 * the same data and check what it sees there. The rest check which input is refused, and what a
 * refusal or a read fault returns.
 */
#include <gmock/gmock.h>

#include <thread>

#include "platform/files.h"
#include "support/platform/test_office.h"

namespace korvan::test {
namespace {

// The inner scope ends the first platform before the second starts, so what the second knows can
// only come from the data folder. Its options name no return type, yet the family path begins with
// T5013.
TEST(Setup, IsKeptBetweenRunsAndSeededOnlyOnce) {
    const TemporaryFolder folder;
    const PlatformOptions options{.dataFolder = folder.path() / "new office", .systemFolder = SystemFolder()};
    {
        LocalPlatform first(options);
        EXPECT_EQ(first.setup.programVersion(), 4000);
        EXPECT_TRUE(first.SetReturnType(ReturnType::T5013));
        EXPECT_TRUE(first.utility.WriteBlockedKeywords(std::vector{12833, 13095, 15040}));
        // A write replaces the whole list: of the four keywords written in two calls, only 12503
        // is read back.
        EXPECT_TRUE(first.utility.WriteBlockedKeywords(std::vector{12503}));
    }
    const LocalPlatform second(options);
    EXPECT_EQ(second.flat.FamilyFilePath(17, 2005), options.dataFolder / "T5013/2005/17.S05");
    EXPECT_EQ(second.utility.ReadBlockedKeywords(), std::vector{12503});
}

TEST(Setup, AnUnreadableStoreGrantsNoRights) {
    TestOffice office;
    EXPECT_FALSE(office.setup.Read(SIZE_MAX, 2));
    EXPECT_TRUE(office.utility.HasSecurityAccess(1024));
    // The same right was granted a line earlier, so the refusal comes from the failed read alone.
    office.faults.setupReads = true;
    EXPECT_FALSE(office.utility.HasSecurityAccess(1024));
}

TEST(Utility, SlipNumbersNeverRepeatBetweenWorkstationsOrSeries) {
    TestOffice office;
    const auto colleague = office.Colleague();
    const auto draw = [](UtilityLibrary& utility, std::vector<int>& numbers) {
        // Each side draws 40 numbers, the even turns from the second series and the odd ones from
        // the first. A failed draw is recorded as 0, which the last check looks for.
        for (int i = 0; i < 40; ++i)
            numbers.push_back(
                utility.GetNextFreeRL15Number(i % 2 ? SlipSeries::First : SlipSeries::Second).value_or(0));
    };
    std::vector<int> mine;
    std::vector<int> theirs;
    std::thread other([&] { draw(colleague->utility, theirs); });
    draw(office.utility, mine);
    other.join();

    // The set drops duplicates, so 80 entries prove that no number came twice, within a side or
    // across both.
    std::set<int> all(mine.begin(), mine.end());
    all.insert(theirs.begin(), theirs.end());
    EXPECT_EQ(all.size(), 80U);
    EXPECT_FALSE(all.contains(0));
}

TEST(Utility, ConvertsOfficeCodesAndMakesGuids) {
    TestOffice office;
    // 1048575 is 32^4 - 1, the largest value of four base 32 digits; one more would need a fifth.
    EXPECT_EQ(office.utility.Base10ToBase32("1048575", 4), "VVVV");
    for (const char* refused : {"1048576", "", "12A", "-1"})
        EXPECT_FALSE(office.utility.Base10ToBase32(refused, 4)) << refused;
    EXPECT_THAT(office.utility.NewGuid(), testing::MatchesRegex("[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}"));
    EXPECT_NE(office.utility.NewGuid(), office.utility.NewGuid());
}

TEST(Utility, ALogEntryIsOneDatedLine) {
    TestOffice office;
    // The line break becomes a space and control bytes are spelled out, so one message stays on
    // one line.
    office.utility.LogError("first\nforged \x1B[2J\x07", 17, 2);
    office.utility.LogError("second");
    EXPECT_EQ(AsText(ReadWholeFile(office.utility.logFile()).value()),
              "2026-03-15 10:30:00 Pat level 2 client 17: first forged \\x1B[2J\\x07\n"
              "2026-03-15 10:30:00 Pat level 0 client 0: second\n");
}

TEST(Utility, AnEventFailsWithoutAPluginOrWithAPathThatDoesNotFit) {
    TestOffice office;
    EXPECT_NE(office.utility.SendEventHelper({}, 300).error, 0);
    office.utility.pluginEvent = [](const PIPEEVENT&, std::optional<int>) { return PIPEREPLY{}; };
    EXPECT_EQ(office.utility.SendEventHelper({.path = std::string(128, 'x')}, 300).error, 0);
    // The plugin would answer without error, so this failure comes from the length: 128 characters
    // fit, 129 do not.
    EXPECT_NE(office.utility.SendEventHelper({.path = std::string(129, 'x')}, 300).error, 0);
}

TEST(OnlineServices, RememberClientsPerReturnType) {
    TestOffice office;
    LocalVault& vault = office.utility.vault();
    EXPECT_FALSE(vault.SetDocVaultClientSIN(7, "046-454-286"));
    EXPECT_TRUE(vault.AddClientToDocVault(7, "Roy, Anne", "") &&
                vault.SetDocVaultClientSIN(7, "046-454-286"));
    EXPECT_EQ(office.Colleague()->utility.vault().Find(7), (LocalVault::Client{"Roy, Anne", "046-454-286"}));

    LocalPortal& portal = office.utility.portal();
    EXPECT_TRUE(portal.Link(7, {.pendingSignatures = 2}) && portal.UlvexClientRenumber(7, 8));
    EXPECT_FALSE(portal.GetUlvexClientInfo(7));
    EXPECT_TRUE(portal.HasUlvexEsignaturePendingRequests(8));
    EXPECT_TRUE(portal.RevokeAllUlvexEsignatureRequests(8));
    EXPECT_FALSE(portal.HasUlvexEsignaturePendingRequests(8));

    // The vault held client 7 under the former return type; the same object answers for the new
    // one after the switch.
    office.platform.SetReturnType(ReturnType::T2);
    EXPECT_FALSE(vault.IsDvltClientExist(7));
    EXPECT_FALSE(portal.GetUlvexClientInfo(8));
}

}  // namespace
}  // namespace korvan::test
