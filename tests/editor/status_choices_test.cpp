// The status dialog's choices: what each e-file choice stores, and what each list offers.
#include <gmock/gmock.h>

#include "editor/status/status_choices.h"

namespace korvan::test {
namespace {

using namespace choice;
using testing::ElementsAre;

// Expected words are built with SetStatusBit itself, so the cases name bit positions and don't
// check how positions map to values. The order in the list doesn't matter.
StatusWord Bits(std::initializer_list<int> bits) {
    StatusWord word = 0;
    for (const int bit : bits)
        SetStatusBit(word, bit);
    return word;
}

// The whole word is compared, so a case fails both when a bit of the row is wrong and when a bit
// outside the row is disturbed. The on-paper case shows this: 6, 8, 9 and 11 are cleared, while
// the unrelated bit 3 survives.
TEST(EfileChoices, SetTheBitsOfTheirRow) {
    struct Case {
        int row;
        int choice;
        int year;
        StatusWord before;
        StatusWord after;
    };
    // Bits left by the previous choice must go as well: accepting on row 0 turns {9} into {6, 8,
    // 11}, and correcting turns {11} into {6, 8, 9}. Bit 10 changes hands with the year: row 2
    // sets it for 2009 but sets nothing for 2010, when a rejection on row 3 uses it instead.
    const Case cases[] = {
        {0, EfileAccepted, 2025, Bits({9}), Bits({6, 8, 11})},
        {0, EfileToCorrect, 2025, Bits({11}), Bits({6, 8, 9})},
        {0, EfileError, 2025, Bits({8, 11}), Bits({6, 9})},
        {0, EfileOnPaper, 2025, Bits({6, 8, 9, 11, 3}), Bits({3})},
        {1, EfileAwaitingReply, 2025, Bits({29, 31}), Bits({25, 26})},
        {1, EfileAccepted, 2025, 0, Bits({25, 26, 31})},
        {0, Printed, 2025, Bits({6, 9}), Bits({6, 9})},  // not an e-file choice: nothing changes
        {2, EfileAccepted, 2009, 0, Bits({10})},
        {2, EfileAccepted, 2010, 0, 0},
        {3, EfileAccepted, 2010, Bits({10}), Bits({30})},
        {3, EfileRejected, 2010, Bits({30}), Bits({10})},
        {3, EfileRejected, 2009, Bits({30}), 0},
    };
    for (const Case& c : cases) {
        StatusWord word = c.before;
        ApplyEfileChoiceBits(c.row, word, c.choice, c.year);
        EXPECT_EQ(word, c.after) << "row " << c.row << " choice " << c.choice << " year " << c.year;
    }
}

TEST(EfileChoices, ComeFromTheStateNibbleOrElseTheStatus) {
    struct Case {
        EfileStateReading reading;
        int choice;
    };
    // A nonzero nibble decides when the second field is true, though nibble 1 also depends on the
    // last field and nibble 3 on the return type. Nibble 0 falls back to the status. With the
    // second field false the nibble is ignored: 6 with status 41 gives not applicable, not
    // accepted.
    const Case cases[] = {
        {{ReturnType::T1, true, 1, 5, 0, true}, EfileAwaitingApproval},
        {{ReturnType::T1, true, 1, 5, 0, false}, EfileReadyToSend},
        {{ReturnType::T2, true, 3, 16, 0, false}, EfileToCorrect},
        {{ReturnType::T1, true, 3, 16, 0, false}, Undetermined},
        {{ReturnType::T1, true, 9, 1, 0, false}, EfileError},
        {{ReturnType::T1, true, 0, 1, 0, false}, EfileOnPaper},
        {{ReturnType::T1, true, 0, 0, 0, false}, None},
        {{ReturnType::T2, true, 0, 15, 0, false}, EfileSent},
        {{ReturnType::T3, false, 6, 41, 0, false}, EfileNotApplicable},
        {{ReturnType::T1, false, 0, 1, 7, false}, EfileOnPaper},
        {{ReturnType::T1, false, 0, 1, 0, false}, Undetermined},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EfileChoiceFromState(c.reading), c.choice)
            << "nibble " << int{c.reading.nibble} << " status " << c.reading.statusCode;
    // Writing a choice and reading it back must return the same choice. The last field is true, so
    // nibble 1 reads as awaiting approval; ready to send can't come back under that setting and
    // isn't in the list.
    for (const int choice : {EfileError, EfileAwaitingApproval, EfileQueued, EfileRejected, EfileToCorrect,
                             EfileAccepted, EfileAwaitingReply, EfileExcluded})
        EXPECT_EQ(EfileChoiceFromState({ReturnType::T2, true, EfileChoiceToState(choice, 0), 0, 0, true}),
                  choice);
    // Printed is not an e-file choice, so the state passed in comes back unchanged.
    EXPECT_EQ(EfileChoiceToState(Printed, 7), 7);
}

// ElementsAre checks order as well as content, so reordering a list fails here too.
TEST(EfileChoices, OfferedFollowTheCurrentState) {
    const auto offered = [](int current, bool states = true, bool approval = false, bool editable = true) {
        return OfferedEfileChoices({current, states, approval, editable}).choices;
    };
    EXPECT_THAT(offered(EfileReadyToSend),
                ElementsAre(EfileExcluded, EfileReadyToSend, EfileQueued, EfileRejected, EfileToCorrect,
                            EfileAccepted, EfileOnPaper));
    EXPECT_THAT(offered(EfileOnPaper),
                ElementsAre(EfileRejected, EfileToCorrect, EfileAccepted, EfileOnPaper));
    EXPECT_THAT(offered(EfileNotApplicable), ElementsAre(EfileNotApplicable));
    // Without states, only the current choice and two manual outcomes remain.
    EXPECT_THAT(offered(Undetermined, false), ElementsAre(Undetermined, EfileToCorrect, EfileAccepted));
    // Needing approval puts awaiting approval in place of ready to send and drops queued. The
    // selection has to move with it, since the current choice is no longer listed.
    EXPECT_THAT(offered(EfileReadyToSend, true, true),
                ElementsAre(EfileExcluded, EfileAwaitingApproval, EfileRejected, EfileToCorrect,
                            EfileAccepted, EfileOnPaper));
    EXPECT_EQ(OfferedEfileChoices({EfileReadyToSend, true, true, true}).selected, EfileAwaitingApproval);
    EXPECT_THAT(offered(EfileAccepted, true, false, false), ElementsAre(EfileAccepted));
}

TEST(DestinationChoices, AreOfferedOnlyWithDestinations) {
    EXPECT_THAT(OfferedDestinationChoices(ToPrint, true, true).choices,
                ElementsAre(NotNeeded, ToPrint, Printed));
    // This choice stands alone even when destinations exist and editing is allowed.
    EXPECT_THAT(OfferedDestinationChoices(HandledElsewhere, true, true).choices,
                ElementsAre(HandledElsewhere));
    EXPECT_THAT(OfferedDestinationChoices(Undetermined, false, true).choices, ElementsAre(Undetermined));
    EXPECT_THAT(OfferedDestinationChoices(Printed, true, false).choices, ElementsAre(Printed));
    // The two conversions are not inverses: code 2 reads as undetermined, which is written as 3.
    EXPECT_EQ(DestinationChoiceOf(2), Undetermined);
    EXPECT_EQ(DestinationCodeOf(Undetermined), 3U);
}

// Zero differs by language: English takes the plural after "no", French the singular after
// "aucun". Each "(s)" in the pattern is resolved, so French agrees in both words.
TEST(ReviewTagRows, SayHowManyInEitherLanguage) {
    EXPECT_EQ(TagCountText("%d review tag(s) to do", 0, Language::English), "no review tags to do");
    EXPECT_EQ(TagCountText("%d review tag(s) to do", 1, Language::English), "1 review tag to do");
    EXPECT_EQ(TagCountText("%d review tag(s) to do", 3, Language::English), "3 review tags to do");
    EXPECT_EQ(TagCountText("%d rappel(s) traité(s)", 0, Language::French), "aucun rappel traité");
    EXPECT_EQ(TagCountText("%d rappel(s) traité(s)", 2, Language::French), "2 rappels traités");
}

}  // namespace
}  // namespace korvan::test
