// Importing and editing financial statements, with real keys against the real program.
#include <gmock/gmock.h>

#include "gifi/statement_keywords.h"
#include "kernel/store/tax_return.h"
#include "platform/files.h"
#include "support/folders.h"
#include "support/host/desk.h"
#include "support/platform/temporary_folder.h"
#include "views/rows/ckw_view.h"

namespace korvan::test {
namespace {

using testing::HasSubstr;

// Fixture with a desk on a 2025 T2 return. Each test gets a new fixture, so an import in one test
// is not there in the next.
class Statements : public testing::Test {
protected:
    // The body runs after the members are built, so desk exists here even though it is declared
    // last.
    Statements() { desk.Open(1); }

    void ImportSample() {
        // The second argument is keys typed into the dialog: the path of the sample, then two
        // Returns.
        desk.Choose(Command::ImportGifi,
                    (SourceFolder() / "data/sample/statements.gfi").string() + "<Return><Return>");
    }

    // Puts the caret on the code of the balance sheet's first item.
    void GoToFirstItem() {
        // Dereferences Row(1001) without a check, so ImportSample must have run and item 1001 must
        // still exist.
        const tagKwDataIdx_s item = Row(1001)->address();
        desk.doc().ChangeSelectionToKwNo(desk.doc().RevealKwDataIdx(item, RowSearch::Forward), 1);
    }

    // Null when the return has no item with this code. Callers that use the pointer directly must
    // know that the item is there.
    const KwDataItem* Row(int code) {
        return desk.doc().taxReturn().values(kw::GifiItem).withCode(code).first();
    }
    // An absent item reads "none", which keeps it apart from an item whose value is empty.
    std::string Amount(int code) { return Row(code) ? Row(code)->value : "none"; }

    Desk desk{{.type = ReturnType::T2, .year = 2025}};
};

TEST_F(Statements, AreImportedAndSurviveASave) {
    ImportSample();
    EXPECT_THAT(desk.TakeDialogTexts(), HasSubstr("Sample Woodworks Inc."));
    EXPECT_TRUE(desk.doc().isModified());
    // Compares the keyword alone, so the caret may stand on whichever row of the schedule; the
    // comparison test further down checks the exact row.
    EXPECT_EQ(desk.doc().GetActiveKwDataIdx().kwIndex,
              desk.doc().taxReturn().address(kw::GifiSchedule).kwIndex);
    desk.Choose(Command::GifiKeywords);

    // An assertion, because without a stored return the values read after the restart would say
    // nothing about saving.
    ASSERT_TRUE(desk.doc().FileSave({.force = true}));
    desk.Restart();
    desk.Open(1);
    EXPECT_EQ(Amount(1001), "42500");
    // The import creates no row for code 2599, so Amount finds nothing rather than a zero.
    EXPECT_EQ(Amount(2599), "none");
    EXPECT_EQ(desk.Values({22050, 22345}), "22050=42000 22345=165000");
    EXPECT_THAT(desk.Values({26912}), HasSubstr("Inventories"));
}

// The comparison sorts the statements again beside its own, and the caret follows the imported ones.
TEST(StatementImport, EndsOnTheFirstImportedStatementWithAComparisonOn) {
    // Uses its own desk instead of the fixture, whose constructor would already have opened client
    // 1.
    Desk desk({.type = ReturnType::T2, .year = 2025});
    desk.Open(2);
    desk.window().editor().view().OnComparisonModeChosen(static_cast<int>(RhsMode::ThisYear));
    // Without schedule values on the comparison side there would be nothing to sort beside the
    // import, and the test would pass without testing anything.
    ASSERT_TRUE(desk.doc().taxReturn().comparisonValues(kw::GifiSchedule).first());
    desk.Choose(Command::ImportGifi,
                (SourceFolder() / "data/sample/statements.gfi").string() + "<Return><Return>");

    const TaxReturn& taxReturn = desk.doc().taxReturn();
    // The expected row is worked out from the data: the source with code 2 gives an occurrence,
    // and the first schedule value in that occurrence is where the caret must be.
    const KwDataItem* source = taxReturn.values(kw::GifiSource).withCode(2).first();
    ASSERT_TRUE(source);
    const KwDataItem* first = taxReturn.values(kw::GifiSchedule).in(source->occurrence).first();
    ASSERT_TRUE(first);
    EXPECT_EQ(desk.doc().GetActiveKwDataIdx(), first->address());
}

TEST_F(Statements, AWrongFileChangesNothing) {
    // Two failures in one visit to the dialog: a path that does not exist, then a file that exists
    // but holds something else. Esc leaves at the end without an import.
    desk.Choose(Command::ImportGifi, "/no/such/file<Return><Return>" +
                                         (SourceFolder() / "data/README.md").string() +
                                         "<Return><Return><Esc>");
    EXPECT_THAT(desk.TakeDialogTexts(),
                testing::AllOf(HasSubstr("cannot be opened"), HasSubstr("not a GIFI file")));
    EXPECT_FALSE(desk.doc().isModified());
}

TEST_F(Statements, ACutFileSaysWhereAndChangesNothing) {
    const std::optional<Bytes> sample = ReadWholeFile(SourceFolder() / "data/sample/statements.gfi");
    ASSERT_TRUE(sample);
    const TemporaryFolder folder;
    const std::filesystem::path cut = folder.path() / "cut.gfi";
    // Keeps the first third of the bytes. The line number expected below follows from this cut, so
    // changing the sample's length can change it too.
    ASSERT_TRUE(WriteWholeFile(cut, ByteSpan(*sample).first(sample->size() / 3)));
    desk.Choose(Command::ImportGifi, cut.string() + "<Return><Return><Esc>");
    EXPECT_THAT(desk.TakeDialogTexts(),
                testing::AllOf(HasSubstr("not a GIFI file, or it is damaged"),
                               HasSubstr("Line 8 is damaged. Nothing was imported.")));
    EXPECT_FALSE(desk.doc().isModified());
}

TEST_F(Statements, AreEditedInTheTree) {
    ImportSample();
    // The keys below look up code 1001 and type a sum, then look up 1599 and type 400. The amount
    // field works the sum out: 100+250 is stored as 350.
    GoToFirstItem();
    // Leaving with changes asks, and Enter answers Yes.
    desk.Type(
        "<F2><Alt+S>1001<Return><Shift+Tab>100+250<Return><Alt+S><Ctrl+A>1599<Return><Shift+Tab>400<Return><"
        "Esc><Return>");
    EXPECT_EQ(Amount(1001), "350");
    // Must be an assertion, since the next line dereferences Row(1599).
    ASSERT_EQ(Amount(1599), "400");
    EXPECT_TRUE(Row(1599)->exclamationMark);

    GoToFirstItem();
    // Deleting the amount takes the whole item away: the check expects "none", not an empty value.
    desk.Type("<F2><Alt+S>1599<Return><Shift+Tab><Del><Esc><Return>");
    EXPECT_EQ(Amount(1599), "none");
}

// Enter on an item opens the tree; once it closes, the caret is back where it was, not on the next item.
TEST_F(Statements, TheTreeGivesTheCaretBackWhereItWas) {
    ImportSample();
    // Three ways out of the tree: nothing edited, an edit kept and an edit given up. The sample is
    // imported once, so the 100 kept in the second round is still there in the third.
    for (const std::string_view keys : {
             "<Return><Esc>",
             "<Return><Alt+S>1001<Return><Shift+Tab>100<Return><Esc><Return>",    // kept
             "<Return><Alt+S>1001<Return><Shift+Tab>7<Return><Esc><Tab><Space>",  // given up
         }) {
        SCOPED_TRACE(keys);
        // Puts the caret back before each round, so that a wrong position left by one round cannot
        // spoil the next.
        GoToFirstItem();
        desk.Type(keys);
        // The row is looked up again after the keys, because an edit that was kept may have
        // changed what the store holds.
        EXPECT_EQ(desk.doc().GetActiveKwDataIdx(), Row(1001)->address());
        EXPECT_EQ(desk.doc().GetActiveCol(), 1);
    }
}

TEST_F(Statements, CancelledEditsLeaveTheKeywords) {
    ImportSample();
    GoToFirstItem();
    // Return in the search field looks for the code, and pressing it again looks for another 1001.
    // There is none, hence the message. The closing Tab and Space decline the question that Enter
    // would answer with Yes.
    desk.Type("<F2><Alt+S>1001<Return><Return><Return><Shift+Tab>7<Return><Esc><Tab><Space>");
    EXPECT_THAT(desk.TakeDialogTexts(), HasSubstr("no further match"));
    EXPECT_EQ(Amount(1001), "42500");

    GoToFirstItem();
    // A typed 0 draws a message, and leaving with Escape keeps 42500 in the return.
    desk.Type("<F2><Alt+S>1001<Return><Shift+Tab>0<Return><Esc><Esc>");
    EXPECT_THAT(desk.TakeDialogTexts(), HasSubstr("is zero"));
    EXPECT_EQ(Amount(1001), "42500");
}

}  // namespace
}  // namespace korvan::test
