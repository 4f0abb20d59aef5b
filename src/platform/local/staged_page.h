// A page that takes its place with a family file's commit, such as a notice beside the notice's records.
//
// The page is prepared in the type's unfinished folder under the office's change lock. Before the commit a
// record is written down holding the page, its place and what the commit gives the member's records; after
// it the page is moved to its place and the record struck out. Whoever next takes the lock finds a record
// that a kill left, and puts the page in place only when the family file holds those records: a kill
// leaves the records with their page, or neither.
#pragma once

#include "platform/local/family_store.h"
#include "platform/local/unfinished_changes.h"

namespace korvan {

class StagedPage {
public:
    using Records = std::vector<std::pair<RecordKey, std::optional<Bytes>>>;

    // Waits for the change lock, and first finishes what a killed commit of a page left. Throws sql::Error.
    StagedPage(ClientDatabase& clients, int familyId, int taxYear, int clientId,
               const std::filesystem::path& target);
    // A page that was written down but not put in place is settled as the family file then stands.
    ~StagedPage();
    StagedPage(const StagedPage&) = delete;
    StagedPage& operator=(const StagedPage&) = delete;

    int clientId() const { return clientId_; }
    // Where the page is to be written.
    const std::filesystem::path& prepared() const { return prepared_; }

    // Before the commit, with what it gives the member's records. False, writing nothing, when no page
    // was prepared. Throws sql::Error.
    bool WriteDown(Records records);
    // After the commit.
    void PutInPlace();

private:
    ClientDatabase& clients_;
    ChangeLock lock_;
    UnfinishedRecords records_;
    int familyId_;
    int taxYear_;
    int clientId_;
    std::filesystem::path target_;
    std::filesystem::path prepared_;
    std::optional<UnfinishedChange> written_;
};

// Puts the page of a record that a kill left in place when the family file holds the records it names,
// and otherwise drops it. Under the change lock; throws sql::Error.
void FinishStagedPage(ClientDatabase& clients, UnfinishedRecords& records, const UnfinishedChange& change);
// Settles every page that waits in the folder and strikes out the records of those settled. Under the change
// lock, before anything that moves the records or pages that a waiting page names.
void FinishStagedPages(ClientDatabase& clients, UnfinishedRecords& records);

}  // namespace korvan
