/*
 * Gets an office's data folder ready and returns a LocalPlatform opened on it, or throws with a
 * message fit for the terminal. The folder is checked, given the sample if it is empty and cleared
 * of stale journals before the platform is constructed on it. The setup's length is then tested
 * ahead of the setters, and the client database comes last, because the return type chosen by then
 * decides which database and which unfinished changes are looked at. The damage checks return
 * their text rather than throw it, and OpenOffice turns that text into a DamagedOfficeError.
 */
#include "host/office.h"

#include <fmt/format.h>
#include <unistd.h>

#include "host/batch_command.h"
#include "host/command_line.h"
#include "host/office_setup.h"
#include "host/sample_office.h"
#include "kernel/catalogue/prompts.h"
#include "platform/files.h"
#include "platform/local/local_platform.h"
#include "platform/local/local_setup.h"
#include "platform/local/super_journals.h"
#include "platform/local/unfinished_changes.h"
#include "records/client/client_messages.h"

namespace korvan {
namespace {

namespace fs = std::filesystem;

// The sample is made here and moved up when it is whole, so an interrupted first start leaves no half office.
constexpr std::string_view kUnfinishedSample = ".unfinished-sample";

// Say fills either language from one argument list, in order, so the placeholders of a pair must
// agree in number and order: the file here, but in kSetupCut the file, its size and the full size.
constexpr Phrase kClientsDamaged{
    "the client database {} is damaged, and has been left as it is: restore it from the office's backup",
    "la base de données des clients {} est endommagée et a été laissée telle quelle : restaurez-la à partir "
    "de la sauvegarde du bureau"};
constexpr Phrase kClientsMissing{
    "the client database {} is missing, though the office has T{} family files: restore it from the "
    "office's backup",
    "la base de données des clients {} est absente, alors que le bureau a des fichiers de famille T{} : "
    "restaurez-la à partir de la sauvegarde du bureau"};
constexpr Phrase kSetupEmpty{
    "the setup file {} is empty, and has been left as it is: restore it from the office's backup, or delete "
    "it to start with the default settings",
    "le fichier de configuration {} est vide et a été laissé tel quel : restaurez-le à partir de la "
    "sauvegarde du bureau, ou supprimez-le pour repartir de la configuration par défaut"};
constexpr Phrase kSetupCut{
    "the setup file {} is cut short ({} of {} bytes), and has been left as it is: restore it from the "
    "office's backup, or delete it to start with the default settings",
    "le fichier de configuration {} est tronqué ({} octets sur {}) et a été laissé tel quel : restaurez-le "
    "à partir de la sauvegarde du bureau, ou supprimez-le pour repartir de la configuration par défaut"};

constexpr Phrase kRecordStuck{
    "the unfinished change {} can be neither finished nor undone, since a number it names was given to "
    "another T{} client meanwhile; it and the families it names have been left as they are: have the "
    "office's administrator check those clients and remove the record, or restore the office's T{} folder "
    "from its backup",
    "la modification inachevée {} ne peut être ni terminée ni annulée, car un numéro qu'elle nomme a été "
    "donné entre-temps à un autre client T{}\u00A0; elle a été laissée telle quelle, ainsi que les familles "
    "qu'elle nomme : faites vérifier ces clients par l'administrateur du bureau et supprimer "
    "l'enregistrement, ou restaurez le dossier T{} du bureau à partir de sa sauvegarde"};
constexpr Phrase kChangesHeld{
    "the office's T{} clients are being changed by {} ({}), who has not finished after {} seconds: wait "
    "until that "
    "workstation's change is done and start again, or, if its program has stopped, end that program first",
    "les clients T{} du bureau sont en cours de modification par {} ({}), qui n'a pas terminé après {} "
    "secondes : attendez que la "
    "modification de ce poste soit terminée et recommencez, ou, si son programme est arrêté, terminez-le "
    "d'abord"};
// Goes to stderr before the settling begins, if the lock is held at that moment; StartWait tells
// of the wait itself.
constexpr Phrase kWaitingForChange{
    "waiting until the office's T{} clients are no longer being changed by {} ({})",
    "en attente de la fin de la modification des clients T{} du bureau par {} ({})"};

constexpr int kChangeWaitString = 59460;

// The start's notice, told by the change lock who keeps it waiting.
class StartWait final : public ChangeWaitObserver {
public:
    StartWait(const LocalPlatform& platform, StartWaitNotice& notice)
        : platform_(platform), notice_(notice) {}

    void Waiting(std::string_view holder, std::string_view details) override {
        // Built anew at each call from the holder passed in. A string that cannot be loaded
        // becomes an empty template instead of ending the start.
        notice_.Show(FillText(platform_.LoadString(kChangeWaitString).value_or(""),
                              {FormNumber(platform_.returnType()), holder, details}));
    }
    void WaitOver() override { notice_.Hide(); }

private:
    // Both are borrowed: the observer must not be called once either is gone.
    const LocalPlatform& platform_;
    StartWaitNotice& notice_;
};

template <typename... Values>
std::string Say(const Phrase& phrase, Language language, const Values&... values) {
    // The pattern is picked by language at run time, so fmt cannot check it when compiling; a
    // placeholder left without an argument throws fmt::format_error.
    return fmt::format(fmt::runtime(phrase.utf8(language)), values...);
}

// Nothing is written to a setup file that a fault has shortened; the preparer decides what becomes of it.
void RefuseCutSetup(const LocalSetup& setup, const fs::path& file, Language language) {
    // A setup of full length has no cut size and passes. Size 0 gets its own wording, since "0 of
    // n bytes" would tell the preparer less than "empty".
    if (const std::optional<std::size_t> size = setup.cutSize())
        throw DamagedOfficeError(*size == 0
                                     ? Say(kSetupEmpty, language, file.string())
                                     : Say(kSetupCut, language, file.string(), *size, LocalSetup::kSize));
}

[[noreturn]] void RefuseFolder(const fs::path& folder, std::string_view reason) {
    throw OfficeError(fmt::format("cannot use the data folder {}: {}", folder.string(), reason));
}

void EnsureUsable(const fs::path& folder) {
    // A path that does not exist yet passes this test and is left to CreateFolders; only something
    // other than a folder is refused here.
    if (std::error_code error; fs::exists(folder, error) && !fs::is_directory(folder, error))
        RefuseFolder(folder, "it is not a folder");
    if (!CreateFolders(folder))
        RefuseFolder(folder, "it cannot be created");
    // Search permission is asked for as well as reading and writing, since without it no file
    // inside can be reached. The message must be made straight after access, before another call
    // can overwrite errno.
    if (access(folder.c_str(), R_OK | W_OK | X_OK) != 0)
        RefuseFolder(folder, std::generic_category().message(errno));
}

// The try covers the whole body, so a filesystem_error from the throwing overloads below reaches
// the caller as an OfficeError. The OfficeError that RefuseFolder throws inside is no
// filesystem_error and passes through unchanged.
void FurnishIfEmpty(const fs::path& folder, const fs::path& systemFolder) try {
    // Two first starts at once take turns.
    OpenFile turn(folder / "office.lock");
    // The second of two starts blocks here until the first lets go, then finds the folder
    // furnished and returns at the count below.
    if (!turn.Lock(OpenFile::Wait::Yes))
        RefuseFolder(folder, "no file can be locked there");
    const fs::path unfinished = folder / kUnfinishedSample;
    // Must come before the count: a leftover from an interrupted start would otherwise count as an
    // entry and pass for an office.
    fs::remove_all(unfinished);
    // The lock file is itself an entry, so an empty folder counts 1 and gets the sample, while one
    // that also holds setup.dat counts 2 and is left alone.
    if (std::distance(fs::directory_iterator(folder), fs::directory_iterator()) > 1)
        return;

    MakeSampleOffice(unfinished, systemFolder);
    // The paths are gathered first, because a directory iterator need not cope with entries that
    // are renamed away while it runs.
    for (const fs::path& made : std::vector<fs::path>(fs::directory_iterator(unfinished), {}))
        fs::rename(made, folder / made.filename());
    // Removes only an empty folder, so an entry that had not been moved up would raise an error
    // here instead of being lost.
    fs::remove(unfinished);
} catch (const fs::filesystem_error& error) {
    RefuseFolder(folder, error.code().message());
}

// A commit over a family file and the client list that was cut short can leave a super-journal in the
// year's folder.
void RemoveStaleJournals(const fs::path& folder) {
    // Goes through every return type, not just the one being opened. A type folder that cannot be
    // listed, such as one not yet made, sets the error and is passed over without stopping the
    // start.
    for (const ReturnType type : kReturnTypes) {
        std::error_code error;
        for (fs::directory_iterator year(DataLayout{folder, type}.typeFolder(), error), end;
             !error && year != end; year.increment(error))
            if (year->is_directory(error))
                sql::RemoveStaleSuperJournals(year->path());
    }
}

}  // namespace

std::unique_ptr<LocalPlatform> OpenOffice(const fs::path& dataFolder, const fs::path& systemFolder,
                                          const CommandLine& line, StartWaitNotice* notice) {
    if (std::error_code error; !fs::is_directory(systemFolder, error))
        throw OfficeError(fmt::format("the system files are missing from {}", systemFolder.string()));
    EnsureUsable(dataFolder);
    FurnishIfEmpty(dataFolder, systemFolder);
    RemoveStaleJournals(dataFolder);

    auto platform = std::make_unique<LocalPlatform>(PlatformOptions{dataFolder, systemFolder});
    const LocalSetup& setup = platform->setup;
    // Has to precede the setters below, which may write to the setup file. The message uses the
    // command line's language if one was given, since the setup has not been switched to it yet.
    RefuseCutSetup(setup, dataFolder / "setup.dat", line.language.value_or(setup.language()));
    // What the command line leaves out is set to its stored value: with 2024 stored and no year
    // given, SetTaxYear gets 2024. A stored year of 0 is taken as a setup that could not be read.
    // The chain stops at the first setter that fails.
    if (setup.taxYear() == 0 || !platform->SetReturnType(line.type.value_or(setup.returnType())) ||
        !platform->SetTaxYear(line.year.value_or(setup.taxYear())) ||
        !platform->SetLanguage(line.language.value_or(setup.language())))
        RefuseFolder(dataFolder, "its setup file cannot be read and written");
    // Made after SetReturnType, so that it names the folder of the type now chosen.
    const DataLayout layout{dataFolder, platform->returnType()};
    if (HasUnfinished(layout))
        if (const std::optional<LockResult> holder = ChangeLock::Holder(layout))
            PrintLine(stderr, "korvan: " + Say(kWaitingForChange, setup.language(), FormNumber(layout.type),
                                               holder->holder, holder->details));
    // Declared outside the if, so that the observer is still alive while the check below calls it
    // through the station's pointer.
    std::optional<StartWait> wait;
    if (notice)
        platform->station.changeWait = &wait.emplace(*platform, *notice);
    std::optional<std::string> damage = ClientDatabaseDamage(*platform, setup.language());
    // The platform outlives this function but the observer does not, so the pointer is cleared
    // before either the throw or the return.
    platform->station.changeWait = nullptr;
    if (damage)
        throw DamagedOfficeError(std::move(*damage));
    return platform;
}

// The unfinished changes are settled only when the database itself is undamaged; a missing or
// malformed one is reported without calling Settle.
std::optional<std::string> ClientDatabaseDamage(LocalPlatform& platform, Language language) {
    const ClientDatabase& database = platform.flat.database();
    const std::string file = database.layout().clientDatabase().string();
    const int form = FormNumber(platform.returnType());
    switch (database.damage()) {
    case ClientDatabase::Damage::None: return UnfinishedChangesDamage(platform, language);
    case ClientDatabase::Damage::Missing: return Say(kClientsMissing, language, file, form);
    case ClientDatabase::Damage::Malformed: break;
    }
    return Say(kClientsDamaged, language, file);
}

// Told from the one settling that the start takes, so that the wait it names is the one it made.
std::optional<std::string> UnfinishedChangesDamage(LocalPlatform& platform, Language language) {
    // The first cause found is the one told: damaged records, then a change that is stuck, then a
    // lock still held. Of several stuck changes only the first is named.
    const Settlement& settlement = platform.flat.Settle();
    const int form = FormNumber(platform.returnType());
    if (std::optional<std::string> damaged = DamagedChangeClause(settlement, platform.returnType(), language))
        return damaged;
    if (!settlement.stuck.empty())
        return Say(kRecordStuck, language, settlement.stuck.front().string(), form, form);
    if (settlement.error == FlatError::ChangesHeld) {
        // Cut down to whole seconds, so a wait of 12.9 seconds is told as 12.
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(settlement.waited);
        return Say(kChangesHeld, language, form, settlement.holder.holder, settlement.holder.details,
                   seconds.count());
    }
    return std::nullopt;
}

// Needs only the folder, not a platform, so it can be asked before OpenOffice. The file test keeps
// a LocalSetup from being made over a path that holds no setup file.
Language LanguageOfOffice(const fs::path& dataFolder) {
    const fs::path file = dataFolder / "setup.dat";
    if (std::error_code error; !fs::is_regular_file(file, error))
        return Language::English;
    const Faults none;
    return LocalSetup(file, none).language();
}

// Pairs the client with the family that the database files it under: client 12 in family 5 gives
// {5, 12}. The number is looked up under the platform's current return type, so SetReturnType must
// come first.
ClientFileID_t FindClient(LocalPlatform& platform, int clientId) {
    const std::optional<int> family = platform.flat.database().GetFileId(clientId);
    if (!family)
        throw OfficeError(
            fmt::format("there is no T{} client {}", FormNumber(platform.returnType()), clientId));
    return {*family, clientId};
}

}  // namespace korvan
