// Which fields are shown and in what order, and the commands that open, close and mark them.
#include "editor/navigation/field_navigation.h"

#include <gmock/gmock.h>

#include <functional>
#include <set>

#include "bench/full_return.h"
#include "editor/document/row_table.h"
#include "editor/navigation/row_commands.h"
#include "editor/navigation/value_marks.h"
#include "kernel/catalogue/topic_table.h"
#include "kernel/store/positions.h"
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
    // The limit ends a walk that never runs out of fields, so a step that stays in place fails the
    // comparison instead of hanging the test.
    for (auto at = navigation.GetFirstShownField(); at && fields.size() < 999;
         at = navigation.GetNextShownField(*at))
        fields.push_back(Describe(navigation.taxReturn().dictionary(), *at));
    return fields;
}

// In the order of display.
Fields Backward(const FieldNavigation& navigation) {
    const KeywordDictionary& dictionary = navigation.taxReturn().dictionary();
    Fields fields;
    // The walk back has no call for its first field. It starts from a position at
    // dictionary.size(), beyond the keywords, and the first step back finds the last shown field.
    std::optional at = InitKwDataIdx(dictionary.size());
    while ((at = navigation.GetPreviousShownField(*at)) && fields.size() < 999)
        fields.insert(fields.begin(), Describe(dictionary, *at));
    return fields;
}

class Walks : public testing::Test {
protected:
    // The mode that FullReturns lists as outside the interview; a test that needs the interview
    // sets 1 itself.
    Walks() { t1.kernel.globals().darurOravuMode = -1; }

    // The keyword only serves to find its group, so any keyword of the group would open the same
    // occurrence. The last argument is the link id, 0 for an occurrence that is not under an
    // owner.
    void Open(int keyword, int occurrence) {
        navigation.SetOpenGroupInstance(t1->dictionary()[t1->address(keyword).kwIndex].groupId, occurrence,
                                        0);
    }

    // Must stay ahead of navigation, which is built from it; members are initialised in the order
    // of their declaration.
    TestReturn t1;
    FieldNavigation navigation{*t1};
};

TEST_F(Walks, BothWaysGoByOccurrenceWithLinkedRowsAfterTheirOwner) {
    EXPECT_THAT(Forward(navigation), IsEmpty());
    t1.Fill(
        "102=Roy 15079=1:A 14317=1 14317=2 15079=2:B 15079[2.1.1]=1 12002=1 13635=Shop{13622=01-01-2025} "
        "17341=9 12002=1 13635=Farm{13621=31-12-2025} 13103=1 13103=2");
    // Occurrence 3 of 13097 has a value on the comparison side alone, and must still get a row.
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
    // A marked topic is an expanded one, as in FullReturns::Ways.
    t1.kernel.topics().SetMarked(t1.kernel.topics().FindTopicOfKeyword(t1->address(kRrspLimitPerCra).kwIndex),
                                 true);
    const auto rowsOf = [&] {
        // The prefix also matches 17606[2] or 17606[1.2], so an extra row for the other side's
        // value would be counted.
        return std::ranges::count_if(Forward(navigation),
                                     [](const std::string& field) { return field.starts_with("17606"); });
    };
    t1.Fill("17606=18450.00", Side::Comparison);
    EXPECT_THAT(Forward(navigation), Contains("17606"));
    EXPECT_EQ(rowsOf(), 1);
    // The two sides now differ, 18400.00 against 18450.00, and must still share one row.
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
    // The group stays open, so the change of role alone hides the empty 1016. Once the field has a
    // value, the same role no longer hides it.
    t1->client.role = MemberRole::Spouse;
    EXPECT_FALSE(navigation.IsShownField(t1->address(1016)));
    t1.Fill("1016[1]=Main");
    EXPECT_TRUE(navigation.IsShownField(t1->address(1016)));
}

// Returns as full as the benchmarks', with comparison data, shown in each of the ways that decide which
// empty fields a walk offers.
class FullReturns : public testing::TestWithParam<ReturnType> {
protected:
    FullReturns() : t({.type = GetParam()}) {
        bench::FillReturn(*t, bench::kFullYearRecord);
        bench::FillComparison(*t, 400);
        t.Fill("");
    }

    // One way of showing the return: set changes the fixture's own state, and name tells in the
    // trace which way failed.
    struct Shown {
        const char* name;
        std::function<void()> set;
    };
    // The ways are meant to be set in this order on one return, as each keeps what the earlier
    // ones left. The last two do not set a mode, so they run in mode 0, like the one without
    // topics.
    std::vector<Shown> Ways() {
        TopicTable& topics = t.kernel.topics();
        // The returned functions outlive this call. They hold copies of interview, whose reference
        // to topics leads to the kernel's table and so stays valid as long as the fixture.
        const auto interview = [this, &topics](bool expanded) {
            t.kernel.globals().darurOravuMode = 1;
            for (int topic = 1; topic < topics.size(); ++topic)
                topics.SetMarked(topic, expanded);
        };
        return {
            {"in the interview, every topic expanded", [=] { interview(true); }},
            {"in the interview, every topic folded", [=] { interview(false); }},
            {"outside the interview", [this] { t.kernel.globals().darurOravuMode = -1; }},
            {"without topics", [this] { t.kernel.globals().darurOravuMode = 0; }},
            {"with the busiest occurrence open",
             [this] {
                 const tagKwDataIdx_s busiest = BusiestOccurrence();
                 navigation.SetOpenGroupInstance(t->dictionary()[busiest.kwIndex].groupId, busiest.occurrence,
                                                 busiest.linkId);
             }},
            {"with the sub-fields of a split amount open",
             [this] {
                 // Closes the occurrence that the way before this one opened, so that its empty
                 // fields are not part of this walk.
                 navigation.CloseOpenGroup();
                 const bool t1 = GetParam() == ReturnType::T1;
                 t.Fill(t1 ? "703=6 13103=100" : "20120=9");
                 const tagKwDataIdx_s split = LoadKwDataIdxLink(t->store, t->address(t1 ? kSplit : 21080));
                 ASSERT_EQ(navigation.OpenSubFieldCursor(split), SubFieldResult::Opened);
             }},
        };
    }

    // Unlike Forward, it has no limit on the number of fields: these returns show more than 900,
    // and a cut at 999 could hide a difference near the end.
    std::vector<tagKwDataIdx_s> Walk() const {
        std::vector<tagKwDataIdx_s> fields;
        for (auto at = navigation.GetFirstShownField(); at; at = navigation.GetNextShownField(*at))
            fields.push_back(*at);
        return fields;
    }

    // The owner with the most values under it, or else the grouped value with the most beside it.
    tagKwDataIdx_s BusiestOccurrence() {
        // Counts by keyword index, occurrence and link id. A linked value counts for its owner; a
        // value that is only grouped counts for the first keyword of its group, with link id 0.
        // Three grouped values in occurrence 2 thus add 3 to a single key.
        std::map<std::tuple<int, int, int>, int> values;
        const KWT& store = t->store;
        for (int index = store.dictionary().firstOwnIndex(); index < store.keywordCount(); ++index)
            for (const KwDataItem& item : store.list(index))
                if (const std::optional<tagKwDataIdx_s> owner =
                        store.dictionary()[index].isLinked() ? t->owner(item.linkId) : std::nullopt)
                    ++values[{owner->kwIndex, owner->occurrence, item.linkId}];
                else if (store.dictionary()[index].inGroup())
                    ++values[{store.dictionary().GetKeywordGroupStart(index), item.occurrence, 0}];
        // Among equal counts the first key in map order wins, so the choice is the same on each
        // run. The map must not be empty, as the result is read at once.
        const auto busiest =
            std::ranges::max_element(values, {}, [](const auto& entry) { return entry.second; });
        const auto [kwIndex, occurrence, linkId] = busiest->first;
        return InitKwDataIdx(kwIndex, occurrence, 1, 0, linkId);
    }

    // Where a walk passes over a keyword unasked, it must be one that IsShownField would have refused.
    std::vector<std::string> FieldsThatTheWalkWouldPassOver() {
        const KWT& store = t->store;
        const KeywordDictionary& dictionary = store.dictionary();
        // Filled from both sides, since a value on either one gives the keyword a row. Line and
        // link are not kept: a value anywhere in the occurrence exempts the keyword from the check
        // below.
        std::set<std::pair<int, int>> withValue;
        std::set<std::tuple<int, int, int>> linked;  // a group's rows under an owner
        for (int index = dictionary.firstOwnIndex(); index < store.keywordCount(); ++index)
            for (const Side side : kBothSides)
                for (const KwDataItem& item : store.list(index, side)) {
                    withValue.emplace(index, item.occurrence);
                    if (dictionary[index].isLinked())
                        linked.emplace(dictionary.GetKeywordGroupStart(index), item.occurrence, item.linkId);
                }
        std::vector<std::tuple<KeywordRange, int, int>> occurrences;
        for (const auto& [first, occurrence, linkId] : linked)
            occurrences.emplace_back(dictionary.GetKeywordGroupRange(first), occurrence, linkId);
        // Goes one occurrence beyond the highest in use, where there are no values yet: a group
        // that reaches occurrence 2 is tried at 1, 2 and 3.
        for (const KeywordRange& group : dictionary.groups())
            for (int occurrence = 1; occurrence <= GetMaxGroupOccurrence(store, group.first) + 1;
                 ++occurrence)
                occurrences.emplace_back(group, occurrence, 0);

        std::vector<std::string> wrong;
        for (const auto& [group, occurrence, linkId] : occurrences) {
            // Going down from the end of the group, next is the nearest keyword at or after index
            // that may show without a value, or one past the group if there is none. If only 11
            // and 13 may show in a group from 10 to 14, the answers expected for 14, 13, 12, 11
            // and 10 are 15, 13, 13, 11 and 11.
            int next = group.last + 1;
            for (int index = group.last; index >= group.first; --index) {
                const tagKwDataIdx_s at = InitKwDataIdx(index, occurrence, 1, 0, linkId);
                if (navigation.MayShowWithoutValue(at))
                    next = index;
                if (navigation.NextMayShowWithoutValue(at) != next)
                    wrong.push_back("next after " + Describe(dictionary, at));
                // A keyword that has no value and may not show without one must be refused on a
                // first line and on a further one alike.
                for (const int line : {1, 2})
                    if (!withValue.contains({index, occurrence}) && !navigation.MayShowWithoutValue(at) &&
                        navigation.IsShownField(InitKwDataIdx(index, occurrence, line, 0, linkId)))
                        wrong.push_back(
                            Describe(dictionary, InitKwDataIdx(index, occurrence, line, 0, linkId)));
            }
        }
        return wrong;
    }

    TestReturn t;
    FieldNavigation navigation{*t};
};

INSTANTIATE_TEST_SUITE_P(Types, FullReturns, testing::Values(ReturnType::T1, ReturnType::T2),
                         [](const auto& type) { return type.param == ReturnType::T1 ? "T1" : "T2"; });

// The rebuild answers from an index and passes over keywords without values; a walk over the lists alone
// gives the same fields, and no field that it passes over would have been shown.
TEST_P(FullReturns, TheRowsAreThoseOfAWalkOverTheLists) {
    for (const Shown& way : Ways()) {
        SCOPED_TRACE(way.name);
        way.set();
        const std::vector<tagKwDataIdx_s> walked = Walk();
        // A walk that stopped early could agree with the others and prove little, so its length is
        // checked before it is used as the measure.
        ASSERT_GT(walked.size(), 900U);
        std::vector<tagKwDataIdx_s> frozen;
        {
            // Frozen for this block alone: the last way fills in more values, which must come
            // after the freeze has ended.
            const FrozenStore freeze(t->store);
            frozen = Walk();
        }
        EXPECT_EQ(frozen, walked);
        EXPECT_THAT(FieldsThatTheWalkWouldPassOver(), IsEmpty());

        // Holds for the last three ways, since the mode stays 0 from the one without topics on.
        if (t.kernel.globals().darurOravuMode == 0) {
            RowTable rows;
            rows.Rebuild(navigation);
            EXPECT_EQ(std::vector(rows.begin(), rows.end()), walked);
        }
    }
}

class Commands : public testing::Test {
protected:
    Commands() { pat.NewClient(); }

    // Listed by keyword index, then side, then place in the list, not in the order of display. The
    // text does not tell which side a marked value is on.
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
    // The command works on the selected row, so the selection has to succeed first.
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
    // The third number is the sub-field. Here 6 is the province entered above and 8 comes from
    // 12521=50:8, so Enter moves from the one to the other.
    EXPECT_EQ(pat.ActiveRow(), "13103[1.1.6]");
    pat.Type("40");
    pat.Enter();
    EXPECT_EQ(pat.ActiveRow(), "13103[1.1.8]");
    // The same command that opened the sub-fields closes them when given from inside, and the
    // selection goes back to the amount they split.
    pat.doc.rowCommands().StepIntoSubFields();
    EXPECT_EQ(pat.ActiveRow(), "13103");
    EXPECT_EQ(pat.Values({kSplit}), "13103=100 13103[1.1.6]=40.00");

    pat.Select(kAmount);
    // Drops what was shown so far, so that messages holds just the answer to the next command.
    pat.prompts.TakeShown();
    pat.doc.rowCommands().StepIntoSubFields();
    EXPECT_THAT(pat.prompts.messages, ElementsAre(pat.doc.kernel().messenger().GetMessageText(827)));
    EXPECT_EQ(pat.ActiveRow(), "13150");
}

TEST_F(Commands, ClosingAGroupFromAnEmptyFieldSelectsAValueOfThatOccurrence) {
    pat.Fill("15079=1:A 15079=2:B");
    // 13097 has no value here, so its row goes when the group closes. The selection must then move
    // to 15079, which has one in the same occurrence.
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
    // Both ends are given on different keywords, and 2 to 3 must mark the same values as 3 to 2,
    // including those of 15079 and 13097 that were not selected.
    for (const auto& [from, to] : {std::pair(2, 3), std::pair(3, 2)}) {
        MarkAt(MarkCommand::Range, kEarnings, from);
        MarkAt(MarkCommand::Range, kT4, to);
        EXPECT_THAT(Marked(), ElementsAre("15079[2]", "15079[3]", "13097[2]", "13097[3]"));
        // Without this, marks left by the first direction could make the second one pass.
        pat.doc.marks().RunMarkCommand(MarkCommand::ClearAll);
    }
    EXPECT_THAT(Marked(), IsEmpty());
}

TEST_F(Commands, ACaretAmountBringsItsOccurrenceOnlyWhenTheReturnLacksIt) {
    pat.Fill("15079=1:A");
    pat.Fill("15079=1:A 13097=7^ 15079=2:B 13097=8^ 13150=9", Side::Comparison);
    pat.doc.marks().RunMarkCommand(MarkCommand::CaretValues);
    // The return has occurrence 1 of 15079 but not 2, so only 15079[2] is marked along with its
    // amount. 13150=9 has no caret and stays unmarked.
    EXPECT_THAT(Marked(), ElementsAre("15079[2]", "13097", "13097[2]"));
}

TEST_F(Commands, TheNameAndBlockedKeywordsCannotBeDeleted) {
    pat.Fill("13150=5");
    const std::string before = pat.Values();
    pat.doc.taxReturn().blocked.AddForClient(kAmount);
    // Two separate reasons for a refusal: the last name is protected without being blocked here,
    // while 13150 is protected by the block just added for the client.
    for (const int keyword : {kw::LastName, kAmount}) {
        ASSERT_TRUE(pat.Select(keyword));
        pat.DeleteRow();
    }
    EXPECT_EQ(pat.Values(), before);
}

}  // namespace
}  // namespace korvan::test
