// Entering, refusing, repeating, marking and deleting values through the document.
#include <gmock/gmock.h>

#include "editor/navigation/value_marks.h"
#include "kernel/applicability/derived_keywords.h"
#include "records/groups/value_maintenance.h"
#include "support/editor/preparer.h"

namespace korvan::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr int kAmount = 13150;
// Opens a group to which kEarnings belongs: repeating from the earnings row starts a new
// occurrence of this keyword.
constexpr int kT4 = 15079;
constexpr int kEarnings = 13097;
// The selector that goes with kPayer: when the payer is entered first, the editor moves here.
constexpr int kSlip = 12461;
constexpr int kPayer = 12458;
constexpr int kNote = 14400;

class Editing : public testing::Test {
protected:
    Editing() { pat.NewClient(); }

    Preparer pat;
};

TEST_F(Editing, EveryTypeIsRefusedCorrectedSavedAndShownAgain) {
    // Every row gives an entry that must be refused, one that must be accepted, and how the
    // accepted one begins on screen. For the amount, 10/0 has no result, while (2400+100)/2 is
    // worked out to 1,250.00.
    const struct {
        int keyword;
        const char* refused;
        const char* typed;
        const char* shown;
    } cases[] = {
        {kAmount, "10/0", "(2400+100)/2", "1,250.00"},
        {kw::BirthDate, "31-02-1980", "15061980", "15-06-1980"},
        {kw::Sin, "123-45", "046454286", "046-454-286"},
        {kw::PostalCode, "11A 0B1", "K1A0B1", "K1A 0B1"},
        {kw::Sex, "Zzz", "Fem", "Female"},
        {17307, "31-13-2025", "15-06-2025", "15-06"},
        {17316, "00-13-2025", "00-09-2025", "09-2025"},
        {17318, "13", "3", "3"},
        {17328, "40-01-2025 Clinic", "04-01-2025 Clinic", "04-01-2025 Clinic"},
        {17412, "250", "12.5", "12.5"},
        {17407, "1.2.3", "1.5", "1.50"},
        {15410, "12a", "0012", "0012"},
    };
    ASSERT_TRUE(pat.Reopen());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keyword);
        ASSERT_NE(pat.Add(c.keyword), NewKeywordResult::Refused);
        // Taken before the bad entry: neither Enter nor a step to the previous row may leave the
        // row or change a value while the text is refused.
        const std::string row = pat.ActiveRow();
        const std::string before = pat.Values();
        pat.prompts.TakeShown();

        pat.Type(c.refused);
        EXPECT_FALSE(pat.Enter());
        pat.doc.ChangeSelectionNextKwNo(Step::Back);
        EXPECT_EQ(pat.ActiveRow(), row);
        EXPECT_EQ(pat.Values(), before);
        EXPECT_THAT(pat.prompts.TakeShown(), testing::Not(IsEmpty()));

        pat.Type(c.typed);
        EXPECT_TRUE(pat.Enter());
        EXPECT_THAT(pat.Row(c.keyword).column1, testing::StartsWith(c.shown));
    }

    UpdateKeyword13413(pat.doc.taxReturn());  // as every load does for someone of this age
    // Settles on a known row before saving, since the active row is compared after reopening along
    // with values and rows.
    pat.Select(kAmount);
    ASSERT_TRUE(pat.Save());
    const std::string values = pat.Values();
    const std::vector<std::string> rows = pat.Rows();
    const std::string active = pat.ActiveRow();
    ASSERT_TRUE(pat.Reopen());
    EXPECT_EQ(pat.Values(), values);
    EXPECT_EQ(pat.Rows(), rows);
    EXPECT_EQ(pat.ActiveRow(), active);
}

TEST_F(Editing, EscapeRestoresAValueAndRemovesAJustAddedRow) {
    pat.Put(kAmount, "5");
    pat.Select(kAmount);
    pat.Type("10/0");
    pat.Escape();
    EXPECT_EQ(pat.view.editor.text, "5.00");

    const std::string before = pat.Values();
    // The row is new, so Escape removes it altogether, unlike the amount above, which only gets
    // its old text back.
    pat.Add(13270);
    pat.Type("not an address");
    // Emptied just before Escape, so the last check proves that giving up a bad entry shows no
    // complaint.
    pat.prompts.TakeShown();
    pat.Escape();
    EXPECT_EQ(pat.Values(), before);
    EXPECT_THAT(pat.prompts.shown, IsEmpty());
}

TEST_F(Editing, DeletingAJustAddedRowSparesItsNeighbour) {
    pat.Put(kAmount, "5");
    const std::string before = pat.Values();
    // Nothing has been entered in the new row, so deleting it must take that row alone and not the
    // amount beside it.
    pat.Add(13270);
    pat.DeleteRow();
    EXPECT_EQ(pat.Values(), before);

    pat.Select(kw::LastName);
    pat.Type("");
    // The last name cannot be deleted, even after its text was cleared: the value stays and the
    // editor shows it again. The amount below goes without resistance.
    pat.DeleteRow();
    EXPECT_EQ(pat.Values(), before);
    EXPECT_EQ(pat.view.editor.text, "Tremblay");

    pat.Select(kAmount);
    pat.DeleteRow();
    EXPECT_EQ(pat.Values({kAmount}), "");
}

// The row is shown the other way round from how it is stored: the screen has the name and then the
// amount, while the stored value reads 7.00:Acme. Columns in these calls follow the screen.
TEST_F(Editing, TabGoesThroughTheColumnsOfASwappedRow) {
    ASSERT_TRUE(pat.Put(kT4, "Acme", "50000"));
    const _KwRowData_t row = pat.Row(kT4);
    EXPECT_EQ(row.column1, "Acme");
    EXPECT_EQ(row.column2, "50,000.00");
    EXPECT_TRUE(row.layout && row.has(RowState::AmountInColumn2) && !row.has(RowState::AmountInColumn1));

    pat.Select(kT4);
    EXPECT_EQ(pat.doc.GetCurrentFieldType(), DataType::Text);
    // The name is the first column on screen, so there is nothing to step back to.
    EXPECT_FALSE(pat.doc.ChangeColNext(Step::Back));
    pat.Tab();
    EXPECT_EQ(pat.doc.GetCurrentFieldType(), DataType::Amount);
    pat.Type("10/0");
    // The refused amount holds the focus, so the step back does not happen and column 2 stays
    // active.
    pat.Tab(Step::Back);
    EXPECT_EQ(pat.doc.GetActiveCol(), 2);
    pat.Type("7");
    pat.Tab();
    EXPECT_NE(pat.ActiveRow(), "15079");
    EXPECT_EQ(pat.Values({kT4}), "15079=7.00:Acme");

    // The first name has a single column, so a request for column 2 ends in column 1.
    pat.Select(kw::FirstName, 1, 1, 2);
    EXPECT_EQ(pat.doc.GetActiveCol(), 1);
}

TEST_F(Editing, DittoRepeatsAGroupAndThenCopiesItsValue) {
    pat.Put(kT4, "Acme", "100");
    pat.Put(kEarnings, "90");
    pat.Select(kEarnings);

    // Repeating from a later row of the group goes back to its first keyword and opens occurrence
    // 2. Escape then removes that occurrence and leaves the first as it was.
    ASSERT_TRUE(pat.Ditto());
    EXPECT_EQ(pat.ActiveRow(), "15079[2]");
    EXPECT_EQ(pat.view.lastHint.scroll, RowScroll::IntoPlace);
    pat.Escape();
    EXPECT_EQ(pat.Values({kT4}), "15079=100.00:Acme");

    pat.Select(kEarnings);
    pat.Ditto();
    // The first call opens the new occurrence, the second copies the value above it, here the
    // name. Enter accepts it and moves on to the amount.
    pat.Ditto();
    EXPECT_EQ(pat.view.editor.text, "Acme");
    pat.Enter();
    pat.Type("200");
    pat.Enter();
    EXPECT_EQ(pat.Values({kT4}), "15079=100.00:Acme 15079[2]=200.00:Acme");
}

TEST_F(Editing, WhatIsTypedIsCommittedBeforeANewRowStarts) {
    pat.Put(kT4, "Acme", "100");
    pat.Select(kT4, 1, 1, 2);
    // No Enter follows: Ditto itself has to store the 150 before it opens a new occurrence, so the
    // Escape after it discards only the new one. Add does the same for the name typed next.
    pat.Type("150");
    pat.Ditto();
    pat.Escape();
    pat.Select(kw::FirstName);
    pat.Type("Anne");
    pat.Add(kAmount);
    EXPECT_EQ(pat.Values({kw::FirstName, kT4}), "103=Anne 15079=150.00:Acme");
}

TEST_F(Editing, EmptyingAValueGoesOnToTheRowAfterIt) {
    pat.Fill("12704=A 12704=B 12704=C");
    // The first pass empties occurrence 1 with Enter and lands on B, the second empties occurrence
    // 2 by stepping forward and lands on C. Either way the next value is not skipped.
    for (const bool byEnter : {true, false}) {
        ASSERT_TRUE(pat.Select(12704, byEnter ? 1 : 2));
        pat.Type("");
        if (byEnter)
            pat.Enter();
        else
            pat.doc.ChangeSelectionNextKwNo(Step::Forward);
        EXPECT_EQ(pat.view.editor.text, byEnter ? "B" : "C");
    }
}

TEST(EmptyingTheName, KeepsItSaysWhyAndChangesNothing) {
    const struct {
        ReturnType type;
        Language language;
        const char* tip;
    } cases[] = {
        {ReturnType::T2, Language::English, "The name cannot be left empty; it has been kept as it was."},
        {ReturnType::T1, Language::French, "Le nom ne peut pas rester vide\u00A0; il a été gardé tel quel."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        Preparer pat({.type = c.type, .language = c.language});
        pat.NewClient("Rivard");
        ASSERT_TRUE(pat.Save());
        // A clean start is needed here, or the later check could not tell whether the refused
        // emptying had marked the document as modified.
        ASSERT_FALSE(pat.doc.isModified());
        pat.prompts.TakeShown();

        ASSERT_TRUE(pat.Select(kw::LastName));
        pat.Type("");
        pat.Tab();
        EXPECT_EQ(pat.Values({kw::LastName}), "102=Rivard");
        EXPECT_THAT(pat.prompts.TakeShown(), ElementsAre(c.tip));
        EXPECT_FALSE(pat.doc.isModified());
        EXPECT_EQ(pat.Row(kw::LastName).column1, "Rivard");
    }
}

TEST_F(Editing, AValueEnteredBeforeItsSelectorLeadsToIt) {
    // The payer was typed before anything said which kind of slip it belongs to, so the editor
    // leads on to that choice.
    pat.Put(kPayer, "Bank");
    EXPECT_EQ(pat.ActiveRow(), "12461");
}

TEST_F(Editing, ACodeThatStandsForAnotherKeywordOpensThatOne) {
    const struct {
        int keyword, code;
        const char* opened;
    } cases[] = {{kSlip, 39, "15079"}, {kSlip, 38, "15963"}, {12002, 6, "14187"}};
    for (const auto& c : cases) {
        pat.Add(c.keyword);
        pat.Choose(c.code);
        // Enter answers false because the code is not stored: it opens the other keyword's row
        // instead, and the first keyword is left without any value.
        EXPECT_FALSE(pat.Enter());
        EXPECT_EQ(pat.ActiveRow(), c.opened);
        EXPECT_EQ(pat.Values({c.keyword}), "");
        // Drops the row just opened, so the next case starts without it.
        pat.Escape();
    }
}

TEST_F(Editing, ACodeChoiceStartsItsLinkedImport) {
    struct Imports : LinkedImports {
        std::vector<int> relatedParty;
        void ImportRelatedPartyT1(int occurrence) override { relatedParty.push_back(occurrence); }
        // Any import other than the expected one fails the test at once.
        void ImportRelatedPartyT2(int) override { FAIL(); }
        void ImportT1Adjustment(int, int) override { FAIL(); }
        void ImportRc65(int) override { FAIL(); }
        void ImportOtherDependant(int) override { FAIL(); }
        void ImportDisabilityCertificate(int) override { FAIL(); }
    } imports;
    pat.doc.features.linkedImports = &imports;
    pat.PutCode(15352, 2);
    pat.PutCode(15352, 1);
    // The recorded 2 is the occurrence, not the code. Code 2 in occurrence 1 starts nothing, while
    // code 1 in occurrence 2 starts the import once.
    EXPECT_THAT(imports.relatedParty, ElementsAre(2));
    EXPECT_EQ(pat.Values({15352}), "15352=2 15352[2]=1");
}

TEST_F(Editing, MarkedValuesAreDeletedTogether) {
    pat.Fill("12704=A 12704=B 12704=C 12704=D");
    pat.Select(12704, 2);
    // The first call sets one end of the range and the second, after a step forward, the other.
    // Occurrences 2 and 3 are marked, and 4 is not.
    pat.doc.marks().RunMarkCommand(MarkCommand::Range);
    pat.doc.ChangeSelectionNextKwNo(Step::Forward);
    pat.doc.marks().RunMarkCommand(MarkCommand::Range);
    EXPECT_TRUE(pat.Row(12704, 3).has(RowMark::Marked));
    EXPECT_FALSE(pat.Row(12704, 4).has(RowMark::Marked));

    DeleteMarkedValues(pat.doc.records());
    ASSERT_TRUE(pat.Reopen());
    // The values that remain close up, so D moves from occurrence 4 to 2.
    EXPECT_EQ(pat.Values({12704}), "12704=A 12704[2]=D");
}

TEST_F(Editing, NotesAndMarksComeBack) {
    pat.Put(kAmount, "5");
    pat.Select(kAmount);
    ASSERT_TRUE(pat.doc.GetParaParams());
    ASSERT_TRUE(pat.doc.ParaSave("Receipt to follow"));
    pat.doc.marks().ToggleValueQuestionMark();
    // A value carries one of the two marks at a time: the equals mark replaces the question mark,
    // as the check after reopening shows.
    pat.doc.marks().ToggleValueEqualsMark();

    // A note that is being written is kept when the editor loses the focus.
    pat.Add(kNote);
    ASSERT_TRUE(pat.doc.IsCurrentFieldPara() && pat.doc.GetParaParams());
    // Plays a paragraph window with unsaved text. Losing the focus must store that text, which is
    // why the window is closed only afterwards.
    pat.view.paragraphOpen = true;
    pat.view.changedParagraph = "Call in May";
    pat.doc.PreActivate(false);
    pat.view.paragraphOpen = false;
    pat.doc.PreActivate(true);

    ASSERT_TRUE(pat.Reopen());
    // The row shows a note's beginning followed by dots, while GetParaParams gives the full text
    // without them.
    EXPECT_EQ(pat.Row(kNote).column1, "Call in May...");
    const _KwRowData_t row = pat.Row(kAmount);
    EXPECT_TRUE(row.has(RowDisplay::HasNote) && row.has(RowDisplay::EqualsMark) &&
                !row.has(RowDisplay::QuestionMark));
    pat.Select(kAmount);
    EXPECT_EQ(pat.doc.GetParaParams()->text, "Receipt to follow");
    EXPECT_TRUE(pat.doc.ParaRemove());
    EXPECT_FALSE(pat.Row(kAmount).has(RowDisplay::HasNote));
}

TEST_F(Editing, AnUnknownNameLeavesTheActiveRowEditable) {
    pat.Select(kw::FirstName);
    EXPECT_EQ(pat.AddByName("Zzzzzz"), NewKeywordResult::Refused);
    pat.Type("Anne");
    pat.Enter();
    EXPECT_EQ(pat.Values({kw::FirstName}), "103=Anne");
    EXPECT_EQ(pat.AddByName("FirstName"), NewKeywordResult::ShowsExisting);

    // The three results differ: a name that no keyword has, a keyword without a row in this
    // return, and one that is found and made active. Lower case is accepted.
    EXPECT_EQ(pat.doc.FindKwInData("Zzzzzz"), FindResult::UnknownName);
    EXPECT_EQ(pat.doc.FindKwInData("UnionDues"), FindResult::NoRow);
    EXPECT_EQ(pat.doc.FindKwInData("lastname"), FindResult::Found);
    EXPECT_EQ(pat.ActiveRow(), "102");
}

// A social insurance number that the return's checks would call not valid is asked about as it is keyed.
TEST(SocialInsuranceNumber, IsJudgedAtEntryAsTheChecksJudgeIt) {
    constexpr int kShareholderSin = 20590;
    // The same number is asked about for a shareholder of a corporation or partnership but
    // accepted for an individual, so the judgement depends on the keyword and not on the digits
    // alone.
    const std::tuple<ReturnType, int, const char*, bool> cases[] = {
        {ReturnType::T2, kShareholderSin, "046454286", true},
        {ReturnType::T2, kShareholderSin, "130692544", false},
        {ReturnType::T5013, kShareholderSin, "046454286", true},
        {ReturnType::T1, kw::Sin, "046454286", false},
    };
    for (const auto& [type, keyword, typed, asked] : cases) {
        Preparer pat({.type = type});
        pat.NewClient("Rivard");
        pat.prompts.TakeShown();
        // The answer is no, so the entry fails exactly where a question was put.
        pat.prompts.answers = {false};
        EXPECT_EQ(pat.Put(keyword, typed), !asked) << typed;
        EXPECT_EQ(pat.prompts.questions.size(), asked ? 1U : 0U) << typed;
    }
}

// A refusal names the range as a preparer reads it, in the return's language.
TEST(ValueOutOfRange, IsRefusedWithTheRangeFromOneLimitToTheOther) {
    // The limits are written like the keyword's own values: whole numbers for 17313, two decimals
    // and a thousands separator for 17312.
    const std::tuple<Language, int, const char*, const char*> cases[] = {
        {Language::English, 17313, "60", "The value is above the allowed range: 0 to 52"},
        {Language::English, 17312, "100000", "The value is above the allowed range: 0.00 to 99,999.99"},
        {Language::French, 17313, "60", "La valeur est supérieure à l'intervalle permis : 0 à 52"},
    };
    for (const auto& [language, keyword, typed, refusal] : cases) {
        Preparer pat({.language = language});
        pat.NewClient();
        pat.prompts.TakeShown();
        EXPECT_FALSE(pat.Put(keyword, typed)) << typed;
        EXPECT_THAT(pat.prompts.tips, ElementsAre(refusal)) << typed;
    }
}

// A new corporation or partnership shows these keywords as empty rows; typing the name keys that row.
TEST(NewKeywordByName, LeadsToTheEmptyRowThatTheKeywordAlreadyHas) {
    const std::tuple<ReturnType, const char*, int> cases[] = {
        {ReturnType::T2, "Activity", 20500},
        {ReturnType::T2, "Officer", kw::Officer},
        {ReturnType::T5013, "Activity", 20500},
        {ReturnType::T5013, "Partner", 25100},
    };
    for (const auto& [type, name, keyword] : cases) {
        Preparer pat({.type = type});
        pat.NewClient("Rivard");
        // Escape leaves the row as it stood, and typing the name again leads to it again.
        EXPECT_EQ(pat.AddByName(name), NewKeywordResult::Opened) << name;
        pat.Escape();
        // The row stands with nothing after the equals sign: Escape must not remove it, as it does
        // a row that was just added.
        EXPECT_EQ(pat.Values({keyword}), std::to_string(keyword) + "=") << name;
        EXPECT_EQ(pat.AddByName(name), NewKeywordResult::Opened) << name;
        EXPECT_EQ(pat.ActiveRow(), std::to_string(keyword)) << name;
        pat.Choose(1);
        pat.Enter();
        EXPECT_EQ(pat.Values({keyword}), std::to_string(keyword) + "=1") << name;
    }
}

// A keyword of a group goes into the occurrence that a new corporation holds empty for the group, rather
// than start another beside it, which would leave the empty one for the checks to read as missing.
TEST(NewKeywordByName, GoesIntoTheOccurrenceThatItsGroupHoldsEmpty) {
    constexpr int kShareholderSin = 20590;
    Preparer pat({.type = ReturnType::T2});
    pat.NewClient("Rivard");
    // The starting point the test relies on: an empty officer and no shareholder's number yet.
    ASSERT_EQ(pat.Values({kw::Officer, kShareholderSin}), "20530=");
    EXPECT_EQ(pat.AddByName("ShareholderSIN"), NewKeywordResult::Opened);
    // No bracket means occurrence 1, the one the empty officer holds. Had the name started
    // another, this would read 20590[2].
    EXPECT_EQ(pat.ActiveRow(), "20590");
    pat.Type("130692544");
    pat.Enter();
    EXPECT_EQ(pat.Values({kw::Officer, kShareholderSin}), "20530= 20590=130-692-544");

    // An occurrence that holds a value is no longer empty: the next officer's number starts another.
    pat.PutCode(kw::Officer, 1);
    EXPECT_EQ(pat.AddByName("ShareholderSIN"), NewKeywordResult::Opened);
    EXPECT_EQ(pat.ActiveRow(), "20590[2]");
}

TEST_F(Editing, EmptyFieldsProposeZeroOrToday) {
    pat.Add(kAmount);
    EXPECT_EQ(pat.view.editor.text, "0.00");
    // A proposal is not an edit: until something is typed or accepted, the field counts as
    // unchanged.
    EXPECT_FALSE(pat.view.modified);
    pat.Escape();

    pat.Add(kw::Progress);
    pat.Choose(3);
    pat.Enter();
    // The code is entered first and the date is then proposed, although the stored value has the
    // date in front. A second Enter accepts the proposal.
    EXPECT_EQ(pat.view.editor.text, "15-03-2026");
    pat.Enter();
    EXPECT_EQ(pat.Values({kw::Progress}), "12502=15-03-2026:3");
}

TEST_F(Editing, ALargeListIsAnOutlineOpenedAtTheCurrentCode) {
    pat.PutCode(12002, 1);
    pat.Add(17340);
    ASSERT_EQ(pat.doc.GetCurrentFieldType(), DataType::Special);
    CodeTree tree = pat.doc.LoadHugeEnumTree();
    // Follows the last child down from the last top node. The list must not be empty, and the leaf
    // is returned by value, so it does not depend on the tree it came from.
    const auto lastLeaf = [](const CodeTree& nodes) {
        const CodeNode* node = &nodes.back();
        while (!node->children.empty())
            node = &node->children.back();
        return *node;
    };
    // More than one top node is needed, so that the first and last checked below are different
    // branches.
    ASSERT_GT(tree.size(), 1U);
    const int code = lastLeaf(tree).code;
    ASSERT_NE(code, 0);
    EXPECT_FALSE(tree.back().expanded);

    pat.Choose(code);
    ASSERT_TRUE(pat.Enter());
    ASSERT_EQ(pat.Values({17340}), "17340=" + std::to_string(code));
    pat.Select(17340);
    // The tree is loaded again now that a code is stored: the branch leading to it comes open with
    // its leaf selected, and the first branch stays closed.
    tree = pat.doc.LoadHugeEnumTree();
    EXPECT_TRUE(tree.back().expanded && lastLeaf(tree).selected);
    EXPECT_FALSE(tree.front().expanded);
}

}  // namespace
}  // namespace korvan::test
