// The status dialog's model: what it reads from the member's records, what a preparer may do in it,
// and what it writes back.
#include <gmock/gmock.h>

#include "editor/status/status_model.h"
#include "platform/bytes.h"
#include "platform/files.h"
#include "records/stream/keyword_writer.h"
#include "records/stream/record_headers.h"
#include "support/editor/preparer.h"

namespace korvan::test {
namespace {

using testing::ElementsAre;
using testing::Field;

constexpr int kProgress = 12502;
constexpr int kNote = 12346;

// The test clock stands at 15 March of the year after the tax year.
constexpr std::string_view kToday = "15-03-2026";

KeywordStream Group(std::initializer_list<KwRecordBuf> records) {
    KeywordStream group{{kGroupStart, "1"}};
    for (const KwRecordBuf& record : records)
        group.Append(record.keyword, record.text);
    group.Append(kGroupEnd);
    return group;
}

// A calculation record with print destinations, whose e-file states are bytes 74 and 75.
Bytes CalcRecord(std::uint8_t at74 = 0, std::uint8_t at75 = 0, std::uint32_t destinations = 0) {
    Bytes record(160, 0);
    StoreAt<std::uint32_t>(record, 66, destinations);
    record[74] = at74;
    record[75] = at75;
    return record;
}

// A saved client, and the status dialog's model over its records.
struct StatusClient {
    explicit StatusClient(ReturnType type = ReturnType::T1) : pat({.type = type}) {
        client = pat.NewClient();
        EXPECT_TRUE(pat.Save());
    }

    CFamMemAllData& member() const { return *pat.doc.GetFamGrp().GetMemberById(client); }

    void Store(int type, ByteSpan bytes) {
        member().WriteRec(type, 0, bytes);
        ASSERT_EQ(pat.doc.GetFamGrp().Commit(), FlatError::None);
    }
    void StoreYearStream(const KeywordStream& stream) {
        YearRecord year = *YearRecord::Decode(member().ReadRec(rec::Year).bytes);
        year.stream = stream;
        Store(rec::Year, year.Encode());
    }
    KeywordStream StoredYearStream() const {
        return YearRecord::Decode(member().ReadRec(rec::Year).bytes)->stream;
    }

    // Read as the document reads a client who is not open.
    std::unique_ptr<StatusModel> Open(bool editable = true, bool verification = false) {
        auto model = std::make_unique<StatusModel>(
            StatusModel::Context{pat.doc.kernel(), pat.doc.GetFamGrp(), member(), editable, verification},
            [this](StatusModel& shown) { return present(shown); });
        EXPECT_TRUE(model->ReadStatusFromDataBases(true));
        model->SetStatusInfoFromProgressKws();
        model->SetStatusInfoFromFixedFields();
        return model;
    }
    // Open, do, OK and commit.
    void Edit(const std::function<void(StatusModel&)>& edit) {
        const std::unique_ptr<StatusModel> model = Open();
        edit(*model);
        ASSERT_TRUE(model->WriteStatusToDataBases(true));
        ASSERT_EQ(pat.doc.GetFamGrp().Commit(), FlatError::None);
    }

    Preparer pat;
    int client = 0;
    std::function<bool(StatusModel&)> present = [](StatusModel&) { return true; };
};

class StatusModelTest : public testing::Test, protected StatusClient {};

TEST_F(StatusModelTest, TickingTheFederalPrintStepDatesItAndMarksTheFederalCopyPrinted) {
    Store(rec::CalcResults, CalcRecord());
    Edit([](StatusModel& model) {
        EXPECT_EQ(model.destination(0).choice, choice::ToPrint);
        ASSERT_TRUE(model.Tick(3, true));
        EXPECT_EQ(model.item(3).date, kToday);
        EXPECT_EQ(model.destination(0).choice, choice::Printed);
        EXPECT_TRUE(model.Tick(13, true) && model.SetNote(13, "Mailed by the client"));
    });

    EXPECT_TRUE(GetStatusBit(member().GetYearProcStat(), 14));
    EXPECT_TRUE(GetStatusBit(member().GetYearProcStat(), 23));
    EXPECT_EQ(LoadAt<std::uint32_t>(member().ReadRec(rec::CalcResults).bytes, 66) & 3U, 1U);
    std::vector<std::string> steps;
    for (const KeywordStream::Entry record : StoredYearStream())
        if (record.keyword == kProgress || record.keyword == kNote)
            steps.emplace_back(record.text);
    EXPECT_THAT(steps, ElementsAre("15-03-2026 3", "15-03-2026 13", "Mailed by the client"));

    const std::unique_ptr<StatusModel> again = Open();
    EXPECT_TRUE(again->item(3).ticked && again->item(13).ticked);
    EXPECT_EQ(again->item(13).note, "Mailed by the client");
    EXPECT_EQ(again->destination(0).choice, choice::Printed);
}

// Steps that the dialog has no line for, an earlier step of the same number, and a step whose occurrence
// holds more than a date and a note all stay in the record as they were, however often it is confirmed.
TEST_F(StatusModelTest, KeepsEveryStepThatItDoesNotShowOrCannotRewrite) {
    KeywordStream hidden = Group({{kProgress, "01-02-2026 15"}, {kNote, "No line for me"}});
    hidden.Append(Group({{kProgress, "01-02-2026 14"}}));  // no such step
    const KeywordStream earlier = Group({{kProgress, "02-02-2026 4"}, {kNote, "First"}});
    const KeywordStream busy = Group({{kProgress, "04-02-2026 5"}, {15035, "12.00"}});
    const KeywordStream efileBusy = Group({{kProgress, "05-02-2026 8"}, {15035, "1.00"}});
    KeywordStream stored = hidden;
    stored.Append(earlier);
    stored.Append(Group({{kProgress, "03-02-2026 4"}}));
    stored.Append(busy);
    stored.Append(efileBusy);
    StoreYearStream(stored);

    for (int round = 0; round < 2; ++round)
        Edit([](StatusModel& model) {
            EXPECT_EQ(model.item(4).date, "03-02-2026");
            EXPECT_TRUE(model.item(5).readOnly);
            EXPECT_FALSE(model.IsCheckEnabled(5));
            EXPECT_TRUE(model.efileRow(0).readOnly);
        });

    KeywordStream expected = hidden;
    expected.Append(earlier);
    expected.Append(busy);
    expected.Append(efileBusy);
    ASSERT_TRUE(AppendKeywordRecords(expected, StatusModel::kLongestStream, pat.doc.kernel().dictionary(),
                                     {kProgress, "03-02-2026 4"}));
    EXPECT_EQ(StoredYearStream(), expected);
}

TEST_F(StatusModelTest, AStreamPastItsLimitIsRefusedAndNothingChanges) {
    KeywordStream filler;
    while (filler.size() < StatusModel::kLongestStream - 10)
        filler.Append(14400, std::string(200, 'x'));
    StoreYearStream(filler);
    Store(rec::CalcResults, CalcRecord());
    const Bytes year = member().ReadRec(rec::Year).bytes;
    const Bytes permanent = member().ReadRec(rec::Permanent).bytes;
    const Bytes calc = member().ReadRec(rec::CalcResults).bytes;

    const std::unique_ptr<StatusModel> model = Open();
    ASSERT_TRUE(model->Tick(36, true) && model->Tick(100, true) && model->Tick(3, true));
    EXPECT_FALSE(model->WriteStatusToDataBases(true));
    pat.doc.GetFamGrp().DropLocalData();

    EXPECT_EQ(member().ReadRec(rec::Year).bytes, year);
    EXPECT_EQ(member().ReadRec(rec::Permanent).bytes, permanent);
    EXPECT_EQ(member().ReadRec(rec::CalcResults).bytes, calc);
    EXPECT_EQ(pat.doc.GetFamGrp().GetVarValue(client, "LOCK1"), "");
}

// What OK makes of the steps, the destinations and an e-file row: their bits in both words, and the row's
// state nibble and progress step.
TEST_F(StatusModelTest, OkPutsStepsDestinationsAndEfileRowsIntoTheirBits) {
    Store(rec::CalcResults, CalcRecord());  // every destination still to print
    member().SetYearProcStat(StatusWord{1} << 1 | StatusWord{1} << 24);
    ASSERT_EQ(pat.doc.GetFamGrp().Commit(), FlatError::None);
    Edit([](StatusModel& model) {
        EXPECT_TRUE(model.Tick(18, true) && model.Tick(36, true));
        ASSERT_TRUE(model.SelectEfile(0, choice::EfileAccepted));
        EXPECT_EQ(model.efileRow(0).date, kToday);
    });

    const StatusWord year = member().GetYearProcStat();
    for (const auto& [bit, on] :
         {std::pair{1, false}, {12, true}, {24, false}, {6, true}, {8, true}, {9, false}, {11, true}})
        EXPECT_EQ(GetStatusBit(year, bit), on) << "bit " << bit << " of the year word";
    EXPECT_TRUE(GetStatusBit(LoadAt<std::uint32_t>(member().ReadRec(rec::Permanent).bytes, 112), 8));
    EXPECT_EQ(member().ReadRec(rec::CalcResults).bytes[75], 6);
    const std::unique_ptr<StatusModel> again = Open();
    EXPECT_EQ(again->efileRow(0).choice, choice::EfileAccepted);
    EXPECT_TRUE(again->efileRow(0).isSet);
    EXPECT_EQ(again->efileRow(0).date, kToday);
}

TEST_F(StatusModelTest, BytesPastTheEndOfARecordReadAsZero) {
    Bytes year(16, 0xFF);  // the status word's last two bytes are missing
    Store(rec::Year, year);
    Bytes calc(75, 0xFF);  // no byte 75: E0 is 0
    Store(rec::CalcResults, calc);

    const std::unique_ptr<StatusModel> model = Open();
    EXPECT_EQ(model->yearStatus(), 0xFFFFU);
    EXPECT_FALSE(model->destinationsPresent());
    EXPECT_TRUE(model->efileStatesPresent());
    // On T1 a zero state with a status shows as filed on paper; 0xFF would show nothing.
    EXPECT_EQ(model->efileRow(0).choice, choice::EfileOnPaper);
}

TEST_F(StatusModelTest, AReadOnlyDialogRefusesEveryChangeAndWritesNothing) {
    Store(rec::CalcResults, CalcRecord());
    const std::unique_ptr<StatusModel> model = Open(false);
    EXPECT_FALSE(model->Tick(3, true));
    EXPECT_FALSE(model->item(3).ticked);
    EXPECT_FALSE(model->SelectPrtDest(0, choice::Printed));
    EXPECT_THAT(model->DestinationChoices(0).choices, ElementsAre(choice::ToPrint));
    EXPECT_FALSE(model->WriteStatusToDataBases(true));
}

TEST_F(StatusModelTest, AnUnreadableYearRecordMakesTheDialogReadOnly) {
    pat.office.faults.recordReadOfType = rec::Year;
    EXPECT_FALSE(Open()->editable());
}

TEST_F(StatusModelTest, LockItemsNeedPrintDestinationsAndSetTheFamilyVariable) {
    EXPECT_FALSE(Open()->Tick(100, true));

    Store(rec::CalcResults, CalcRecord());
    Edit([](StatusModel& model) {
        EXPECT_TRUE(model.Tick(100, true));
        // The lock is dated at once, though its date cannot be changed.
        EXPECT_EQ(model.item(100).date, kToday);
    });
    EXPECT_THAT(pat.doc.GetFamGrp().GetVarValue(client, "LOCK1").value_or(""),
                testing::StartsWith("2026-03-15"));
    const std::unique_ptr<StatusModel> model = Open();
    EXPECT_TRUE(model->item(100).ticked);
    EXPECT_EQ(model->item(100).date, kToday);
    EXPECT_FALSE(model->IsDateEnabled(100));

    // An office whose policy keeps the locks to itself.
    pat.office.policy.ReplaceFeatureBits(0, cKorvanPolicy::kFeatureStatusDialog);
    EXPECT_FALSE(Open()->Tick(100, false));
}

// Only an editable dialog, for a user with access 1024, deletes tags; the host hears of it when the
// dialog goes, unless it was cancelled.
TEST_F(StatusModelTest, ReviewTagsAreDeletedOnlyWhereTheUserMayAndTheHostIsTold) {
    const ReviewTagInfo info{.clientId = client, .familyId = pat.doc.GetCurrentFileId(), .taxYear = 2025};
    ReviewLibrary& review = *pat.office.context.review;
    ASSERT_TRUE(review.ReviewTags_Add(info, {ReviewTagKind::ToDo, "Check the slip"}));
    ASSERT_TRUE(review.ReviewTags_Add(info, {ReviewTagKind::DocumentRequest, "T5"}));

    const auto closings = [&] {
        return std::ranges::count(pat.office.host.sent, HostMessage{WM_KWED_STATUSDIALOG, 1, client});
    };
    struct Case {
        bool editable;
        unsigned access;
        bool ok;
        bool deleted;
    };
    for (const Case& c : {Case{false, 0xFFFF, true, false}, Case{true, 0xFFFF & ~1024U, true, false},
                          Case{true, 0xFFFF, false, true}, Case{true, 0xFFFF, true, true}}) {
        SCOPED_TRACE(testing::Message() << c.editable << " " << c.access << " " << c.ok);
        ASSERT_TRUE(review.ReviewTags_Add(info, {ReviewTagKind::ToDo, "Again"}));
        ASSERT_TRUE(pat.office.setup.SetAccessWord(c.access));
        const long before = closings();
        {
            present = [&](StatusModel& model) {
                EXPECT_EQ(model.tagCounts().all() > 0, true);
                EXPECT_EQ(model.MayDeleteTags(), c.deleted);
                EXPECT_EQ(model.DeleteTags(), c.deleted);
                return c.ok;
            };
            Open(c.editable)->DoModal();
        }
        EXPECT_EQ(review.ReviewTags_CountForInfo(info).all() == 0, c.deleted);
        EXPECT_EQ(closings() - before, c.deleted && c.ok ? 1 : 0);
    }
    EXPECT_GE(pat.office.host.count(WM_KWED_STATUSDIALOG), 4);
}

// A damaged tags file is not taken for a return without tags.
TEST_F(StatusModelTest, ReviewTagsThatCannotBeReadAreToldUnreadable) {
    const ReviewTagInfo info{.clientId = client, .familyId = pat.doc.GetCurrentFileId(), .taxYear = 2025};
    ReviewLibrary& review = *pat.office.context.review;
    ASSERT_TRUE(review.ReviewTags_Add(info, {ReviewTagKind::ToDo, "Check the slip"}));
    EXPECT_FALSE(review.ReviewTags_CountForInfo(info).unreadable);
    ASSERT_TRUE(WriteWholeFile(pat.office.folder() / "review" / "tags.db",
                               AsBytes("This is a note, not a database; it was saved over it!!\n")));
    present = [&](StatusModel& model) {
        EXPECT_TRUE(model.tagCounts().unreadable);
        EXPECT_FALSE(model.MayDeleteTags());
        return false;
    };
    Open()->DoModal();
}

TEST_F(StatusModelTest, ResetKeepsOnlyTheErrorBitAndRemovesWhatWasAsked) {
    Store(rec::CalcResults, CalcRecord(0, 6, 0x5));
    pat.office.host.ClearMessages();
    Edit([](StatusModel& model) {
        model.ApplyReset({.kind = StatusResetChoice::CarriedForward, .removeEfileResults = true});
    });
    EXPECT_EQ(member().GetYearProcStat() & ~StatusWord{1}, StatusWord{1} << 28);
    EXPECT_EQ(member().ReadRec(rec::CalcResults).bytes[75], 0);
    EXPECT_EQ(pat.office.host.count(WM_KWED_STATUSCHANGED), 1);
}

// The nibbles of bytes 74 and 75 are laid out by return type; T3 and T5013 share their bytes.
class StatusNibbles : public testing::TestWithParam<ReturnType> {};

TEST_P(StatusNibbles, AreReadAndWrittenBackAsTheReturnTypeLaysThemOut) {
    struct Layout {
        ReturnType type;
        std::uint8_t at74, at75;
        std::array<int, 4> choices;  // rows 0 to 3; 0 where the row is not listed
    };
    constexpr Layout kLayouts[] = {
        {ReturnType::T1, 0x02, 0x06, {choice::EfileAccepted, choice::EfileQueued, 0, 0}},
        {ReturnType::T2, 0x52, 0x61, {choice::EfileAccepted, choice::EfileQueued, 0, choice::EfileToCorrect}},
        {ReturnType::T3, 0xA2, 0x6B, {choice::EfileAccepted, choice::EfileQueued, 0, 0}},
        {ReturnType::T5013, 0xA2, 0x6B, {choice::EfileAccepted, choice::EfileQueued, 0, 0}},
    };
    const Layout& layout = *std::ranges::find(kLayouts, GetParam(), &Layout::type);
    StatusClient f(layout.type);
    f.Store(rec::CalcResults, CalcRecord(layout.at74, layout.at75));
    // Sent to Quebec, so that the Quebec row reads its state.
    f.Store(rec::Year, YearRecord{.header = {.statusWord = StatusWord{1} << 26}}.Encode());
    f.Edit([&](StatusModel& model) {
        for (int row = 0; row < kEfileRows; ++row) {
            if (model.efileRow(row).listed) {
                EXPECT_EQ(model.efileRow(row).choice, layout.choices[static_cast<std::size_t>(row)]) << row;
            }
        }
    });
    const Bytes calc = f.member().ReadRec(rec::CalcResults).bytes;
    EXPECT_EQ(calc[74], layout.at74);
    EXPECT_EQ(calc[75], layout.at75);
}

INSTANTIATE_TEST_SUITE_P(, StatusNibbles,
                         testing::Values(ReturnType::T1, ReturnType::T2, ReturnType::T3, ReturnType::T5013));

// The open return's steps come and go through its keywords; what the dialog does not show is not handed
// back, so the document leaves it alone.
TEST_F(StatusModelTest, OfTheOpenReturnHandsBackOnlyStepsThatItShows) {
    auto model = std::make_unique<StatusModel>(
        StatusModel::Context{pat.doc.kernel(), pat.doc.GetFamGrp(), member(), true, false}, present);
    ASSERT_TRUE(model->ReadStatusFromDataBases(false));
    model->SetStatusInfoFromOpenReturn(
        {.progress = {{.code = 15, .date = "01-01-2026", .occurrence = 1},
                      {.code = 4, .date = "02-01-2026", .occurrence = 2},
                      {.code = 4, .date = "03-01-2026", .occurrence = 3},
                      {.code = 5, .date = "04-01-2026", .occurrence = 4, .readOnly = true}}});
    model->SetStatusInfoFromFixedFields();
    ASSERT_TRUE(model->Tick(4, false));
    EXPECT_THAT(model->progress(), ElementsAre(testing::AllOf(Field(&ProgressEntry::code, 4),
                                                              Field(&ProgressEntry::isSet, false),
                                                              Field(&ProgressEntry::occurrence, 3))));
}

}  // namespace
}  // namespace korvan::test
