/*
 * Runs the CRA sign-in dialogs from OK to the token, with a host that answers from memory and a
 * small command run as the sign-in window. OK asks the host for a ticket, sends that ticket back
 * to get an address, and starts the program with the address. The dialog reads the token from what
 * the program prints and closes. The tests break this chain at different points and check that the
 * dialog stays usable and the host is asked no more than it should be.
 */
#include <gmock/gmock.h>

#include <QTest>
#include <QtWidgets>

#include "support/records/stored_client.h"
#include "views/exchange/colour_edit.h"
#include "views/exchange/cra_sign_in_dialogs.h"

namespace korvan::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// The host's side of a sign-in: a ticket, then the address of the sign-in page.
struct Services final : GovernmentServices {
    int SendCraRequest(GovernmentMessageId message, CraWebServiceRequest& request) override {
        // The request is noted before it is answered, so one that fails is counted as well.
        requests.push_back({message, request.subject, request.serviceKey});
        // The two ticket messages are told apart from the rest; whatever else arrives is answered
        // with the address.
        if (message == WM_KWED_CRADATATICKET || message == WM_KWED_CRANOATICKET) {
            request.output = ticket;
            // The ticket is filled in even when the result is a failure, so the dialog has to go
            // by the result.
            return ticketResult;
        }
        request.output = address;
        return 0;
    }
    // Signing in ends with the token, so the download and the Quebec data can simply fail here.
    int SendCraDownload(GovernmentMessageId, CraDownloadRequest&) override { return kFailed; }
    int SendRqTaxData(std::string&) override { return kFailed; }

    struct Request {
        GovernmentMessageId message;
        std::string subject;
        std::string key;
    };
    std::vector<Request> requests;
    std::string ticket = "T-77";
    int ticketResult = 0;
    std::string address = "token={s3cr3t}";  // /bin/echo stands in for the sign-in window
};

// Answers each message box that opens, and keeps what it said.
class MessageBoxes {
public:
    // A message box blocks the code that opened it, so it is answered from a timer that runs in
    // the box's own event loop. The dialog is held by reference: declare this object after it, so
    // that it is destroyed first.
    explicit MessageBoxes(QDialog& main) {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this, &main] {
            auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            // The dialog under test can itself be the active modal widget. Without this check it
            // would be accepted by the timer.
            if (!box || box == &main)
                return;
            QString text;
            // The texts of the labels are joined with nothing between them, and a label without
            // text adds nothing.
            for (const QLabel* label : box->findChildren<QLabel*>())
                text += label->text();
            texts.push_back(text.toStdString());
            box->accept();
        });
        timer_.start();
    }
    std::vector<std::string> texts;

private:
    QTimer timer_;
};

// Gives null when no button has exactly this caption, so callers that may meet that check it
// first.
QPushButton* OkOf(QDialog& dialog) {
    for (QPushButton* button : dialog.findChildren<QPushButton*>())
        if (button->text() == "OK")
            return button;
    return nullptr;
}

// Each test starts with a family of two: a head whose number is usable, and a dependant whose
// number starts with 0.
class CraSignInDialogs : public testing::Test {
protected:
    CraSignInDialogs() {
        head = StoreClient(office, "102=Roy 103=Anne 107=146-454-286");
        StoreClient(office, "102=Roy 103=Zoe 107=046-454-286",
                    {.kind = NewClientKind::HeadsDependant, .familyId = head});
    }

    // The rows are read back from the stored family file, the head first. True is passed for the
    // tax data dialog and false for the notices.
    CraClientRows Rows(bool taxData) {
        CraClientRows rows(taxData);
        rows.FillFromFamily(*office.flat.OpenFamFile(head, 2025), head);
        return rows;
    }
    // The setup holds a pointer to the fixture's services, so what a test changes there later
    // still reaches the dialog.
    CraSignInSetup Setup(std::filesystem::path program = "/bin/echo") {
        return {&services,
                {"015J", "KEY-1", WM_KWED_CRADATATICKET, WM_KWED_CRADATAURL, WM_KWED_CRADATADOWNLOAD},
                "A number has nine digits.",
                "Not certified.",
                std::move(program)};
    }

    // Presses OK and waits until the dialog has closed or OK is enabled again.
    static void PressOk(QDialog& dialog) {
        QPushButton* ok = OkOf(dialog);
        // A failed assertion leaves this helper only; the test that called it carries on.
        ASSERT_TRUE(ok && ok->isEnabled());
        ok->click();
        // Waiting runs the event loop, which also lets the timer of MessageBoxes answer a box. The
        // wait ends after ten seconds at most.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog.isVisible() || ok->isEnabled(); }, 10000));
    }

    TestOffice office;
    Services services;
    int head = 0;
    DialogContext context;
};

TEST_F(CraSignInDialogs, TheTokenOfTheSignInClosesTheDialog) {
    CRHSCraDataDlg dialog(context, Rows(true), Setup());
    // open() returns at once, unlike Run(), so the test can press the button itself.
    dialog.open();
    PressOk(dialog);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.token(), "s3cr3t");
    // The program's output holds the token, and it must not show up in the window's title.
    EXPECT_THAT(dialog.windowTitle().toStdString(), testing::Not(HasSubstr("s3cr3t")));
    ASSERT_EQ(services.requests.size(), 2U);
    EXPECT_EQ(services.requests[0].subject, "<Sin>146454286</Sin>");
    EXPECT_EQ(services.requests[1].message, WM_KWED_CRADATAURL);
    // The second request carries the ticket that the first one brought back.
    EXPECT_EQ(services.requests[1].subject, "T-77");
}

TEST_F(CraSignInDialogs, ANumberWithoutNineDigitsIsRedAndCannotBeChosen) {
    CRHSCraDataDlg dialog(context, Rows(true), Setup());
    // The children come in the order they were made, so index 0 is the head and index 1 the
    // dependant.
    const auto checks = dialog.findChildren<QCheckBox*>();
    ASSERT_EQ(checks.size(), 2);
    EXPECT_FALSE(checks[1]->isEnabled());
    EXPECT_FALSE(checks[1]->isChecked());
    const auto numbers = dialog.findChildren<CColourEdit*>();
    EXPECT_EQ(numbers[1]->backgroundColour(), QColor(Qt::red));
    EXPECT_EQ(numbers[1]->textColour(), QColor(Qt::white));
    // The window says why.
    QStringList texts;
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        texts << label->text();
    EXPECT_THAT(texts.join(' ').toStdString(), HasSubstr("A number in red starts with 0"));
    EXPECT_TRUE(numbers[0]->toolTip().isEmpty());
    EXPECT_FALSE(numbers[1]->toolTip().isEmpty());

    // The head was the only person who could be chosen; with nobody left, OK is disabled.
    checks[0]->setChecked(false);
    EXPECT_FALSE(OkOf(dialog)->isEnabled());
}

TEST_F(CraSignInDialogs, AHostFailureSaysSoAndLetsThePreparerTryAgain) {
    services.ticketResult = -1;
    CCraNOADlg dialog(context, Rows(false), Setup());
    MessageBoxes boxes(dialog);
    dialog.open();
    PressOk(dialog);
    EXPECT_TRUE(dialog.isVisible());
    // Exactly one box is expected, and it quotes the result of the ticket request.
    EXPECT_THAT(boxes.texts, ElementsAre("Connection error (-1)."));

    services.ticketResult = 0;
    // Now the ticket succeeds but the address is empty. This counts as a failure too, with a
    // message that has no code to quote.
    services.address.clear();
    PressOk(dialog);
    EXPECT_THAT(boxes.texts.back(), "Connection error. Please try again later.");
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(CraSignInDialogs, AnUncertifiedKeyAsksNothing) {
    CraSignInSetup setup = Setup();
    setup.identity.serviceKey = std::string(kUncertifiedKey);
    {
        CRHSCraDataDlg dialog(context, Rows(true), setup);
        MessageBoxes boxes(dialog);
        dialog.open();
        PressOk(dialog);
        EXPECT_THAT(boxes.texts, ElementsAre("Not certified."));
        // The key is checked before the host is asked, so not even a ticket is requested.
        EXPECT_TRUE(services.requests.empty());
        dialog.reject();
    }

    // The corporation dialog refuses such a key as well; only the notices' dialog does not look.
    CRHSCraDataT2Dlg corporation(context, CraCorporationKind::Data, {"Bois Franc", "123456789RC0001"}, setup);
    MessageBoxes corporationBoxes(corporation);
    corporation.open();
    PressOk(corporation);
    EXPECT_THAT(corporationBoxes.texts, ElementsAre("Not certified."));
    EXPECT_TRUE(services.requests.empty());
}

TEST_F(CraSignInDialogs, ASignInWindowThatEndsOrNeverOpensEndsTheWait) {
    // The first program starts and ends without printing a token; the second can't be started at
    // all. Both have to lead to one message and an OK that works again.
    for (const char* program : {"/bin/false", "/no/such/sign-in"}) {
        CRHSCraDataDlg dialog(context, Rows(true), Setup(program));
        MessageBoxes boxes(dialog);
        dialog.open();
        PressOk(dialog);
        EXPECT_TRUE(dialog.isVisible()) << program;
        ASSERT_EQ(boxes.texts.size(), 1U) << program;
        EXPECT_EQ(dialog.token(), "");
        EXPECT_TRUE(OkOf(dialog)->isEnabled());
        dialog.reject();
    }
}

// After a sign-in that went nowhere, Enter asks again: it must not abandon the request.
TEST_F(CraSignInDialogs, OkStaysTheDefaultAfterASignInThatEnded) {
    CRHSCraDataT2Dlg dialog(context, CraCorporationKind::Data, {"Bois Franc", "123456789RC0001"},
                            Setup("/bin/false"));
    MessageBoxes boxes(dialog);
    dialog.open();
    // Keyboard focus is only settled in an active window, and the checks below depend on it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    OkOf(dialog)->setFocus();
    PressOk(dialog);
    ASSERT_EQ(boxes.texts.size(), 1U);
    EXPECT_TRUE(OkOf(dialog)->isDefault());
    QWidget* focused = dialog.focusWidget();
    ASSERT_TRUE(focused);
    // In a Qt dialog a push button with the focus can take over Enter. So the focus has to be on
    // OK or on something that is not a push button.
    EXPECT_TRUE(focused == OkOf(dialog) || !qobject_cast<QPushButton*>(focused))
        << focused->objectName().toStdString();
    dialog.reject();
}

TEST_F(CraSignInDialogs, CancelAndQuitEndTheWaitWithoutAToken) {
    services.address = "30";  // /bin/sleep waits as long as a preparer who has not signed in
    for (const bool quit : {false, true}) {
        CRHSCraDataDlg dialog(context, Rows(true), Setup("/bin/sleep"));
        // Run() blocks, so both timers are set beforehand and fire inside its loop: OK at once,
        // the interruption 300 ms later, while the program is still running.
        QTimer::singleShot(0, [&] { OkOf(dialog)->click(); });
        QTimer::singleShot(300, [&] {
            if (quit)
                QCoreApplication::postEvent(QCoreApplication::instance(), new QEvent(QEvent::Quit));
            else
                dialog.reject();
        });
        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(dialog.Run(), QDialog::Rejected);
        // The program would sleep for 30 seconds, so returning within 10 shows that the wait was
        // cut short.
        EXPECT_LT(clock.elapsed(), 10000);
        EXPECT_EQ(dialog.token(), "");
        // The sign-in counts as begun even though it brought no token.
        EXPECT_TRUE(dialog.signInBegun());
    }
    // A quit ends every event loop until the application's own has run; let it run once, for the next test.
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
}

TEST_F(CraSignInDialogs, ACorporationIsAskedForByItsBusinessNumber) {
    CRHSCraDataT2Dlg dialog(context, CraCorporationKind::Notice, {"Bois Franc", "123456789RC0001"}, Setup());
    EXPECT_EQ(dialog.windowTitle(), "CRA Notice of (re)assessment retrieval");
    dialog.open();
    PressOk(dialog);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The business number goes out as it stands, without the tags that surround a person's number.
    EXPECT_EQ(services.requests[0].subject, "123456789RC0001");
    EXPECT_EQ(dialog.businessNumber(), "123456789RC0001");
}

}  // namespace
}  // namespace korvan::test
