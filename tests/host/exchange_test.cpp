#include <gmock/gmock.h>

#include <QApplication>
#include <QComboBox>
#include <QTimer>

#include "host/client_list.h"
#include "host/host_commands.h"
#include "kernel/store/tax_return.h"
#include "platform/files.h"
#include "support/host/desk.h"
#include "support/kernel/values_text.h"
#include "views/rows/ckw_view.h"

namespace korvan::test {
namespace {

using testing::HasSubstr;

constexpr int kTelephone = 1020;

std::string Compared(const Desk& desk) {
    return Describe(desk.doc().taxReturn().store, {}, Side::Comparison);
}

// As from the style bar's list.
void Compare(Desk& desk, int mode, std::string_view keys = {}) {
    QTimer::singleShot(0, [&] { desk.window().editor().view().OnComparisonModeChosen(mode); });
    desk.Type(keys);
    QCoreApplication::processEvents();
}

TEST(Exchange, TheSampleOfficeHasSomethingForEveryComparison) {
    Desk desk;
    desk.Open(1);
    const std::pair<int, const char*> cases[] = {{2, "61500.00"}, {3, "26100.00"}, {4, "64200.00"},
                                                 {5, "26100.00"}, {7, "50000.00"}, {9, "14900.00"}};
    for (const auto& [mode, value] : cases) {
        desk.window().editor().view().OnComparisonModeChosen(mode);
        EXPECT_THAT(Compared(desk), HasSubstr(value)) << mode;
    }

    Compare(desk, 8, "100000000<Return><Return>4<Return>");
    EXPECT_THAT(desk.TakeDialogTexts(), HasSubstr("from 0 to 99999999"));
    EXPECT_THAT(Compared(desk), HasSubstr("56000.00"));

    Compare(desk, 50, "<Down><Return>");
    EXPECT_EQ(desk.doc().records().hooks.comparison->description(), "Saver");

    desk.Choose(host_command::CompareWebData, "<Return><Return>");
    EXPECT_THAT(Compared(desk), HasSubstr("Kingston Trail Fund"));
}

// A switch that is given up loads nothing, so the topics stay as the preparer left them and so does the
// selection; one that loads, even no comparison at all, shows its data.
TEST(Exchange, OnlyAComparisonThatChangedRebuildsTheRows) {
    Desk desk;
    desk.Open(1);
    desk.window().editor().view().OnComparisonModeChosen(static_cast<int>(RhsMode::PreviousYear));
    desk.Choose(Command::CollapseAllTopics);
    const std::size_t collapsed = desk.doc().rows().size();
    const int row = desk.doc().GetActiveKwNo();

    Compare(desk, static_cast<int>(RhsMode::OtherClient), "<Esc>");
    EXPECT_EQ(desk.doc().rows().size(), collapsed);
    EXPECT_EQ(desk.doc().GetActiveKwNo(), row);
    EXPECT_THAT(Compared(desk), HasSubstr("61500.00"));

    desk.window().editor().view().OnComparisonModeChosen(static_cast<int>(RhsMode::None));
    EXPECT_EQ(Compared(desk), "");
    EXPECT_GT(desk.doc().rows().size(), collapsed);
}

// While the preparer is asked which other client to compare with, the comparison list goes on naming the
// year that still stands beside the return; giving up leaves both as they were.
TEST(Exchange, TheComparisonListNamesWhatStandsWhileAnotherClientIsAsked) {
    Desk desk({.type = ReturnType::T2});
    desk.Open(1);
    desk.window().editor().view().OnComparisonModeChosen(static_cast<int>(RhsMode::PreviousYear));
    const QComboBox* list = nullptr;
    for (const QComboBox* box : desk.window().findChildren<QComboBox*>())
        if (box->accessibleName() == "Comparison data")
            list = box;
    ASSERT_TRUE(list);
    const std::string compared = Compared(desk);
    ASSERT_EQ(list->currentText().toStdString(), "2024 return");

    QString named;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (named.isEmpty() && QApplication::activeModalWidget())
            named = list->currentText();
    });
    watch.start(0);
    desk.Type("<Ctrl+Shift+C><Down><Down><Down><Down><Down><Return><Esc>");
    EXPECT_THAT(desk.TakeDialogTexts(), HasSubstr("Compare with another client"));
    EXPECT_EQ(named.toStdString(), "2024 return");
    EXPECT_EQ(list->currentText().toStdString(), "2024 return");
    EXPECT_EQ(Compared(desk), compared);
}

// A fetch of web data that stores nothing leaves no comparison, and is told once: why the file was not
// taken, or, when the preparer gave the choice up, that this return has no web data.
TEST(Exchange, AFetchOfWebDataThatStoresNothingIsToldOnce) {
    Desk desk({.type = ReturnType::T3});
    desk.Open(1);
    desk.window().editor().view().OnComparisonModeChosen(static_cast<int>(RhsMode::PreviousYear));
    ASSERT_NE(Compared(desk), "");
    std::ignore = desk.TakeDialogTexts();

    desk.Choose(host_command::CompareWebData, "<Return><Esc><Return>");
    EXPECT_THAT(desk.TakeDialogTexts(), HasSubstr("No web data has been stored"));
    EXPECT_EQ(Compared(desk), "");

    ASSERT_TRUE(WriteWholeFile(desk.platform().context.dataRoot / "notes.txt", AsBytes("Call back Monday")));
    desk.Choose(host_command::CompareWebData, "<Return>notes.txt<Return><Return>");
    const std::string told = desk.TakeDialogTexts();
    EXPECT_THAT(told, HasSubstr("holds no web data"));
    EXPECT_THAT(told, testing::Not(HasSubstr("No web data has been stored")));
}

TEST(Exchange, AnUpdateFileReachesTheOpenClient) {
    Desk desk;
    desk.Open(1);
    desk.Choose(host_command::DeliverUpdates, "T1-2025-client-1.kwu<Return><Return>");
    EXPECT_EQ(desk.openClient(), 1);
    EXPECT_THAT(desk.Values({kTelephone}), HasSubstr("555-0199"));
}

TEST(Exchange, AnsweringYesImportsTheSpouse) {
    Desk desk;
    desk.Open(4);
    desk.Type(
        "<F11>SpouseInfo<Return>F<Return><F11>ImportSpouse<Return>Y<Return>"
        "77<Return><Return>2<Return><Return>");
    EXPECT_THAT(desk.TakeDialogTexts(), testing::AllOf(HasSubstr("no client 77"), HasSubstr("03-09-1986")));
    EXPECT_EQ(desk.Values({15353, 12509, 17303}), "15353='2 Priya Whitfield' 12509=Priya 17303=50095.40");
    EXPECT_EQ(desk.doc().GetActiveKwDataIdx().kwIndex, desk.doc().taxReturn().address(15353).kwIndex);
}

// Only individuals and corporations have a CRA service for the marked clients of the list.
TEST(Exchange, MarkedClientsFetchFromTheCraOnlyWhereItServesThem) {
    const std::pair<ReturnType, bool> cases[] = {
        {ReturnType::T1, true}, {ReturnType::T2, true}, {ReturnType::T3, false}, {ReturnType::T5013, false}};
    for (const auto& [type, served] : cases) {
        Desk desk({.type = type});
        desk.Choose(host_command::MarkAllClients);
        ASSERT_FALSE(desk.window().clientList()->model().marked().empty()) << FormNumber(type);
        for (const Command fetch : {host_command::FetchMarkedNotices, host_command::FetchMarkedTaxData})
            EXPECT_EQ(desk.doc().commands().stateOf(fetch).enabled, served) << FormNumber(type);
    }
}

// A fetch for the marked clients says what became of those changed on another workstation, and asks for
// nothing when none is left.
TEST(Exchange, AFetchForMarkedClientsSaysWhatBecameOfThoseChangedElsewhere) {
    Desk desk;
    ClientListModel& model = desk.window().clientList()->model();
    model.SetMarked(2, true);
    model.SetMarked(3, true);
    ASSERT_EQ(desk.Colleague()->flat.DeleteClient(2), FlatError::None);
    desk.Choose(host_command::FetchMarkedNotices, "<Return><Escape>");
    std::string told = desk.TakeDialogTexts();
    EXPECT_THAT(told, HasSubstr("Whitfield, Priya (2) was deleted on another workstation."));
    EXPECT_THAT(told, testing::Not(HasSubstr("No marked client is left")));

    ASSERT_EQ(desk.Colleague()->flat.DeleteClient(3), FlatError::None);
    desk.Choose(host_command::FetchMarkedTaxData, "<Return><Escape>");
    told = desk.TakeDialogTexts();
    EXPECT_THAT(told, testing::AllOf(HasSubstr("Whitfield, Maya (3) was deleted on another workstation."),
                                     HasSubstr("No marked client is left for the request.")));
}

}  // namespace
}  // namespace korvan::test
