// Which rows the document shows, and what it says about each.
#include <gmock/gmock.h>

#include "editor/navigation/field_navigation.h"
#include "kernel/catalogue/topic_table.h"
#include "support/editor/preparer.h"

namespace korvan::test {
namespace {

using testing::Contains;
using testing::Not;
using testing::StartsWith;

// The constructor gives each test a new client before its body runs. A test then fills values,
// sets the mode and reads the rows back, as texts from pat.Rows() or as data from pat.Row() and
// GetKwRowData().
class Rows : public testing::Test {
protected:
    Rows() { pat.NewClient(); }

    // The mode goes straight into the kernel's globals, past the document, so Update has to follow
    // before rows are read.
    void SetMode(int mode) {
        pat.doc.kernel().globals().darurOravuMode = mode;
        pat.doc.Update();
    }
    TopicTable& topics() { return pat.doc.kernel().topics(); }

    Preparer pat;
};

TEST_F(Rows, TheInterviewShowsSelectedTopicsAndTheRowsOfExpandedOnes) {
    pat.Fill("15079=100:Acme");
    topics().ClearSelection();
    topics().ClearMarks();
    topics().SetSelected(*topics().FindById(447), true);
    SetMode(1);
    EXPECT_THAT(pat.Rows(), testing::IsSupersetOf({"[Identification]", "[Studies]", "[Employment]"}));
    EXPECT_THAT(pat.Rows(), testing::Each(StartsWith("[")));
    EXPECT_THAT(pat.Rows(), Not(Contains("[Child care]")));

    // Row 1 is a topic header, and one step forward lands on row 2. The update that follows brings
    // out the slip's row, which was folded away a moment before.
    pat.doc.ChangeSelectionToKwNo(1);
    EXPECT_EQ(pat.doc.GetCurrentFieldType(), DataType::TopicHeader);
    pat.doc.ChangeSelectionNextKwNo(Step::Forward);
    EXPECT_EQ(pat.doc.GetActiveKwNo(), 2);

    pat.doc.Update(true, true);
    EXPECT_THAT(pat.Rows(), Contains("T4: Acme | 100"));
}

TEST_F(Rows, OutsideTheInterviewOnlyTheLastTopicFolds) {
    const int last = topics().size() - 1;
    const std::string header = '[' + AnsiToUtf8(topics().GetTopicName(last)) + ']';
    SetMode(-1);
    // The number of rows while the last topic is still empty. The counts below are measured from
    // it, and Rows()[plain] is the first row added.
    const std::size_t plain = pat.Rows().size();
    EXPECT_THAT(pat.Rows(), Not(Contains(StartsWith("["))));

    // firstIndex leads into the dictionary, so this is the topic's first keyword. Its value adds
    // one row, not two: the header stands for the folded topic.
    const int keyword = pat.doc.kernel().dictionary()[topics().GetItem(last)->firstIndex].number;
    pat.Fill(std::to_string(keyword) + "=1");
    EXPECT_EQ(pat.Rows().size(), plain + 1);
    EXPECT_EQ(pat.Rows().back(), header);

    // Marking unfolds the topic: the header stays at index plain and the value follows it. Mode 0
    // then drops the header and keeps the value, so the count returns to plain + 1.
    topics().SetMarked(last, true);
    pat.doc.Update();
    ASSERT_EQ(pat.Rows().size(), plain + 2);
    EXPECT_EQ(pat.Rows()[plain], header);

    SetMode(0);
    EXPECT_EQ(pat.Rows().size(), plain + 1);
    EXPECT_THAT(pat.Rows(), Not(Contains(header)));
}

TEST_F(Rows, ASearchEndsAtTheNearestRowAndCanCreateOne) {
    SetMode(0);
    CCkwDoc& doc = pat.doc;
    // No value is stored at this address, so no row matches it exactly. The search still answers
    // with a row number, while asking for data beyond either end gives an empty result.
    const tagKwDataIdx_s absent = doc.taxReturn().address(13150);
    EXPECT_EQ(doc.KwDataIdxToKwNo(absent, RowSearch::Forward), doc.GetLastKwNo());
    EXPECT_EQ(doc.KwDataIdxToKwNo(kNoLocation, RowSearch::Backward), 0);
    EXPECT_FALSE(doc.KwNoToKwDataIdx(doc.GetLastKwNo() + 1));
    EXPECT_FALSE(doc.GetKwRowData(-1));

    const tagKwDataIdx_s between = doc.taxReturn().address(kw::LastName, 2);
    EXPECT_EQ(doc.KwDataIdxToKwNo(between, RowSearch::Backward) + 1,
              doc.KwDataIdxToKwNo(between, RowSearch::Forward));

    // RevealKwDataIdx makes the row that a search alone does not, at exactly the address asked
    // for. Its value is empty, hence nothing after the equals sign.
    EXPECT_EQ(doc.KwNoToKwDataIdx(doc.RevealKwDataIdx(absent, RowSearch::Forward)), absent);
    EXPECT_EQ(pat.Values({13150}), "13150=");
}

TEST_F(Rows, ValuesAreShownByTheirType) {
    // Marks are taken out of the text: 12^ is shown as 12 with the caret as a flag, and the file
    // is known as a PDF although its ending is written Pdf.
    pat.Fill("13150=1234567.5 13097=12^ 15048=scans/Slip.Pdf 701=1 15079=5:Acme 15079[1.1.1]=4");
    EXPECT_EQ(pat.Row(13150).column1, "1,234,567.5");
    EXPECT_TRUE(pat.Row(13150).has(RowState::AmountInColumn1));
    EXPECT_EQ(pat.Row(13097).column1, "12");
    EXPECT_TRUE(pat.Row(13097).has(RowDisplay::CaretMark));
    EXPECT_TRUE(pat.Row(15048).has(RowDisplay::Attachment) && pat.Row(15048).has(RowDisplay::PdfFile));
    EXPECT_EQ(pat.Row(13097).boxRef, "24");

    // The sub-value shares the slip's keyword number and stands in the row below it. Being the
    // only one, it is also marked as the last.
    const int t4 = pat.doc.KwDataIdxToKwNo(pat.doc.taxReturn().address(15079), RowSearch::Forward);
    const _KwRowData_t subValue = *pat.doc.GetKwRowData(t4 + 1);
    EXPECT_EQ(subValue.name, AnsiToUtf8(pat.doc.kernel().enumerations().GetEnumValueText(1, 1)));
    EXPECT_EQ(subValue.column1, "4");
    EXPECT_TRUE(subValue.has(RowMark::SubValueLabel) && subValue.has(RowMark::SubValueLast));

    pat.Fill("12609=1 12948=33.333");
    EXPECT_EQ(pat.Row(12948).column1, "33.333");
    // No update follows the change of separators, so the texts must be formatted when a row is
    // read: 1,234,567.5 becomes 1 234 567,5.
    pat.doc.kernel().settings().thousandsSeparator = ' ';
    pat.doc.kernel().settings().decimalSeparator = ',';
    EXPECT_EQ(pat.Row(13150).column1, "1 234 567,5");
    EXPECT_EQ(pat.Row(12948).column1, "33,333") << "a percentage in the same format as an amount";
}

TEST_F(Rows, TheActiveRowShowsTheEntryOnScreenButNotInPrint) {
    pat.Put(15079, "Acme", "100");
    pat.Select(15079);
    pat.Type("Zenith");
    // Tab leaves the typed column without storing the row, so the entry and the stored name differ
    // when the two readings are compared.
    pat.Tab();
    EXPECT_EQ(pat.doc.GetKwRowData(pat.doc.GetActiveKwNo())->column1, "Zenith");
    EXPECT_EQ(pat.doc.GetKwRowData(pat.doc.GetActiveKwNo(), true)->column1, "Acme");
}

TEST_F(Rows, ComparisonTextsStandBesideDifferentValues) {
    pat.Fill("13150=5 13270=a@b.ca 12704=same");
    pat.Fill("13150=1000^ 13270=c@d.ca 12704=same 15079=900:Acme", Side::Comparison);

    EXPECT_EQ(pat.Row(13150).compare1, "1,000");
    EXPECT_TRUE(pat.Row(13150).has(RowDisplay::ComparisonCaretMark));
    EXPECT_EQ(pat.Row(13270).compare2, "c@d.ca");
    EXPECT_TRUE(pat.Row(13270).layout);
    // Equal values leave both comparison columns empty; HasComparison still tells that the other
    // side has a value.
    EXPECT_EQ(pat.Row(12704).compare1 + pat.Row(12704).compare2, "");
    EXPECT_TRUE(pat.Row(12704).has(RowState::HasComparison));

    pat.Select(15079);
    const _KwRowData_t slip = pat.Row(15079);
    EXPECT_EQ(slip.compare1, "900");
    EXPECT_EQ(slip.column2, "");
    // The two columns are joined because the name may stand in either, but has to appear once.
    EXPECT_EQ(slip.column1 + slip.compare2, "Acme");
}

// Beside a value of this year's, the comparison's second part stands too where it differs from this year's,
// so that a step or a payer that differs is not read as the same.
TEST_F(Rows, AComparisonsDifferingSecondPartStandsBesideAValue) {
    pat.Fill("12502=29-12-2026:8 15079=100:Acme 13097=1 15079=200:Bolt 13097=1");
    pat.Fill("12502=29-12-2026:3 15079=900:Zenith 15079=200:Bolt", Side::Comparison);
    const _KwRowData_t progress = pat.Row(kw::Progress);
    // Both sides have the same date and differ in what follows the colon, 8 against 3, so the
    // difference can be seen in compare2 alone.
    EXPECT_EQ(progress.compare1, "29-12-2026");
    EXPECT_FALSE(progress.compare2.empty());
    EXPECT_NE(progress.compare2, progress.column2);
    const _KwRowData_t differing = pat.Row(15079);
    EXPECT_EQ(differing.compare1, "900");
    EXPECT_EQ(differing.compare2, "Zenith");
    // The second slip agrees in both parts: its amount is still shown, its name is left out.
    const _KwRowData_t same = pat.Row(15079, 2);
    EXPECT_EQ(same.compare1, "200");
    EXPECT_EQ(same.compare2, "");
}

// A second part that agrees is not shown as if it differed: not in the row being edited, whose code field
// holds the code's name, nor for another spelling of the same code, so that the window and paper agree.
TEST_F(Rows, AComparisonsSecondPartThatAgreesIsLeftOutInTheWindowAsOnPaper) {
    // Both dates are the 28th against the comparison's 29th, so compare1 is filled in all four
    // readings, and an empty compare2 means agreement, not a missing comparison.
    for (const char* own : {"12502=28-12-2026:8", "12502=28-12-2026:08"}) {
        pat.NewClient();
        pat.Fill(own);
        pat.Fill("12502=29-12-2026:8", Side::Comparison);
        ASSERT_TRUE(pat.Select(kw::Progress));
        const int row = pat.doc.GetActiveKwNo();
        for (const bool printing : {false, true}) {
            const _KwRowData_t progress = pat.doc.GetKwRowData(row, printing).value();
            EXPECT_EQ(progress.compare1, "29-12-2026") << own << printing;
            EXPECT_EQ(progress.compare2, "") << own << printing;
        }
    }
}

// The name of a charity that only the comparison gave is offered to the empty row in its own column, and is
// marked as the comparison's there; paper prints it beside the comparison's amount, never as this year's.
TEST_F(Rows, ATextThatOnlyTheComparisonGaveIsNeverThisYears) {
    SetMode(0);
    pat.Fill("17325=75.00:'Kingston Trail Fund'", Side::Comparison);
    const int row = pat.doc.KwDataIdxToKwNo(pat.doc.taxReturn().address(17325), RowSearch::Forward);
    const _KwRowData_t screen = pat.doc.GetKwRowData(row).value();
    ASSERT_TRUE(screen.layout) << "the name comes first, and the amount after it";
    EXPECT_EQ(screen.column1, "Kingston Trail Fund");
    // offeredColumn tells whose text it is: 1 marks column 1 as the comparison's offer, 0 means
    // that nothing is offered.
    EXPECT_EQ(screen.offeredColumn, 1);
    const _KwRowData_t paper = pat.Row(17325);
    EXPECT_EQ(paper.column1 + paper.column2, "");
    EXPECT_EQ(paper.compare1 + " " + paper.compare2, "75.00 Kingston Trail Fund");
    EXPECT_EQ(paper.offeredColumn, 0);

    // A name of this year's that came without its amount is shown as it is, the comparison's beside it.
    pat.Fill("17325=:'Westside Food Bank'");
    for (const bool printing : {false, true}) {
        const _KwRowData_t own = pat.doc.GetKwRowData(row, printing).value();
        EXPECT_EQ(own.column1 + " | " + own.compare2, "Westside Food Bank | Kingston Trail Fund") << printing;
        EXPECT_EQ(own.offeredColumn, 0) << printing;
    }
    ASSERT_TRUE(pat.Select(17325));
    pat.DeleteRow();
    ASSERT_EQ(pat.Values({17325}), "");

    // Whatever is typed over the offer is the preparer's, even while the amount is still to come.
    ASSERT_TRUE(pat.Select(17325));
    pat.Type("Westside Food Bank");
    pat.Tab();
    const _KwRowData_t typed = pat.doc.GetKwRowData(pat.doc.GetActiveKwNo()).value();
    EXPECT_EQ(typed.column1, "Westside Food Bank");
    EXPECT_EQ(typed.offeredColumn, 0);

    // Escape drops the entry that was never stored. What is put next equals the offer, and still
    // counts as this year's once stored.
    pat.Escape();
    ASSERT_TRUE(pat.Put(17325, "Kingston Trail Fund", "75"));
    const _KwRowData_t kept = pat.Row(17325);
    EXPECT_EQ(kept.column1, "Kingston Trail Fund");
    EXPECT_EQ(kept.offeredColumn, 0);
}

TEST_F(Rows, TheOutlineBracketsEachOccurrenceWithItsLinkedRows) {
    SetMode(0);
    // Five rows in order: the first 12002 opens a group, its 13635 is in the middle, the linked
    // 13622 closes it as }, and the second pair gives [ and ].
    pat.Fill("12002=1 13635=Shop{13622=01-01-2025} 12002=2 13635=Farm");
    const int first = pat.doc.KwDataIdxToKwNo(pat.doc.taxReturn().address(12002), RowSearch::Forward);
    std::string outline;
    for (int row = first; row < first + 5; ++row) {
        const _KwRowData_t data = pat.doc.GetKwRowData(row).value();
        // The first mark that matches decides the character, so the order of these tests matters
        // for a row with several marks; a row with none shows up as ?.
        outline += data.has(RowMark::GroupFirst)        ? '['
                   : data.has(RowMark::LinkedGroupLast) ? '}'
                   : data.has(RowMark::GroupLast)       ? ']'
                   : data.has(RowMark::GroupMiddle)     ? '|'
                                                        : '?';
    }
    EXPECT_EQ(outline, "[|}[]");
    EXPECT_EQ(pat.Row(12002).rowKind, RowKind::Leading);
    EXPECT_TRUE(pat.Row(13635).has(RowMark::OwnsLinkedRows));
    EXPECT_FALSE(pat.Row(13635).has(RowMark::Expanded));
    pat.Select(13635);
    EXPECT_TRUE(pat.Row(13635).has(RowMark::Expanded));
}

TEST_F(Rows, ALargeReturnGetsARowForEveryValue) {
    SetMode(0);
    const int before = pat.doc.rows().size();
    std::string values;
    // Five values in each of 500 rounds, hence 2500 more rows.
    for (int slip = 0; slip < 500; ++slip)
        values += "12461=2 12458=Bank 14903=1 14904=2 14905=3 ";
    pat.Fill(values);
    EXPECT_EQ(pat.doc.rows().size(), before + 2500);
}

// Not part of the fixture, because the return type is given when a Preparer is made, and the
// fixture's is made without one.
TEST(RequiredRows, AreMarkedUntilTheyAreFilled) {
    Preparer pat({.type = ReturnType::T2});
    pat.NewClient("Acme Inc.");
    pat.Select(kw::YearEnd);
    EXPECT_TRUE(pat.Row(kw::YearEnd).has(RowMark::RequiredLevel1, RowMark::RequiredLevel2));
    pat.Put(kw::YearEnd, "31-12-2025");
    EXPECT_FALSE(pat.Row(kw::YearEnd).has(RowMark::RequiredLevel1, RowMark::RequiredLevel2));
}

}  // namespace
}  // namespace korvan::test
