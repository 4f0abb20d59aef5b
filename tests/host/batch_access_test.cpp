// What a batch job may touch: only the clients whom the user may see, and no file of the office's own.
#include <gmock/gmock.h>

#include <sys/stat.h>

#include "host/batch_command.h"
#include "host/command_line.h"
#include "host/office.h"
#include "host/unattended_editor.h"
#include "kernel/setup/editor_settings.h"
#include "kernel/store/tax_return.h"
#include "platform/files.h"
#include "platform/local/local_platform.h"
#include "support/folders.h"
#include "support/host/captured_output.h"
#include "support/kernel/values_text.h"
#include "support/platform/temporary_folder.h"

namespace korvan::test {
namespace {

using testing::AllOf;
using testing::HasSubstr;
using testing::Not;

constexpr int kHidden = 4;  // Bélanger, Hélène, the head of a family of her own

struct Told {
    int status;
    std::string text;  // the output and the errors together, as a terminal shows them
};

class BatchAccess : public testing::Test {
protected:
    // Hélène belongs to office ZZ99 and is restricted, in the client list and in her own record; the user
    // is of office AA01 and may not see every client, so she is hidden from the user.
    void Open(Language language = Language::English) {
        platform_.reset();
        data_ = std::make_unique<TemporaryFolder>();
        platform_ = OpenOffice(data(), SystemFolder(), {.language = language});
        {
            UnattendedEditor editor(*platform_);
            CCkwDoc& doc = editor.document();
            ASSERT_TRUE(doc.SetCurrentClient({kHidden, kHidden}) && doc.isLoaded());
            FillStore(doc.taxReturn().store, "106=ZZ99");
            ASSERT_TRUE(doc.FileSave({.force = true}));
        }
        ASSERT_TRUE(platform_->flat.database().SetRestricted(kHidden, true));
        ASSERT_TRUE(platform_->setup.SetOfficeCode("AA01"));
        ASSERT_TRUE(platform_->setup.SetAccessWord(platform_->setup.accessWord() &
                                                   ~static_cast<unsigned>(UserRight::SeeAllClients)));
    }

    Told Run(const BatchLine& line) {
        const CapturedOutput told;
        const int status = RunBatchLine(*platform_, line, told.file(), told.file());
        return {status, told.text()};
    }
    std::filesystem::path out(std::string_view name) const { return outputs_.path() / name; }
    const std::filesystem::path& data() const { return data_->path(); }

    const TemporaryFolder outputs_;
    std::unique_ptr<TemporaryFolder> data_;
    std::unique_ptr<LocalPlatform> platform_;
};

const std::string kHerName[] = {"Bélanger", "Hélène", "B\xE9langer"};

void ExpectNotNamed(const std::string& text) {
    for (const std::string& name : kHerName)
        EXPECT_THAT(text, Not(HasSubstr(name)));
}

TEST_F(BatchAccess, AHiddenClientGivenByNumberIsRefusedAndNeverNamed) {
    const struct {
        BatchLine::Job job;
        const char* english;
        const char* french;
    } jobs[] = {
        {BatchLine::Job::Export, "4 is outside your access codes; nothing was exported for this client.",
         "4 est hors de vos codes d'accès : rien n'a été exporté pour ce client."},
        {BatchLine::Job::Print, "4 is outside your access codes; nothing was printed for this client.",
         "4 est hors de vos codes d'accès : rien n'a été imprimé pour ce client."},
        {BatchLine::Job::Convert, "Failed Convertion: Error KWED_NOACCESS in Client Id: 4\n",
         "Failed Convertion: Error KWED_NOACCESS in Client Id: 4\n"},
        {BatchLine::Job::Renumber, "4 is outside your access codes; this client was not renumbered.",
         "4 est hors de vos codes d'accès : ce client n'a pas été renuméroté."},
    };
    for (const Language language : {Language::English, Language::French}) {
        Open(language);
        for (const auto& [job, english, french] : jobs) {
            SCOPED_TRACE(static_cast<int>(job));
            const std::filesystem::path file = out(job == BatchLine::Job::Print ? "p.pdf" : "e4.dat");
            const BatchLine line{.job = job,
                                 .clients = {1, kHidden},
                                 .out = job == BatchLine::Job::Renumber || job == BatchLine::Job::Convert
                                            ? std::nullopt
                                            : std::optional(file),
                                 .low = 100,
                                 .high = 200};
            const Told told = Run(line);
            EXPECT_EQ(told.status, 1);
            EXPECT_THAT(told.text, HasSubstr(language == Language::French ? french : english));
            ExpectNotNamed(told.text);
            if (job == BatchLine::Job::Export) {
                EXPECT_THAT(std::string(AsText(ReadWholeFile(file).value())),
                            AllOf(HasSubstr("#STARTCLIENT 1 HH"), Not(HasSubstr("#STARTCLIENT 4 "))));
            }
        }
        EXPECT_TRUE(platform_->flat.database().GetZqDbRec(kHidden));
        EXPECT_FALSE(platform_->flat.database().GetZqDbRec(1));  // renumbered, as a client she may see
    }
}

TEST_F(BatchAccess, EveryClientIsEveryClientTheUserMaySee) {
    Open();
    for (const BatchLine::Job job :
         {BatchLine::Job::Export, BatchLine::Job::Print, BatchLine::Job::Convert, BatchLine::Job::Renumber}) {
        SCOPED_TRACE(static_cast<int>(job));
        const std::filesystem::path file = out(job == BatchLine::Job::Print ? "all.pdf" : "all.dat");
        const Told told =
            Run({.job = job,
                 .out = job == BatchLine::Job::Export || job == BatchLine::Job::Print ? std::optional(file)
                                                                                      : std::nullopt,
                 .low = 100,
                 .high = 200});
        EXPECT_EQ(told.status, 0) << told.text;
        EXPECT_THAT(told.text,
                    AllOf(Not(HasSubstr("client 4")), Not(HasSubstr("Id: 4")), Not(HasSubstr("4 ->"))));
        ExpectNotNamed(told.text);
        if (job == BatchLine::Job::Export) {
            EXPECT_THAT(std::string(AsText(ReadWholeFile(file).value())), Not(HasSubstr("#STARTCLIENT 4 ")));
        }
    }
    EXPECT_TRUE(platform_->flat.database().GetZqDbRec(kHidden));
}

// Each case names the office's file or folder as the output, in some way; none of them changes.
TEST_F(BatchAccess, AnOutputAmongTheOfficesOwnFilesIsRefusedAndNothingIsWritten) {
    Open();
    const std::filesystem::path& data = this->data();
    std::filesystem::create_symlink(data / "T1/clients.db", out("link.pdf"));
    const struct {
        std::filesystem::path out;
        std::filesystem::path named;  // as the refusal names it
    } cases[] = {
        {data / "T1/2025/4.P25", data / "T1/2025/4.P25"},
        {data / "T1/clients.db", data / "T1/clients.db"},
        {data / "setup.dat", data / "setup.dat"},
        {data / "T1/locks", data / "T1/locks"},
        {data / "T1/2025/new.pdf", data / "T1/2025/new.pdf"},
        {data / "outbox/support.txt", data / "outbox/support.txt"},
        {data, data},
        {out("../") / data.filename() / "T1/2025/../clients.db", data / "T1/clients.db"},
        {out("link.pdf"), data / "T1/clients.db"},
        // Names that the office keeps at its top before it has made them, and the companions of its files.
        {data / "portal.db", data / "portal.db"},
        {data / "outbox", data / "outbox"},
        {data / "counters.db-journal", data / "counters.db-journal"},
        {data / "ZQ2WM.ZQE", data / "ZQ2WM.ZQE"},
        {SystemFolder() / "listing.pdf", ResolvedPath(SystemFolder() / "listing.pdf")},
    };
    const Bytes family = ReadWholeFile(data / "T1/2025/4.P25").value();
    const Bytes clients = ReadWholeFile(data / "T1/clients.db").value();
    for (const BatchLine::Job job : {BatchLine::Job::Print, BatchLine::Job::Export})
        for (const auto& [output, named] : cases) {
            SCOPED_TRACE(output.string());
            const Told told = Run({.job = job, .clients = {1}, .out = output});
            EXPECT_EQ(told.status, 1);
            EXPECT_EQ(told.text, "korvan: the output " + ResolvedPath(named).string() +
                                     " lies among the office's or the program's own files, so the batch job "
                                     "did nothing\n");
            EXPECT_FALSE(std::filesystem::exists(data / "T1/2025/new.pdf"));
            EXPECT_FALSE(std::filesystem::exists(data / "outbox"));
            EXPECT_FALSE(std::filesystem::exists(SystemFolder() / "listing.pdf"));
        }
    EXPECT_EQ(ReadWholeFile(data / "T1/2025/4.P25"), family);
    EXPECT_EQ(ReadWholeFile(data / "T1/clients.db"), clients);
}

// The export writes its file as its record carries it, with blanks cut from the end of the name and a
// backslash taken as a folder: it is that file that is refused, and a name that the record cannot carry.
TEST_F(BatchAccess, AnExportIsRefusedForTheFileThatItWouldWrite) {
    Open();
    const std::string data = this->data().string();
    const std::filesystem::path setup = ResolvedPath(this->data() / "setup.dat");
    const std::filesystem::path clients = ResolvedPath(this->data() / "T1/clients.db");
    const Bytes setupBefore = ReadWholeFile(setup).value();
    const Bytes clientsBefore = ReadWholeFile(clients).value();
    const auto among = [](const std::filesystem::path& file) {
        return "korvan: the output " + file.string() +
               " lies among the office's or the program's own files, so the batch job did nothing\n";
    };
    // Its first 260 bytes, which are all that the record keeps, name the setup.
    const std::string tooLong = data + std::string(260 - data.size() - 10, '/') + "/setup.dat" + "xyz";
    const struct {
        std::string out;
        std::string told;
    } cases[] = {
        {data + "/setup   .dat", among(setup)},
        {data + "/T1\\clients.db", among(clients)},
        {tooLong,
         "korvan: the file name " + tooLong +
             " is too long, or has characters that cannot be stored, so the batch job did nothing\n"},
    };
    for (const auto& [output, told] : cases) {
        SCOPED_TRACE(output);
        const Told answer = Run({.job = BatchLine::Job::Export, .clients = {1}, .out = output});
        EXPECT_EQ(answer.status, 1);
        EXPECT_EQ(answer.text, told);
    }
    EXPECT_EQ(ReadWholeFile(setup), setupBefore);
    EXPECT_EQ(ReadWholeFile(clients), clientsBefore);
}

TEST_F(BatchAccess, TheRefusalOfAnOfficeFileIsInTheOfficesLanguage) {
    Open(Language::French);
    const std::filesystem::path clients = ResolvedPath(data() / "T1/clients.db");
    const Told told = Run({.job = BatchLine::Job::Print, .clients = {1}, .out = clients});
    EXPECT_EQ(told.status, 1);
    EXPECT_EQ(told.text, "korvan: la sortie " + clients.string() +
                             " se trouve parmi les fichiers propres au bureau ou au programme : le "
                             "traitement par lots n'a rien fait\n");
    const std::string tooLong = out(std::string(300, 'x')).string();
    EXPECT_EQ(Run({.job = BatchLine::Job::Export, .clients = {1}, .out = tooLong}).text,
              "korvan: le nom de fichier " + tooLong +
                  " est trop long ou contient des caractères impossibles à enregistrer : le traitement par "
                  "lots n'a rien fait\n");
}

// At the top of the data folder a job may make a new file, and write over an earlier output of its own.
TEST_F(BatchAccess, AnOutputAtTheTopOfTheDataFolderIsWrittenAndWrittenAgain) {
    Open();
    for (const auto& [job, name] : {std::pair{BatchLine::Job::Export, "support.txt"},
                                    std::pair{BatchLine::Job::Print, "listing.pdf"}}) {
        const std::filesystem::path file = data() / name;
        for (int time = 0; time < 2; ++time)
            EXPECT_EQ(Run({.job = job, .clients = {1}, .out = file}).status, 0) << name;
        // Another kind of file is not an earlier output.
        const BatchLine::Job other =
            job == BatchLine::Job::Export ? BatchLine::Job::Print : BatchLine::Job::Export;
        EXPECT_EQ(Run({.job = other, .clients = {1}, .out = file}).status, 1) << name;
    }
}

}  // namespace
}  // namespace korvan::test
