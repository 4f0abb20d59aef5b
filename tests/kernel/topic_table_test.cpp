/*
 * Checks the table of topics that a kernel builds from its catalogue: which topic a keyword
 * belongs to, which topics are selected for a role, and how a walk moves from topic to topic.
 * Positions start at 1, and 0 means no topic. `index()` of the small catalogue turns a keyword
 * number into the dictionary index that the table expects.
 */
#include "kernel/catalogue/topic_table.h"

#include <gmock/gmock.h>

#include "kernel/store/current_client.h"
#include "support/kernel/small_catalogue.h"

namespace korvan::test {
namespace {

using testing::ElementsAre;

// For T1 the positions are 400, 410, 499 and 428, in order of first appearance. Topic 410 comes in
// two parts, which share one position, and 499 has no keywords but still takes one.
const CatalogueSources kSources{.keywords = R"(
    topic 400 t1 t3 | Identity | Identité
    10 | text
    topic 410 t1 t3 | Work | Emploi
    20 | text
    topic 499 t1 | Empty | Vide
    topic 428 t1 t3 | Gifts | Dons
    30 | text
    topic 410 t1 | Work | Emploi
    21 | text
)"};

std::vector<int> SelectedIds(const TopicTable& topics) {
    std::vector<int> ids;
    for (int position = 1; position < topics.size(); ++position)
        if (topics.IsSelected(position))
            ids.push_back(topics.GetItem(position)->id);
    return ids;
}

TEST(TopicTable, FindsTheTopicOfEveryKeyword) {
    SmallCatalogue small(kSources, {.language = Language::French});
    const TopicTable& topics = small.kernel().topics();
    for (const auto& [number, name] :
         {std::pair(10, "Identité"), {20, "Emploi"}, {21, "Emploi"}, {30, "Dons"}})
        EXPECT_EQ(AnsiToUtf8(topics.GetTopicName(topics.FindTopicOfKeyword(small.index(number)))), name);
    for (const int outside : {-1, 0, small.dictionary().size()})
        EXPECT_EQ(topics.FindTopicOfKeyword(outside), 0);
}

// The first part of a topic names it, so that a type can call a shared topic by a name of its own.
TEST(TopicTable, AReturnTypeCanNameASharedTopicApart) {
    // For T5013 both parts count, and the first one's name wins; T2 sees the second part alone.
    // The size of 2 is position 0 and one merged topic.
    const CatalogueSources sources{.keywords = R"(
        topic 506 t5013 | Signers | Signataires
        topic 506 t2 t5013 | Officers | Dirigeants
        10 | text
    )"};
    for (const auto& [type, language, name] : {std::tuple(ReturnType::T2, Language::English, "Officers"),
                                               {ReturnType::T5013, Language::English, "Signers"},
                                               {ReturnType::T5013, Language::French, "Signataires"}}) {
        SmallCatalogue small(sources, {.type = type, .language = language});
        const TopicTable& topics = small.kernel().topics();
        EXPECT_EQ(topics.size(), 2);
        EXPECT_EQ(AnsiToUtf8(topics.GetTopicName(topics.FindTopicOfKeyword(small.index(10)))), name);
    }
}

TEST(TopicTable, TheSavedSelectionDependsOnTheRole) {
    SmallCatalogue small(kSources);
    TopicTable& topics = small.kernel().topics();
    topics.ApplySavedSelection(MemberRole::Head);
    EXPECT_THAT(SelectedIds(topics), ElementsAre(400, 410, 428));
    topics.ApplySavedSelection(MemberRole::Spouse);
    EXPECT_THAT(SelectedIds(topics), ElementsAre(400, 410));
    // Commas and blanks both separate, 7 names no topic and is passed over, and 400 is selected
    // although the list leaves it out.
    small.office.host.profile["Editor/T1Topics_DEP"] = "499,7 428";
    topics.ApplySavedSelection(MemberRole::SpousesDependant);
    EXPECT_THAT(SelectedIds(topics), ElementsAre(400, 499, 428));

    SmallCatalogue trust(kSources, {.type = ReturnType::T3});
    trust.kernel().topics().ApplySavedSelection(MemberRole::Head);
    EXPECT_THAT(SelectedIds(trust.kernel().topics()), ElementsAre(400));
}

TEST(TopicTable, AWalkStopsAtItsLimitAndMaySkipUnselectedTopics) {
    SmallCatalogue small(kSources);
    TopicTable& topics = small.kernel().topics();
    using enum TopicTable::Walk;
    topics.SetSelected(99, true);
    EXPECT_TRUE(topics.selectionChanged());
    topics.SetSelected(4, true);
    // The walk starts behind the topic of the first keyword, 400 at position 1. With the selection
    // in force it passes 2 and 3; up to keyword 21, whose topic is at 2, position 4 lies beyond
    // the limit.
    EXPECT_EQ(topics.StartTopicWalk(small.index(10), small.index(30), All), 2);
    EXPECT_EQ(topics.StartTopicWalk(small.index(10), small.index(30), OnlySelected), 4);
    EXPECT_FALSE(topics.StartTopicWalk(small.index(10), small.index(21), OnlySelected));
    EXPECT_FALSE(topics.NextTopicInRange(4, 999, All));
}

}  // namespace
}  // namespace korvan::test
