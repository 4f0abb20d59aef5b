// An SQLite file of the office, damaged as a disk or a copy can damage it, put in its place and read
// through the platform layer as the editor reads it: a family file, the client database, the review tags
// or the document vault, as KORVAN_FUZZ_OFFICE_FILE says. Each input gets fresh connections, and the
// journal that the one before may have left is removed first, so that no input depends on another.
#include <array>

#include "fuzz_target.h"
#include "platform/files.h"
#include "platform/local/client_database.h"
#include "platform/local/local_family_file.h"
#include "platform/local/local_review.h"
#include "platform/local/local_services.h"

namespace korvan {
namespace {

// PathOf places the input under this family and year, and ReadFamily loads the same pair. If they
// differed, the input would never be opened.
constexpr int kFamily = 1;
constexpr int kTaxYear = 2025;

// Counting from 1 lets KORVAN_FUZZ_OFFICE_FILE choose by number: 1 is the family file, 2 the
// client database, 3 the review tags and 4 the vault.
enum class OfficeFile { Family = 1, Clients, Tags, Vault };
// Settled at compile time, so one build of this source reads one kind of file, and the switches
// below take the same branch for each input.
constexpr auto kFile = static_cast<OfficeFile>(KORVAN_FUZZ_OFFICE_FILE);

// A data folder for the whole run, with an empty client database beside the family file.
const Workstation& Station() {
    static const Workstation station = [] {
        Workstation made{.dataFolder = fuzz::ScratchFolder("office"), .durable = false};
        // Only ReadFamily needs a client database besides its input. For Clients the database is
        // the input itself, and the other two readers do not open it.
        if (kFile == OfficeFile::Family)
            fuzz::Require(sql::Succeeds([&] { ClientDatabase(made, {made.dataFolder}).connection(); }),
                          "the client database could not be made");
        return made;
    }();
    return station;
}

std::filesystem::path PathOf(const Workstation& station) {
    const DataLayout layout{station.dataFolder};
    switch (kFile) {
    case OfficeFile::Family: return layout.familyFile(kFamily, kTaxYear);
    case OfficeFile::Clients: return layout.clientDatabase();
    case OfficeFile::Tags: return station.dataFolder / "review" / "tags.db";
    // Leaves the switch for the return at the end, so that the function ends in a return whatever
    // the value.
    case OfficeFile::Vault: break;
    }
    return station.dataFolder / "vault" / "vault.db";
}

void ReadFamily(const Workstation& station) {
    ClientDatabase clients(station, {station.dataFolder});
    // The family file reaches the client database through this function, which holds a reference
    // to it. The database is therefore declared first and destroyed last.
    LocalFamilyFile family([&]() -> ClientDatabase& { return clients; });
    // A damaged file that is refused here is a normal outcome. The members are read only after a
    // load without error.
    if (family.Load(kFamily, kTaxYear) != FlatError::None)
        return;
    for (CFamMemAllData* member : family.members()) {
        static_cast<void>(member->identity());
        static_cast<void>(member->GetYearProcStat());
        static_cast<void>(member->carryForwardStamp());
        // Every type is asked for, whatever the earlier ones returned, so one unreadable record
        // does not keep the others from being tried.
        for (const int type : {rec::Permanent, rec::PlanNotes, rec::PermanentNotes, rec::Year,
                               rec::CarryForward, rec::CalcResults})
            static_cast<void>(member->ReadRec(type));
        static_cast<void>(member->GetMemRecParaMgr(rec::PermanentNotes, 0));
        static_cast<void>(family.GetVarValue(member->clientId(), "LOCK1"));
        static_cast<void>(family.GetPrintQueueField(member->clientId(), "T1", 1));
    }
    static_cast<void>(family.ReadSection(kPendingUpdatesSection));
}

void ReadClients(const Workstation& station) {
    const ClientDatabase clients(station, {station.dataFolder});
    static_cast<void>(clients.damage());
    // The same list is asked for in the default order, by number, and narrowed by letters and by
    // digits, so that an input meets several forms of the query.
    for (const ClientQuery& query : {ClientQuery{.taxYear = kTaxYear},
                                     ClientQuery{.taxYear = kTaxYear, .order = ClientQuery::Order::Number},
                                     ClientQuery{.taxYear = kTaxYear, .search = "Wh"},
                                     ClientQuery{.taxYear = kTaxYear, .search = "046"}})
        if (const auto rows = clients.ListClients(query))
            for (const ClientListRow& row : *rows) {
                // These ids come from the damaged rows and go straight back into the lookups, so
                // they may name a family or client that the file does not hold.
                static_cast<void>(clients.GetFamily(row.client.familyId));
                static_cast<void>(clients.GetSumRec(row.client.clientId, kTaxYear));
                static_cast<void>(clients.IsRestricted(row.client.clientId));
            }
    // Asked even when none of the lists could be read, since these lookups do not depend on a row.
    static_cast<void>(clients.GetZqDbRec(1));
    static_cast<void>(clients.GetNewClientNum(1, 1000));
    static_cast<void>(clients.FindSinDuplicates(46'454'286, 10));
}

void ReadTags(const Workstation& station) {
    const LocalReview review(station);
    // Tags are looked up by fixed client, family and year, not by ids found in the file, so an
    // input reaches the row handling only if it holds rows for these.
    for (const int client : {1, 2, 4}) {
        const ReviewTagInfo info{.clientId = client, .familyId = kFamily, .taxYear = kTaxYear};
        static_cast<void>(review.ReviewTags_CountForInfo(info));
        static_cast<void>(review.ReviewTags_ListForInfo(info));
    }
}

void ReadVault(const Workstation& station) {
    const ReturnType type = ReturnType::T1;
    const LocalVault vault(station, type);
    // Fixed ids here too. Both lookups run for each, whether or not the first one finds anything.
    for (const int client : {1, 2, 3}) {
        static_cast<void>(vault.Find(client));
        static_cast<void>(vault.GetDocVaultClientID(client));
    }
}

}  // namespace
}  // namespace korvan

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace korvan;
    const Workstation& station = Station();
    const std::filesystem::path file = PathOf(station);
    std::filesystem::path journal = file;
    journal += "-journal";
    // SQLite takes a journal beside a database, such as vault.db-journal beside vault.db, as an
    // unfinished change and may roll it back into the file when it is opened. It must be gone
    // before the new bytes are read.
    RemoveFile(journal);
    // The folder may not exist on the first input, so it is made before the file. A failure of
    // either stops the run, as the readers would otherwise work on the wrong file.
    fuzz::Require(CreateFolders(file.parent_path()) && WriteWholeFile(file, fuzz::Input(data, size)),
                  "the office file could not be written");
    // Each reader makes its own database objects and lets them go when it returns, before the next
    // input overwrites the file.
    switch (kFile) {
    case OfficeFile::Family: ReadFamily(station); break;
    case OfficeFile::Clients: ReadClients(station); break;
    case OfficeFile::Tags: ReadTags(station); break;
    case OfficeFile::Vault: ReadVault(station); break;
    }
    return 0;
}
