// Sorting groups, and the commands on marked values.
#include "kernel/store/marks.h"
#include "records/groups/group_sorting.h"
#include "records/groups/value_maintenance.h"
#include "support/records/record_probes.h"

namespace korvan::test {
namespace {

class Groups : public testing::Test {
protected:
    void Compare(std::string_view values) {
        FillStore(desk.store(), values, Side::Comparison);
        ResortAllKeywordGroups(desk.taxReturn(), nullptr);
    }
    void Mark(int keyword, int occurrence = 1, int line = 1) {
        ASSERT_TRUE(MarkKwData(desk.taxReturn(), desk.taxReturn().address(keyword, occurrence, line)));
    }
    // "First:1,2 Second:" for the owners and their rows.
    std::string Owners() {
        std::string text;
        for (const KwDataItem& owner : desk.taxReturn().values(23)) {
            text += owner.value + ":";
            for (const KwDataItem& row : desk.taxReturn().values(30).under(owner.linkId))
                text += row.value;
            text += ' ';
        }
        return text;
    }
    void Reopen() {
        desk.Save();
        desk.Open(client);
    }

    SmallCatalogue small{kShapes};
    RecordsDesk desk{small.office};
    const int client = desk.Add();
};

TEST_F(Groups, SortByThePlaceOfTheCodeThenByTextWithoutKeysLast) {
    desk.Set("20= 21=none 20=1 21=one 20=3 21=Beta 23=Owner{30=5} 20=3 21=alpha");
    EXPECT_EQ(ResortKeywordGroup(desk.taxReturn(), nullptr, desk.taxReturn().address(21).kwIndex, 4), 1);
    EXPECT_EQ(Describe(desk.store(), {21}), "21[4]=none 21[3]=one 21[2]=Beta 21=alpha");
    EXPECT_EQ(desk.taxReturn().owner(desk.taxReturn().values(30).first()->linkId)->occurrence, 2);

    Reopen();
    EXPECT_EQ(Describe(desk.store(), {21, 23}), "21=alpha 21[2]=Beta 21[3]=one 21[4]=none 23[2]=Owner");
}

// A client stored with its groups out of order, as an earlier save left them, opens sorted, so the
// window, a reopen and a listing show one order.
TEST_F(Groups, AnOpeningSortsTheGroups) {
    desk.Set("20=3 21=Rideau 20=3 21=Maple");
    Reopen();
    EXPECT_EQ(Describe(desk.store(), {21}), "21[2]=Rideau 21=Maple");
    // Putting them in order is no change of the return.
    EXPECT_FALSE(desk.taxReturn().client.modified);
}

TEST_F(Groups, PairSimilarComparisonOccurrencesAndShareTheirLinks) {
    desk.Set("20=1 21='Maple Street 12' 23=Shop{30=1}");
    Compare("20=1 21='Oak Road' 20=1 21='Maple Street 14' 23=Shop{30=2}");
    EXPECT_EQ(Describe(desk.store(), {21, 30}, Side::Comparison),
              "21[2]='Oak Road' 21='Maple Street 14' 30=2");
    EXPECT_EQ(desk.taxReturn().comparisonValues(23).first()->linkId,
              desk.taxReturn().values(23).first()->linkId);
    EXPECT_EQ(EditDistance("kitten", "sitting"), 3U);
}

// Contributions are lines of their period, not keys of the plan: last year's plan stands beside this year's
// own plan, and each period's line beside the same period's.
TEST(CatalogueGroups, APlanPairsWithLastYearsWhateverPeriodsItHas) {
    TestOffice office;
    RecordsDesk desk(office);
    desk.Add();
    desk.Set("13404=1 13406=3000:1 13406=1500:2 13404=5 13351=18400:1");
    FillStore(desk.store(), "13404=1 13406=3000:1 13404=5 13351=18400:1", Side::Comparison);
    ResortAllKeywordGroups(desk.taxReturn(), nullptr);
    EXPECT_EQ(Describe(desk.store(), {13404, 13406}, Side::Comparison), "13404=1 13404[2]=5 13406=3000:1");
}

// A telephone number changes from year to year and says nothing of whom the occurrence is about, so a new
// one must not part an officer or a trustee from last year's.
TEST(CatalogueGroups, ANewTelephoneNumberKeepsThePersonBesideLastYears) {
    struct Case {
        ReturnType type;
        const char* current;
        const char* comparison;
        int name;
    };
    const Case cases[] = {
        {ReturnType::T2, "20530=5 20540='Luc Rivard' 20625='(819) 777-1234' 20530=1 20540='Ana Sousa'",
         "20530=5 20540='Luc Rivard' 20625='(613) 555-0142' 20530=1 20540='Ana Sousa'", 20540},
        {ReturnType::T3, "30001='Marc Ouellet' 31601='(819) 777-1234' 30001='Nadia Haddad'",
         "30001='Marc Ouellet' 31601='(613) 555-0142' 30001='Nadia Haddad'", 30001},
    };
    for (const Case& c : cases) {
        TestOffice office({.type = c.type});
        RecordsDesk desk(office);
        desk.Add();
        desk.Set(c.current);
        FillStore(desk.store(), c.comparison, Side::Comparison);
        ResortAllKeywordGroups(desk.taxReturn(), nullptr);
        EXPECT_EQ(Describe(desk.store(), {c.name}, Side::Comparison), Describe(desk.store(), {c.name}))
            << c.current;
    }
}

// Every telephone keyword has the telephone type, which is never a group key, and its row has room for the
// number.
TEST(CatalogueGroups, EveryTelephoneKeywordHasTheTelephoneType) {
    for (const ReturnType type : compiler::kReturnTypes) {
        TestOffice office({.type = type});
        ScriptedPrompts prompts;
        const EditorKernel kernel(office.context, prompts);
        const KeywordDictionary& dictionary = kernel.dictionary();
        for (int index = 1; index < dictionary.size(); ++index) {
            const KeywordDefinition& keyword = dictionary[index];
            EXPECT_TRUE(keyword.kind != KeywordKind::Phone || keyword.dataType == DataType::Phone)
                << keyword.number;
            EXPECT_TRUE(keyword.dataType != DataType::Phone || dictionary.GetKeywordFieldWidth(index) >= 14)
                << keyword.number;
        }
    }
}

TEST_F(Groups, DeletingClosesGapsWithoutGivingOneOwnerAnothersRows) {
    desk.Set("20=3 20=2 23=A{30=1} 23=B{30=2} 23=C{30=3} 20=1");
    Mark(20, 1);
    Mark(30, 1);
    DeleteMarkedValues(desk.records);
    EXPECT_EQ(Describe(desk.store(), {20, 30}), "20=2 20[2]=1 30=2 30[2]=3");

    Reopen();
    EXPECT_EQ(Owners(), "A: B:2 C:3 ");
}

TEST_F(Groups, MergingCopiesOnlyWhatIsMarked) {
    desk.Set("10=1 20=1 21=Same 24=5:1");
    Compare("10=2 12=No 20=1 21=Same 24=6:2 20=2 21=New 23=Shop{30=7}");
    for (const KwDataItem& item : desk.taxReturn().comparisonValues(24))
        Mark(24, item.occurrence, item.line);
    MarkGroupOccurrence(desk.store(), desk.taxReturn().address(20).kwIndex,
                        desk.taxReturn().comparisonValues(23).first()->occurrence);
    Mark(10);
    MergeRhsListIntoCurrent(desk.records);
    EXPECT_FALSE(IsAnyKwDataMarked(desk.store()));

    Reopen();
    EXPECT_EQ(Describe(desk.store(), {10, 12, 21, 24}),
              "10=1 10[2]=2 21=New 21[2]=Same 24[2]=5:1 24[2.2]=6:2");
    EXPECT_EQ(Owners(), "Shop:7 ");
}

TEST_F(Groups, MergingAsksTheGuardOnlyAboutWhatItCopies) {
    desk.kernel.settings().accessWord &= ~static_cast<std::uint16_t>(UserRight::Override);
    Compare("10=2 12502=01-02-2025:8");
    MergeRhsListIntoCurrent(desk.records);
    EXPECT_FALSE(desk.client().modified);

    Compare("12502=01-02-2025:8 20=1");
    Mark(20);
    MergeRhsListIntoCurrent(desk.records);
    EXPECT_EQ(Describe(desk.store(), {12502, 20}), "20=1");
    EXPECT_THAT(desk.prompts.shown, testing::IsEmpty());
}

}  // namespace
}  // namespace korvan::test
