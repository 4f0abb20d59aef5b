// Batch jobs over the sample office, as the host hands them to an editor with no window.
#include <gmock/gmock.h>

#include <fstream>
#include <sstream>

#include "editor/batch/anonymised_masks.h"
#include "host/batch_command.h"
#include "host/batch_requests.h"
#include "host/client_list.h"
#include "host/command_line.h"
#include "host/host_commands.h"
#include "host/office.h"
#include "host/office_setup.h"
#include "host/unattended_editor.h"
#include "kernel/catalogue/keyword_dictionary.h"
#include "kernel/setup/editor_settings.h"
#include "kernel/store/current_client.h"
#include "kernel/store/tax_return.h"
#include "kernel/text/strings.h"
#include "platform/files.h"
#include "platform/local/local_platform.h"
#include "platform/local/unfinished_changes.h"
#include "support/folders.h"
#include "support/host/desk.h"
#include "support/kernel/values_text.h"
#include "support/platform/disk_faults.h"
#include "support/platform/temporary_folder.h"

namespace korvan::test {
namespace {

using testing::AllOf;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

// Keeps what a job says; presses Cancel after a number of clients.
class RecordingProgress final : public CBatchProgressDlg {
public:
    // Empties the log but leaves started as it is, so clients begun in several runs of one test
    // add up towards cancelAfter.
    void Reset(int) override { log.clear(); }
    void Init(std::string_view title, int count) override {
        this->title = std::string(title), this->count = count;
    }
    void InitAtomicProgressBar(int) override {}
    void AdvanceAtomicProgressBar() override {}
    void FillAtomicProgressBar() override {}
    void NextBatchTransaction() override { ++started; }
    void CheckForMessages() override {}
    // The answer follows from the count alone, and SetCancelled cannot change it. With cancelAfter
    // at 1 it turns true as soon as the first client is begun; the cancel tests show that this
    // client is still finished and the second is not.
    bool IsCancelled() const override { return started >= cancelAfter; }
    void SetCancelled(bool) override {}
    // The jobs hand over ANSI text. It is kept as UTF-8 so that the expectations can compare
    // accented names with plain literals in this source.
    void PostToLog(std::string_view line) override { log.emplace_back(AnsiToUtf8(line)); }
    void ClearStatusLines() override { status = {"", "", ""}; }
    void TransactionStatusMessage(std::string_view text, int line) override {
        if (line >= 1 && line <= 3)
            status[static_cast<std::size_t>(line - 1)] = AnsiToUtf8(text);
    }

    std::string title;
    int count = 0;
    int started = 0;
    int cancelAfter = 1000;
    std::vector<std::string> log;
    std::vector<std::string> status = {"", "", ""};
};

// A file that cannot be opened reads as empty text, not as an error. A check that something is
// absent from the export therefore needs a positive check beside it.
std::string ReadText(const std::filesystem::path& path) {
    std::ostringstream text;
    text << std::ifstream(path).rdbuf();
    return text.str();
}

// The newline is dropped but a carriage return would stay at the end of its line, so an exact
// match on a line also proves that none was written. A final newline adds no empty line: "a\nb\n"
// gives two lines, and empty text gives none.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

class Batch : public testing::Test {
protected:
    Batch() : platform_(OpenOffice(folder_.path(), SystemFolder(), {})) {}

    // Runs a job in an editor made for this one run, so a client that a test has open in another
    // editor is not open here. The agreement to mail has to be given before the job starts, since
    // no window can put the question. It is tied to the description "Case 12", which must stay the
    // same as the one Export passes.
    BatchOutcome Run(BatchRequest request) {
        UnattendedEditor editor(*platform_);
        if (agreeToMail_)
            editor.AgreeTo(MailQuestion(editor.document().kernel().messenger(), "Case 12"));
        return RunBatchRequest(editor, platform_->utility.batchProgress(), progress_, std::move(request));
    }
    // Writes to the same path on every call, so a second export in one test goes over the first.
    // With mailMode left at 0 no mail is offered, whatever agreeToMail_ says. A number without a
    // client may be passed: it reaches the job and comes back as a failure.
    BatchOutcome Export(std::vector<int> clients, int mailMode = 0) {
        const AnonExportOptions options{.mailMode = mailMode,
                                        .outputPath = PathText(exportFile()),
                                        .description = "Case 12",
                                        .comment = "Totals differ"};
        return Run(ExportRequest(options, BatchClientsOf(platform_->flat.database(), clients)));
    }
    BatchOutcome Convert(const std::vector<int>& clients) {
        return Run(ConvertRequest(BatchClientsOf(platform_->flat.database(), clients)));
    }
    std::filesystem::path exportFile() const { return folder_.path() / "support.txt"; }
    LocalPlatform& platform() { return *platform_; }

    // The stored texts of every value that the export must hide, of every client of the type, whole and
    // word by word: a name masked only in part would still tell who the client is. Only the columns whose
    // type is masked count; codes, amounts and dates stay readable by design.
    std::vector<std::string> MaskedTexts(ReturnType type) {
        std::vector<std::string> texts;
        UnattendedEditor editor(*platform_);
        CCkwDoc& doc = editor.document();
        const KeywordDictionary& dictionary = doc.kernel().dictionary();
        const auto hidden = [](DataType column) {
            return column == DataType::Text || column == DataType::Digits || column == DataType::PostalCode ||
                   column == DataType::Sin;
        };
        // Texts under three bytes are left out because they could turn up by chance inside a
        // masked value. The length is taken before the conversion to UTF-8, so an accented letter
        // counts as one byte here.
        const auto keep = [&](std::string_view text) {
            if (text.size() >= 3)
                texts.push_back(AnsiToUtf8(text));
        };
        // The list comes from the type the platform is set to, while the type parameter only
        // chooses the mask list. The caller must therefore have set the platform to the same type
        // and to 2025.
        const std::vector<ClientListRow> rows =
            platform_->flat.database().ListClients({.taxYear = 2025}).value();
        for (const ClientListRow& row : rows) {
            // Opens the client as a side effect of the check, and the store read next is that of
            // the client just opened. An ASSERT cannot stand here, as it returns without a value
            // and this function returns a vector.
            EXPECT_TRUE(doc.SetCurrentClient({row.client.familyId, row.client.clientId}) && doc.isLoaded());
            const KWT& store = doc.taxReturn().store;
            // Positions in the store run from 1 up to and including keywordCount(). The mask list
            // is asked by the keyword's number, which the dictionary gives for that position.
            for (int index = 1; index <= store.keywordCount(); ++index) {
                if (!IsMaskedKeyword(type, dictionary[index].number))
                    continue;
                // A keyword can hold two columns: its data type describes item.value and its sub
                // type item.secondText. They are judged apart, so a masked text stored beside an
                // amount yields the text alone.
                const std::pair<DataType, bool> columns[] = {{dictionary.GetKeywordDataType(index), true},
                                                             {dictionary.GetKeywordSubType(index), false}};
                for (const KwDataItem& item : store.list(index))
                    for (const auto& [column, first] : columns) {
                        if (!hidden(column))
                            continue;
                        const std::string& text = first ? item.value : item.secondText;
                        keep(text);
                        // With a value such as "Elm Row, Unit 12" the whole text is kept first,
                        // then "Elm", "Row" without its comma, and "Unit". The "12" falls under
                        // the three-byte limit.
                        for (const std::string_view word : Split(text, ' '))
                            keep(TrimTrailingBlanks(word.ends_with(',') ? word.substr(0, word.size() - 1)
                                                                        : word));
                    }
            }
        }
        return texts;
    }

    // Declared before platform_, and so made first and destroyed last: the office is opened inside
    // this folder and must be gone before the folder is.
    TemporaryFolder folder_;
    std::unique_ptr<LocalPlatform> platform_;
    RecordingProgress progress_;
    bool agreeToMail_ = false;
};

TEST_F(Batch, ExportOfAHeadAndSpouseMasksThemByTheirPlaceInTheFamily) {
    const BatchOutcome outcome = Export({1, 2});
    EXPECT_TRUE(outcome.succeeded()) << outcome.refusal;
    const std::string text = ReadText(exportFile());
    const std::vector<std::string> lines = Lines(text);
    // Two clients of one family share a single family block; the spouse's line then points back to
    // client 1 with SPS_OF.
    EXPECT_EQ(std::ranges::count(lines, "#STARTFAMILY"), 1);
    // The masked numbers repeat the digit 1 or 2 and end in a check digit that still satisfies the
    // Luhn sum. Doubling every second digit, 111-111-118 gives 1+2+1+2+1+2+1+2+8 = 20, and
    // 222-222-226 gives 2+4+2+4+2+4+2+4+6 = 30, both multiples of ten.
    EXPECT_THAT(lines,
                AllOf(Contains("#STARTCLIENT 1 HH 0"), Contains("#STARTCLIENT 2 SPS_OF 1"),
                      Contains("  00107 0000 SIN                 111-111-118 "),
                      Contains("  00107 0000 SIN                 222-222-226 "),
                      Contains("  00102 0000 LastName            W2WWWWWWW "), Contains("#END_ANONEXT")));
    EXPECT_THAT(lines.front(), HasSubstr("#START_ANONEXT T1 2025 "));
    // One line for each client, then the result and the file.
    EXPECT_THAT(progress_.log,
                ElementsAre("Exporting client 1 (Whitfield, Daniel)", "Exporting client 2 (Whitfield, Priya)",
                            "The batch job is done.", PathText(exportFile())));
    EXPECT_EQ(progress_.status[0], "The batch job is done.");
    EXPECT_EQ(progress_.status[1], PathText(exportFile()));

    const std::vector<AuditEntry> trail = platform().flat.AuditTrail();
    // The trail records an export under two events, so two clients leave two entries of either
    // kind, four in all.
    EXPECT_EQ(std::ranges::count(trail, AuditEvent::AnonymisedExport, &AuditEntry::event), 2);
    EXPECT_EQ(std::ranges::count(trail, AuditEvent::SystemAnonymisedExport, &AuditEntry::event), 2);
}

TEST_F(Batch, NoSampleNameNumberOrAddressIsLeftInAMaskedField) {
    // What the sample office holds of each kind, so that a mask list without them fails here.
    const std::pair<ReturnType, std::vector<std::string>> samples[] = {
        {ReturnType::T1, {"Whitfield", "Daniel", "Larkspur", "daniel.whitfield@example.com"}},
        {ReturnType::T2, {"Rivard", "\u00c9b\u00e9nisterie", "Moulin"}},
        {ReturnType::T3, {"Ashby", "Margaret", "Orchard", "K1S"}},
        {ReturnType::T5013, {"Okafor", "Lind", "Mill"}},
    };
    for (const auto& [type, names] : samples) {
        SCOPED_TRACE(FormNumber(type));
        // Type and year must be set before MaskedTexts and EveryClient run, as both read the
        // database the platform then has open.
        ASSERT_TRUE(platform().SetReturnType(type) && platform().SetTaxYear(2025));
        const std::vector<std::string> secrets = MaskedTexts(type);
        // Proves that the list of texts to look for really holds the sample data. With an empty
        // list the search further down would pass without comparing anything.
        for (const std::string& name : names)
            EXPECT_THAT(secrets, Contains(name));
        ASSERT_TRUE(
            Export(
                EveryClient(platform().flat.database(), 2025, EditorSettings{.accessWord = 0xFFFF}).value())
                .succeeded());
        // Value lines begin "  NNNNN LLLL " and the name's 18 columns; the parts of a value (9951 and on)
        // belong to the keyword of the line before them.
        constexpr std::size_t kValueColumn = 31;
        int keyword = 0;
        int checked = 0;
        for (const std::string& line : Lines(ReadText(exportFile()))) {
            // Leaves out what is no value line: markers that begin at the margin, lines too short
            // to reach a value, and lines without a number in the third column. The limit of 31 is
            // 2 blanks, 5 digits, a blank, 4 digits, a blank and the 18 columns of the name.
            if (!line.starts_with("  ") || line.size() <= kValueColumn || line[2] == ' ' || line[2] == '#')
                continue;
            // Reads the five digits as a decimal number, so "00107" gives 107. A line numbered
            // 9951 to 9970 leaves keyword unchanged: after a line of keyword 102, its parts are
            // judged by whether 102 is masked.
            if (const int number = std::atoi(line.c_str() + 2); number < 9951 || number > 9970)
                keyword = number;
            if (!IsMaskedKeyword(type, keyword))
                continue;
            ++checked;
            // Looks for the texts of all the clients, not just those of the client whose line it
            // is, so a value that slipped from one client into another is found too. The line is
            // converted because the file is ANSI and the texts are held in UTF-8.
            for (const std::string& secret : secrets)
                EXPECT_THAT(AnsiToUtf8(line.substr(kValueColumn)), Not(HasSubstr(secret))) << line;
        }
        // An export without a single masked line must fail here, since the loop above would have
        // had nothing to compare.
        EXPECT_GT(checked, 0);
    }
}

TEST_F(Batch, NoAccessCodeReachesTheExport) {
    {
        // This editor lives only inside the block. The export opens one of its own and so reads
        // the code from what was saved, which is why the save must succeed before going on.
        UnattendedEditor editor(platform());
        CCkwDoc& doc = editor.document();
        ASSERT_TRUE(doc.SetCurrentClient({1, 1}) && doc.isLoaded());
        FillStore(doc.taxReturn().store, "15670=QC7H2M");
        // FillStore writes straight into the store, so the test itself marks the client and its
        // year data as changed before asking for the save.
        doc.client().modified = true;
        doc.client().changeBits.yearData = true;
        ASSERT_TRUE(doc.FileSave({.force = true}));
    }
    agreeToMail_ = true;
    ASSERT_TRUE(Export({1, 2}, AnonExportOptions::kOfferMail).succeeded());
    const std::string text = ReadText(exportFile());
    // The mask keeps the pattern of the value: a letter becomes A and a digit becomes 1, so
    // letter, letter, digit, letter, digit, letter comes out as AA1A1A.
    EXPECT_THAT(Lines(text), Contains("  15670 0000 QuebecAccessCode    AA1A1A "));
    // Pieces of the code are searched for as well as the whole, and in the full text instead of
    // the code's own line, so a partial mask or a copy under another keyword fails too.
    for (const std::string_view part : {"QC7H2M", "C7H2M", "QC7", "H2M"})
        EXPECT_THAT(text, Not(HasSubstr(part)));
}

TEST_F(Batch, TheOfficeSetupFilesFollowTheClients) {
    std::filesystem::create_directories(folder_.path() / "T1");
    // The stream is a temporary that is closed at the end of the statement, so the file is
    // complete on disk before the export reads it.
    std::ofstream(folder_.path() / "T1/ZQ1_COMP.INIT") << "[Firm]\r\nName=North\r\n"
                                                       << std::string(250, 'x') << "\n";
    std::ofstream(folder_.path() / "T1/ZQ1AB.INIT") << "Printer=2\n";
    // The text is stored padded with blanks to four columns. Without the blanks it completes the
    // name ZQ1AB.INIT, whose contents are expected as the personal part, and it also appears in
    // the export's first line.
    ASSERT_TRUE(platform().setup.WriteText(980, 4, "AB  "));
    ASSERT_TRUE(Export({1}).succeeded());
    std::vector<std::string> lines = Lines(ReadText(exportFile()));
    const auto end = std::ranges::find(lines, "#END_ANONEXT");
    // Has to stop the test when the marker is missing, because end + 1 would then lie beyond the
    // end of the vector.
    ASSERT_NE(end, lines.end());
    // A long line is broken after 199 characters, so the 250 of the sample come out as 199 and 51.
    // The carriage returns of the firm's file are gone, and the firm's part comes before the
    // personal one.
    EXPECT_THAT(
        std::vector(end + 1, lines.end()),
        ElementsAre("#START_COMPANY_INI", "[Firm]", "Name=North", std::string(199, 'x'), std::string(51, 'x'),
                    "#END_COMPANY_INI", "#START_PERSONAL_INI", "Printer=2", "#END_PERSONAL_INI"));
    EXPECT_THAT(lines.front(), HasSubstr(" AB   Ver: "));
}

TEST_F(Batch, AnOpenClientThatCannotBeSavedIsNotConverted) {
    UnattendedEditor editor(platform());
    CCkwDoc& doc = editor.document();
    ASSERT_TRUE(doc.SetCurrentClient({1, 1}) && doc.isLoaded());
    doc.client().modified = true;
    // Set only after client 1 is open, so that what fails is the save of the open client when
    // client 3 is asked for. The refusal must leave client 1 open and still marked as changed, or
    // its unsaved work would be lost.
    platform().station.faults.commits = true;
    EXPECT_EQ(doc.OpenAndDoConversionKwAndSave(3), -1);
    EXPECT_EQ(doc.GetCurrentClient(), 1);
    EXPECT_TRUE(doc.isModified());
}

TEST_F(Batch, AMissingClientIsReportedAndTheOthersAreExported) {
    const BatchOutcome outcome = Export({1, 987, 2});
    // One client that cannot be read makes the whole job count as unsuccessful, although the file
    // is written and holds the other two.
    EXPECT_FALSE(outcome.succeeded());
    ASSERT_EQ(outcome.failures.size(), 1U);
    EXPECT_EQ(outcome.failures[0].clientId, 987);
    const std::vector<std::string> lines = Lines(ReadText(exportFile()));
    EXPECT_THAT(lines,
                AllOf(Contains("#ENDCLIENT 1"), Contains("#ENDCLIENT 2"), Not(Contains("#ENDCLIENT 987"))));
    EXPECT_THAT(progress_.log, Contains("Client 987 could not be read, and is left out of the export."));
    EXPECT_EQ(progress_.status[0], "The batch job was cancelled or did not succeed.");
}

TEST_F(Batch, AnExportOntoAFullDiskSaysSoAndLeavesNoFile) {
    // Declared outside the block so that the outcome outlives the full disk, which lasts only as
    // long as the object named full.
    BatchOutcome outcome;
    {
        const FullDisk full(2048);
        outcome = Export({1, 2, 3, 4});
    }
    EXPECT_FALSE(outcome.succeeded());
    // The reason is told twice, in the outcome and in the log, and it names the file that could
    // not be written.
    EXPECT_THAT(progress_.log, Contains(outcome.refusal));
    EXPECT_THAT(outcome.refusal, HasSubstr("writing to disk: " + PathText(exportFile())));
    EXPECT_FALSE(std::filesystem::exists(exportFile()));
}

// An export takes the place of an earlier file only once it is whole, and is the user's alone.
TEST_F(Batch, AnExportOverAnEarlierFileReplacesItWholeOrNotAtAll) {
    ASSERT_TRUE(WriteWholeFile(exportFile(), AsBytes("an earlier export\n")));
    // Rights that differ from those of a new export let the two cases be told apart: a failed
    // export leaves the old file at 0644, while a successful one puts a file at 0600 in its place
    // and does not take over the earlier rights.
    std::filesystem::permissions(exportFile(), std::filesystem::perms(0644));
    {
        const FullDisk full(2048);
        EXPECT_FALSE(Export({1, 2, 3, 4}).succeeded());
    }
    EXPECT_EQ(ReadText(exportFile()), "an earlier export\n");
    EXPECT_EQ(std::filesystem::status(exportFile()).permissions(), std::filesystem::perms(0644));

    ASSERT_TRUE(Export({1}).succeeded());
    EXPECT_THAT(Lines(ReadText(exportFile())), Contains("#ENDCLIENT 1"));
    EXPECT_EQ(std::filesystem::status(exportFile()).permissions(), std::filesystem::perms(0600));
    // No draft is left beside it, by the failure or by the success.
    for (const auto& entry : std::filesystem::directory_iterator(folder_.path()))
        EXPECT_THAT(entry.path().filename().string(), Not(testing::StartsWith("support.txt.")));
}

TEST_F(Batch, MailGoesToTheOutboxOnlyWhenTheUserAgrees) {
    const std::filesystem::path outbox = platform().utility.outbox();
    // Mail needs two things, the offer in the options and the user's agreement. The three exports
    // try the offer alone, the agreement alone and then both. Until mail is really sent, not even
    // the outbox folder exists.
    ASSERT_TRUE(Export({1}, AnonExportOptions::kOfferMail).succeeded());
    EXPECT_FALSE(std::filesystem::exists(outbox));

    agreeToMail_ = true;
    ASSERT_TRUE(Export({1}, 0).succeeded());
    EXPECT_FALSE(std::filesystem::exists(outbox));

    ASSERT_TRUE(Export({1}, AnonExportOptions::kOfferMail).succeeded());
    std::vector<std::filesystem::path> files(std::filesystem::directory_iterator(outbox), {});
    // A directory is listed in no fixed order. Sorting puts the copy of the export first and the
    // message second, as the two reads below expect.
    std::ranges::sort(files);
    ASSERT_EQ(files.size(), 2U);
    EXPECT_EQ(ReadText(files[0]), ReadText(exportFile()));
    const std::string message = ReadText(files[1]);
    EXPECT_THAT(message, AllOf(HasSubstr("To: support@korvan.example"), HasSubstr("Description: Case 12"),
                               HasSubstr("Totals differ")));
}

TEST_F(Batch, ACancelEndsTheExportWithoutMail) {
    agreeToMail_ = true;
    // The first client alone reaches this limit, so the cancel is seen before the second begins.
    // The file stays with the one finished client, unlike after a full disk, and the agreement
    // given above sends nothing.
    progress_.cancelAfter = 1;
    const BatchOutcome outcome = Export({1, 2}, AnonExportOptions::kOfferMail);
    EXPECT_FALSE(outcome.succeeded());
    EXPECT_THAT(Lines(ReadText(exportFile())),
                AllOf(Contains("#ENDCLIENT 1"), Not(Contains("#ENDCLIENT 2"))));
    EXPECT_FALSE(std::filesystem::exists(platform().utility.outbox()));
    EXPECT_EQ(progress_.status[0], "The batch job was cancelled or did not succeed.");
}

TEST_F(Batch, ADamagedControlFileRunsNothing) {
    UnattendedEditor editor(platform());
    std::optional<BatchFile> file = BatchFile::Create();
    ASSERT_TRUE(file);
    // Writes the seven letters and the zero byte after them, eight bytes in all, and nothing more,
    // so no readable request follows.
    ASSERT_EQ(::write(file->descriptor(), "BATCHPX\0", 8), 8);
    const BatchOutcome outcome = editor.document().RunBatch(file->descriptor());
    // The outcome tells a job that was never begun from one that ran and failed. BatchProc reports
    // the same refusal as a plain false.
    EXPECT_FALSE(outcome.ran);
    EXPECT_EQ(outcome.refusal, "The batch control file cannot be read.");
    EXPECT_FALSE(editor.document().BatchProc(file->descriptor()));
}

TEST_F(Batch, RenumberingMovesOnlyTheClientsOutsideTheRange) {
    const CZqDb& database = platform().flat.database();
    // Client 3 already lies within 3 to 500 and keeps its number, so one client is handled. Client
    // 1 lies below and takes the number after the highest one used in the range: 4 is in use,
    // which gives 5.
    const BatchOutcome outcome = Run(RenumberRequest(3, 500, BatchClientsOf(database, std::vector{1, 3})));
    EXPECT_TRUE(outcome.succeeded()) << outcome.refusal;
    EXPECT_EQ(outcome.handled, 1);
    EXPECT_FALSE(database.GetZqDbRec(1));
    ASSERT_TRUE(database.GetZqDbRec(5));
    EXPECT_EQ(database.GetFileId(2), 5);  // the spouse follows the head's family
    EXPECT_THAT(
        progress_.log,
        AllOf(Contains("Clients outside the range take the number after the highest one used in it, or "
                       "else a free one."),
              Contains("1 -> 5 (Whitfield, Daniel)"), Contains("Renumbering is done."),
              Contains("Clients renumbered: 1")));
}

TEST_F(Batch, OneFreeNumberIsTakenByTheFirstClientOnly) {
    const CZqDb& database = platform().flat.database();
    // The range holds the single number 600. Client 1 takes it and keeps it, and client 3 then
    // finds it in use. The job fails as a whole without undoing the first move.
    const BatchOutcome outcome = Run(RenumberRequest(600, 600, BatchClientsOf(database, std::vector{1, 3})));
    EXPECT_FALSE(outcome.succeeded());
    ASSERT_EQ(outcome.failures.size(), 1U);
    EXPECT_EQ(outcome.failures[0].clientId, 3);
    EXPECT_THAT(
        progress_.log,
        AllOf(Contains("1 -> 600 (Whitfield, Daniel)"),
              Contains(
                  "3 -> 600 (Whitfield, Maya)    --    The new number is already taken by another client."),
              Contains("Renumbering ended with errors."), Contains("Errors: 1")));
}

// A client that cannot be renumbered is said with the reason.
TEST_F(Batch, ARenumberingThatFailsSaysWhy) {
    const CZqDb& database = platform().flat.database();
    // Makes the writing of the files fail during the run, and is taken back before the checks. No
    // sample client has a number from 500 to 600, so the number tried is the first of the range,
    // and client 1 must still exist afterwards.
    platform().station.faults.commits = true;
    const BatchOutcome outcome = Run(RenumberRequest(500, 600, BatchClientsOf(database, std::vector{1})));
    platform().station.faults.commits = false;
    EXPECT_FALSE(outcome.succeeded());
    EXPECT_THAT(progress_.log,
                Contains("Error 3 renumbering 1 to 500    --    a file of the family could not be "
                         "written (a read-only file or folder, or a full disk)"));
    EXPECT_TRUE(database.GetZqDbRec(1));
}

// Refused while another workstation changes the office's clients, it says who, as the window does.
TEST_F(Batch, ARenumberingRefusedWhileAnotherWorkstationChangesTheClientsNamesIt) {
    const Workstation colleague{.dataFolder = folder_.path(), .user = "nadia", .machine = "FRONT-DESK"};
    for (const Language language : {Language::English, Language::French}) {
        ASSERT_TRUE(platform().SetLanguage(language));
        progress_.log.clear();
        {
            // Held until the end of the block, so the job runs while another workstation on the
            // same data folder has the clients locked.
            const ChangeLock changing(colleague, DataLayout{folder_.path(), ReturnType::T1});
            // Shortens the wait for the lock to 50 milliseconds, so the job gives up soon and
            // reports who holds it.
            platform().station.changePatience = std::chrono::milliseconds(50);
            const BatchOutcome outcome =
                Run(RenumberRequest(500, 600, BatchClientsOf(platform().flat.database(), std::vector{1})));
            EXPECT_FALSE(outcome.succeeded());
        }
        EXPECT_THAT(progress_.log,
                    Contains(HasSubstr(language == Language::English
                                           ? "    --    the office's clients are being changed by nadia "
                                             "(FRONT-DESK, "
                                           : "    --    les clients du bureau sont en cours de modification "
                                             "par nadia (FRONT-DESK, ")))
            << testing::PrintToString(progress_.log);
        EXPECT_TRUE(platform().flat.database().GetZqDbRec(1));
    }
}

// A record of an unfinished change that cannot be read may name any number: no client is renumbered, and
// the record is named, whether a new number is drawn or given.
TEST_F(Batch, ARenumberingOverADamagedRecordNamesItAndChangesNothing) {
    const CZqDb& database = platform().flat.database();
    const std::filesystem::path record =
        platform().station.dataFolder / "T1" / "unfinished" / "renumber-4-700.change";
    ASSERT_TRUE(WriteWholeFile(record, AsBytes("KVCHANGE cut")));
    // With 600 the range leaves a choice of numbers, with 500 it fixes a single one. The file name
    // speaks of 4 and 700, which touch neither client 1 nor either range, yet both runs must be
    // refused because the contents cannot be read.
    for (const int high : {600, 500}) {
        progress_.log.clear();
        const BatchOutcome outcome =
            Run(RenumberRequest(500, high, BatchClientsOf(database, std::vector{1})));
        EXPECT_FALSE(outcome.succeeded());
        EXPECT_THAT(progress_.log, Contains(AllOf(testing::StartsWith("Error 11 renumbering 1"),
                                                  HasSubstr("The record of an unfinished change " +
                                                            record.string() + " is damaged"))));
        EXPECT_TRUE(database.GetZqDbRec(1));
    }
}

// A number is drawn once what another workstation left unfinished is settled: a renumbering cut short before
// it gave its new number is undone, and that number is free again.
TEST_F(Batch, ARenumberingDrawsANumberThatAChangeCutShortNoLongerKeeps) {
    const std::filesystem::path record =
        platform().station.dataFolder / "T1" / "unfinished" / "renumber-4-500.change";
    // A well-formed record of a renumbering from 4 to 500 that stopped before client 4 got its new
    // number. Settling it leaves client 4 where it was, removes the record and frees 500, so
    // client 1 is given 500 and not 501.
    ASSERT_TRUE(WriteWholeFile(
        record,
        UnfinishedChange{.kind = UnfinishedChange::Kind::Renumbering, .numbers = {4, 4, 500}}.Encode()));
    const BatchOutcome outcome =
        Run(RenumberRequest(500, 600, BatchClientsOf(platform().flat.database(), std::vector{1})));
    EXPECT_TRUE(outcome.succeeded()) << testing::PrintToString(progress_.log);
    EXPECT_THAT(progress_.log, Contains(testing::StartsWith("1 -> 500")));
    EXPECT_FALSE(std::filesystem::exists(record));
    EXPECT_TRUE(platform().flat.database().GetZqDbRec(4));
}

TEST_F(Batch, ConversionOpensEachClientInItsOwnFamilyAndSavesIt) {
    const CZqDb& database = platform().flat.database();
    // The batch names the spouse under its own number, as older hosts did.
    std::vector<BatchClient> clients = BatchClientsOf(database, std::vector{2, 987, 3});
    clients[0].familyId = 0;
    const BatchOutcome outcome = Run(ConvertRequest(clients));
    // The failure in the middle does not stop the job: client 3 is still converted, and the status
    // ends at "Done!" although the outcome lists client 987.
    EXPECT_THAT(progress_.log, ElementsAre("Pass Convertion: Client Id: 2 (Whitfield, Priya)",
                                           "Failed Convertion: Error KWED_STANDBY in Client Id: 987",
                                           "Pass Convertion: Client Id: 3 (Whitfield, Maya)"));
    EXPECT_EQ(progress_.status[0], "Done!");
    // Client 2 was saved inside the family of the head. A family file under number 2 would mean it
    // had been opened as a family of its own.
    EXPECT_FALSE(std::filesystem::exists(platform().flat.FamilyFilePath(2, 2025)));
    ASSERT_EQ(outcome.failures.size(), 1U);
    EXPECT_EQ(outcome.failures[0].clientId, 987);
}

TEST_F(Batch, AClientThatSomeoneElseHasOpenIsReportedAndTheOthersAreConverted) {
    const std::unique_ptr<CClientLockMgr> colleague = platform().flat.NewLockMgr();
    // The lock is taken on the family file's number, not on the client's, and lasts while
    // colleague lives, which covers the whole conversion.
    ASSERT_TRUE(colleague->Lock(*platform().flat.database().GetFileId(4)));
    const BatchOutcome outcome = Convert({4, 1});
    EXPECT_THAT(progress_.log,
                ElementsAre("Failed Convertion: Error KWED_STANDBY in Client Id: 4 (Bélanger, Hélène)",
                            "Pass Convertion: Client Id: 1 (Whitfield, Daniel)"));
    ASSERT_EQ(outcome.failures.size(), 1U);
    EXPECT_EQ(outcome.failures[0].clientId, 4);
}

TEST_F(Batch, AConversionWhoseSaveFailsIsNoPass) {
    platform().station.faults.commits = true;
    const BatchOutcome outcome = Convert({1});
    // The client did open here, so a failed save is worded differently from one that could not be
    // opened, and no "Pass" line may come before it.
    EXPECT_THAT(progress_.log,
                ElementsAre("Failed Convertion: Exception LOADING in Client Id: 1 (Whitfield, Daniel)"));
    EXPECT_FALSE(outcome.succeeded());
}

TEST_F(Batch, AFamilyThatCannotBeSavedIsLeftAndTheNextIsConverted) {
    // Keeps the first family's file read-only until the test ends. Its unsaved conversion must not
    // hold up client 4, unlike a client whose changes are pending in the open editor.
    const ReadOnly readOnly(platform().flat.FamilyFilePath(1, 2025));
    const BatchOutcome outcome = Convert({1, 4});
    EXPECT_THAT(progress_.log,
                ElementsAre("Failed Convertion: Exception LOADING in Client Id: 1 (Whitfield, Daniel)",
                            "Pass Convertion: Client Id: 4 (Bélanger, Hélène)"));
    ASSERT_EQ(outcome.failures.size(), 1U);
    EXPECT_EQ(outcome.failures[0].clientId, 1);
}

TEST_F(Batch, AConversionWithoutAProgressWindowConvertsNothing) {
    UnattendedEditor editor(platform());
    std::optional<BatchFile> file = BatchFile::Create();
    ASSERT_TRUE(file);
    ASSERT_TRUE(WriteBatchRequest(
        file->descriptor(), ConvertRequest(BatchClientsOf(platform().flat.database(), std::vector{1}))));
    // Calls the document directly instead of going through RunBatchRequest, so no progress window
    // is handed over. The request itself is well formed, which leaves the missing window as the
    // reason for the refusal.
    const BatchOutcome outcome = editor.document().RunBatch(file->descriptor());
    EXPECT_FALSE(outcome.succeeded());
    EXPECT_EQ(outcome.handled, 0);
    EXPECT_THAT(outcome.refusal, HasSubstr("progress window"));
}

TEST_F(Batch, ACancelledConversionStopsAfterTheClientItWasOn) {
    progress_.cancelAfter = 1;
    Convert({1, 3});
    EXPECT_THAT(progress_.log, ElementsAre("Pass Convertion: Client Id: 1 (Whitfield, Daniel)"));
    // A cancelled conversion leaves the first status line blank, whereas one that runs to its end
    // writes "Done!" and a cancelled export writes a sentence of its own.
    EXPECT_EQ(progress_.status[0], "");
}

// The preparer marks a head and a spouse, exports them for support and agrees to send the file.
TEST(BatchJourney, SupportExportOfAMarkedFamily) {
    Desk desk;
    desk.Open(1);
    ClientListModel& list = desk.window().clientList()->model();
    list.SetMarked(1, true);
    list.SetMarked(2, true);
    // The keys fill in the description and the comment, and the blank after the last Tab chooses
    // the mail. The three Returns then accept the form, the question about sending and the closing
    // message.
    desk.Choose(host_command::ExportMarkedForSupport,
                "<Tab><Tab>Case 12<Tab>Totals differ<Tab> <Return><Return><Return>");
    EXPECT_THAT(desk.TakeDialogTexts(),
                AllOf(HasSubstr("Send the anonymised export \"Case 12\" to Korvan support?"),
                      HasSubstr("The batch job is done.")));
    EXPECT_EQ(desk.openClient(), 1);

    // No path was typed, so the form's own proposal is used: a name made of the return type and
    // the tax year, in the data folder.
    const std::filesystem::path file = desk.platform().station.dataFolder / "support-T1-2025.txt";
    const std::vector<std::string> lines = Lines(ReadText(file));
    EXPECT_EQ(std::ranges::count(lines, "#STARTFAMILY"), 1);
    EXPECT_THAT(lines, AllOf(Contains("  00107 0000 SIN                 111-111-118 "),
                             Contains("  00107 0000 SIN                 222-222-226 ")));
    const std::filesystem::path outbox = desk.platform().utility.outbox();
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(outbox), {}), 2);
}

// The export's file is asked for again when it would take the place of one of the office's own, as it is
// given or as the export would write it: without the blanks at the end of its name.
TEST(BatchJourney, AnExportOverAFileOfTheOfficeIsAskedForAgain) {
    Desk desk;
    desk.Open(1);
    desk.window().clientList()->model().SetMarked(1, true);
    const std::filesystem::path data = desk.platform().station.dataFolder;
    for (const auto& [typed, file] : {std::pair{data / "T1/clients.db", data / "T1/clients.db"},
                                      std::pair{data / "setup   .dat", data / "setup.dat"}}) {
        // The message shows the path as resolved, so the expectation must resolve it in the same
        // way before comparing.
        const std::filesystem::path office = ResolvedPath(file);
        const std::optional<Bytes> before = ReadWholeFile(office);
        // Ctrl+A replaces the proposed path. The first Return submits the form, the second closes
        // the refusal, and Escape leaves the form that is shown again. The bytes of the office's
        // file must be the same afterwards.
        desk.Choose(host_command::ExportMarkedForSupport,
                    "<Ctrl+A>" + typed.string() + "<Return><Return><Escape>");
        EXPECT_THAT(desk.TakeDialogTexts(),
                    HasSubstr(office.string() +
                              " lies among the office's or the program's own files. Choose another file."));
        EXPECT_EQ(ReadWholeFile(office), before);
    }
}

// Renumbering the open client leaves it open under its new number.
TEST(BatchJourney, TheOpenClientFollowsItsNewNumber) {
    Desk desk;
    desk.Open(1);
    desk.window().clientList()->model().SetMarked(1, true);
    desk.Choose(host_command::RenumberMarked, "<Ctrl+A>500<Tab><Ctrl+A>600<Return><Return>");
    EXPECT_THAT(desk.TakeDialogTexts(), HasSubstr("Renumbering is done."));
    EXPECT_EQ(desk.openClient(), 500);
    // Client 1 is the head, so the family file takes the new number along with the client, and
    // both must read 500.
    EXPECT_EQ(desk.doc().GetCurrentFileId(), 500);
    EXPECT_FALSE(desk.platform().flat.database().GetZqDbRec(1));
}

TEST(BatchJourney, EachJobSpeaksOfOneMarkedClientOrOfSeveral) {
    const struct {
        Command command;
        const char* one;
        const char* several;
    } jobs[] = {
        {host_command::ExportMarkedForSupport,
         "The data of the marked client is written with its name, number and address masked.",
         "The data of the 2 marked clients is written"},
        {host_command::RenumberMarked, "If the number of the marked client lies outside the range",
         "Those of the 2 marked clients"},
        {host_command::PrintMarkedListings, "The listing of the marked client is printed.",
         "The listings of the 2 marked clients are printed one after the other."},
        {host_command::ConvertMarkedNotices, "keywords of the marked client, and save it?",
         "keywords of the 2 marked clients, and save each of them?"},
    };
    Desk desk;
    desk.Open(1);
    ClientListModel& list = desk.window().clientList()->model();
    for (const auto& job : jobs) {
        // Both marks are set anew for each job, because the job before it leaves client 2 marked
        // and the wording for one client would then not appear.
        list.SetMarked(1, true);
        list.SetMarked(2, false);
        // Escape ends the job at its first dialog, so nothing is renumbered or converted and
        // clients 1 and 2 are still there for the next one.
        desk.Choose(job.command, "<Escape>");
        EXPECT_THAT(desk.TakeDialogTexts(), AllOf(HasSubstr(job.one), Not(HasSubstr("1 marked"))));
        list.SetMarked(2, true);
        desk.Choose(job.command, "<Escape>");
        EXPECT_THAT(desk.TakeDialogTexts(), HasSubstr(job.several));
    }
}

TEST(BatchCommandLine, NamesTheJobItsOptionsAndClients) {
    const auto parse = [](std::vector<std::string_view> arguments) { return ParseCommandLine(arguments); };
    // Client numbers may stand between the options: 3 and 4 are gathered in the order given, and
    // the type is understood in small letters.
    const CommandLine line = parse({"batch", "export", "--out", "x.txt", "--mail", "3", "--type", "t2", "4"});
    EXPECT_EQ(line.action, CommandLine::Action::Batch);
    EXPECT_EQ(line.batch.job, BatchLine::Job::Export);
    EXPECT_EQ(line.batch.out, "x.txt");
    EXPECT_TRUE(line.batch.mail);
    EXPECT_EQ(line.type, ReturnType::T2);
    EXPECT_THAT(line.batch.clients, ElementsAre(3, 4));

    const std::pair<std::vector<std::string_view>, std::string_view> refusals[] = {
        {{"batch"}, "batch takes a job: export, renumber, convert or print"},
        {{"batch", "sort"}, "batch takes a job: export, renumber, convert or print"},
        {{"batch", "export"}, "this batch job needs --out FILE"},
        {{"batch", "convert", "--mail"}, "unknown argument '--mail' (try --help)"},
        {{"batch", "renumber", "--from", "9"}, "renumber needs --from N and --to N"},
        {{"batch", "renumber", "--from", "9", "--to", "3"}, "--from must not lie above --to"},
        {{"batch", "convert", "12a"}, "'12a' is no client number"},
    };
    // What is accepted depends on the job. --mail is read for an export but refused as unknown for
    // a conversion, renumber needs both ends of its range in rising order, and "12a" is refused
    // whole instead of being read as 12.
    for (const auto& [arguments, refusal] : refusals) {
        EXPECT_EQ(parse(arguments).action, CommandLine::Action::Refuse);
        EXPECT_EQ(parse(arguments).refusal, refusal);
    }
}

}  // namespace
}  // namespace korvan::test
