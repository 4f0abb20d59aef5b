// What the entry line refuses, and that a refusal leaves everything as it was.
#include <gmock/gmock.h>

#include "editor/entry/entry_checks.h"
#include "editor/entry/entry_context.h"
#include "support/editor/preparer.h"

namespace korvan::test {
namespace {

using testing::Contains;
using testing::HasSubstr;
using testing::IsEmpty;

constexpr int kAmount = 13150;
constexpr int kT4 = 15079;

class Entry : public testing::Test {
protected:
    Entry() { pat.NewClient(); }

    // From here on every change is questioned, and the preparer says No.
    void FileTheReturn() {
        pat.Fill("12704=FED-OK");
        ASSERT_TRUE(pat.Save() && pat.Reopen());
        pat.prompts.defaultAnswer = false;
    }
    // The parameters of the note are fetched first, and the text is saved only if there are any.
    // The note goes to the selected row, so select that row before calling this.
    void WriteNote(std::string_view text) { ASSERT_TRUE(pat.doc.GetParaParams() && pat.doc.ParaSave(text)); }

    Preparer pat;
};

TEST_F(Entry, AFiledReturnKeepsItsValuesAndNotesUntilThePreparerAgrees) {
    pat.Put(kAmount, "1");
    pat.Select(kAmount);
    WriteNote("Original");
    FileTheReturn();
    // Taken after the return was filed and reopened. Every refused change below, to the value, the
    // row, the note or a new keyword, has to leave exactly this.
    const std::string before = pat.Values();

    pat.Select(kAmount);
    pat.Type("2");
    pat.doc.SaveRowChanges(true);
    // The refused "2" is gone from the editor as well, which shows the stored value again.
    EXPECT_EQ(pat.view.editor.text, "1.00");
    pat.DeleteRow();
    EXPECT_FALSE(pat.doc.ParaSave("Rewritten"));
    EXPECT_FALSE(pat.doc.ParaRemove());
    EXPECT_EQ(pat.ActiveRow(), "13150");
    EXPECT_EQ(pat.doc.GetParaParams()->text, "Original");
    pat.Add(13270);
    pat.Escape();
    EXPECT_EQ(pat.Values(), before);

    // One Yes is queued and the default stays No. The second Put would be refused if it were
    // questioned again, so 3.00 proves that a single agreement covers the changes that follow.
    pat.prompts.answers = {true};
    pat.Put(kAmount, "2");
    pat.Put(kAmount, "3");
    EXPECT_EQ(pat.Values({kAmount}), "13150=3.00");
}

TEST_F(Entry, ARefusedChoiceStartsNoImport) {
    FileTheReturn();
    pat.Add(15352);
    pat.Choose(1);
    // The choice stays in the editor after the refusal, so the import has to be held back here as
    // well, by the answer false.
    EXPECT_FALSE(pat.doc.entryLine().RunLinkedImportChoice(pat.view.editor.text));
}

TEST_F(Entry, APlanRefusesPermanentData) {
    pat.doc.LhsSelect(1);
    pat.Put(kw::FirstName, "Anne");
    EXPECT_THAT(pat.prompts.messages, Contains(HasSubstr("A plan cannot change")));
    EXPECT_EQ(pat.Values({kw::FirstName}), "103=Marie");
}

TEST_F(Entry, AnOwnerComesOverFromTheComparisonOnlyWithAnAcceptedRow) {
    pat.Fill("12002=1");
    // The business and its start date exist only on the comparison side. The return itself has no
    // 13635 until a row below it is accepted.
    pat.Fill("12002=1 13635=Shop{13622=01-01-2024}", Side::Comparison);
    pat.Select(13635);
    pat.doc.ChangeSelectionToKwNo(
        *pat.doc.rows().FindFirstOfKeyword(pat.doc.taxReturn().address(13622).kwIndex), 1);
    pat.Type("99-99-2025");
    EXPECT_FALSE(pat.Enter());
    // The refused date must not leave the owner behind without the row it was fetched for.
    EXPECT_EQ(pat.Values({13635}), "");
    pat.Type("01-01-2025");
    EXPECT_TRUE(pat.Enter());
    ASSERT_TRUE(pat.Reopen());
    EXPECT_THAT(pat.Values({13635, 13622}),
                testing::AllOf(HasSubstr("13635=Shop"), HasSubstr("=01-01-2025")));
}

TEST_F(Entry, AnOverlongTextSurvivesAnEditOfTheOtherColumn) {
    // Wider than the field, and then longer than it can hold at all.
    for (const int length : {78, 90}) {
        Preparer other;
        other.NewClient();
        const std::string employer(length, 'x');
        other.Fill("15079=1:" + employer);
        // The edit goes to the amount only. The employer's name passes through a field too small
        // for it and still has to come back whole, because nobody changed it.
        other.Select(kT4, 1, 1, 2);
        other.Type("2");
        other.Enter();
        EXPECT_EQ(other.Values({kT4}), "15079=2.00:" + employer);
    }
}

TEST_F(Entry, DittoCopiesAnNTildeAsALetter) {
    pat.Put(kT4, "Peña", "1");
    pat.Select(kT4);
    pat.Ditto();
    pat.Ditto();
    // The editor holds ANSI text, where the ñ is one byte, while the literal is UTF-8, where it
    // takes two; they compare only after conversion.
    EXPECT_EQ(AnsiToUtf8(pat.view.editor.text), "Peña");
}

TEST_F(Entry, ANoteWhoseNumberWouldNotFitIsRefused) {
    // Goes one past the last number on purpose. Each round adds a row and attaches a note to it,
    // and only the final ParaSave may fail.
    for (int count = 1; count <= kLastAttachedNote + 1; ++count) {
        pat.Put(12704, "Text");
        pat.Select(12704, count);
        ASSERT_EQ(pat.doc.ParaSave("Note"), count <= kLastAttachedNote);
    }
    EXPECT_THAT(pat.prompts.messages, Contains(HasSubstr("any more notes")));
}

TEST_F(Entry, TotalsCodesAndSinsAreCheckedAgainstTheOthers) {
    EXPECT_TRUE(pat.Put(17412, "60"));
    // The second share is judged together with the first: 60 and 41 make 101. Escape then drops
    // the refused entry, so that the next check starts from a clean line.
    EXPECT_FALSE(pat.Put(17412, "41"));
    pat.Escape();

    pat.Put(kT4, "Acme", "1");
    pat.Select(kT4);
    EXPECT_TRUE(pat.PutCode(14317, 1));
    // The same code a second time under the same T4 is refused, although it was accepted just
    // before.
    EXPECT_FALSE(pat.PutCode(14317, 1));
    pat.Escape();

    pat.Put(kw::Sin, "046454286");
    pat.NewClient("Roy");
    // Switched on only now, with the first client's SIN already stored and the second client open,
    // so the number typed next has another owner to be found.
    pat.doc.kernel().globals().checkDuplicateSin = true;
    EXPECT_FALSE(pat.Put(kw::Sin, "046454286"));
    EXPECT_THAT(pat.prompts.tips, Contains(HasSubstr("belongs to client 1.")));
}

// A refusal takes the focus to the refused field, but not away from one whose own text does not pass.
TEST_F(Entry, ARefusalMovesTheFocusOnlyFromAFieldThatPasses) {
    pat.Fill("17333=100:01-01-2025");
    ASSERT_TRUE(pat.Select(17333, 1, 1, 2));
    // Tries the check on copies of the state and the context, leaving the real entry line alone.
    // The value "abc" is faulty in both calls; only the date differs. A good date lets the focus
    // move to the value, a bad one keeps it in the third field, where it was.
    const auto refusedFrom = [&](std::string_view date, tagKwDataIdx_s entry) {
        EntryLineState state = pat.doc.entryLine().state();
        EntryContext context = pat.doc.entryLine().context();
        context.entry = entry;
        state.valueField.SetTextCut("abc");
        state.thirdField.SetTextCut(date);
        state.active = FieldId::Third;
        EXPECT_FALSE(CheckEntryBeforeCommit(context, pat.doc.records(), state, Messages::Silent)) << date;
        return state.active;
    };
    const tagKwDataIdx_s row = pat.doc.entryLine().GetEntryPosition();
    EXPECT_EQ(refusedFrom("01-01-2025", row), FieldId::Value);
    EXPECT_EQ(refusedFrom("99-99-2025", row), FieldId::Third);

    // Where no keyword has been named yet, the name comes first.
    tagKwDataIdx_s unnamed = row;
    // A line of 0 stands for an entry that has no keyword yet. With the name cleared as well, the
    // focus has to go from the value to the name.
    unnamed.line = 0;
    EntryLineState state = pat.doc.entryLine().state();
    state.nameField.Clear();
    state.active = FieldId::Value;
    EntryContext context = pat.doc.entryLine().context();
    context.entry = unnamed;
    EXPECT_FALSE(CheckEntryBeforeCommit(context, pat.doc.records(), state, Messages::Silent));
    EXPECT_EQ(state.active, FieldId::Name);
}

TEST_F(Entry, FreeTextIsStoredWithItsCodeAndShownAsTyped) {
    const KeywordDefinition& keyword =
        pat.doc.kernel().dictionary()[pat.doc.taxReturn().address(17327).kwIndex];
    pat.Add(17327);
    // Choosing the list's free text code does not finish the entry: Enter then empties the editor
    // for the text itself, and a second Enter stores both.
    pat.Choose(pat.doc.kernel().enumerations().GetEnumFreeTextCode(keyword.enumeration));
    pat.Enter();
    EXPECT_THAT(pat.view.editor.text, IsEmpty());
    pat.Type("Crutches");
    pat.Enter();
    ASSERT_TRUE(pat.Reopen());
    pat.Select(17327);
    EXPECT_THAT(pat.Row(17327).column1, HasSubstr("Crutches"));
    // After reopening, the line has to recognize the stored value as free text again, not as a
    // listed choice.
    EXPECT_TRUE(pat.doc.entryLine().state().freeTextActive);
}

}  // namespace
}  // namespace korvan::test
