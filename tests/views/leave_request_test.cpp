#include <gmock/gmock.h>

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include "checks/chk.h"
#include "support/kernel/values_text.h"
#include "support/views/keyboard_desk.h"
#include "views/rows/double_entry_repair.h"
#include "views/rows/finding_lines.h"
#include "views/rows/warn_dlg.h"
#include "views/rows/warnings_window.h"

namespace korvan::test {
namespace {

using testing::ElementsAre;
using testing::StartsWith;

constexpr int kAmount = 13150;
constexpr ClientFileID_t kNext{77, 77};

// A stored return with nothing wrong, opened again.
class Leaving : public KeyboardDesk {
public:
    explicit Leaving(const std::function<void(TestOffice&)>& configure = {}) : KeyboardDesk({}, configure) {
        doc.taxReturn().store.FreeKwData(Sides::Current);
        pat.Fill(
            "102=Roy 103=Anne 107=046-454-286 108=15-06-1985 702=2 703=6 704=1 705=1 701=1 1016='1 Elm' "
            "1017=Ottawa 7001=6 1019='K1A 0B1'");
        doc.client().modified = true;
        pat.Reopen();
        Put(kAmount, "5");
    }

    void AddWarning() {
        pat.Fill("1002=01-01-2025");
        doc.client().recheckNeeded = true;
    }
    void AddError() {
        pat.Select(702);
        Press(Qt::Key_Backspace, Qt::ControlModifier);
    }

    std::string Leave() {
        host.ClearMessages();
        view.OnLeaveRequest(kNext);
        return Answer();
    }
    std::string Answer() {
        Settle();
        const bool left =
            std::ranges::count(host.posted, HostMessage{.id = WM_KWED_LEAVEOK, .client = kNext}) == 1;
        return std::string(left ? "left" : "") + (host.count(WM_KWED_LEAVECANCELLED) ? "cancelled" : "") +
               (host.count(WM_KWED_STATUSCHANGED) ? "dropped" : "") +
               (view.IsWarningsWindowOpen() ? "+window" : "") + (doc.isModified() ? "+unsaved" : "");
    }

    CWarnDlg& window() { return *view.findChild<CWarnDlg*>(); }
    void FireAutosave() {
        QTimer& timer = *view.findChild<QTimer*>("autosave");
        ASSERT_TRUE(timer.isActive());
        QTimerEvent tick(timer.timerId());
        QCoreApplication::sendEvent(&timer, &tick);
    }
};

TEST(LeaveRequest, FindingsAndThePreparersChoiceDecide) {
    const struct {
        DiagWarnMode mode;
        void (Leaving::*spoil)();
        std::string_view answer;
    } cases[] = {
        {DiagWarnMode::AnyFinding, nullptr, "left"},
        {DiagWarnMode::ErrorsOnly, &Leaving::AddWarning, "left"},
        {DiagWarnMode::AnyFinding, &Leaving::AddWarning, "+window+unsaved"},
        {DiagWarnMode::ErrorsOrUnlisted, &Leaving::AddWarning, "+window+unsaved"},
        {DiagWarnMode::NotChosen, &Leaving::AddWarning, "left+window"},
        {DiagWarnMode::ErrorsOnly, &Leaving::AddError, "cancelled+window+unsaved"},
    };
    for (const auto& [mode, spoil, answer] : cases) {
        Leaving desk;
        desk.doc.diagWarnMode = mode;
        if (spoil)
            (desk.*spoil)();
        EXPECT_EQ(desk.Leave(), answer) << static_cast<int>(mode);
    }
}

TEST(LeaveRequest, AWaitingLeaveEndsWithTheWindow) {
    Leaving desk;
    desk.doc.diagWarnMode = DiagWarnMode::AnyFinding;
    desk.AddWarning();
    desk.Leave();
    QTest::keyClick(&desk.window(), Qt::Key_Escape);
    EXPECT_EQ(desk.Answer(), "dropped+unsaved");

    desk.Leave();
    desk.view.activateWindow();
    desk.Settle();
    desk.Put(kAmount, "6");
    EXPECT_EQ(desk.Answer(), "dropped+unsaved");

    desk.Leave();
    desk.window().accept();
    EXPECT_EQ(desk.Answer(), "left");

    desk.doc.diagWarnMode = DiagWarnMode::ErrorsOrUnlisted;
    EXPECT_EQ(desk.Leave(), "left");
}

TEST(LeaveRequest, WhatIsTypedIsSavedButARefusedTextDoesNotHoldItUp) {
    Leaving desk;
    for (const std::string_view keys : {"8", "1/0"}) {
        desk.pat.Select(kAmount);
        desk.Type(keys);
        EXPECT_EQ(desk.Leave(), "left");
        ASSERT_TRUE(desk.pat.Reopen());
        EXPECT_EQ(desk.pat.Values({kAmount}), "13150=8.00");
    }
    desk.doc.Standby(false);
    EXPECT_EQ(desk.Leave(), "left");
}

TEST(LeaveRequest, AFailedWriteIsNeverAnnouncedAsASave) {
    Leaving desk;
    desk.pat.office.faults.commits = true;
    EXPECT_EQ(desk.Leave(), "cancelled+unsaved");

    desk.doc.diagWarnMode = DiagWarnMode::AnyFinding;
    desk.AddWarning();
    desk.Leave();
    desk.window().accept();
    EXPECT_EQ(desk.Answer(), "cancelled+unsaved");

    desk.Run(Command::SaveAndNotify);
    EXPECT_EQ(desk.host.count(WM_KWED_SAVEDONREQUEST), 0);
    desk.pat.office.faults.commits = false;
    desk.Run(Command::SaveAndNotify);
    EXPECT_EQ(desk.host.count(WM_KWED_SAVEDONREQUEST), 1);
    EXPECT_EQ(desk.host.statusText, desk.doc.kernel().messenger().LoadString(91));
}

// Checks that find nothing say so, in the window that F9 opens.
TEST(WarningsWindow, SaysWhenTheChecksFoundNothing) {
    constexpr const char* kNothing = "The checks found nothing to report in this return.";
    for (const bool withError : {false, true}) {
        Leaving desk;
        if (withError)
            desk.AddError();
        ASSERT_TRUE(desk.Run(Command::Warnings));
        QStringList texts;
        for (const QLabel* label : desk.window().findChildren<QLabel*>())
            texts << label->text();
        EXPECT_EQ(texts.contains(kNothing), !withError);
        EXPECT_EQ(texts.contains("The checks found the following in this return:"), withError);
    }
}

TEST(WarningsWindow, ListsErrorsFirstAndGoesToTheFindingThatWasShown) {
    Leaving desk;
    desk.AddWarning();
    desk.AddError();
    desk.pat.Select(kAmount);
    ASSERT_TRUE(desk.Run(Command::Warnings));
    QListWidget& list = *desk.window().findChild<QListWidget*>();
    EXPECT_THAT(list.item(0)->text().toStdString(), StartsWith("Error: "));
    EXPECT_FALSE(list.item(list.count() - 1)->text().startsWith("Error"));

    desk.doc.GetDataChecker(false)->ResetDiagnostics();
    QTest::keyClick(&list, Qt::Key_Return);
    desk.Settle();
    EXPECT_EQ(desk.pat.ActiveRow(), "702");
    EXPECT_TRUE(desk.view.hasFocus());

    desk.Type(" \n");
    EXPECT_FALSE(desk.view.IsWarningsWindowOpen());
}

TEST(WarningsWindow, LeavesTheReturnsValuesInSightWhereThereIsRoomBesideThem) {
    Leaving desk;
    desk.AddError();
    QWidget& frame = *desk.view.window();
    const int divider = desk.view.metrics().dividerX;
    for (const int room : {900, 520}) {
        frame.resize(frame.width() - desk.view.width() + divider + room, frame.height());
        ASSERT_TRUE(desk.Run(Command::Warnings));
        const QRect window = desk.window().geometry();
        EXPECT_GT(window.left(), desk.view.mapToGlobal(QPoint(divider, 0)).x()) << room;
        EXPECT_LE(window.right(), desk.view.mapToGlobal(QPoint(desk.view.width(), 0)).x()) << room;
        desk.window().reject();
        desk.Settle();
    }
}

// The window keeps to the screen, frame and all, however far the view runs past its edge, and opens wide
// enough for its longest line as far as the screen has room.
TEST(WarningsWindow, OpensWhollyOnTheScreenWithItsLinesWhole) {
    Leaving desk;
    const QRect screen = desk.view.screen()->availableGeometry();
    QWidget& frame = *desk.view.window();
    const struct {
        int past;  // how far the view runs past the screen's right edge
        std::size_t line;
        bool whole;
        int room = 0;  // beside the divider, when narrower than the window
    } cases[] = {{0, 20, true},   {0, 80, true},        {300, 20, true},   {300, 80, true},
                 {0, 400, false}, {300, 20, true, 300}, {0, 80, true, 300}};
    for (const auto& [past, line, whole, room] : cases) {
        SCOPED_TRACE(std::to_string(past) + " " + std::to_string(line) + " " + std::to_string(room));
        frame.move(screen.right() + 1 + past - frame.width(), screen.top());
        const int divider = room == 0 ? desk.view.metrics().dividerX : desk.view.width() - room - 32;
        WarningsWindow window(desk.doc, {.view = desk.view,
                                         .dividerX = [divider] { return divider; },
                                         .onFindingChosen = [](const ChkDiagnostic&) {},
                                         .onAccepted = [](WarningsMode) {},
                                         .onDismissed = [] {}});
        window.Show({{.text = "Short", .finding = {}}, {.text = std::string(line, 'm'), .finding = {}}},
                    WarningsMode::Save);
        desk.Settle();
        const CWarnDlg& dialog = *desk.view.findChild<CWarnDlg*>();
        EXPECT_TRUE(screen.contains(dialog.frameGeometry()));
        const QListWidget& list = *dialog.findChild<QListWidget*>();
        if (whole)
            EXPECT_GE(list.viewport()->width(), list.sizeHintForColumn(0));
        else
            EXPECT_EQ(dialog.frameGeometry().width(), screen.width());
        window.Close();
        delete desk.view.findChild<CWarnDlg*>();
    }
}

// A finding's text that opens with its own blank follows the message after that one blank.
TEST(WarningsWindow, AFindingsPartsStandOneBlankApart) {
    Leaving desk;
    const EditorKernel& kernel = desk.doc.kernel();
    const ChkDiagnostic amounts{.message = 58, .text = " $3,611.65  ($100.00)"};
    const ChkDiagnostic plain{.message = 58, .text = "x"};
    const std::string message = kernel.messenger().GetMessageText(58);
    const std::vector<ChkDiagnostic> findings{amounts, plain};
    const std::vector<FindingLine> window = ListFindings(kernel, {}, findings);
    ASSERT_EQ(window.size(), 2U);
    EXPECT_EQ(window[0].text, message + " $3,611.65  ($100.00)");
    EXPECT_EQ(window[1].text, message + " x");
    EXPECT_THAT(ListFindingsForListing(kernel, {}, findings), ElementsAre(window[0].text, window[1].text));
}

// A message that the keyword's name follows leads to the name with a colon, in both languages.
TEST(WarningsWindow, AFindingReadsAsASentenceBeforeTheKeywordsName) {
    constexpr int kDividendsWithoutKeyword = 588;
    for (const auto& [language, line] :
         {std::pair{Language::English,
                    "The balance sheet shows dividends, but none are entered in: DividendPaid"},
          std::pair{Language::French,
                    "Le bilan indique des dividendes, mais aucun n'est entré dans : DividendeVerse"}}) {
        Preparer pat({.type = ReturnType::T2, .language = language});
        pat.NewClient("Rivard");
        const ChkDiagnostic finding{.location = pat.doc.taxReturn().address(22200),
                                    .kind = DiagnosticKind::Named,
                                    .message = kDividendsWithoutKeyword};
        const std::vector<FindingLine> lines = ListFindings(pat.doc.kernel(), {}, {&finding, 1});
        ASSERT_EQ(lines.size(), 1U);
        EXPECT_EQ(AnsiToUtf8(lines[0].text), line);
    }
}

TEST(WarningsWindow, ItsOkFinishesTheSaveThatOpenedIt) {
    Leaving desk;
    desk.AddError();
    desk.pat.dialogs.saveWithErrors = false;
    desk.Run(Command::FileSave);
    EXPECT_EQ(desk.Answer(), "+window+unsaved");
    desk.window().accept();
    EXPECT_EQ(desk.Answer(), "");
}

TEST(Autosave, WaitsForTheEntryUnderWay) {
    Leaving desk([](TestOffice& office) { office.setup.WriteChar(996, 1); });
    desk.pat.Select(kAmount);
    desk.Type("12");
    desk.FireAutosave();
    desk.Type("34\n");
    EXPECT_TRUE(desk.doc.isModified());
    desk.FireAutosave();
    EXPECT_FALSE(desk.doc.isModified());
    EXPECT_EQ(desk.pat.Values({kAmount}), "13150=1234.00");

    desk.pat.office.setup.WriteChar(996, 0);
    desk.doc.OnSetupChange();
    EXPECT_FALSE(desk.view.findChild<QTimer*>("autosave")->isActive());
}

TEST(DoubleEntry, FreeSlotsAreLabelledWithTheSlipsThatHaveNone) {
    KeyboardDesk desk;
    desk.pat.Fill("15079=1:Acme 15079=2:Zenith 15079=3:Nord 12461=7 12458=Bank 13202=5:1");
    const TaxReturn& taxReturn = desk.doc.taxReturn();

    DoubleEntryList list;
    list.GetValue("T4SRC_1") = "ZENITH";
    EXPECT_THAT(AssignT4SlipSources(taxReturn, list), ElementsAre(0, 2));
    EXPECT_EQ(list.value("T4SRC_2"), "Nord");
    EXPECT_THAT(AssignTaSlipSources(taxReturn, list), ElementsAre(0));
    EXPECT_EQ(list.value("TASRC_0"), "Bank");

    list.Clear();
    list.GetValue("T414_0") = "9";
    EXPECT_THAT(AssignT4SlipSources(taxReturn, list), ElementsAre(1, 2));
    EXPECT_EQ(list.value("T4SRC_1"), "????");
}

TEST(DoubleEntry, ALeaveOffersTheRepair) {
    Leaving desk([](TestOffice& office) { office.SetDoubleEntry(true); });
    EXPECT_EQ(desk.Leave(), "cancelleddropped+unsaved");
    EXPECT_EQ(desk.pat.prompts.messages.size(), 1U);

    desk.dialogs.onDoubleEntry = [](DoubleEntryList& list) {
        list.GetValue("SN") = "046454286";
        list.GetValue("YR") = "2025";
        list.GetValue("LN") = "Roy";
        list.GetValue("PC") = "K1A0B1";
        list.GetValue("BD") = "15-06-1985";
        return true;
    };
    EXPECT_EQ(desk.Leave(), "left");
    ASSERT_TRUE(desk.pat.Reopen());
    EXPECT_EQ(desk.doc.records().doubleEntry()->value("LN"), "Roy");
}

}  // namespace
}  // namespace korvan::test
