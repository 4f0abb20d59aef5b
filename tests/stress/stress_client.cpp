// A workstation without a window for scripts/stress: the real platform layer, saving durably, and the real
// document, driven as a preparer would drive it. Each client that it makes counts its saves in two places
// that a save changes together: its first name, "S<n>", which the client list shows too, and amount 13150.
// Update packages count in amount 13749.
//
//     stress_client create OFFICE FAMILIES      makes one-person families; prints "client ID" for each
//     stress_client edit OFFICE ID SAVES        saves the next counts; prints "saved N" once N is stored
//     stress_client deliver OFFICE ID COUNT     delivers updates 1 to COUNT; prints "delivered N"
//     stress_client check OFFICE ID             prints "client N list N updates N"; fails if they disagree
//     stress_client park OFFICE ID COUNT        parks COUNT packages that each add an occurrence of 12508,
//                                               as the update library does while the family is held
//     stress_client applied OFFICE ID           opens the client, which applies what is parked; prints
//                                               "applied N parked N": the occurrences and what still waits
//     stress_client park-mixed OFFICE           parks packages of two years for the three members of the
//                                               sample office's first family, deletes the child, opens the
//                                               head, then the spouse the year before; prints
//                                               "applied N, the year before N, parked N"
//     stress_client refuse OFFICE ID full|read-only|read-only-file
//                                               saves onto a full disk, into a read-only folder or into
//                                               a family file that was read-only when the client was
//                                               opened, which must fail and keep the edit; then saves it
//                                               once that ends
//     stress_client remove OFFICE ID [TYPE]      deletes the client from every tax year; prints "removed ID"
//     stress_client remove-failing OFFICE ID held|commit
//                                               deletes the client while another connection holds the write
//                                               lock of the family file of its latest year, or while every
//                                               commit fails; prints "unfinished" or "refused" with the
//                                               error, or fails when the deletion says it succeeded
//     stress_client early OFFICE                 reads the client list and prints "ready"; at a line on its
//                                               input opens, edits and saves each client it listed, and makes
//                                               a new family head numbered from 100, printing "saved ID",
//                                               "added ID", "gone ID" or "refused ID: message" for each
//                                               ("refused new: message" for the new one); fails on a
//                                               failure that it is not told
//     stress_client notices OFFICE ID...         fetches the clients' CRA notices from the answers of the
//                                               office's folder "services"; prints "told: TEXT" for each
//                                               message to the preparer, then "fetched"
//
// Every line is flushed as it is printed, so what a killed process printed is what it had acknowledged.
#include <fmt/format.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <thread>

#include "editor/updates/keyword_updates.h"
#include "exchange/cra/cra_exchanges.h"
#include "host/batch_command.h"
#include "host/cra_service.h"
#include "host/office_setup.h"
#include "kernel/catalogue/keywords.h"
#include "kernel/store/values.h"
#include "kernel/text/numbers.h"
#include "kernel/text/strings.h"
#include "platform/local/data_layout.h"
#include "platform/local/sql.h"
#include "support/editor/preparer.h"
#include "support/platform/disk_faults.h"
#include "support/records/stored_client.h"

namespace korvan::test {
namespace {

constexpr int kSaveCount = 13150;
constexpr int kUpdateCount = 13749;
constexpr int kAddedOccurrence = 12508;

struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

int Number(std::string_view text) {
    int number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size())
        throw Failure("not a number: " + std::string(text));
    return number;
}

void Say(const std::string& line) {
    std::cout << line << std::endl;
}

OfficeOptions In(const std::filesystem::path& office, int taxYear = OfficeOptions().year) {
    return {.year = taxYear,
            .sharedFolder = office,
            .user = "Stress" + std::to_string(getpid()),
            .durable = true};
}

// The office's own clients, one per workstation process.
class Desk {
public:
    explicit Desk(const std::filesystem::path& office) : pat_(In(office)) {}
    Desk(const std::filesystem::path& office, int taxYear) : pat_(In(office, taxYear)) {}

    // Another workstation may hold the family for a moment, to deliver an update.
    void Open(int clientId) {
        for (int attempt = 0; attempt < 200; ++attempt) {
            if (pat_.Open(clientId))
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        throw Failure("client " + std::to_string(clientId) + " could not be opened");
    }

    int Count(int keyword) const {
        const KwDataItem* item = pat_.doc.taxReturn().values(keyword).first();
        return item ? static_cast<int>(TextToDouble(item->value)) : 0;
    }

    std::string FirstName() const {
        const KwDataItem* item = pat_.doc.taxReturn().values(kw::FirstName).first();
        return item ? item->value : std::string();
    }

    // The first name that the client list shows: the second half of the name record.
    std::string ListedFirstName(int clientId) const {
        const std::optional<CZqDbRec> row = pat_.office.flat.database().GetZqDbRec(clientId);
        if (!row)
            throw Failure("client " + std::to_string(clientId) + " is not in the client list");
        return std::string(TrimBlanks(std::string_view(row->name).substr(30)));
    }

    void Edit(int count) {
        if (!pat_.Put(kw::FirstName, "S" + std::to_string(count)) ||
            !pat_.Put(kSaveCount, std::to_string(count)))
            throw Failure("the edit was refused");
    }

    bool Save() { return pat_.Save(); }
    bool modified() const { return pat_.doc.isModified(); }
    std::vector<std::string> TakeMessages() { return pat_.prompts.TakeShown(); }

    bool Deliver(int clientId, int count) {
        const int familyId = pat_.office.flat.database().GetFileId(clientId).value_or(clientId);
        const UpdatePackage package{
            .familyId = familyId,
            .clientId = clientId,
            .groups = {{.keywords = {{kUpdateCount, std::to_string(count), 0, UpdateMode::First}}}}};
        return pat_.doc.OnKeywordImportAndUpdate(
                   pat_.office.platform.update.WriteUpdateBuffer({{package}})) == UpdateDelivery::Delivered;
    }

    int taxYear() const { return pat_.doc.kernel().globals().taxYear; }

    bool Park(int clientId, int count) {
        const int familyId = pat_.office.flat.database().GetFileId(clientId).value_or(clientId);
        const UpdatePackage package{.familyId = familyId,
                                    .clientId = clientId,
                                    .groups = {{.keywords = {{kAddedOccurrence, "", 3}}}}};
        return ParkBuffer(familyId, taxYear(), std::vector(static_cast<std::size_t>(count), package));
    }

    // As the update library parks a buffer while the family is held: after those parked before it.
    bool ParkBuffer(int familyId, int year, const std::vector<UpdatePackage>& packages) {
        const std::unique_ptr<CFamFile> family = pat_.office.flat.OpenFamFile(familyId, year);
        return family && family->AppendToSection(kPendingUpdatesSection,
                                                 pat_.office.platform.update.WriteUpdateBuffer(packages)) ==
                             FlatError::None;
    }

    int Occurrences(int keyword) const { return pat_.doc.taxReturn().values(keyword).count(); }

    // Nothing when what waits cannot be read.
    std::optional<std::size_t> Parked(int clientId) {
        const int familyId = pat_.office.flat.database().GetFileId(clientId).value_or(clientId);
        const std::optional<std::vector<UpdatePackage>> packages = ParkedIn(familyId, taxYear());
        return packages ? std::optional(packages->size()) : std::nullopt;
    }

    // What waits in the family's file of the year, in its order; nothing when it cannot be read.
    std::optional<std::vector<UpdatePackage>> ParkedIn(int familyId, int year) {
        const std::unique_ptr<CFamFile> family = pat_.office.flat.OpenFamFile(familyId, year);
        if (!family)
            return std::nullopt;
        const RecordData parked = family->ReadSection(kPendingUpdatesSection);
        if (parked.unreadable())
            return std::nullopt;
        if (parked.bytes.empty())
            return std::vector<UpdatePackage>{};
        return pat_.office.platform.update.ReadUpdateBuffer(parked.bytes);
    }

    FlatError Delete(int clientId) { return pat_.office.flat.DeleteClient(clientId); }

    std::filesystem::path FamilyFile(int clientId) const {
        const int familyId = pat_.office.flat.database().GetFileId(clientId).value_or(clientId);
        return DataLayout{pat_.office.folder(), ReturnType::T1}.familyFile(
            familyId, pat_.doc.kernel().globals().taxYear);
    }

private:
    Preparer pat_;
    KeywordUpdates updates_{pat_.doc};
};

void Create(const std::filesystem::path& office, int families) {
    TestOffice desk(In(office));
    for (int n = 0; n < families; ++n)
        Say("client " + std::to_string(StoreClient(desk, "102=Stress 103=S0 13150=0")));
}

void Edit(const std::filesystem::path& office, int clientId, int saves) {
    Desk desk(office);
    desk.Open(clientId);
    const int first = desk.Count(kSaveCount) + 1;
    for (int count = first; count < first + saves; ++count) {
        desk.Edit(count);
        if (!desk.Save())
            throw Failure("save " + std::to_string(count) + " failed");
        Say("saved " + std::to_string(count));
    }
}

void Deliver(const std::filesystem::path& office, int clientId, int count) {
    Desk desk(office);
    for (int n = 1; n <= count; ++n) {
        if (!desk.Deliver(clientId, n))
            throw Failure("update " + std::to_string(n) + " was not delivered");
        Say("delivered " + std::to_string(n));
    }
}

void Check(const std::filesystem::path& office, int clientId) {
    Desk desk(office);
    desk.Open(clientId);
    const int saves = desk.Count(kSaveCount);
    const std::string name = desk.FirstName();
    const std::string listed = desk.ListedFirstName(clientId);
    Say("client " + std::to_string(saves) + " list " +
        listed.substr(std::min<std::size_t>(1, listed.size())) + " updates " +
        std::to_string(desk.Count(kUpdateCount)));
    if (name != "S" + std::to_string(saves) || listed != name)
        throw Failure("the first name " + name + ", the list's " + listed + " and the count " +
                      std::to_string(saves) + " disagree");
}

void Park(const std::filesystem::path& office, int clientId, int count) {
    Desk desk(office);
    if (!desk.Park(clientId, count))
        throw Failure("the packages could not be parked");
    Say("parked " + std::to_string(count));
}

void Applied(const std::filesystem::path& office, int clientId) {
    Desk desk(office);
    desk.Open(clientId);
    const std::optional<std::size_t> parked = desk.Parked(clientId);
    if (!parked)
        throw Failure("what is parked cannot be read");
    Say("applied " + std::to_string(desk.Occurrences(kAddedOccurrence)) + " parked " +
        std::to_string(*parked));
}

// Packages of two years and three members parked in one family in three buffers, the first of which is
// the child's, who is then deleted: the head's opening must apply each of the head's once, and each of the
// year before must be applied once in that year, whether that opening or the spouse's of that year does it.
void ParkMixed(const std::filesystem::path& office) {
    constexpr int kFamily = 1;
    constexpr int kHead = 1;
    constexpr int kSpouse = 2;
    constexpr int kChild = 3;
    int year = 0;
    int applied = 0;
    {
        Desk desk(office);
        year = desk.taxYear();
        const auto package = [](int clientId, int taxYear) {
            return UpdatePackage{.taxYear = taxYear,
                                 .familyId = kFamily,
                                 .clientId = clientId,
                                 .groups = {{.keywords = {{kAddedOccurrence, "", 3}}}}};
        };
        if (!desk.ParkBuffer(kFamily, year,
                             {package(kChild, 0), package(kSpouse, year - 1), package(kHead, 0)}) ||
            !desk.ParkBuffer(kFamily, year, {package(kHead, year)}) ||
            !desk.ParkBuffer(kFamily, year, {package(kHead, 0), package(kSpouse, year - 1)}))
            throw Failure("the packages could not be parked");
        if (desk.Delete(kChild) != FlatError::None)
            throw Failure("client " + std::to_string(kChild) + " could not be deleted");
        desk.Open(kHead);
        applied = desk.Occurrences(kAddedOccurrence);
    }
    Desk before(office, year - 1);
    before.Open(kSpouse);
    std::size_t parked = 0;
    for (const int parkedIn : {year, year - 1}) {
        const std::optional<std::vector<UpdatePackage>> waiting = before.ParkedIn(kFamily, parkedIn);
        if (!waiting)
            throw Failure("what is parked cannot be read");
        parked += waiting->size();
    }
    Say(fmt::format("applied {}, the year before {}, parked {}", applied,
                    before.Occurrences(kAddedOccurrence), parked));
}

void Refuse(const std::filesystem::path& office, int clientId, std::string_view fault) {
    if (fault != "full" && fault != "read-only" && fault != "read-only-file")
        throw Failure("no such fault: " + std::string(fault));
    Desk desk(office);
    const std::filesystem::path file = desk.FamilyFile(clientId);
    // As in an office of another user's, the file is read-only from before the client is opened.
    std::optional<ReadOnly> readOnlyFile;
    if (fault == "read-only-file")
        readOnlyFile.emplace(file);
    desk.Open(clientId);
    const int count = desk.Count(kSaveCount) + 1;
    desk.Edit(count);
    desk.TakeMessages();
    bool saved = false;
    if (fault == "full") {
        const FullDisk full;
        saved = desk.Save();
    } else if (fault == "read-only") {
        const ReadOnly readOnly(file.parent_path());
        saved = desk.Save();
    } else {
        saved = desk.Save();
        readOnlyFile.reset();
    }
    const std::vector<std::string> told = desk.TakeMessages();
    if (saved || !desk.modified() || told.empty())
        throw Failure("a save under the fault " + std::string(fault) + " was not refused, told and kept");
    Say("refused " + std::to_string(count) + ": " + told.front());
    if (!desk.Save())
        throw Failure("the edit could not be saved once the fault had gone");
    Say("saved " + std::to_string(count));
}

void Remove(const std::filesystem::path& office, int clientId, ReturnType type) {
    OfficeOptions options = In(office);
    options.type = type;
    TestOffice desk(options);
    if (const FlatError error = desk.flat.DeleteClient(clientId); error != FlatError::None)
        throw Failure("the client could not be deleted: error " + std::to_string(static_cast<int>(error)));
    Say("removed " + std::to_string(clientId));
}

// A deletion that cannot change every year is told as unfinished, or as refused when nothing changed.
void RemoveFailing(const std::filesystem::path& office, int clientId, std::string_view fault) {
    if (fault != "held" && fault != "commit")
        throw Failure("no such fault: " + std::string(fault));
    TestOffice desk(In(office));
    const std::optional<CZqDbRec> row = desk.flat.database().GetZqDbRec(clientId);
    if (!row)
        throw Failure("client " + std::to_string(clientId) + " is not in the client list");
    std::optional<sql::Database> held;
    if (fault == "held") {
        const DataLayout layout{desk.folder(), ReturnType::T1};
        const std::vector<int> years = layout.yearsOf(row->familyId).value_or(std::vector<int>{});
        if (years.size() < 2)
            throw Failure("client " + std::to_string(clientId) + " has fewer than two years");
        held.emplace(layout.familyFile(row->familyId, years.back()), sql::Text(""), false);
        held->Run("BEGIN IMMEDIATE");
    }
    desk.faults.commits = fault == "commit";
    const FlatError error = desk.flat.DeleteClient(clientId);
    if (error == FlatError::None)
        throw Failure("the deletion under the fault " + std::string(fault) + " said it succeeded");
    Say(fmt::format("{} {}", error == FlatError::Unfinished ? "unfinished" : "refused",
                    static_cast<int>(error)));
}

// A workstation that opened the office before another one was killed, and works on it after.
void Early(const std::filesystem::path& office) {
    Preparer pat(In(office));
    pat.doc.kernel().globals().newClientNumberLow = 100;
    // As the program's start does.
    std::ignore = pat.office.flat.Settle();
    // The list as the window showed it before the kill.
    const std::optional<std::vector<ClientListRow>> rows = pat.office.flat.database().ListClients({});
    if (!rows)
        throw Failure("the client list could not be read");
    Say("ready");
    std::string line;
    std::getline(std::cin, line);
    const auto told = [&](int clientId) {
        const std::vector<std::string> shown = pat.prompts.TakeShown();
        if (shown.empty())
            throw Failure("client " + std::to_string(clientId) + " failed without a word");
        Say("refused " + std::to_string(clientId) + ": " + shown.front());
    };
    for (const ClientListRow& row : *rows) {
        const int clientId = row.client.clientId;
        pat.prompts.TakeShown();
        if (!pat.Open(clientId)) {
            // Renumbered meanwhile, as the client list then shows.
            if (!pat.office.flat.database().GetZqDbRec(clientId))
                Say("gone " + std::to_string(clientId));
            else
                told(clientId);
            continue;
        }
        if (!pat.Put(kSaveCount, "7") || !pat.Save()) {
            told(clientId);
            continue;
        }
        Say("saved " + std::to_string(clientId));
    }
    pat.prompts.TakeShown();
    int added = 0;
    try {
        added = pat.NewClient("Early", "Eve");
    } catch (const std::runtime_error& refusal) {
        // As the preparer was told it, or that nothing was.
        Say(std::string("refused new: ") + refusal.what());
        return;
    }
    if (!pat.Save())
        told(added);
    else
        Say("added " + std::to_string(added));
}

// The preparer signs in for the clients given, and the service answers as the office's files say.
class NoticeDesk final : public CraServiceDialogs, public GovernmentServices {
public:
    NoticeDesk(const std::filesystem::path& office, std::vector<int> clientIds) : pat_(In(office)) {
        std::string subject;
        for (const int clientId : clientIds) {
            const std::optional<CZqDbRec> client = pat_.office.flat.database().GetZqDbRec(clientId);
            if (!client)
                throw Failure("client " + std::to_string(clientId) + " is not in the client list");
            choice_.sins.push_back(std::to_string(client->sin));
            subject_ += fmt::format("<Sin>{:09}</Sin>", client->sin);
        }
        choice_.clientIds = std::move(clientIds);
        choice_.token = "stress";
        pat_.office.context.services = this;
    }

    void Fetch() {
        CraExchanges exchanges(pat_.doc.kernel(), *this);
        if (!exchanges.GetMarkedNOA(choice_.clientIds))
            throw Failure("the notices were not fetched");
        for (const std::string& message : pat_.prompts.TakeShown())
            Say("told: " + message);
    }

    std::optional<CraIndividualsChoice> ChooseIndividuals(CraService, int, std::span<const int>) override {
        return choice_;
    }
    std::optional<CraCorporationChoice> ChooseCorporation(CraCorporationKind, int) override { return {}; }
    CBatchProgressDlg& OpenProgressWindow() override { return progress_; }

    int SendCraRequest(GovernmentMessageId, CraWebServiceRequest&) override { return kFailed; }
    int SendCraDownload(GovernmentMessageId message, CraDownloadRequest& request) override {
        return AnswerCraDownload(CraAnswerFolder(pat_.office.folder()), message, subject_, request);
    }
    int SendRqTaxData(std::string&) override { return kFailed; }

private:
    Preparer pat_;
    CraIndividualsChoice choice_;
    std::string subject_;
    TerminalProgress progress_{stdout};
};

ReturnType TypeNamed(std::string_view name) {
    for (const ReturnType type : kReturnTypes)
        if (name == "t" + std::to_string(FormNumber(type)))
            return type;
    throw Failure("no such return type: " + std::string(name));
}

int Run(std::span<char* const> arguments) {
    const auto argument = [&](std::size_t n) {
        if (n >= arguments.size())
            throw Failure("too few arguments; see the head of stress_client.cpp");
        return std::string_view(arguments[n]);
    };
    const std::string_view command = argument(1);
    const std::filesystem::path office = argument(2);
    if (command == "create")
        Create(office, Number(argument(3)));
    else if (command == "edit")
        Edit(office, Number(argument(3)), Number(argument(4)));
    else if (command == "deliver")
        Deliver(office, Number(argument(3)), Number(argument(4)));
    else if (command == "check")
        Check(office, Number(argument(3)));
    else if (command == "park")
        Park(office, Number(argument(3)), Number(argument(4)));
    else if (command == "applied")
        Applied(office, Number(argument(3)));
    else if (command == "park-mixed")
        ParkMixed(office);
    else if (command == "remove")
        Remove(office, Number(argument(3)), arguments.size() > 4 ? TypeNamed(argument(4)) : ReturnType::T1);
    else if (command == "remove-failing")
        RemoveFailing(office, Number(argument(3)), argument(4));
    else if (command == "early")
        Early(office);
    else if (command == "refuse")
        Refuse(office, Number(argument(3)), argument(4));
    else if (command == "notices") {
        std::vector<int> clientIds;
        for (std::size_t n = 3; n < arguments.size(); ++n)
            clientIds.push_back(Number(argument(n)));
        NoticeDesk(office, std::move(clientIds)).Fetch();
        Say("fetched");
    } else
        throw Failure("no such command: " + std::string(command));
    return 0;
}

}  // namespace
}  // namespace korvan::test

int main(int argc, char** argv) {
    try {
        return korvan::test::Run({argv, static_cast<std::size_t>(argc)});
    } catch (const std::exception& failure) {
        std::cerr << "stress_client: " << failure.what() << '\n';
        return 1;
    }
}
