/*
 * Puts a second return beside the open one and checks its dues and its caption. ComparisonChoice
 * takes a mode and gets the answers it needs from the dialogs; ComparisonLoader brings in the
 * values from a stored record, a template, web data or a registered download. The mode in the
 * kernel's globals is shared state: opening a client loads the comparison again from it, so the
 * tests reopen clients to see whether a choice lasted.
 */
#include <gmock/gmock.h>

#include <functional>

#include "exchange/comparison/comparison_choice.h"
#include "exchange/comparison/comparison_description.h"
#include "exchange/comparison/comparison_loader.h"
#include "exchange/files/template_file.h"
#include "exchange/files/transfer_file.h"
#include "platform/files.h"
#include "records/groups/value_maintenance.h"
#include "support/editor/preparer.h"
#include "support/kernel/values_text.h"
#include "support/records/stored_client.h"

namespace korvan::test {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;

// The sources store different amounts under this one keyword, so the amount shown tells which of
// them was read.
constexpr int kDues = 13150;

// Answers the dialogs from its fields. An empty otherClient or line means that the preparer gave
// up, whereas an empty webSource takes the source offered.
struct Answers : ComparisonDialogs {
    std::optional<OtherClientChoice> AskOtherClient(const OtherClientChoice&) override { return otherClient; }
    std::optional<std::size_t> ChooseLine(SourceList, std::span<const std::string> offered) override {
        lines.assign(offered.begin(), offered.end());
        return line;
    }
    std::optional<DataSource> AskWebDataSource(DataSource preset) override {
        return webSource.value_or(preset);
    }

    std::optional<OtherClientChoice> otherClient;
    std::optional<DataSource> webSource;  // the offered one when empty
    // Counts from 0, so the default takes the second line offered.
    std::optional<std::size_t> line = 1;
    std::vector<std::string> lines;
};

Bytes YearWithDues(const char* dues) {
    return YearRecord{{.writerVersion = 2900}, {{kDues, dues}}}.Encode();
}

// Client 1 is open, and has spouse 2; client 42 is another family.
class Comparison : public testing::Test {
protected:
    Comparison() {
        StoreClient(office, "102=Roy 103=Anne 13150=1.00", {.number = 1});
        StoreClient(office, "102=Roy 103=Luc 13150=2.00",
                    {.number = 2, .kind = NewClientKind::Spouse, .familyId = 1});
        StoreClient(office, "102=Singh 103=Raj 13150=42.00", {.number = 42});
        desk.Open(1);
    }

    // Writes one record of a client into the family file of a year, making the file and the member
    // where needed. A failed assert returns from this helper alone, and the calling test runs on.
    void Write(int client, int year, int type, const char* dues, int plan = 0) {
        const auto family = office.flat.NewFamFile();
        ASSERT_EQ(family->LoadWithCreate(client, year), FlatError::None);
        CFamMemAllData* member = family->GetMemberById(client);
        if (!member) {
            member = &family->AddMember(client, ClientType::Head);
            // A new member takes its permanent record from the 2025 file, so the client must have
            // been stored there first.
            member->WriteRec(
                rec::Permanent, 0,
                office.flat.OpenFamFile(client, 2025)->GetClientRec(client, rec::Permanent).bytes);
        }
        member->WriteRec(type, plan, YearWithDues(dues));
        ASSERT_EQ(family->Commit(), FlatError::None);
    }

    // With no value and no caption the result is one space, which is how the tests state that
    // nothing is compared.
    std::string Shown() const {
        return std::string(desk.taxReturn().comparisonValues(kDues).text()) + " " +
               AnsiToUtf8(loader.description());
    }
    std::string Show(int mode) {
        choice.SwitchComparison(static_cast<RhsMode>(mode));
        return Shown();
    }
    std::string ShowOther(const OtherClientChoice& other) {
        answers.otherClient = other;
        return Show(8);
    }
    RhsMode mode() { return desk.kernel.globals().rhsMode; }

    // The order matters: desk is built on office, loader on desk, and choice on desk, loader and
    // answers. They are destroyed in reverse.
    TestOffice office;
    RecordsDesk desk{office};
    ComparisonLoader loader{desk.records};
    Answers answers;
    ComparisonChoice choice{desk.records, loader, answers};
};

TEST_F(Comparison, EachModeReadsItsOwnRecord) {
    // The amounts spell out where they were written: 24.23 is year 2024 and record 23, and 0.02 is
    // plan 2, shown as Plan B. Record 23 holds what a year carries forward, so mode 3 reads it
    // from 2024, and mode 5 reads it from 2025 under the caption (2026).
    Write(1, 2024, 22, "24.00");
    Write(1, 2024, 23, "24.23");
    Write(1, 2025, 23, "25.23");
    Write(1, 2025, 24, "25.24");
    Write(1, 2025, 22, "0.02", 2);
    Write(1, 2026, 22, "26.00");
    const std::pair<int, const char*> cases[] = {
        {2, "24.00 Previous year (2024)"},
        {3, "24.23 Carried forward from (2024)"},
        {4, "1.00 Saved return (2025)"},
        {5, "25.23 Carried forward to (2026)"},
        {6, "26.00 Next year (2026)"},
        {7, "2.00 Spouse"},
        {9, "25.24 Calculated data"},
        {11, "0.02 Plan B"},
        {10, " "},
        {1, " "},
        {18, " "},
        {30, " "},
    };
    // The modes run one after another on the same store, so the blank result of mode 10 also shows
    // that the 0.02 of mode 11 was cleared.
    for (const auto& [number, shown] : cases)
        EXPECT_EQ(Show(number), shown) << number;
}

TEST_F(Comparison, FollowsTheOpenClientAndMerges) {
    Show(7);
    desk.Open(2);
    EXPECT_EQ(Shown(), "1.00 Spouse");

    // Client 2's own 2.00 is deleted first, so the 1.00 found after the merge must have come from
    // the marked comparison item.
    desk.store().DeleteKwDataItem(desk.taxReturn().address(kDues));
    desk.store().list(desk.taxReturn().address(kDues).kwIndex, Side::Comparison).front().marked = true;
    MergeRhsListIntoCurrent(desk.records);
    EXPECT_THAT(Describe(desk.store(), {kDues}), HasSubstr("=1.00"));

    desk.Open(42);
    EXPECT_EQ(Shown(), " ");
}

TEST_F(Comparison, AnotherClient) {
    using Year = OtherClientChoice::Year;
    EXPECT_EQ(ShowOther({42}), "42.00 #42  Singh, Raj");
    EXPECT_EQ(ShowOther({42, 0, Year::Previous}), " ");
    EXPECT_EQ(ShowOther({77}), " ");

    Write(42, 2025, 23, "25.23");
    // Client 42 has no 2026 record yet, so next year is read from record 23 of 2025. The case
    // after it writes plan 1 into 2026; its letter A fills the place that is blank in "#42
    // Singh".
    EXPECT_EQ(ShowOther({42, 0, Year::Next}), "25.23 #42  Singh, Raj (2026)");
    Write(42, 2026, 22, "26.01", 1);
    EXPECT_EQ(ShowOther({42, 1, Year::Next}), "26.01 #42A Singh, Raj (2026)");

    desk.kernel.globals().rhsClientId = 0;
    EXPECT_EQ(BuildRhsDescription(desk.records), "");
}

// Another workstation moves the client compared to a new number and gives the old one to someone new: the
// comparison stays with the client chosen, and ends with a word rather than show the newcomer's return.
TEST_F(Comparison, AComparedClientWhoseNumberWentToSomeoneElseEndsTheComparison) {
    ASSERT_EQ(ShowOther({42}), "42.00 #42  Singh, Raj");
    desk.Open(1);
    ASSERT_EQ(Shown(), "42.00 #42  Singh, Raj");

    const std::unique_ptr<TestOffice> colleague = office.Colleague();
    ASSERT_EQ(colleague->flat.RenumberClient(42, 600), FlatError::None);
    // The later clock gives the newcomer another stamp than that of the client compared.
    colleague->clock.Set({.year = 2026, .month = 3, .day = 16, .hour = 9});
    StoreClient(*colleague, "102=Stone 103=Ada 13150=3.00", {.number = 42});
    desk.prompts.TakeShown();

    desk.Open(1);
    EXPECT_EQ(Shown(), " ");
    EXPECT_EQ(mode(), RhsMode::None);
    EXPECT_THAT(desk.prompts.TakeShown(), ElementsAre(AllOf(HasSubstr("Singh, Raj"), HasSubstr("42"))));
    desk.Open(1);
    EXPECT_THAT(desk.prompts.TakeShown(), testing::IsEmpty());

    // Chosen again, the number is the newcomer's, and the caption names the newcomer.
    EXPECT_EQ(ShowOther({42}), "3.00 #42  Stone, Ada");
    EXPECT_EQ(ShowOther({600}), "42.00 #600  Singh, Raj");
    desk.Open(1);
    EXPECT_EQ(Shown(), "42.00 #600  Singh, Raj");
    EXPECT_THAT(desk.prompts.TakeShown(), testing::IsEmpty());
}

// A client made in the same second carries the same stamp: the name tells the newcomer from the client
// compared, as the client list tells its marks.
TEST_F(Comparison, ANewcomerWithTheComparedClientsStampAtItsNumberEndsTheComparison) {
    ASSERT_EQ(ShowOther({42}), "42.00 #42  Singh, Raj");
    const std::unique_ptr<TestOffice> colleague = office.Colleague();
    ASSERT_EQ(colleague->flat.RenumberClient(42, 600), FlatError::None);
    // The clock is left as it stands, so the stamps are equal and the name has to tell the two
    // clients apart.
    StoreClient(*colleague, "102=Stone 103=Ada 13150=3.00", {.number = 42});
    desk.prompts.TakeShown();

    desk.Open(1);
    EXPECT_EQ(Shown(), " ");
    EXPECT_EQ(mode(), RhsMode::None);
    EXPECT_THAT(desk.prompts.TakeShown(), ElementsAre(AllOf(HasSubstr("Singh, Raj"), HasSubstr("42"))));

    EXPECT_EQ(ShowOther({42}), "3.00 #42  Stone, Ada");
    desk.Open(1);
    EXPECT_EQ(Shown(), "3.00 #42  Stone, Ada");
    EXPECT_THAT(desk.prompts.TakeShown(), testing::IsEmpty());
}

TEST_F(Comparison, AHiddenClientLoadsNothing) {
    StoreClient(office, "102=Secret 106=ZZ 13150=9.00", {.number = 50});
    // Shows that the client can be read before it is restricted, so the blank below comes from the
    // restriction.
    ASSERT_EQ(ShowOther({50}).substr(0, 4), "9.00");
    ASSERT_TRUE(office.flat.database().SetRestricted(50, true));
    EXPECT_EQ(ShowOther({50}), " ");
    EXPECT_EQ(Describe(desk.store(), {}, Side::Comparison), "");
}

TEST_F(Comparison, ATemplateIsChosenOnceAndKept) {
    EXPECT_FALSE(choice.hasTemplates());
    ExtractWriter out(ReturnType::T1, office.platform.compression);
    out.StartYear(2025).StartClient(7, "Broken").StartPlan(0);
    out.StartClient(8, "Student").StartPlan(0).AddRecord(rec::Year, YearWithDues("8.00"));
    ASSERT_TRUE(WriteWholeFile(office.folder() / "ZQ1WM.ZQE", out.Finish()));

    EXPECT_EQ(Show(50), "8.00 Student");
    EXPECT_EQ(mode(), RhsMode{51});
    desk.Open(42);
    EXPECT_EQ(Shown(), "8.00 Student");

    answers.line = 0;
    EXPECT_EQ(Show(50), " ");
    EXPECT_THAT(desk.prompts.TakeShown(), ElementsAre(HasSubstr("damaged")));
}

// A client or a template that the preparer did not choose leaves the comparison as it stood, and the list
// names that one.
TEST_F(Comparison, AChoiceGivenUpLeavesTheComparisonBeforeIt) {
    Write(1, 2024, 22, "24.00");
    ExtractWriter out(ReturnType::T1, office.platform.compression);
    out.StartYear(2025).StartClient(8, "Student").StartPlan(0).AddRecord(rec::Year, YearWithDues("8.00"));
    ASSERT_TRUE(WriteWholeFile(office.folder() / "ZQ1WM.ZQE", out.Finish()));
    ASSERT_EQ(Show(2), "24.00 Previous year (2024)");

    answers.otherClient.reset();
    answers.line.reset();
    for (const RhsMode given : {RhsMode::OtherClient, RhsMode::FirstTemplate}) {
        SCOPED_TRACE(static_cast<int>(given));
        EXPECT_FALSE(choice.SwitchComparison(given));
        EXPECT_EQ(mode(), RhsMode{2});
        EXPECT_EQ(Shown(), "24.00 Previous year (2024)");
    }
    // Reopening loads from the mode and source that were kept, so this would catch a choice that
    // left the text alone but changed what lies behind it.
    desk.Open(1);
    EXPECT_EQ(Shown(), "24.00 Previous year (2024)");
}

TEST_F(Comparison, WebDataIsFetchedAndBelongsToOneFamily) {
    answers.webSource = DataSource::Stored;
    choice.SwitchComparison(RhsMode::TransferFile);
    EXPECT_THAT(desk.prompts.TakeShown(), ElementsAre(HasSubstr("No web data")));
    EXPECT_EQ(mode(), RhsMode::None);
    // From here the offered source is taken, which has the host fetch the data.
    answers.webSource.reset();

    // The note is stored percent-encoded and is read back as "Moved in May". Padding with deleted
    // records makes this member long, and its dues must still come through.
    KeywordStream large{{103, "Luc"}, {kDues, "7.50"}, {12811, "Moved%20in May"}};
    while (large.size() < 12000)
        large.Append(kDeletedRecord, std::string(200, 'x'));
    office.host.onMessage = [&](const HostMessage& message) {
        const KeywordStream members[] = {{{103, "Anne"}, {102, "Roy"}}, large};
        if (message.value == kFetchWebDataCommand)
            std::ignore =
                WriteWholeFile(TransferFilePath(desk.kernel.globals(), 1), MakeTransferFile(members));
    };
    EXPECT_EQ(Show(40), "7.50 Web data");
    EXPECT_THAT(answers.lines, ElementsAre("Anne Roy ()", "Luc  ()"));
    EXPECT_EQ(loader.GetTransferMemberNote(), "Moved in May");

    desk.Open(1);
    EXPECT_EQ(Shown(), "7.50 Web data");
    // Client 42 is outside family 1, so the web data is dropped and the mode becomes Unset, not
    // None.
    desk.Open(42);
    EXPECT_EQ(Shown(), " ");
    EXPECT_EQ(mode(), RhsMode::Unset);
}

// Web data that cannot be shown leaves no comparison, and the rows lose last year's values with it. A
// fetch that stored nothing has been explained by the host.
TEST_F(Comparison, WebDataThatCannotBeShownLeavesNoComparisonBehind) {
    Write(1, 2024, 22, "24.00");
    ASSERT_EQ(Show(2), "24.00 Previous year (2024)");
    // True although nothing is shown: the comparison did change, from last year to none. A choice
    // given up returns false and keeps what stood.
    EXPECT_TRUE(choice.SwitchComparison(RhsMode::TransferFile));
    EXPECT_EQ(mode(), RhsMode::None);
    EXPECT_EQ(Shown(), " ");
    EXPECT_THAT(desk.prompts.TakeShown(), testing::IsEmpty());
}

// A download that failed after the sign-in brings back what stood beside the return before it; one that
// the preparer gave up leaves no comparison.
TEST_F(Comparison, AFailedQuebecDownloadBringsBackTheComparisonBeforeIt) {
    // Returns no data on any load. Setting the mode to None during an interactive load marks a
    // download that the preparer gave up; with the mode untouched it counts as a failure, and the
    // earlier comparison comes back.
    struct Source : DownloadSource {
        std::optional<KeywordStream> Load(int, bool interactive) override {
            if (interactive && gaveUp)
                *mode = RhsMode::None;
            return std::nullopt;
        }
        RhsMode* mode = nullptr;
        bool gaveUp = false;
    } source;
    source.mode = &desk.kernel.globals().rhsMode;
    loader.RegisterSource(RhsMode::QuebecTaxData, &source);
    Write(1, 2024, 22, "24.00");
    const KeywordStream members[] = {{{103, "Anne"}, {kDues, "7.50"}}};
    ASSERT_TRUE(WriteWholeFile(TransferFilePath(desk.kernel.globals(), 1), MakeTransferFile(members)));
    // Each comparison comes back with its own source: a stored return, web data, another client.
    const std::function<void()> chooses[] = {
        [&] { ASSERT_EQ(Show(2), "24.00 Previous year (2024)"); },
        [&] {
            answers.line = 0;
            ASSERT_EQ(Show(40), "7.50 Web data");
        },
        [&] { ASSERT_EQ(ShowOther({42}), "42.00 #42  Singh, Raj"); },
    };
    for (const auto& choose : chooses) {
        choose();
        const RhsMode before = mode();
        const std::string shown = Shown();
        EXPECT_EQ(Show(18), shown);
        EXPECT_EQ(mode(), before);
    }

    ASSERT_EQ(Show(2), "24.00 Previous year (2024)");
    source.gaveUp = true;
    EXPECT_EQ(Show(18), " ");
    EXPECT_EQ(mode(), RhsMode::None);
}

TEST_F(Comparison, ADownloadAsksOnlyWhenItIsChosen) {
    struct Source : DownloadSource {
        std::optional<KeywordStream> Load(int, bool interactive) override {
            // The amount tells how the load was made: 1.11 when the mode was just chosen, 2.22
            // when a client is opened.
            return KeywordStream{{kDues, interactive ? "1.11" : "2.22"}};
        }
    } source;
    loader.RegisterSource(RhsMode::CraTaxData, &source);
    loader.RegisterSource(RhsMode::QuebecTaxData, &source);
    // Named as the comparison list names them, since their values are printed under that name.
    EXPECT_EQ(Show(19), "1.11 CRA auto-fill data");
    desk.Open(2);
    EXPECT_EQ(Shown(), "2.22 CRA auto-fill data");
    EXPECT_EQ(Show(18), "1.11 Revenu Québec tax data");
}

// While a download asks or waits for a sign-in, its name already stands above the comparison column: the
// rows are then those of the return alone, not those that the comparison before it gave.
TEST(ComparisonDownload, TheRowsAreTheReturnsAloneWhileTheDownloadAsks) {
    Preparer pat;
    pat.NewClient();
    pat.Fill("13150=5.00 15079=101:Club", Side::Comparison);
    ComparisonLoader loader{pat.doc.records()};
    struct Source : DownloadSource {
        std::optional<KeywordStream> Load(int, bool) override {
            // Takes the rows as the download finds them, then again after a forced rebuild. They
            // match if the rows had already been brought up to date before Load was called.
            shown = pat.Rows();
            pat.doc.Update();
            rebuilt = pat.Rows();
            return std::nullopt;
        }
        explicit Source(Preparer& preparer) : pat(preparer) {}
        Preparer& pat;
        std::vector<std::string> shown, rebuilt;
    } source(pat);
    loader.RegisterSource(RhsMode::CraTaxData, &source);
    pat.doc.kernel().globals().rhsMode = RhsMode::CraTaxData;

    EXPECT_FALSE(loader.LoadRhsData({.interactive = true}));
    // If Load had not run, both lists would be empty and the check below would pass with nothing
    // compared.
    ASSERT_FALSE(source.rebuilt.empty());
    EXPECT_EQ(source.shown, source.rebuilt);
}

}  // namespace
}  // namespace korvan::test
