/*
 * Drives the editor's dialogs as a preparer would, mostly by keyboard, and checks the answer that
 * each call returns. These calls block until the dialog closes, so the keystrokes are scheduled
 * first and run inside the dialog's own event loop. A test therefore reads in pairs: what will be
 * typed, then the call that opens the dialog. A few tests build a dialog directly and look at its
 * labels, buttons or size instead.
 */
#include <gmock/gmock.h>

#include <QTest>
#include <QtWidgets>

#include "checks/individual/double_entry.h"
#include "support/editor/preparer.h"
#include "views/dialogs/dialog.h"
#include "views/dialogs/document_windows.h"
#include "views/dialogs/index_dialogs.h"
#include "views/dialogs/keyword_details.h"
#include "views/dialogs/view_windows.h"
#include "views/dialogs/window_prompts.h"
#include "views/exchange/comparison_dialogs.h"

namespace korvan::test {
namespace {

// The members are built in order: the context points into the preparer's office, and both sets of
// windows are given that context.
class Dialogs : public testing::Test {
protected:
    Dialogs() { pat.NewClient(); }

    // Types into the next dialog that opens; '\n' is Enter and '\t' is Tab. One left open is cancelled.
    void WillType(const std::string& keys) {
        // The keys are copied into the lambda because it runs after this function has returned.
        Will([keys](QDialog& dialog) {
            for (const char key : keys) {
                // The focus is looked up again for each key, since Tab or Enter may have moved it.
                if (key == '\n' || key == '\t')
                    QTest::keyClick(dialog.focusWidget(), key == '\n' ? Qt::Key_Return : Qt::Key_Tab);
                else
                    QTest::keyClick(dialog.focusWidget(), key);
            }
        });
    }

    // Call this before the call that opens the dialog. It may also be used inside another action,
    // to deal with a box that the first dialog is about to open.
    void Will(const std::function<void(QDialog&)>& act) {
        // A timer of zero fires as soon as an event loop runs, and the next one to run is the
        // dialog's.
        QTimer::singleShot(0, [act] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_TRUE(dialog && QTest::qWaitForWindowActive(dialog));
            act(*dialog);
            // This is why typing nothing means cancelling: a dialog that the action has not closed
            // is rejected here.
            if (dialog->isVisible())
                dialog->reject();
        });
    }

    Preparer pat;
    DialogContext context{.utility = &pat.office.utility};
    DocumentWindows document{context};
    ViewWindows view{context, pat.doc};
};

TEST_F(Dialogs, ABlankAcceptsTheNameThatTypingContinues) {
    // "D" is already in the field, so "ues" completes the name and the blank accepts it.
    WillType("ues ");
    EXPECT_EQ(view.AskKeywordName("D"), "Dues");
    // The name is complete this time, but no blank or Enter follows, so the dialog is cancelled
    // and there is no name.
    WillType("Dues");
    EXPECT_EQ(view.AskKeywordName(""), std::nullopt);
}

TEST_F(Dialogs, ANewFamilyIsStartedFromTheKeyboard) {
    NewFamilyHeadForm form{{pat.office.context, ReturnType::T1}, 7};
    // Tab reaches the client number and Enter accepts from there, without a stop at the OK button.
    // The answer comes back in the form.
    WillType("\t412\n");
    ASSERT_TRUE(document.AskNewFamilyHead(form));
    EXPECT_EQ(form.clientNumber, 412);
    EXPECT_FALSE(form.joinsOpenFamily);
}

TEST_F(Dialogs, OnlyItsOwnButtonDiscardsChanges) {
    WillType("\n");
    EXPECT_EQ(document.AskSaveChanges(), SaveAnswer::Save);
    // Tab moves from the default button to the next one and the blank presses it, so discarding
    // takes a deliberate step.
    WillType("\t ");
    EXPECT_EQ(document.AskSaveChanges(), SaveAnswer::Discard);
    WillType("");
    EXPECT_EQ(document.AskSaveChanges(), SaveAnswer::Cancel);
    // Enter alone saves changes but does not confirm a deletion: the proposed answer there is no.
    WillType("\n");
    EXPECT_FALSE(document.Confirm("", "Delete?"));
}

// A value that failed its check is kept only by its own button: Enter, or Escape, goes back to it.
TEST_F(Dialogs, AnEntryThatFailedItsCheckIsNotKeptByEnter) {
    WindowPrompts prompts(context);
    constexpr std::string_view kWarning = "The e-mail address has an unusual form.";
    WillType("\n");
    EXPECT_FALSE(prompts.AcceptWarning(kWarning));
    WillType("");
    EXPECT_FALSE(prompts.AcceptWarning(kWarning));
    Will([](QDialog& dialog) {
        // The text of a button includes the "&" that marks its letter, so the caption has to be
        // compared with it.
        for (QPushButton* button : dialog.findChildren<QPushButton*>())
            if (button->text() == "&Keep the entry")
                button->click();
    });
    EXPECT_TRUE(prompts.AcceptWarning(kWarning));
}

// Enter gives the proposed answer; the underlined letters of the buttons answer without Alt, in the
// preparer's language.
TEST_F(Dialogs, AQuestionIsAnsweredByEnterOrByItsLetters) {
    struct Case {
        Language language;
        bool defaultYes;
        std::string keys;
        bool yes;
    };
    // The letter wins over the proposed answer, in either case of the letter. In French yes is
    // "o"; "y" does nothing there, so in the last case it is Enter that answers, with the proposed
    // no.
    const Case cases[] = {
        {Language::English, false, "\n", false}, {Language::English, true, "\n", true},
        {Language::English, false, "y", true},   {Language::English, true, "n", false},
        {Language::English, false, "Y", true},   {Language::French, false, "o", true},
        {Language::French, true, "n", false},    {Language::French, false, "y\n", false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << test.keys << " " << test.defaultYes);
        WillType(test.keys);
        // This context carries a language and nothing else, which is enough for the question.
        const DialogContext asking{.language = test.language};
        EXPECT_EQ(AskYesNoBox(asking, {.text = "Keep it anyway?", .defaultYes = test.defaultYes}), test.yes);
    }
}

TEST_F(Dialogs, TheIndexOffersNoKindThatHasNoEntries) {
    const KeywordIndex index(pat.doc.kernel());
    // The test needs a kind without entries, so it is skipped when the catalogue in use has form
    // lines.
    if (!index.Entries(IndexKind::FormLine).empty())
        GTEST_SKIP() << "the catalogue names form lines";
    IndexKind kind = IndexKind::FormLine;
    // The kind is passed by reference and the constructor changes it: asked for form lines, which
    // are empty, it falls back to the subjects.
    const CKwIndexDlg dialog(context, pat.doc.kernel(), kind);
    EXPECT_EQ(kind, IndexKind::Subject);
    for (const QRadioButton* button : dialog.findChildren<QRadioButton*>()) {
        SCOPED_TRACE(button->text().toStdString());
        EXPECT_EQ(button->isEnabled(), button->text() != "By &line");
        EXPECT_EQ(button->isChecked(), button->text() == "By &subject");
    }
}

TEST_F(Dialogs, TheIndexGoesFromAnEntryToItsFirstKeyword) {
    // The typed name finds the entry, the first Enter moves on to its keywords and the second
    // takes the first of them.
    WillType("Name\n\n");
    const IndexChoice choice = view.ShowKeywordIndex();
    EXPECT_EQ(choice.result, IndexChoice::kAdd);
    // Both sides are looked up in the dictionary, so the test holds whatever name the catalogue
    // gives keyword 102.
    EXPECT_EQ(pat.doc.kernel().dictionary().FindKeywordByName(choice.name),
              pat.doc.kernel().dictionary().FindKeywordIndex(102));

    EXPECT_EQ(view.ShowDrillIndex("20^0^1^Name").result, -2);
    // An item that leads to no keyword returns 0, and the reason goes to the host's status line,
    // not to a box.
    EXPECT_EQ(view.ShowDrillIndex("20^1^1^Zebras").result, 0);
    EXPECT_EQ(pat.office.host.statusText, "No keyword is linked to this item.");
}

TEST_F(Dialogs, ACodeIsFoundByItsTextAndAHeadingIsNeverChosen) {
    const CodeTree tree{
        {.text = "Farming", .selected = true, .children = {{"Grain", 11}, {"Dairy cattle", 12}}}};
    // The heading is selected when the dialog opens, and Enter on it chooses nothing.
    WillType("\n");
    EXPECT_FALSE(view.ChooseCode(tree));
    // The search ignores case and looks inside the text, so "CATTLE" finds "Dairy cattle". The
    // first Enter goes to it and the second chooses it.
    WillType("\tCATTLE\n\n");
    EXPECT_EQ(view.ChooseCode(tree).value_or(EditorText{}).chosenCode, 12);
}

TEST_F(Dialogs, ANoteKeepsToItsLines) {
    // Lines of 4 characters and at most 2 of them: "one", "second" and "third" wrap to "one",
    // "seco", "nd" and so on, and the first two lines are what is kept.
    const auto editor = view.MakeParagraphEditor({.title = "", .text = "", .width = 4, .mostLines = 2});
    Will([this](QDialog& dialog) {
        // The box appears during accept(), so its answer has to be scheduled before that call.
        Will([](QDialog& box) {
            EXPECT_EQ(box.accessibleDescription(), "This text can have at most 2 lines.");
        });
        dialog.findChild<QPlainTextEdit*>()->insertPlainText("one\nsecond\nthird");
        dialog.accept();
    });
    ASSERT_TRUE(editor->Run());
    EXPECT_EQ(editor->TakeChangedText(), "one\r\nseco");
    // Taking the text also clears the change, so a second call has nothing to give.
    EXPECT_EQ(editor->TakeChangedText(), std::nullopt);
}

TEST_F(Dialogs, DoubleEntryIsStoredOnlyOnOk) {
    DoubleEntryList list;
    WillType("123");
    // The dialog is left open after the typing and so cancelled; the list must not have been
    // touched.
    EXPECT_FALSE(view.AskDoubleEntry("", list, {}));
    EXPECT_FALSE(list.AnyHasValue("*"));
    // Tab 1 reaches the year, tab 5 the first payer and tab 6 its amount. Each further payer lies
    // four tabs on.
    WillType("\t2025\t\t\t\tAcme\t500\n");
    EXPECT_TRUE(view.AskDoubleEntry("", list, {}));
    EXPECT_EQ(list.value("YR"), "2025");
    // A typed amount is stored with two decimals.
    EXPECT_EQ(list.value("T414_0"), "500.00");

    // A box is typed as the return shows its amounts, and compared in the stored form.
    EditorSettings& settings = pat.doc.kernel().settings();
    // The pair is given in the order of the tie: a comma for decimals and a blank between
    // thousands.
    std::tie(settings.decimalSeparator, settings.thousandsSeparator) = std::pair(',', ' ');
    list.GetValue("T414_0") = "1234.5";
    // Ten tabs lead to the second amount (6 + 4) and three more to the third payer (5 + 8). "1
    // 234,56" is stored as "1234.56", but the comma in the payer's name stays, since that box
    // holds text.
    WillType("\t\t\t\t\t\t\t\t\t\t1 234,56\t\t\tOwn name 2,5\n");
    EXPECT_TRUE(view.AskDoubleEntry("", list, {}));
    // An untouched box keeps its stored value; rewriting it would have given "1234.50".
    EXPECT_EQ(list.value("T414_0"), "1234.5") << "offered as 1234,5 and left";
    EXPECT_EQ(list.value("T414_1"), "1234.56");
    EXPECT_EQ(list.value("T4SRC_2"), "Own name 2,5");
}

// A box refuses what an amount field refuses, says why, and keeps nothing until it is mended; a calculation
// is worked out.
TEST_F(Dialogs, ADoubleEntryAmountIsCheckedAsAnAmountFieldIs) {
    DoubleEntryList list;
    list.GetValue("T414_0") = "700";
    std::string told;
    Will([&](QDialog& dialog) {
        // Enter on the bad amount opens the box, so the answer to it is scheduled before any key
        // is typed.
        Will([&told](QDialog& box) { told = box.accessibleDescription().toStdString(); });
        const auto type = [&dialog](std::string_view keys) {
            for (const char key : keys) {
                if (key == '\t' || key == '\n')
                    QTest::keyClick(dialog.focusWidget(), key == '\n' ? Qt::Key_Return : Qt::Key_Tab);
                else
                    QTest::keyClick(dialog.focusWidget(), key);
            }
        };
        type("\t2025\t\t\t\tAcme\t");
        // The field already holds the 700 of the list; selecting it makes the typing replace it.
        static_cast<QLineEdit*>(dialog.focusWidget())->selectAll();
        // The middle character is the letter O, not a zero, at position 1, where the cursor is
        // expected below.
        type("1O0\n");
        EXPECT_TRUE(dialog.isVisible());
        // The refusal has to leave the focus in the faulty field, with its text as typed.
        auto* box = qobject_cast<QLineEdit*>(dialog.focusWidget());
        ASSERT_TRUE(box);
        EXPECT_EQ(box->text(), "1O0");
        EXPECT_EQ(box->cursorPosition(), 1) << "at the refused letter";
        box->selectAll();
        type("100+250\n");
    });
    EXPECT_TRUE(view.AskDoubleEntry("", list, {}));
    EXPECT_EQ(told, "The number holds a character that is not allowed.");
    // The sum is worked out before it is stored: 100+250 gives 350.00.
    EXPECT_EQ(list.value("T414_0"), "350.00");
    // What was typed before the refusal is still there once the amount is mended.
    EXPECT_EQ(list.value("T4SRC_0"), "Acme");
    EXPECT_EQ(list.value("YR"), "2025");
}

// A new plan is offered only the sources that hold something to copy, and no other can be chosen.
TEST_F(Dialogs, ANewPlanOffersOnlyTheSourcesThatExist) {
    // The set has bit 2 on, which stands for plan 2, shown as "Plan B".
    const PlanSources offered{.thisYear = true, .nextYear = true, .plans = PlanSet(0b100)};
    const auto choose = [&](const QString& label) {
        Will([label](QDialog& dialog) {
            QStringList enabled;
            for (QRadioButton* button : dialog.findChildren<QRadioButton*>()) {
                if (button->isEnabled())
                    enabled << button->text();
                // A click on a disabled button does nothing, so the choice that was there before
                // stays.
                if (button->text() == label)
                    QTest::mouseClick(button, Qt::LeftButton);
            }
            EXPECT_EQ(enabled.join('|').toStdString(),
                      "&Nothing|&This year's return|Ne&xt year's return|Plan &B");
            QTest::keyClick(dialog.focusWidget(), Qt::Key_Return);
        });
        return document.ChoosePlanToCopy(offered);
    };
    const std::optional<PlanSource> refused = choose("&Last year's return");
    ASSERT_TRUE(refused);
    // Last year's return is not on offer, so Enter accepts the choice the dialog opened with,
    // which is to copy nothing.
    EXPECT_EQ(refused->kind, PlanSource::Kind::Nothing);
    const std::optional<PlanSource> plan = choose("Plan &B");
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->kind, PlanSource::Kind::Plan);
    EXPECT_EQ(plan->plan, 2);
}

TEST_F(Dialogs, TheWebDataQuestionSpeaksOfAFamilyOnlyForAT1) {
    const auto question = [this](ReturnType type) {
        // The dialog is not shown; its labels exist once it has been constructed.
        const CRHSWebDataDlg dialog(context, type, DataSource::Stored);
        QStringList texts;
        for (const QLabel* label : dialog.findChildren<QLabel*>())
            texts << label->text();
        return texts.join(' ');
    };
    EXPECT_TRUE(question(ReturnType::T1).contains("this family"));
    for (const ReturnType type : {ReturnType::T2, ReturnType::T3, ReturnType::T5013}) {
        EXPECT_FALSE(question(type).contains("family"));
        EXPECT_TRUE(question(type).contains("this client"));
    }
}

TEST(KeywordDetails, OnlyANumberHasLimitsAndFrenchWritesThemWithACommaAsDecimalPoint) {
    for (const Language language : {Language::English, Language::French}) {
        Preparer pat({.language = language});
        pat.NewClient();
        // A value is put in first and the keyword selected after, as the description is that of
        // the active keyword.
        ASSERT_TRUE(pat.Put(13150, "1200"));
        ASSERT_TRUE(pat.Select(13150));
        const std::optional<KeywordDetails> amount = DescribeActiveKeyword(pat.doc);
        ASSERT_TRUE(amount);
        EXPECT_FALSE(amount->upperLimit.empty());
        const char decimalPoint = language == Language::French ? ',' : '.';
        // The limit ends in two decimals, so the separator is the third character from the end: in
        // "999,99", of size 6, that is index 3.
        EXPECT_EQ(amount->upperLimit.at(amount->upperLimit.size() - 3), decimalPoint);

        // Keyword 102 holds text, for which both limits come back empty.
        ASSERT_TRUE(pat.Select(102));
        const std::optional<KeywordDetails> text = DescribeActiveKeyword(pat.doc);
        ASSERT_TRUE(text);
        EXPECT_EQ(text->lowerLimit, "");
        EXPECT_EQ(text->upperLimit, "");
    }
}

// The desktop cuts a title that is wider than its window, and the access code is read by whoever looks on.
TEST_F(Dialogs, TheComparisonDialogsShowTheirTitleWholeAndHideTheCode) {
    for (const Language language : {Language::English, Language::French}) {
        SCOPED_TRACE(static_cast<int>(language));
        const DialogContext spoken{.language = language};
        CRHSMrqDataDlg access(spoken, "746-454-305", "QC7H2M", "");
        CRHSMrqDownloadOrPreviousDlg source(spoken);
        CRhsOtherDlg other(spoken, {});
        for (Dialog* dialog : std::initializer_list<Dialog*>{&access, &source, &other}) {
            // The width is read after the dialog is shown, when its layout has been worked out.
            dialog->show();
            QFont bold = dialog->font();
            // The title is measured in bold, which is usually wider than the dialog's own font, so
            // that a bold title bar fits as well.
            bold.setBold(true);
            // The frame's icon and buttons take about a title bar square each.
            const int squares = 5 * dialog->style()->pixelMetric(QStyle::PM_TitleBarHeight);
            EXPECT_GE(dialog->width(), QFontMetrics(bold).horizontalAdvance(dialog->windowTitle()) + squares);
            dialog->hide();
        }
        const auto fields = access.findChildren<QLineEdit*>();
        ASSERT_EQ(fields.size(), 2);
        EXPECT_EQ(fields[0]->echoMode(), QLineEdit::Normal);
        EXPECT_EQ(fields[1]->echoMode(), QLineEdit::Password);
        // The code is masked on the screen only; the caller still gets it in full.
        EXPECT_EQ(access.accessCode(), "QC7H2M");
    }
}

// A dialog opens over the window it belongs to, and wholly on the screen even where that window stands
// partly off it.
TEST(DialogPlace, ADialogOpensOverItsWindowAndWhollyOnTheScreen) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The first corner leaves a window of 700 by 500 on a screen of 1600 by 900. The second is 250
    // pixels from the right edge and 150 from the bottom, so most of the window lies outside.
    for (const QPoint corner : {QPoint(300, 200), QPoint(screen.right() - 250, screen.bottom() - 150)}) {
        SCOPED_TRACE(corner.x());
        QWidget owner;
        owner.setGeometry(QRect(corner, QSize(700, 500)));
        owner.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
        Dialog dialog({.parent = &owner}, {"Place", "Place"});
        dialog.AddMessage(Dialog::Sign::Question, "Keep the changes?");
        dialog.AddOkCancel();
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        // The frame is measured, not just the contents, so the title bar has to be on the screen
        // too.
        const QRect placed = dialog.frameGeometry();
        EXPECT_TRUE(screen.contains(placed)) << placed.x() << ',' << placed.y();
        if (screen.contains(owner.frameGeometry())) {
            // The two centres may differ by a few pixels, since halving an odd width or height
            // rounds. Over a window that is partly off the screen the dialog has to move away from
            // the centre, so this is not checked there.
            EXPECT_LE((placed.center() - owner.frameGeometry().center()).manhattanLength(), 4)
                << placed.x() << ',' << placed.y();
        }
    }
}

}  // namespace
}  // namespace korvan::test
