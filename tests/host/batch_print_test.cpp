// `korvan batch print`: the listings of several clients in one PDF file, and the clients that could not be
// printed.
#include <gmock/gmock.h>

#include <sys/stat.h>

#include <cstdio>
#include <regex>

#include "editor/batch/batch_control.h"
#include "host/batch_command.h"
#include "host/batch_printer.h"
#include "host/command_line.h"
#include "host/office.h"
#include "host/unattended_editor.h"
#include "kernel/store/tax_return.h"
#include "platform/files.h"
#include "platform/local/local_platform.h"
#include "support/folders.h"
#include "support/host/captured_output.h"
#include "support/kernel/values_text.h"
#include "support/platform/disk_faults.h"
#include "support/platform/temporary_folder.h"
#include "support/views/pdf_text.h"

namespace korvan::test {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

// Head, spouse and daughter of one family, and a head of another.
constexpr int kHead = 1;
constexpr int kSpouse = 2;
constexpr int kDaughter = 3;
constexpr int kOtherHead = 4;

std::string Squeezed(const std::string& text) {
    return std::regex_replace(text, std::regex(" +"), " ");
}

class BatchPrintTest : public testing::Test {
protected:
    BatchOutcome Print(std::vector<BatchClient> clients) {
        UnattendedEditor editor(*platform);
        const BatchPrinter printer(editor.document(), file);
        TerminalProgress progress(output.file());
        const BatchOutcome outcome =
            RunBatchRequest(editor, platform->utility.batchProgress(), progress,
                            {.command = BatchCommand::PrintKeywords, .clients = std::move(clients)});
        progress.Flush();
        return outcome;
    }

    const TemporaryFolder folder;
    const std::unique_ptr<LocalPlatform> platform = OpenOffice(folder.path(), SystemFolder(), {});
    const std::filesystem::path file = folder.path() / "listings.pdf";
    CapturedOutput output;
};

TEST_F(BatchPrintTest, ABatchOfThreeClientsPrintsAllThreeIntoOneFile) {
    const BatchLine line{.job = BatchLine::Job::Print, .clients = {kHead, kSpouse, kOtherHead}, .out = file};
    ASSERT_EQ(RunBatchLine(*platform, line), 0);

    std::vector<std::string> headings;
    for (const std::string& page : PdfPages(file)) {
        const std::string text = Squeezed(page);
        EXPECT_THAT(text, HasSubstr("\nStatus: "));
        EXPECT_THAT(text, HasSubstr("Korvan T1 v"));
        headings.push_back(text.substr(0, text.find('\n')));
    }
    EXPECT_THAT(headings, ElementsAre(" #1 Whitfield, Daniel 2025", " #2 Whitfield, Priya 2025",
                                      " #4 Bélanger, Hélène 2025"));
}

// A name is outside text: whatever it holds, it is one line on the terminal and steers nothing.
TEST_F(BatchPrintTest, ControlCharactersOfANameAreShownEscapedOnTheTerminal) {
    TerminalProgress progress(output.file());
    progress.PostToLog("Printing client 1 (Roy\x1B]0;pwned\x07\x1B[2J\nforged, Ann)");
    progress.PostToLog("A line that ends its own sentence\n");
    EXPECT_EQ(output.text(),
              "Printing client 1 (Roy\\x1B]0;pwned\\x07\\x1B[2J\\x0Aforged, Ann)\n"
              "A line that ends its own sentence\n");
}

TEST_F(BatchPrintTest, TheListingsAreOpenToTheOfficeOnlyWhateverTheUmask) {
    const mode_t umask = ::umask(022);
    const bool printed = Print({{1, kHead, 'H'}}).succeeded();
    ::umask(umask);
    ASSERT_TRUE(printed);
    EXPECT_EQ(std::filesystem::status(file).permissions(), kOfficeFilePermissions);
}

// With no file before, none is left; with one, it stays as it was.
TEST_F(BatchPrintTest, ListingsCutShortByAFullDiskFailAndLeaveNoFile) {
    ASSERT_TRUE(Print({{1, kHead, 'H'}}).succeeded());
    const Bytes earlier = ReadWholeFile(file).value();
    for (const bool before : {true, false}) {
        if (!before)
            std::filesystem::remove(file);
        const std::size_t toldBefore = output.text().size();
        BatchOutcome outcome;
        {
            const FullDisk full(earlier.size() / 2);
            outcome = Print({{1, kHead, 'H'}});
        }
        EXPECT_FALSE(outcome.succeeded());
        EXPECT_EQ(outcome.refusal, "The listings could not be written to their end, so nothing was printed.");
        EXPECT_THAT(output.text().substr(toldBefore),
                    AllOf(HasSubstr(outcome.refusal), Not(HasSubstr("The batch job is done."))));
        EXPECT_EQ(ReadWholeFile(file), before ? std::optional(earlier) : std::nullopt);
        for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
            EXPECT_THAT(entry.path().filename().string(), Not(testing::StartsWith("listings.pdf.")));
    }
}

// The office refuses such a file when it opens (office_test.cpp); a job that is handed one says the same.
TEST_F(BatchPrintTest, AClientDatabaseThatCannotBeReadIsSaidAndLeftAsItIs) {
    const std::filesystem::path clients = platform->flat.database().layout().clientDatabase();
    Bytes garbled = ReadWholeFile(clients).value();
    ASSERT_GT(garbled.size(), 4096U);
    std::fill(garbled.begin() + 4096, garbled.end(), 'x');  // every page after the first
    for (const Bytes& damaged : {garbled, Bytes()})
        for (const BatchLine::Job job : {BatchLine::Job::Print, BatchLine::Job::Convert}) {
            ASSERT_TRUE(WriteWholeFile(clients, damaged));
            LocalPlatform office({.dataFolder = folder.path(), .systemFolder = SystemFolder()});
            const CapturedOutput out;
            const CapturedOutput errors;
            EXPECT_EQ(RunBatchLine(office, {.job = job, .out = file}, out.file(), errors.file()), 1);
            EXPECT_EQ(errors.text(), "korvan: the client database " + clients.string() +
                                         " is damaged, and has been left as it is: restore it from the "
                                         "office's backup\n");
            EXPECT_EQ(ReadWholeFile(clients), damaged) << damaged.size();
        }
}

TEST_F(BatchPrintTest, AClientWhoIsNotInTheFamilyIsReportedAndTheOthersArePrinted) {
    const BatchOutcome outcome = Print({{1, kHead, 'H'}, {1, kOtherHead, 'H'}, {1, kDaughter, 'D'}});
    EXPECT_FALSE(outcome.succeeded());
    EXPECT_EQ(outcome.handled, 2);
    ASSERT_EQ(outcome.failures.size(), 1U);
    EXPECT_EQ(outcome.failures[0].clientId, kOtherHead);
    EXPECT_THAT(outcome.failures[0].reason, HasSubstr("Client 4 is not in family 1"));

    const std::vector<std::string> pages = PdfPages(file);
    ASSERT_EQ(pages.size(), 2U);
    EXPECT_THAT(Squeezed(pages[0]), HasSubstr("#1 Whitfield, Daniel 2025"));
    EXPECT_THAT(Squeezed(pages[1]), HasSubstr("#3 Whitfield, Maya 2025"));

    const std::string log = output.text();
    EXPECT_THAT(log, HasSubstr("Printing client 4 (Bélanger, Hélène)\n"));
    EXPECT_THAT(log, HasSubstr("Client 4 is not in family 1"));
    EXPECT_THAT(log, HasSubstr("The batch job was cancelled or did not succeed."));
    EXPECT_THAT(log, Not(HasSubstr("The batch job is done.")));
}

// Each line on the error output is in the office's language alone.
TEST(BatchPrintErrors, SayWhatWentWrongInTheLanguageOfTheOffice) {
    const struct {
        Language language;
        const char* noFolder;
        const char* noClient;
    } cases[] = {
        {Language::English,
         "korvan: the folder /no/such/folder cannot be written, so the batch job did nothing\n",
         "korvan: client 99 did not succeed: There is no client 99 this year; nothing was printed for it.\n"
         "korvan: the batch job did not succeed\n"},
        {Language::French,
         "korvan: le dossier /no/such/folder ne peut pas être écrit : le traitement par lots n'a rien fait\n",
         "korvan: le client 99 n'a pas réussi : Il n'y a pas de client 99 cette année : rien n'a été imprimé "
         "pour lui.\nkorvan: le traitement par lots n'a pas réussi\n"},
    };
    for (const auto& [language, noFolder, noClient] : cases) {
        const TemporaryFolder folder;
        const std::unique_ptr<LocalPlatform> platform =
            OpenOffice(folder.path(), SystemFolder(), {.language = language});
        const CapturedOutput out;
        const CapturedOutput errors;
        BatchLine line{.job = BatchLine::Job::Print, .clients = {kHead}, .out = "/no/such/folder/x.pdf"};
        EXPECT_EQ(RunBatchLine(*platform, line, out.file(), errors.file()), 1);
        EXPECT_EQ(errors.text(), noFolder);
        EXPECT_EQ(out.text(), "");

        const CapturedOutput later;
        line.clients = {99, kHead};
        line.out = folder.path() / "x.pdf";
        EXPECT_EQ(RunBatchLine(*platform, line, later.file(), later.file()), 1);
        EXPECT_THAT(later.text(), testing::EndsWith(noClient));
        EXPECT_EQ(PdfPages(folder.path() / "x.pdf").size(), 1U);
    }
}

// A terminal that takes nothing more, as a full disk under the redirected output: the job still ends with
// its own status.
TEST_F(BatchPrintTest, AnOutputThatTakesNothingMoreLeavesTheExitStatusToTheJob) {
    const auto full = [] {
        std::FILE* file = std::fopen("/dev/full", "w");
        std::setvbuf(file, nullptr, _IONBF, 0);
        return std::unique_ptr<std::FILE, int (*)(std::FILE*)>(file, std::fclose);
    };
    const auto out = full();
    const auto errors = full();
    ASSERT_TRUE(out && errors);
    for (const auto& [line, status] :
         {std::pair{BatchLine{.job = BatchLine::Job::Print, .out = "/no/such/folder/x.pdf"}, 1},
          std::pair{BatchLine{.job = BatchLine::Job::Print, .clients = {99}, .out = file}, 1},
          std::pair{BatchLine{.job = BatchLine::Job::Print, .clients = {kHead}, .out = file}, 0}})
        EXPECT_EQ(RunBatchLine(*platform, line, out.get(), errors.get()), status);
    EXPECT_EQ(PdfPages(file).size(), 1U);
}

TEST_F(BatchPrintTest, AClientWhoseRecordsCannotBeReadIsReportedAndTheRunGoesOn) {
    platform->station.faults.recordReads = true;
    const BatchOutcome outcome = Print({{1, kHead, 'H'}, {1, kSpouse, 'S'}});
    platform->station.faults.recordReads = false;
    EXPECT_EQ(outcome.handled, 0);
    ASSERT_EQ(outcome.failures.size(), 2U);
    EXPECT_EQ(outcome.failures[1].clientId, kSpouse);
    EXPECT_THAT(output.text(), HasSubstr("Client 2 could not be read; nothing was printed for it."));
    EXPECT_THAT(output.text(), HasSubstr("The batch job was cancelled or did not succeed."));
}

TEST_F(BatchPrintTest, AFamilyFileThatCannotBeReadIsSaidSoAndTheRunGoesOn) {
    const std::filesystem::path family = platform->flat.FamilyFilePath(1, 2025);
    for (const Bytes& damaged : {Bytes(5000, 'x'), Bytes()}) {
        ASSERT_TRUE(WriteWholeFile(family, damaged));
        const BatchOutcome outcome = Print({{1, kHead, 'H'}, {4, kOtherHead, 'H'}});
        EXPECT_EQ(outcome.handled, 1) << damaged.size();
        ASSERT_EQ(outcome.failures.size(), 1U);
        EXPECT_EQ(outcome.failures[0].reason, "Client 1 could not be read; nothing was printed for it.");
        EXPECT_EQ(ReadWholeFile(family), damaged);
    }
}

TEST_F(BatchPrintTest, AClientOfAnotherOfficeIsLeftOut) {
    {
        UnattendedEditor editor(*platform);
        CCkwDoc& doc = editor.document();
        ASSERT_TRUE(doc.SetCurrentClient({kOtherHead, kOtherHead}) && doc.isLoaded());
        FillStore(doc.taxReturn().store, "106=XY00");
        ASSERT_TRUE(doc.FileSave({.force = true}));
    }
    UnattendedEditor editor(*platform);
    EditorSettings& settings = editor.document().kernel().settings();
    settings.officeCode = "AB12";
    settings.accessWord = 0;
    const BatchPrinter printer(editor.document(), file);
    TerminalProgress progress(output.file());
    const BatchOutcome outcome = RunBatchRequest(
        editor, platform->utility.batchProgress(), progress,
        {.command = BatchCommand::PrintKeywords, .clients = {{1, kHead, 'H'}, {4, kOtherHead, 'H'}}});

    EXPECT_EQ(outcome.handled, 1);
    ASSERT_EQ(outcome.failures.size(), 1U);
    EXPECT_EQ(outcome.failures[0].reason,
              "4 is outside your access codes; nothing was printed for this client.");
    const std::vector<std::string> pages = PdfPages(file);
    ASSERT_EQ(pages.size(), 1U);
    EXPECT_THAT(Squeezed(pages[0]), HasSubstr("#1 Whitfield, Daniel 2025"));
}

// A printer whose job fails or is cancelled at the page set given.
class TroubledListings final : public KeywordListings {
public:
    enum class Trouble { PrinterFails, Cancel };

    TroubledListings(Trouble trouble, int at, CBatchProgressDlg& progress)
        : trouble_(trouble), at_(at), progress_(progress) {}

    std::vector<std::string> headings;
    int ended = 0;

    std::unique_ptr<ListingJob> MakeListingJob() override { return std::make_unique<Job>(*this); }

private:
    class Job final : public ListingJob {
    public:
        explicit Job(TroubledListings& owner) : owner_(owner) {}
        bool PreRun() override { return true; }
        bool RunPageSet(std::string_view heading, const ClientFileID_t&) override {
            owner_.headings.emplace_back(heading);
            if (std::ssize(owner_.headings) != owner_.at_)
                return true;
            if (owner_.trouble_ == Trouble::Cancel)
                owner_.progress_.SetCancelled(true);
            return owner_.trouble_ == Trouble::Cancel;
        }
        bool EndRun() override {
            ++owner_.ended;
            return owner_.trouble_ == Trouble::Cancel;
        }

    private:
        TroubledListings& owner_;
    };

    Trouble trouble_;
    int at_;
    CBatchProgressDlg& progress_;
};

TEST_F(BatchPrintTest, AFailedPrinterOrACancelEndsTheRunAsAFailure) {
    const struct {
        TroubledListings::Trouble trouble;
        std::size_t printed;
        std::size_t failures;
        std::string refusal;
    } cases[] = {
        {TroubledListings::Trouble::PrinterFails, 2, 1, ""},
        {TroubledListings::Trouble::Cancel, 2, 0, "Batch printing was cancelled."},
    };
    for (const auto& [trouble, printed, failures, refusal] : cases) {
        UnattendedEditor editor(*platform);
        CapturedOutput captured;
        TerminalProgress progress(captured.file());
        TroubledListings listings(trouble, 2, progress);
        editor.document().features.listings = &listings;
        const BatchOutcome outcome =
            RunBatchRequest(editor, platform->utility.batchProgress(), progress,
                            {.command = BatchCommand::PrintKeywords,
                             .clients = {{1, kHead, 'H'}, {1, kSpouse, 'S'}, {1, kDaughter, 'D'}}});

        EXPECT_FALSE(outcome.succeeded());
        EXPECT_EQ(listings.headings.size(), printed);
        EXPECT_EQ(listings.ended, 1);
        EXPECT_EQ(outcome.failures.size(), failures);
        EXPECT_EQ(outcome.refusal, refusal);
        EXPECT_THAT(captured.text(), HasSubstr("The batch job was cancelled or did not succeed."));
        EXPECT_THAT(captured.text(), Not(HasSubstr("Printing client 3")));
    }
}

}  // namespace
}  // namespace korvan::test
