// Which fields are shown and in what order, and the commands that open, close and mark them.
#include "editor/navigation/field_navigation.h"

#include <gmock/gmock.h>

#include "editor/navigation/row_commands.h"
#include "editor/navigation/value_marks.h"
#include "kernel/catalogue/topic_table.h"
#include "support/editor/preparer.h"
#include "support/kernel/test_return.h"

namespace korvan::test {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;
using testing::IsSupersetOf;
using testing::Not;

using Fields = std::vector<std::string>;

constexpr int kT4 = 15079;
constexpr int kEarnings = 13097;
constexpr int kExempt = 14317;
constexpr int kSplit = 13103;
constexpr int kAmount = 13150;

Fields Forward(const FieldNavigation& navigation) {
    Fields fields;
    for (auto at = navigation.GetFirstShownField(); at && fields.size() < 999;
         at = navigation.GetNextShownField(*at))
        fields.push_back(Describe(navigation.taxReturn().dictionary(), *at));
    return fields;
}

// In the order of display.
Fields Backward(const FieldNavigation& navigation) {
    const KeywordDictionary& dictionary = navigation.taxReturn().dictionary();
    Fields fields;
    std::optional at = InitKwDataIdx(dictionary.size());
    while ((at = navigation.GetPreviousShownField(*at)) && fields.size() < 999)
        fields.insert(fields.begin(), Describe(dictionary, *at));
    return fields;
}

class Walks : public testing::Test {
protected:
    Walks() { t1.kernel.globals().darurOravuMode = -1; }

    void Open(int keyword, int occurrence) {
        navigation.SetOpenGroupInstance(t1->dictionary()[t1->address(keyword).kwIndex].groupId, occurrence,
                                        0);
    }

    TestReturn t1;
    FieldNavigation navigation{*t1};
};

TEST_F(Walks, BothWaysGoByOccurrenceWithLinkedRowsAfterTheirOwner) {
    EXPECT_THAT(Forward(navigation), IsEmpty());
    t1.Fill(
        "102=Roy 15079=1:A 14317=1 14317=2 15079=2:B 15079[2.1.1]=1 12002=1 13635=Shop{13622=01-01-2025} "
        "17341=9 12002=1 13635=Farm{13621=31-12-2025} 13103=1 13103=2");
    t1.Fill("13097[3]=5", Side::Comparison);
    const Fields expected = {"102",      "15079",    "14317", "14317[1.2]", "15079[2]", "15079[2.1.1]",
                             "13097[3]", "12002",    "13635", "13622",      "17341",    "12002[2]",
                             "13635[2]", "13621[2]", "13103", "13103[2]"};
    EXPECT_THAT(Forward(navigation), ElementsAreArray(expected));
    EXPECT_THAT(Backward(navigation), ElementsAreArray(expected));
}

TEST_F(Walks, AKeywordOfOneValueHasOneRowInAnExpandedTopicWhateverSideHoldsIt) {
    constexpr int kRrspLimitPerCra = 17606;
    t1.kernel.globals().darurOravuMode = 1;
    t1.kernel.topics().SetMarked(t1.kernel.topics().FindTopicOfKeyword(t1->address(kRrspLimitPerCra).kwIndex),
                                 true);
    const auto rowsOf = [&] {
        return std::ranges::count_if(Forward(navigation),
                                     [](const std::string& field) { return field.starts_with("17606"); });
    };
    t1.Fill("17606=18450.00", Side::Comparison);
    EXPECT_THAT(Forward(navigation), Contains("17606"));
    EXPECT_EQ(rowsOf(), 1);
    t1.Fill("17606=18400.00");
    EXPECT_EQ(rowsOf(), 1);
}

TEST_F(Walks, EveryLineOfAnOwnerIsReachedPastTheRowsOfTheOneBefore) {
    t1.Fill("12002=1 12302=50:Ann{17343=1} 12302=50:Bob{17343=2}");
    EXPECT_THAT(Forward(navigation), ElementsAre("12002", "12302", "17343", "12302[1.2]", "17343[2]"));
}

TEST_F(Walks, OnlyTheOpenOccurrenceOffersEmptyFieldsAndOnlyWhileACodeIsLeft) {
    t1.Fill("703=2 15079=1:A 15079=2:B 14317=1");
    Open(kT4, 2);
    EXPECT_THAT(Forward(navigation), IsSupersetOf({"13097[2]", "14317[2.2]"}));
    EXPECT_THAT(Forward(navigation), Not(Contains(testing::AnyOf("13097", "13141[2]", "14317[2.3]"))));
    EXPECT_EQ(Backward(navigation), Forward(navigation));

    const tagKwDataIdx_s exempt = t1->address(kExempt, 2, 2);
    int line = 1;
    for (const int code : t1->enumerations().AllowedEnumValues(exempt.kwIndex, 1))
        if (code != 1)
            t1.Fill("14317[2." + std::to_string(++line) + "]=" + std::to_string(code));
    EXPECT_FALSE(navigation.IsShownField(t1->address(kExempt, 2, line + 1)));
}

TEST_F(Walks, ARoleHidesAnEmptyFieldButNeverAValue) {
    t1.Fill("1019='K1A 0B1'");
    Open(1016, 1);
    t1->client.role = MemberRole::Head;
    EXPECT_THAT(Forward(navigation), Contains("1016"));
    t1->client.role = MemberRole::Spouse;
    EXPECT_FALSE(navigation.IsShownField(t1->address(1016)));
    t1.Fill("1016[1]=Main");
    EXPECT_TRUE(navigation.IsShownField(t1->address(1016)));
}

class Commands : public testing::Test {
protected:
    Commands() { pat.NewClient(); }

    Fields Marked() {
        Fields marked;
        const KWT& store = pat.doc.taxReturn().store;
        for (int index = 1; index < store.keywordCount(); ++index)
            for (const Side side : kBothSides)
                for (const KwDataItem& item : store.list(index, side))
                    if (item.marked)
                        marked.push_back(Describe(store.dictionary(), item.address()));
        return marked;
    }
    void MarkAt(MarkCommand command, int keyword, int occurrence = 1) {
        ASSERT_TRUE(pat.Select(keyword, occurrence));
        pat.doc.marks().RunMarkCommand(command);
    }

    Preparer pat;
};

TEST_F(Commands, SubFieldsOpenForTheClientsJurisdictionsAndCloseFromInside) {
    ASSERT_TRUE(pat.PutCode(kw::Province, 6));
    pat.Fill("12521=50:8 13103=100 13150=5");
    pat.Select(kSplit);
    EXPECT_EQ(pat.doc.rowCommands().StepIntoSubFields().change, ExpansionChange::Opened);
    EXPECT_EQ(pat.ActiveRow(), "13103[1.1.6]");
    pat.Type("40");
    pat.Enter();
    EXPECT_EQ(pat.ActiveRow(), "13103[1.1.8]");
    pat.doc.rowCommands().StepIntoSubFields();
    EXPECT_EQ(pat.ActiveRow(), "13103");
    EXPECT_EQ(pat.Values({kSplit}), "13103=100 13103[1.1.6]=40.00");

    pat.Select(kAmount);
    pat.prompts.TakeShown();
    pat.doc.rowCommands().StepIntoSubFields();
    EXPECT_THAT(pat.prompts.messages, ElementsAre(pat.doc.kernel().messenger().GetMessageText(827)));
    EXPECT_EQ(pat.ActiveRow(), "13150");
}

TEST_F(Commands, ClosingAGroupFromAnEmptyFieldSelectsAValueOfThatOccurrence) {
    pat.Fill("15079=1:A 15079=2:B");
    ASSERT_TRUE(pat.Select(kEarnings, 1));
    EXPECT_EQ(pat.doc.rowCommands().ToggleGroupExpansion(ExpansionMode::Toggle).change,
              ExpansionChange::Closed);
    EXPECT_EQ(pat.ActiveRow(), "15079");
    EXPECT_EQ(pat.doc.rowCommands().ToggleGroupExpansion(ExpansionMode::Toggle).change,
              ExpansionChange::Opened);
    EXPECT_THAT(Forward(pat.doc.navigation()), Contains("13097"));
}

TEST_F(Commands, ARangeMarksWholeOccurrencesInEitherDirection) {
    pat.Fill("15079=1:A 13097=1 15079=2:B 13097=2 15079=3:C 13097=3 15079=4:D");
    for (const auto& [from, to] : {std::pair(2, 3), std::pair(3, 2)}) {
        MarkAt(MarkCommand::Range, kEarnings, from);
        MarkAt(MarkCommand::Range, kT4, to);
        EXPECT_THAT(Marked(), ElementsAre("15079[2]", "15079[3]", "13097[2]", "13097[3]"));
        pat.doc.marks().RunMarkCommand(MarkCommand::ClearAll);
    }
    EXPECT_THAT(Marked(), IsEmpty());
}

TEST_F(Commands, ACaretAmountBringsItsOccurrenceOnlyWhenTheReturnLacksIt) {
    pat.Fill("15079=1:A");
    pat.Fill("15079=1:A 13097=7^ 15079=2:B 13097=8^ 13150=9", Side::Comparison);
    pat.doc.marks().RunMarkCommand(MarkCommand::CaretValues);
    EXPECT_THAT(Marked(), ElementsAre("15079[2]", "13097", "13097[2]"));
}

TEST_F(Commands, TheNameAndBlockedKeywordsCannotBeDeleted) {
    pat.Fill("13150=5");
    const std::string before = pat.Values();
    pat.doc.taxReturn().blocked.AddForClient(kAmount);
    for (const int keyword : {kw::LastName, kAmount}) {
        ASSERT_TRUE(pat.Select(keyword));
        pat.DeleteRow();
    }
    EXPECT_EQ(pat.Values(), before);
}

}  // namespace
}  // namespace korvan::test
