/*
 * Checks how an office is started and kept on disk: its command line, its sample clients, its
 * setup file and what a start does with damaged or unfinished files. The tests work in a temporary
 * folder, which OpenOffice fills with the sample when it is empty; a test then damages or removes
 * files and opens the office again to see what it says and leaves behind. Two platforms over one
 * folder stand for two workstations. The sample's T1 office has four clients, and that count is
 * what later starts are checked against.
 */
#include "host/office.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <sys/stat.h>

#include <atomic>
#include <fstream>
#include <thread>

#include "checks/chk.h"
#include "host/command_line.h"
#include "host/office_setup.h"
#include "host/sample_office.h"
#include "host/unattended_editor.h"
#include "kernel/store/tax_return.h"
#include "platform/files.h"
#include "platform/local/local_platform.h"
#include "platform/local/sql.h"
#include "support/folders.h"
#include "support/kernel/values_text.h"
#include "support/platform/disk_faults.h"
#include "support/platform/temporary_folder.h"

namespace korvan::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::ThrowsMessage;

namespace fs = std::filesystem;

// The cell pointers of the page of the years table all point at one cell: SQLite's check calls the file
// malformed, but a query reads the clients without their years, and says nothing.
void TangleYearsTable(const fs::path& clients) {
    int root = 0;
    {
        // The connection is closed at the end of this block, before the file is read and rewritten
        // as plain bytes.
        sql::Database database(clients, "", false);
        root = database.Integer("SELECT rootpage FROM sqlite_schema WHERE name = 'years'").value();
    }
    Bytes bytes = ReadWholeFile(clients).value();
    // SQLite keeps the page size in bytes 16 and 17 of the file, high byte first: 0x10 and 0x00
    // give 4096.
    const std::size_t pageSize = static_cast<std::size_t>(bytes[16] << 8 | bytes[17]);
    // Pages are numbered from 1, so with 4096 bytes a page, root page 5 starts at byte 16384.
    const std::size_t page = (static_cast<std::size_t>(root) - 1) * pageSize;
    const int cells = bytes[page + 3] << 8 | bytes[page + 4];
    // With a single cell the copying below would change nothing, and the file would stay sound.
    ASSERT_GT(cells, 1);
    // The cell pointers are two bytes each and start at byte 8, where the header of a leaf page
    // ends. This relies on the years table being small enough for its root to be a leaf.
    for (int cell = 0; cell < cells; ++cell)
        std::copy_n(&bytes[page + 8], 2, &bytes[page + 8 + static_cast<std::size_t>(cell) * 2]);
    ASSERT_TRUE(WriteWholeFile(clients, bytes));
}

CommandLine Parse(std::vector<std::string_view> arguments) {
    return ParseCommandLine(arguments);
}

std::vector<ClientListRow> ClientsOf(LocalPlatform& platform) {
    // value() throws when there is no list to give, so a failed reading is not taken for an office
    // without clients.
    return platform.flat.database().ListClients({.taxYear = platform.setup.taxYear()}).value();
}

// Opens and checks every client of the platform's type and year.
void CollectFindings(LocalPlatform& platform, std::vector<std::string>& findings) {
    UnattendedEditor editor(platform);
    CCkwDoc& doc = editor.document();
    // Without clients the loop would find nothing wrong, and the type and year would pass
    // unchecked.
    EXPECT_FALSE(ClientsOf(platform).empty());
    for (const auto& [client, year] : ClientsOf(platform)) {
        // Client 4 of the T1 sample for 2025 gives "T1 2025 #4", the start of its findings.
        const std::string who =
            fmt::format("T{} {} #{}", FormNumber(platform.returnType()), year.taxYear, client.clientId);
        EXPECT_EQ(year.taxYear, platform.setup.taxYear()) << who;
        // A failure here ends only this call: the caller goes on to the next type and year.
        ASSERT_TRUE(doc.SetCurrentClient({client.familyId, client.clientId}) && doc.isLoaded()) << who;
        // Errors fail the test on the spot, while warnings are gathered for the caller, which
        // knows how many there should be.
        const Chk& checker = *doc.GetDataChecker(true);
        for (const ChkDiagnostic& error : checker.errors())
            ADD_FAILURE() << who << ": error " << error.message << " on "
                          << Describe(doc.kernel().dictionary(), error.location);
        for (const ChkDiagnostic& warning : checker.warnings())
            findings.push_back(fmt::format("{}: {} on {}", who, warning.message,
                                           Describe(doc.kernel().dictionary(), warning.location)));
    }
}

TEST(CommandLine, TakesEveryOption) {
    // Both ways of giving a value are used, joined by an equals sign and as the next argument; a
    // folder name with a blank in it stays one value.
    const CommandLine line =
        Parse({"--data", "my office", "--type=t5013", "--year", "2024", "--lang", "fr", "--client", "17"});
    EXPECT_EQ(line.action, CommandLine::Action::Run);
    EXPECT_EQ(line.dataFolder, "my office");
    EXPECT_EQ(line.type, ReturnType::T5013);
    EXPECT_EQ(line.year, 2024);
    EXPECT_EQ(line.language, Language::French);
    EXPECT_EQ(line.client, 17);
}

TEST(CommandLine, SaysWhatIsWrong) {
    // "2025x" starts with a year on offer and is still refused for what follows it. After --data,
    // the next option is not taken for the folder's name.
    const std::pair<std::vector<std::string_view>, std::string_view> cases[] = {
        {{"--type", "t4"}, "--type takes t1, t2, t3 or t5013, not 't4'"},
        {{"--year", "2025x"}, "--year takes a year from 2019 to 2026, not '2025x'"},
        {{"--client", "0"}, "--client takes a client number, not '0'"},
        {{"--data", "--lang", "fr"}, "--data takes a folder"},
        {{"extra"}, "unknown argument 'extra' (try --help)"},
    };
    for (const auto& [arguments, refusal] : cases) {
        EXPECT_EQ(Parse(arguments).action, CommandLine::Action::Refuse);
        EXPECT_EQ(Parse(arguments).refusal, refusal);
    }
}

TEST(CommandLine, GivesHelpInTheLanguageAskedForOrElseTheOneTheOfficeLastRanIn) {
    // The wrong type does not turn the request for help into a refusal, and --data still counts
    // though it comes after -h.
    const CommandLine help = Parse({"--lang", "fr", "--type", "t4", "-h", "--data=office"});
    EXPECT_EQ(help.action, CommandLine::Action::ShowHelp);
    EXPECT_EQ(help.language, Language::French);
    EXPECT_EQ(help.dataFolder, "office");
    // Left empty, not set to English, so that the caller can tell that no language was asked for.
    EXPECT_EQ(Parse({"--help"}).language, std::nullopt);
    EXPECT_THAT(Usage(Language::French), testing::StartsWith("Utilisation : korvan [options]\n"));
    EXPECT_THAT(Usage(Language::English), testing::StartsWith("Usage: korvan [options]\n"));

    const TemporaryFolder folder;
    EXPECT_EQ(LanguageOfOffice(folder.path() / "office"), Language::English);
    // Asking for the language must not make the folder: help on a mistyped path would otherwise
    // leave an office there.
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "office"));
    // The platform is dropped at once; what counts is that this start stored its language.
    OpenOffice(folder.path(), SystemFolder(), {.language = Language::French});
    EXPECT_EQ(LanguageOfOffice(folder.path()), Language::French);
}

TEST(SampleOffice, HasNoErrorsAndOneWarningToShow) {
    const TemporaryFolder folder;
    const auto platform = OpenOffice(folder.path(), SystemFolder(), {});
    EXPECT_EQ(platform->returnType(), ReturnType::T1);
    EXPECT_EQ(platform->setup.taxYear(), 2025);
    EXPECT_EQ(platform->flat.database().GetFamily(1).size(), 3U);

    std::vector<std::string> findings;
    for (const ReturnType type : kReturnTypes) {
        for (const int year : kSampleYears) {
            // The type is set before the year, and a refusal of either ends the test, since the
            // findings would then be those of another type or year.
            ASSERT_TRUE(platform->SetReturnType(type) && platform->SetTaxYear(year));
            CollectFindings(*platform, findings);
        }
    }
    // The whole list is compared, so a new warning in the sample of any type or year fails here,
    // and so does the loss of this one.
    EXPECT_THAT(findings, ElementsAre("T1 2025 #4: 59 on 13096"));
}

// The simulated services' answers hold access codes and returns: they are the office's alone.
TEST(SampleOffice, TheServicesAnswersAreOpenToTheOfficeOnlyWhateverTheUmask) {
    const TemporaryFolder folder;
    // With 022, a file made with the usual mode 0666 ends up as 0644, readable by others, so the
    // files pass only if they are kept closed on purpose. The mask belongs to the whole process
    // and is therefore put back right after the start.
    const mode_t umask = ::umask(022);
    OpenOffice(folder.path(), SystemFolder(), {});
    ::umask(umask);
    const std::filesystem::path services = folder.path() / "services";
    // Shows that there are answers to look at before the loop finds no fault with their
    // permissions.
    ASSERT_TRUE(std::filesystem::exists(services / "revenu-quebec" / "746454305.code"));
    const auto filesIn = [](const std::filesystem::path& folder) {
        return std::ranges::count_if(std::filesystem::recursive_directory_iterator(folder),
                                     [](const auto& entry) { return entry.is_regular_file(); });
    };
    // The walk takes in folders as well as files, so both have to be closed to others.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(services))
        EXPECT_EQ(entry.status().permissions() & std::filesystem::perms::others_all,
                  std::filesystem::perms::none)
            << entry.path();
    // The sample's own folder gives the expected count, so an answer that was not copied is
    // noticed without a number to keep up to date here.
    EXPECT_EQ(filesIn(services), filesIn(SystemFolder() / "sample" / "services"));
}

// A change of the setup is read and written under the setup file's own lock: while another workstation holds
// it, the change waits, and then lands on what that workstation stored, which it tells apart from its own.
TEST(OfficeSetup, AChangeWaitsForAnotherWorkstationsAndKeepsWhatItStored) {
    const TemporaryFolder folder;
    const auto here = OpenOffice(folder.path(), SystemFolder(), {});
    const auto there = OpenOffice(folder.path(), SystemFolder(), {});
    const UnattendedApplication hereProfile(*here);
    const UnattendedApplication thereProfile(*there);
    // Read before the other workstation writes: a stored value that differs from this one is how
    // its change is told apart.
    const OfficeSetup before = ReadOfficeSetup(*here);
    OfficeSetup after = before;
    after.firm.street = "1 Elm Street";
    after.firm.phone = "(613) 555-0199";

    // Held in an optional, so that reset() can give the lock back in the middle of the test and
    // not at its end.
    std::optional<LocalSetup::Guard> held(std::in_place, there->setup);
    ASSERT_TRUE(held->held());
    // Written directly while the lock is held; it is the text that ReadOfficeSetup gives as the
    // firm's telephone.
    ASSERT_TRUE(there->setup.WriteText(2434, 20, "(613) 555-0142"));
    std::atomic<bool> done = false;
    SetupChange change;
    // done is atomic because both threads use it at once. change is not, and is read only after
    // join().
    std::thread storing([&] {
        change = StoreSetupChange(*here, before, after, OnConflict::KeepTheirs);
        done = true;
    });
    // A store that did not wait for the lock would be through by now and would have set done.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(done);
    held.reset();
    storing.join();

    EXPECT_TRUE(change.saved);
    // Both sides changed the telephone, so KeepTheirs leaves 0142 and names the field. The street
    // was changed here alone and is stored without a conflict.
    EXPECT_THAT(change.conflicts, ElementsAre(SetupField::FirmPhone));
    const Firm stored = ReadOfficeSetup(*there).firm;
    EXPECT_EQ(stored.phone, "(613) 555-0142");
    EXPECT_EQ(stored.street, "1 Elm Street");
    EXPECT_EQ(stored.name, before.firm.name);
}

// A window that starts again, as on another return type, stores its own start settings and leaves those that
// another workstation changed since it read them.
TEST(OfficeSetup, AStartStoresOnlyTheWindowsOwnSettings) {
    const TemporaryFolder folder;
    const auto here = OpenOffice(folder.path(), SystemFolder(), {});
    const auto there = OpenOffice(folder.path(), SystemFolder(), {});
    const UnattendedApplication hereProfile(*here);
    const UnattendedApplication thereProfile(*there);
    // Read before the other workstation's change, so running still says that autosave is on when
    // it is stored below.
    StartSettings running = ReadOfficeSetup(*here).start;
    ASSERT_TRUE(running.autosave);

    const OfficeSetup before = ReadOfficeSetup(*there);
    OfficeSetup after = before;
    after.start.autosave = false;
    after.start.englishNumbers = NumberStyle::Blanks;
    ASSERT_TRUE(StoreSetupChange(*there, before, after, OnConflict::Refuse).saved);
    running.type = ReturnType::T2;
    running.language = Language::French;
    // If this wrote the settings as running holds them, autosave would be on again and the number
    // style would be the old one.
    ASSERT_TRUE(WriteStartSettings(*here, running));

    const StartSettings stored = ReadOfficeSetup(*there).start;
    EXPECT_EQ(stored.type, ReturnType::T2);
    EXPECT_EQ(stored.language, Language::French);
    EXPECT_FALSE(stored.autosave);
    EXPECT_EQ(stored.englishNumbers, NumberStyle::Blanks);
}

TEST(Office, OnlyAnEmptyFolderGetsTheSample) {
    const TemporaryFolder folder;
    std::ofstream(folder.path() / "notes.txt") << "mine";
    // One file that has nothing to do with the office is enough to keep the sample out.
    EXPECT_TRUE(ClientsOf(*OpenOffice(folder.path(), SystemFolder(), {})).empty());

    // What an interrupted first start left does not count.
    std::filesystem::create_directories(folder.path() / "second/.unfinished-sample/T1");
    // The folder holds nothing but the unfinished sample, so it counts as empty and gets the whole
    // sample of four clients.
    EXPECT_EQ(ClientsOf(*OpenOffice(folder.path() / "second", SystemFolder(), {})).size(), 4U);

    EXPECT_THAT([&] { OpenOffice(folder.path() / "notes.txt", SystemFolder(), {}); },
                ThrowsMessage<OfficeError>(HasSubstr("it is not a folder")));
}

// A commit over two files that a kill cut short may have left one in any year of any type.
TEST(Office, AStartRemovesTheSuperJournalsThatAKillLeft) {
    const TemporaryFolder folder;
    OpenOffice(folder.path(), SystemFolder(), {});
    // The first is in the type and year that the next start opens, the second in neither, so the
    // start has to look beyond its own folder.
    const std::filesystem::path left[] = {folder.path() / "T1/2025/1.P25-mj3F00A1C9B",
                                          folder.path() / "T2/2024/101.C24-mj00B2D49FF"};
    for (const auto& path : left)
        ASSERT_TRUE(std::ofstream(path) << "") << path;
    OpenOffice(folder.path(), SystemFolder(), {});
    for (const auto& path : left)
        EXPECT_FALSE(std::filesystem::exists(path)) << path;
}

// A damaged office file is said, in the office's language, and left as it is: nothing is made anew in its
// place, and nothing is read from it as if it were empty.
TEST(Office, ADamagedClientDatabaseOrSetupFileIsSaidAndLeftAsItIs) {
    const TemporaryFolder folder;
    OpenOffice(folder.path(), SystemFolder(), {});
    const fs::path clients = folder.path() / "T1/clients.db";
    const fs::path setup = folder.path() / "setup.dat";
    // Sound copies of both files, from which each case starts, so that one fault does not add to
    // the next.
    const Bytes soundClients = ReadWholeFile(clients).value();
    const Bytes soundSetup = ReadWholeFile(setup).value();
    const auto garble = [&] {
        Bytes bytes = soundClients;
        // The first 4096 bytes stay, and with them the header, so the file still begins as an
        // SQLite database and the damage shows only further in.
        std::fill(bytes.begin() + 4096, bytes.end(), 'x');
        ASSERT_TRUE(WriteWholeFile(clients, bytes));
    };
    const std::string damaged =
        "the client database " + clients.string() +
        " is damaged, and has been left as it is: restore it from the office's backup";
    const std::string missing = "the client database " + clients.string() +
                                " is missing, though the office has T1 family files: restore it from the "
                                "office's backup";
    const std::string emptySetup =
        "the setup file " + setup.string() +
        " is empty, and has been left as it is: restore it from the office's backup, or delete it to start "
        "with the default settings";
    // make does the damage, and told is the whole message expected, not a part of it. The cases
    // take in files that are missing, empty, cut short or spoilt inside.
    const struct {
        const char* fault;
        std::function<void()> make;
        Language language;
        std::string told;
    } cases[] = {
        {"tangled", [&] { TangleYearsTable(clients); }, Language::English, damaged},
        {"garbled", garble, Language::English, damaged},
        {"emptied", [&] { ASSERT_TRUE(WriteWholeFile(clients, {})); }, Language::English, damaged},
        {"removed", [&] { fs::remove(clients); }, Language::English, missing},
        {"removed, in French", [&] { fs::remove(clients); }, Language::French,
         "la base de données des clients " + clients.string() +
             " est absente, alors que le bureau a des fichiers de famille T1 : restaurez-la à partir de la "
             "sauvegarde du bureau"},
        {"setup emptied", [&] { ASSERT_TRUE(WriteWholeFile(setup, {})); }, Language::English, emptySetup},
        {"setup cut",
         [&] { ASSERT_TRUE(WriteWholeFile(setup, Bytes(soundSetup.begin(), soundSetup.begin() + 5000))); },
         Language::French,
         "le fichier de configuration " + setup.string() +
             " est tronqué (5000 octets sur 16384) et a été laissé tel quel : restaurez-le à partir de la "
             "sauvegarde du bureau, ou supprimez-le pour repartir de la configuration par défaut"},
    };
    for (const auto& [fault, make, language, told] : cases) {
        SCOPED_TRACE(fault);
        ASSERT_TRUE(WriteWholeFile(clients, soundClients) && WriteWholeFile(setup, soundSetup));
        make();
        // Kept as optionals, so that a removed file can be compared too: if the start made a new
        // one, the two would differ.
        const std::optional<Bytes> clientsBefore = ReadWholeFile(clients);
        const std::optional<Bytes> setupBefore = ReadWholeFile(setup);
        EXPECT_THAT([&] { OpenOffice(folder.path(), SystemFolder(), {.language = language}); },
                    ThrowsMessage<DamagedOfficeError>(told));
        EXPECT_EQ(ReadWholeFile(clients), clientsBefore);
        // A start may write its settings into a sound setup file, so the file is compared only
        // where it was emptied or cut, as with 5000 bytes of 16384.
        if (setupBefore->size() < LocalSetup::kSize) {
            EXPECT_EQ(ReadWholeFile(setup), setupBefore);
        }
    }

    // A setup file that is not there at all is that of a new workstation.
    ASSERT_TRUE(WriteWholeFile(clients, soundClients));
    // Removed, not emptied: an empty setup file is refused above, while a missing one is made at
    // its full size.
    fs::remove(setup);
    EXPECT_EQ(ClientsOf(*OpenOffice(folder.path(), SystemFolder(), {})).size(), 4U);
    EXPECT_EQ(FileSize(setup), LocalSetup::kSize);

    // One that a full disk keeps from being made is not left behind, empty, to be refused at every start.
    fs::remove(setup);
    {
        // Room for half the setup file, so that making it fails part of the way. The block ends
        // the shortage before the next start.
        const FullDisk full(LocalSetup::kSize / 2);
        EXPECT_THAT([&] { OpenOffice(folder.path(), SystemFolder(), {}); },
                    ThrowsMessage<OfficeError>(HasSubstr("its setup file cannot be read and written")));
    }
    EXPECT_FALSE(fs::exists(setup));
    // With room again, the same folder starts as usual, which a leftover empty file would have
    // prevented.
    EXPECT_EQ(ClientsOf(*OpenOffice(folder.path(), SystemFolder(), {})).size(), 4U);
    EXPECT_EQ(FileSize(setup), LocalSetup::kSize);
}

// A record of a change cut short that cannot be read, or a folder of them that cannot be listed, keeps the
// office from starting, as a damaged client database does, and is left with the clients it may name.
TEST(Office, ADamagedRecordOfAnUnfinishedChangeIsSaidAndLeftAsItIs) {
    const TemporaryFolder folder;
    OpenOffice(folder.path(), SystemFolder(), {});
    const fs::path unfinished = folder.path() / "T1/unfinished";
    const fs::path record = unfinished / "renumber-1-100.change";
    // The record breaks off after nine bytes, so there is nothing in it to say which change it
    // was.
    ASSERT_TRUE(WriteWholeFile(record, ToBytes("KVCHANGE\1")));
    EXPECT_THAT([&] { OpenOffice(folder.path(), SystemFolder(), {}); },
                ThrowsMessage<DamagedOfficeError>(
                    "the record of an unfinished change " + record.string() +
                    " is damaged, and it and the T1 clients it may have been changing have been left as they "
                    "are: restore the office's T1 folder from its backup, or have the office's administrator "
                    "check the families being changed and remove the record"));
    EXPECT_EQ(ReadWholeFile(record), ToBytes("KVCHANGE\1"));

    // An ordinary file in the folder's place cannot be listed. Unlike withdrawn permissions, this
    // also holds when the tests run as root.
    fs::remove_all(unfinished);
    ASSERT_TRUE(WriteWholeFile(unfinished, {}));
    EXPECT_THAT([&] { OpenOffice(folder.path(), SystemFolder(), {.language = Language::French}); },
                ThrowsMessage<DamagedOfficeError>(HasSubstr("le dossier des modifications inachevées " +
                                                            unfinished.string() + " ne peut pas être lu")));
    fs::remove(unfinished);
    // With the record and the false folder gone, the four clients are still there: the refused
    // starts have not touched them.
    EXPECT_EQ(ClientsOf(*OpenOffice(folder.path(), SystemFolder(), {})).size(), 4U);
}

// Only a type that has no family file gets a new client database, also in place of one whose making a kill
// cut short before its schema was in.
TEST(Office, AClientDatabaseIsMadeOnlyForATypeWithoutFamilyFiles) {
    const TemporaryFolder folder;
    OpenOffice(folder.path(), SystemFolder(), {});
    fs::remove_all(folder.path() / "T3");
    // The year folders, and the family files in them, go; the folder of locks stays. The paths are
    // gathered in a vector first, because removing entries while a directory_iterator walks over
    // them leaves it open which ones it still visits.
    for (const char* type : {"T2", "T5013"})
        for (const fs::path& year : std::vector<fs::path>(fs::directory_iterator(folder.path() / type), {}))
            if (fs::is_directory(year) && year.filename() != "locks")
                fs::remove_all(year);
    fs::remove(folder.path() / "T2/clients.db");
    // An empty file, as a kill leaves it before the schema is in. T3 has lost its whole folder and
    // T2 its database, so the loop below meets three different beginnings.
    ASSERT_TRUE(WriteWholeFile(folder.path() / "T5013/clients.db", {}));
    for (const ReturnType type : {ReturnType::T3, ReturnType::T2, ReturnType::T5013}) {
        SCOPED_TRACE(FormNumber(type));
        EXPECT_TRUE(ClientsOf(*OpenOffice(folder.path(), SystemFolder(), {.type = type})).empty());
        // More than 0 bytes shows that the database was really written, and that the empty one of
        // T5013 was not just read as having no clients.
        EXPECT_GT(FileSize(folder.path() / fmt::format("T{}/clients.db", FormNumber(type))), 0U);
    }
}

TEST(Office, TheEditorStartsForEveryTypeAndYearOnOffer) {
    const TemporaryFolder folder;
    // Built directly and not by OpenOffice, over an empty folder: the editor has to start in an
    // office that has not been given the sample.
    LocalPlatform platform({.dataFolder = folder.path(), .systemFolder = SystemFolder(), .durable = false});
    for (const ReturnType type : kReturnTypes) {
        // The two ends of the range stand for the years between them.
        for (const int year : {kFirstOfficeYear, kLastOfficeYear}) {
            ASSERT_TRUE(platform.SetReturnType(type) && platform.SetTaxYear(year));
            // Made anew after each change of type and year, so that it starts on what the platform
            // has just been set to.
            UnattendedEditor editor(platform);
            EXPECT_TRUE(editor.document().started()) << editor.lastMessage();
        }
    }
}

}  // namespace
}  // namespace korvan::test
