/*
 * Follows financial statements from the text of a GIFI file to the keywords of a return and to the
 * tree in which they are edited. ParseGifiFile yields a table of amounts in cents, keyed by
 * schedule and code, along with the notes. GifiTotals adds the totals to such a table, and an
 * import or StoreGifiTableInKeywords writes it to the return. StatementTree works on a table that
 * it shares with its caller, so edits show in both. Most checks on stored statements compare the
 * one-line text that Rows makes of them.
 */
#include <fmt/format.h>
#include <gmock/gmock.h>

#include "gifi/gifi_codes.h"
#include "gifi/gifi_import.h"
#include "gifi/statement_keywords.h"
#include "gifi/statement_tree.h"
#include "kernel/catalogue/enumeration_table.h"
#include "support/folders.h"
#include "support/kernel/test_return.h"

namespace korvan::test {
namespace {

using testing::ElementsAre;

// The two types differ in precision: the corporation's rows hold whole dollars, the partnership's
// hold cents.
constexpr ReturnOptions kCorporation{.type = ReturnType::T2};
constexpr ReturnOptions kPartnership{.type = ReturnType::T5013};

GifiFile FileOf(const std::string& lines) {
    return std::get<GifiFile>(ParseGifiFile("\"GIFI02\"\r\n" + lines));
}

// Also expects the import to report that it went in whole, so a test with a partial import cannot
// use this helper.
void Import(TestReturn& subject, const std::string& lines, GifiImportOptions options = {}) {
    EXPECT_TRUE(ApplyGifiImport(*subject, subject.kernel.notes(), FileOf(lines), options).whole);
}

// "100: 1000=500 1599=400!", where "!" marks an entered total.
std::string Rows(TestReturn& subject) {
    // Statements and rows come in the order in which they are stored, so a comparison with this
    // text checks their order as well. A statement without rows still shows its number, as in
    // "126:".
    std::string text;
    for (const auto& [line, schedule] : StatementLinesOf(*subject)) {
        text += (text.empty() ? "" : " ") + std::to_string(schedule) + ":";
        for (const KwDataItem& row : subject->values(kw::GifiItem).under(line->linkId))
            text += " " + row.secondText + "=" + row.value + (row.exclamationMark ? "!" : "");
    }
    return text;
}

TEST(GifiFile, ReadsAmountsAndFields) {
    // Parentheses or a leading minus make an amount negative, digits past the cents are cut off
    // (12.349 gives 1234), and an empty text counts as 0.
    for (const auto& [text, cents] : std::initializer_list<std::pair<const char*, Cents>>{
             {"(1234.5)", -123450}, {"-0.07", -7}, {"12.349", 1234}, {"", 0}, {".5", 50}})
        EXPECT_EQ(ParseGifiAmount({}, text).cents, cents) << text;
    // Blanks around a quoted field are dropped but those of an unquoted one are kept, a quote
    // inside an unquoted field is plain text, and a closing comma adds an empty field.
    EXPECT_THAT(SplitGifiFields(R"(8000, "1,234" , a"b ,)"), ElementsAre("8000", "1,234", " a\"b ", ""));
    // A doubled quote is no escape here: it ends one field and begins the next, even without a
    // comma.
    EXPECT_THAT(SplitGifiFields(R"("a""b")"), ElementsAre("a", "b"));
}

TEST(GifiFile, PlacesItemsAndReadsNotes) {
    // The schedule may stand in front of the code (1011001 is code 1001 on 101) or in a third
    // field, either as a number such as 140 or as a count of income statements, where 2 means 126.
    // The second "gifi02", in lower case, begins the notes.
    const GifiFile file = FileOf(
        "8000,1,2\n1011001,2\r\n7000,3\n   \n5000,4\n1001,5,140\n2,\"Joinery, cabinets\"\n1260002,Second\n"
        "\"gifi02\"\nFirst, note\n   \nLast\n");
    std::vector<GifiKey> keys;
    for (const GifiItem& item : file.table.items())
        keys.push_back(item.key);
    // Items are ordered by schedule and then code, not as in the file. The line for 5000 leaves no
    // item and causes no fault.
    EXPECT_EQ(keys,
              (std::vector<GifiKey>{{101, 1001}, {125, 2}, {125, 7000}, {126, 2}, {126, 8000}, {140, 1001}}));
    EXPECT_THAT(file.notes, ElementsAre("First, note", "   ", "Last"));
}

TEST(GifiFile, RefusesWhatIsMissingForeignTruncatedOrGarbled) {
    using namespace std::literals;
    for (const auto content : {""sv, "GIFI02\n1000,5\n"sv, "\"GIFI02\"\n1000,5\0\0"sv, "\"GIFI02\"\n"sv})
        EXPECT_EQ(std::get<GifiFileFault>(ParseGifiFile(content)).line, 0) << content;
    // Each is damaged on the line given, and nothing of it is read.
    for (const auto& [lines, damaged] : std::initializer_list<std::pair<const char*, int>>{
             {"1001,425", 2},
             {"1001,42500\r\n1120,18000\r\n25", 4},
             {"1001,5\n\"GIFI02\"\nA note without its end", 4},
             {"1001,5\r\n\r\n1120,18x00\r\n", 4},
             {"1001,5\nabc,def\n", 3},
             {"1001,5\nabc,def\n1120,18", 3},
             {"2599,\n", 2},
             {"2599, \n", 2},
             {"1001\n", 2},
             {"1001,\"1 234\"\n", 2},
             {"1001,500-\n", 2},
             {"1001,1.234.5\n", 2},
             {"1001,Cash\n", 2},
             {"1001,10000000000000\n", 2},
             {"1001,(10,000,000,000,000.00)\n", 2},
             {"1001,9999999999999.01\n", 2},
         }) {
        const auto read = ParseGifiFile("\"GIFI02\",\"Sam\"\n"s + lines);
        ASSERT_TRUE(std::holds_alternative<GifiFileFault>(read)) << lines;
        EXPECT_EQ(std::get<GifiFileFault>(read).line, damaged) << lines;
    }
    // The limit is 9,999,999,999,999 dollars in either direction. Leading zeros do not count
    // towards it, while one cent more is refused above.
    const GifiTable largest = FileOf("1001,9999999999999\n1002,-0009999999999999.00\n").table;
    EXPECT_EQ(largest.amount({100, 1001}), 999'999'999'999'900);
    EXPECT_EQ(largest.amount({100, 1002}), -999'999'999'999'900);
    // An absent path and a folder are reported alike.
    EXPECT_EQ(std::get<GifiFileFault>(ImportGifiFile(SourceFolder() / "absent")).error,
              GifiFileError::CannotOpen);
    EXPECT_EQ(std::get<GifiFileFault>(ImportGifiFile(SourceFolder())).error, GifiFileError::CannotOpen);
}

TEST(GifiTotals, OfTheSampleFileEqualThoseWorkedOutByHand) {
    GifiFile file = std::get<GifiFile>(ImportGifiFile(SourceFolder() / "data/sample/statements.gfi"));
    EXPECT_EQ(file.header.name + "|" + file.header.yearEnd + "|" + file.header.created,
              "Sample Woodworks Inc.|2025-12-31|2026-02-14 09:30");
    GifiTotals(ReturnType::T2, 2025).ComputeGifiTotals(file.table);
    // The amounts are in dollars, hence the factor of 100. Codes below 8000 are looked up on the
    // balance sheet, 100, and the others on the income statement, 125. The statement balances:
    // 3499 and 3620 give 78,000 + 87,000 = 165,000, equal to 2599.
    for (const auto& [code, amount] : std::initializer_list<std::pair<int, int>>{{1599, 90'000},
                                                                                 {2009, -45'000},
                                                                                 {2599, 165'000},
                                                                                 {3499, 78'000},
                                                                                 {3849, 86'900},
                                                                                 {3620, 87'000},
                                                                                 {3640, 165'000},
                                                                                 {8518, 157'000},
                                                                                 {9367, 205'000},
                                                                                 {9999, 42'000}})
        EXPECT_EQ(file.table.amount({code < 8000 ? 100 : 125, code}), amount * 100) << code;
}

TEST(GifiTotals, ReportAnEnteredTotalBeyondTheTolerance) {
    // The items add up to 500.40 - 100.15 = 400.25. A corporation's total may be 0.75 off but not
    // 1.75, while for a partnership one cent is already a difference. The entered total is
    // reported, never replaced.
    const auto differences = [](ReturnType type, Cents entered) {
        GifiTable table = FileOf("1060,500.40\n1061,-100.15\n").table;
        table.SetAmount({100, 2599}, entered, true);
        const std::size_t count = GifiTotals(type, 2025).ComputeGifiTotals(table).size();
        EXPECT_EQ(table.amount({100, 2599}), entered);
        return count;
    };
    EXPECT_EQ(differences(ReturnType::T2, 401'00), 0u);
    EXPECT_EQ(differences(ReturnType::T2, 402'00), 1u);
    EXPECT_EQ(differences(ReturnType::T5013, 400'25), 0u);
    EXPECT_EQ(differences(ReturnType::T5013, 400'26), 1u);
}

TEST(GifiTotals, CombineEveryIncomeStatement) {
    // The third fields 2 and 15 place items on 126 and 139. The statements combine on 140 as 10.25
    // + 20 + 300 - 5 = 325.25, since 9990 is subtracted, and the same figure reaches 3545 on the
    // balance sheet.
    GifiTable table = FileOf("1001,1\n8000,10.25\n8000,20,2\n8000,300,15\n9990,5,15\n").table;
    GifiTotals(ReturnType::T5013, 2025).ComputeGifiTotals(table);
    EXPECT_EQ(table.amount({140, 9999}), 325'25);
    EXPECT_EQ(table.amount({100, 3545}), 325'25);
}

TEST(GifiCodeList, HoldsEveryComponentOfEveryTotal) {
    for (const ReturnOptions& options : {kCorporation, kPartnership}) {
        TestReturn subject(options);
        // Every number in the range is tried, and one without components adds no check. A
        // component may carry a minus sign, so it is looked up by its absolute value.
        for (int total = 1000; total <= 9999; ++total)
            for (const int code : GetGifiTotalComponents(options.type, total))
                EXPECT_TRUE(subject->enumerations().EnumContainsValue(std::abs(code), kGifiCodeList)) << code;
    }
}

TEST(GifiImport, NormalisesAmountsAndKeepsOnlyTotalsThatDiffer) {
    // Covers separators in quoted amounts, where "12,56" means 12.56, an entered total that
    // disagrees with its items (1599), one that agrees (8089), and two amounts for the same code
    // on 127.
    const std::string lines =
        "1001,\"1,234,567\"\n1002,\"(1,000.50)\"\n1003,\"12,56\"\n1599,7\n8000,5\n8089,5\n"
        "8000,1,2\n8000,2,3\n8000,3,3\n100,2\n103,1\n104,2\n";
    TestReturn t2(kCorporation), t5013(kPartnership);
    Import(t2, lines);
    Import(t5013, lines);
    // For the corporation -1000.50 becomes -1001 and 12.56 becomes 12. Total 1599 stays, marked as
    // entered, while 8089 is left out because it equals its only item. Both amounts of 8000 on 127
    // remain as separate rows.
    EXPECT_EQ(Rows(t2),
              "100: 1001=1234567 1002=-1001 1003=12 1599=7! 125: 8000=5 126: 8000=1 127: 8000=2 8000=3");
    EXPECT_THAT(Rows(t5013), testing::StartsWith("100: 1001=1234567.00 1002=-1000.50 1003=12.56 1599=7.00!"));
    EXPECT_EQ(t2->values(26905).text(), "2");
    // Of the lines for 103 and 104 only one value arrives, under code 3.
    EXPECT_EQ(t2->values(26906).count(), 1);
    EXPECT_EQ(t2->values(26906).code(), 3);
}

TEST(GifiImport, ReplacesOnlyTheChosenStatements) {
    // In these texts 26904=2:8000 is an amount of 2 for code 8000, and 26903 holds the statement:
    // 1 for schedule 100, 3 for 125. With the balance sheet left out, its 1001 keeps the old 1,
    // while the income statement is replaced whole and loses 8000.
    TestReturn t2(kCorporation, "26901=1 26903=1{26904=1:1001} 26903=3{26904=2:8000}");
    Import(t2, "1001,10\n8020,20\n", {.path = "books.gfi", .balanceSheet = false});
    EXPECT_EQ(Rows(t2), "100: 1001=1 125: 8020=20");
    EXPECT_EQ(LastGifiImportPath(*t2), "books.gfi");
    EXPECT_TRUE(t2->values(kw::GifiSchedule).holds(statement::Checklist));
}

TEST(GifiImport, BeginsAnOccurrenceOfItsOwnTheFirstTime) {
    // The return has a statement but no source row, so the import does not take over occurrence 1
    // but writes its source and schedules under occurrence 2.
    TestReturn t2(kCorporation, "26903=2{26904=5:1001}");
    Import(t2, "1001,10\n", {.path = "books.gfi"});
    EXPECT_EQ(t2->values(kw::GifiSource).first()->occurrence, 2);
    EXPECT_EQ(t2->values(kw::GifiSchedule).in(2).count(), 2);
    EXPECT_EQ(LastGifiImportPath(*t2), "books.gfi");
}

TEST(StatementKeywords, KeepOnlyTheAcceptedMarkOfAnItemsOrigin) {
    TestReturn t2(kCorporation, "26901=2 26903=1");
    GifiTable table;
    // Each origin gets a code of its own, because an item stored under the same key would take the
    // place of the one before.
    for (const Origin origin : {Origin::Loaded, Origin::Entered, Origin::Accepted})
        table.SetItem({.key = {100, 1001 + static_cast<int>(origin)}, .cents = 1'00, .origin = origin});
    StoreGifiTableInKeywords(*t2, table);
    std::vector<Origin> stored;
    for (const KwDataItem& row : t2->values(kw::GifiItem))
        stored.push_back(row.origin);
    // Loaded comes back as Entered, so a reader of stored rows cannot tell those two apart.
    EXPECT_THAT(stored, ElementsAre(Origin::Entered, Origin::Entered, Origin::Accepted));
}

TEST(StatementKeywords, RowsStayInOrderWhenAnEarlierStatementIsWrittenLast) {
    // The income statement stands first in the return, against the order of the schedule numbers.
    // Each statement then gains a row, and the whole list must still be sorted by place.
    TestReturn t2(kCorporation,
                  "26901=2 26903=3{26904=5:8000 26904=6:8020} 26903=1{26904=1:1001 26904=2:1002}");
    GifiTable table = LoadGifiTableFromKeywords(*t2).table;
    table.SetAmount({125, 8030}, 7'00);
    table.SetAmount({100, 1003}, 3'00);
    StoreGifiTableInKeywords(*t2, table);
    EXPECT_THAT(Rows(t2), testing::StartsWith("125: 8000=5 8020=6 8030=7"));
    EXPECT_THAT(Rows(t2), testing::HasSubstr("100: 1001=1 1002=2 1003=3"));
    const KwDataList& rows = t2->store.list(t2->address(kw::GifiItem).kwIndex);
    EXPECT_TRUE(std::ranges::is_sorted(rows, {}, &KwDataItem::place));
}

TEST(StatementKeywords, TotalRowsComeAndGo) {
    TestReturn t2(kCorporation, "26901=1 26903=1 26903=3{26904=9.99:8000 26904=-.50:8520}");
    GifiTable table = LoadGifiTableFromKeywords(*t2).table;
    table.SetAmount({100, 1001}, 4'00);
    table.SetAmount({100, 1599}, -50, true);
    StoreGifiTableInKeywords(*t2, table);
    // An item's cents are cut off, so 9.99 is stored as 9, but its totals 8089 and 8299 show 10.
    // The entered total of -0.50 becomes 0 and keeps its mark.
    EXPECT_THAT(Rows(t2), testing::StartsWith("100: 1001=4 1599=0! 125: 8000=9 8089=10 8299=10"));
    RemoveGifiTotalRows(*t2);
    // Only computed totals are removed. The entered 1599 stays, and the -.50 of 8520 has left no
    // row.
    EXPECT_EQ(Rows(t2), "100: 1001=4 1599=0! 125: 8000=9");
}

TEST(StatementKeywords, SumsReachTheScheduleKeywords) {
    TestReturn t2(kCorporation, "22050=1 20662=7* 27063=50:92 27062=9:45");
    Import(t2, "1000,500\n2600,200\n3500,300\n8000,930\n8210,-30\n8520,400\n", {.updateKeywords = true});
    // Sales of 930 less 30 give 900 in 20663. The starred 20662 keeps its 7, while 22050 is
    // overwritten and the old rows of 27062 and 27063 are gone.
    EXPECT_EQ(t2.Describe({22050, 20662, 20663, 22345, 27062, 27063}),
              "22050=500 20662=7* 20663=900 22345=500 27062=30:30");
    EXPECT_EQ(t2->values(23360).withCode(1).text(), "300");
}

TEST(StatementTree, EditsFollowThroughToTheTotals) {
    TestReturn t2(kCorporation);
    GifiTable table;
    table.SetItem({.key = {100, 1000}, .cents = 1, .noteNumber = 3});
    StatementTree tree(*t2, table, 100, statement::BalanceSheet);
    // Find searches only the statement that the tree was made for, and ignores case.
    EXPECT_FALSE(tree.Find("Income statement"));
    EXPECT_EQ(tree.nodes().at(tree.Find("total ASSETS").value()).code, 2599);

    // The text may be an expression, here 350. Setting the amount leaves the item's note number
    // alone and carries on up to 2599.
    tree.SetAmount(1000, tree.ValidateAmountText("100+250").cents);
    EXPECT_EQ(tree.amountText(2599), "350");
    EXPECT_EQ(table.Find({100, 1000})->noteNumber, 3);
    // A total set to what its items already give does not count as entered. At 400 it does, and
    // 2599 then builds on it. Setting no amount brings back the computed 350.
    tree.SetAmount(1599, 350'00);
    EXPECT_FALSE(tree.isEnteredTotal(1599));
    tree.SetAmount(1599, 400'00);
    EXPECT_TRUE(tree.isEnteredTotal(1599));
    EXPECT_EQ(tree.amountText(2599), "400");
    tree.SetAmount(1599, std::nullopt);
    EXPECT_EQ(tree.amountText(1599), "350");
}

TEST(StatementTree, OutlinesTheHeadingsThatHoldAcceptedItems) {
    const auto heading = [](int level, std::string_view name) {
        return EnumEntry{.level = level, .heading = true, .storedText = name};
    };
    const auto item = [](int code) { return EnumEntry{.code = code, .storedText = "item"}; };
    // A root whose items are its own stands alone, for they are not shown; one without an accepted item
    // does not stand at all.
    const std::vector<EnumEntry> entries = {heading(1, "Identification"),
                                            item(1),
                                            item(2),
                                            heading(1, "Balance sheet"),
                                            heading(2, "Assets"),
                                            item(1000),
                                            heading(2, "Empty"),
                                            item(9),
                                            heading(1, "Refused"),
                                            item(9)};
    std::string outline;
    for (const StatementNode& node : OutlineOf(
             entries, [](const EnumEntry& entry) { return entry.code != 9; },
             [](const EnumEntry& entry) { return std::string(entry.storedText); }))
        outline += fmt::format("{}{}{} ", std::string(node.depth, '-'), node.text, node.code);
    // Depth is the level less one, and headings show code 0. Item 9 is refused, which takes away
    // "Empty" and "Refused", the headings that hold nothing else.
    EXPECT_EQ(outline, "Identification0 Balance sheet0 -Assets0 --item1000 ");
}

TEST(StatementTree, APartnershipTakesCents) {
    TestReturn t5013(kPartnership);
    GifiTable table;
    const StatementTree tree(*t5013, table, 125, statement::Income);
    // A quotient is accepted when it comes to cents, as 10/4 = 2.50 does. Three decimals and a
    // division by zero each have their own message number.
    EXPECT_EQ(tree.ValidateAmountText("10/4").cents, 2'50);
    EXPECT_EQ(tree.ValidateAmountText("1.234").errorString, 59439);
    EXPECT_EQ(tree.ValidateAmountText("1/0").errorString, 58800);
}

TEST(StatementTree, AnAmountIsReadAsTheCellsShowIt) {
    TestReturn t5013(kPartnership);
    // Set before the tree is made, so that it reads amounts with a decimal comma and a blank
    // between thousands.
    std::tie(t5013.kernel.settings().decimalSeparator, t5013.kernel.settings().thousandsSeparator) =
        std::pair(',', ' ');
    GifiTable table;
    const StatementTree tree(*t5013, table, 125, statement::Income);
    EXPECT_EQ(tree.ValidateAmountText("100,50").cents, 100'50);
    EXPECT_EQ(tree.ValidateAmountText("1 234,5").cents, 1234'50);
    EXPECT_EQ(tree.ValidateAmountText("(1200+300)/2").cents, 750'00);
    // With these separators this is a number with three decimals, and it is refused instead of
    // being taken for 1234.
    EXPECT_EQ(tree.ValidateAmountText("1,234").errorString, 59439);
    EXPECT_EQ(tree.ValidateAmountText("0,0").cents, std::nullopt) << "the empty cell's offer";
}

}  // namespace
}  // namespace korvan::test
