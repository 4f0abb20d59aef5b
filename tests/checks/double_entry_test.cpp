/*
 * Compares a return with figures keyed a second time and checks both the list of differing groups
 * and the finding the checker makes of it. The fixture holds one return and one keyed list; tests
 * first key values that agree and then overwrite some of them. The comparison yields a code for
 * each group that differs, while the checker reports a single error and records the mismatch on
 * the client. That record lasts from one call to the next, so the order of steps within a test
 * matters.
 */
#include "checks/individual/double_entry.h"

#include "checks/individual/chk_t1.h"
#include "records/client/double_entry_list.h"
#include "support/checks/findings.h"

namespace korvan::test {
namespace {

class DoubleEntryCheck : public testing::Test {
protected:
    // These values agree with the return below without being spelled alike: COTE stands for Côté,
    // the number and date have no hyphens, and the postal code is in lower case without its space.
    // T414_1 is keyed as 20005 against 20000, the largest difference that still passes.
    void KeyEverything() {
        Key({{"YR", "2025"},
             {"SN", "046454286"},
             {"LN", "COTE"},
             {"BD", "15061985"},
             {"PC", "k1a0b1"},
             {"T414_0", "30000"},
             {"T414_1", "20005"},
             {"T422_0", "7000"},
             {"T444_0", "300"},
             {"TA16_0", "900"},
             {"TA22_0", "90"},
             {"TE14_0", "400"},
             {"TE22_0", "40"}});
    }
    // Overwrites only the names given, so a later call changes single values and leaves the others
    // as keyed before.
    void Key(std::initializer_list<std::pair<std::string_view, std::string_view>> entries) {
        for (const auto& [name, value] : entries)
            list.GetValue(name) = value;
    }
    std::vector<int> Mismatches() { return CompareWithDoubleEntry(*t1, &list).mismatches; }
    // Each call uses a new checker, so findings do not carry over, but the mismatch kept on the
    // client does.
    std::string Findings() {
        ChkT1 checker(*t1, t1.utility(), &list);
        checker.ResetDiagnostics();
        checker.CheckDoubleEntry();
        return DescribeFindings(t1, checker);
    }

    // There are two 12461 entries, 7 and 18, and 13183 occurs after each, once as 90 and once as
    // 40. The comparison has to keep the two apart.
    TestReturn t1{{},
                  "705=1 102=Côté 107=046-454-286 108=15-06-1985 1016=Elm 1019='K1A 0B1' "
                  "15079=30000 13134=7000 13884=300 15079=20000 "
                  "12461=7 13202=900:1 13183=90 12461=18 16244=400 13183=40"};
    DoubleEntryList list;
};

TEST_F(DoubleEntryCheck, ListsEveryGroupThatDiffers) {
    KeyEverything();
    EXPECT_EQ(Mismatches(), std::vector<int>{});

    // Twelve values change and twelve codes must come back, in the fixed order below, which is not
    // ascending. 20005.01 is one cent beyond the tolerance of 5. The 130 is the sum of 90 and 40,
    // so adding up both 13183 entries would wrongly make it agree.
    Key({{"YR", "2024"},
         {"SN", "046454287"},
         {"LN", "Cotes"},
         {"BD", "16/06/1985"},
         {"PC", "K1A"},
         {"T414_1", "20005.01"},
         {"T422_0", ""},
         {"T444_0", "3"},
         {"TA16_0", "9"},
         {"TA22_0", "130"},
         {"TE14_0", "4"},
         {"TE22_0", "130"}});
    EXPECT_EQ(Mismatches(),
              (std::vector{2630, 2628, 2634, 2636, 2638, 2640, 2642, 2644, 2646, 2648, 2650, 2652}));
}

TEST_F(DoubleEntryCheck, ASpouseWithoutAnAddressKeysThePartnersPostalCode) {
    KeyEverything();
    // With the return's own postal code gone, the keyed one differs until the partner supplies the
    // same code.
    t1->store.DeleteKwDataItem(t1->address(kw::PostalCode));
    EXPECT_EQ(Mismatches(), std::vector{2638});
    t1.family.partner.postalCode = "K1A 0B1";
    EXPECT_EQ(Mismatches(), std::vector<int>{});
}

TEST_F(DoubleEntryCheck, TheCheckerReportsAndRemembersAMismatch) {
    // Nothing has been keyed yet, which gets 84; a list with only the year filled in counts as
    // keyed but different and gets 85.
    EXPECT_EQ(Findings(), "error 84 on 12833");
    Key({{"YR", "2025"}});
    EXPECT_EQ(Findings(), "error 85 on 12833");
    EXPECT_TRUE(t1->client.doubleEntryMismatch);

    // Plan 1 silences the finding but leaves the recorded mismatch alone; only the matching
    // comparison further down clears it.
    t1->client.plan = 1;
    EXPECT_EQ(Findings(), "");
    EXPECT_TRUE(t1->client.doubleEntryMismatch);

    t1->client.plan = 0;
    KeyEverything();
    EXPECT_EQ(Findings(), "");
    EXPECT_FALSE(t1->client.doubleEntryMismatch);
}

// The default year is 2025, so a birth date of 01-01-2008 means 17 at its end and 01-01-2007 means
// 18. Income of 500 calls for double entry even at 17.
TEST(NeedsDoubleEntry, SparesOnlyAChildWithoutIncome) {
    EXPECT_FALSE(NeedsDoubleEntry(*TestReturn({}, "705=3:9 108=01-01-2008")));
    EXPECT_TRUE(NeedsDoubleEntry(*TestReturn({}, "705=3:9 108=01-01-2007")));
    EXPECT_TRUE(NeedsDoubleEntry(*TestReturn({}, "705=3:9 108=01-01-2008 15079=500")));
}

}  // namespace
}  // namespace korvan::test
