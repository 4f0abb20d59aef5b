/*
 * Checks the keyword index from its raw records up to the lists built on it, then the interview
 * topics. The first tests feed literal bytes and strings to the parsing, trimming and matching
 * functions. The later ones open a new client and build KeywordIndex or InterviewTopics on its
 * kernel, often afresh for each question, so that remembered settings must outlive the object that
 * saved them.
 */
#include "views/dialogs/keyword_index.h"

#include <gmock/gmock.h>

#include <ranges>

#include "kernel/catalogue/topic_table.h"
#include "support/editor/preparer.h"
#include "views/dialogs/interview_topics.h"

namespace korvan::test {
namespace {

using testing::ElementsAre;
using Keyword = KwIndexRecord::Keyword;

// The count is written as given and not checked against the values, which lets a test claim more
// numbers than the record holds.
Bytes Record(std::size_t descriptionAt, int count, std::initializer_list<int> values) {
    ByteWriter writer;
    writer.text("Dues", descriptionAt).text("Union dues", 82).u16(static_cast<std::uint16_t>(count));
    for (const int value : values)
        writer.u16(static_cast<std::uint16_t>(value));
    return writer.data();
}

TEST(KwIndexRecord, ReadsBothLayouts) {
    // The two layouts differ in where the description starts: 40 in version 6, 80 in version 7.
    for (const auto& [version, descriptionAt] : {std::pair{6, 40U}, std::pair{7, 80U}}) {
        const KwIndexRecord record =
            KwIndexRecord::Parse(Record(descriptionAt, 4, {102, 0, 103, -1}), version);
        EXPECT_EQ(record.text, "Dues");
        EXPECT_EQ(record.description, "Union dues");
        // The count of 4 covers single numbers, not pairs. Each pair is a keyword and a flag, and
        // any nonzero flag such as -1 reads as true.
        EXPECT_THAT(record.keywords, ElementsAre(Keyword{102, false}, Keyword{103, true}));
    }
}

TEST(KwIndexRecord, TakesOnlyTheWholePairsThatAreThere) {
    // An odd count drops its unpaired number, so 3 gives one pair; 60000 stops at the two pairs
    // present.
    for (const auto& [count, pairs] : {std::pair{1, 0U}, std::pair{3, 1U}, std::pair{60000, 2U}})
        EXPECT_EQ(KwIndexRecord::Parse(Record(80, count, {102, 0, 103, 0}), 7).keywords.size(), pairs)
            << count;
}

TEST(KeywordIndex, HidesAndTrimsEntries) {
    // An entry that is not listed comes back as an empty optional, which is turned into the word
    // "hidden" for comparison.
    const auto shown = [](std::string_view text, IndexUse use = IndexUse::Browse) {
        return ListedEntry(text, IndexKind::FormLine, use, ReturnType::T2)
            .value_or(IndexEntry{"hidden"})
            .text;
    };
    EXPECT_EQ(shown("S123 Title"), "hidden");
    EXPECT_EQ(shown("S12A Title"), "S12A Title");
    EXPECT_EQ(shown("~~300"), "hidden");
    EXPECT_EQ(shown("~~300", IndexUse::Drill), "~~300");
    EXPECT_EQ(shown("300~Net income"), "Net income");
    EXPECT_EQ(shown("#HIncome"), "Income");
}

TEST(KeywordIndex, ShowsAShortenedEntryWholeFromItsDescription) {
    // The description replaces the text only if it begins with what stands before the dots, and a
    // trailing "(2)" is kept. "Dues..." stays because "Union dues" begins otherwise, and "..."
    // because nothing precedes its dots.
    const struct {
        const char* text;
        const char* description;
        const char* shown;
    } cases[] = {
        {"Residence and changes in th...", "Residence and changes in the year",
         "Residence and changes in the year"},
        {"Residence and changes in... (2)", "Residence and changes in the year",
         "Residence and changes in the year (2)"},
        {"Dues", "Union dues", "Dues"},
        {"Dues...", "Union dues", "Dues..."},
        {"...", "Union dues", "..."},
        {"Dues (2)", "Dues paid", "Dues (2)"},
    };
    for (const auto& [text, description, shown] : cases)
        EXPECT_EQ(WholeEntryText({text, description, {}}), shown) << text;

    // The same rule is then checked on the catalogue's own subject entries, none of which may
    // still end in dots.
    Preparer pat;
    pat.NewClient();
    std::vector<std::string> entries;
    for (const IndexEntry& entry : KeywordIndex(pat.doc.kernel()).Entries(IndexKind::Subject))
        entries.push_back(entry.text);
    EXPECT_THAT(entries, testing::Contains("Residence and changes in the year"));
    EXPECT_THAT(entries, testing::Not(testing::Contains(testing::EndsWith("..."))));
}

TEST(KeywordIndex, MatchesDrillRequests) {
    // The text sought follows the third caret. Case, underscores and punctuation do not count, so
    // "t4 a" finds "T4-A. Pensions", but a number must match whole: 101 does not find 10100.
    const struct {
        const char* request;
        const char* entry;
        bool matches;
    } cases[] = {
        {"21^1^0^tp1-v", "Form~TP1 Return", true},
        {"21^^^Line_101", "Line 101", true},
        {"21^^^101", "Line 10100", false},
        {"22^^^t4 a", "T4-A. Pensions", true},
        {"22^^^T5", "T4", false},
    };
    for (const auto& row : cases)
        EXPECT_EQ(DrillRequest::Parse(row.request).Matches(row.entry), row.matches) << row.request;
}

TEST(KeywordIndex, ListsAGroupOnceUnlessSecondaryKeywordsAreShown) {
    Preparer pat;
    pat.NewClient();
    const KwIndexRecord record{"", "", {{kw::TaxDeducted}, {kw::T4}, {1}}};
    const auto numbers = [&] {
        std::vector<int> listed;
        // A new index is built on each call, so the list reflects the setting as remembered at
        // that moment.
        for (const KeywordLine& line : KeywordIndex(pat.doc.kernel()).KeywordsOf(record))
            listed.push_back(pat.doc.kernel().dictionary()[line.kwIndex].number);
        return listed;
    };
    EXPECT_THAT(numbers(), ElementsAre(kw::T4));
    KeywordIndex(pat.doc.kernel()).RememberShowSecondary(true);
    EXPECT_THAT(numbers(), ElementsAre(kw::TaxDeducted, kw::T4));
}

// The help pages of a partnership lie under the return type, 4, and not its form number.
TEST(KeywordIndex, OpensTheHelpPageOfTheReturnType) {
    for (const auto& [type, folder] :
         {std::pair{ReturnType::T1, "/Keywords/T1/g"}, std::pair{ReturnType::T5013, "/Keywords/T4/g"}}) {
        Preparer pat({.type = type});
        pat.NewClient();
        const KeywordIndex index(pat.doc.kernel());
        // The view is lazy: HelpPage runs only as the search reaches a keyword, and again when the
        // found page is read.
        const auto pages = pat.doc.kernel().dictionary().nameOrder() |
                           std::views::transform([&](int kwIndex) { return index.HelpPage(kwIndex); });
        const auto page = std::ranges::find_if(pages, [](const auto& found) { return found.has_value(); });
        ASSERT_NE(page, pages.end());
        EXPECT_THAT(**page, testing::StartsWith(folder));
    }
}

TEST(InterviewTopics, KeepsTopicsWithDataAndStartsFromTheSavedDefault) {
    Preparer pat;
    pat.NewClient();
    TopicTable& table = pat.doc.kernel().topics();
    const int position = table.FindById(450).value();
    // Table positions count from 1 and the dialog's lines from 0.
    const auto line = static_cast<std::size_t>(position - 1);

    InterviewTopics topics(pat.doc.kernel());
    topics.TickAll(false);
    // Clearing all ticks does not clear a topic that has data, so Apply still selects the first
    // topic while 450 is left out.
    EXPECT_EQ(topics.lines().front().state, InterviewTopics::State::HasData);
    topics.Apply();
    EXPECT_TRUE(table.IsSelected(1));
    EXPECT_FALSE(table.IsSelected(position));

    topics.Tick(line, true);
    topics.SaveAsDefault();
    EXPECT_EQ(pat.office.host.profile["Editor/T1Topics_HH"], "450");
    // Apply was not called after the tick, so the table still has 450 unselected; the new object
    // can show it ticked only from the saved default.
    EXPECT_EQ(InterviewTopics(pat.doc.kernel()).lines()[line].state, InterviewTopics::State::Ticked);
}

}  // namespace
}  // namespace korvan::test
