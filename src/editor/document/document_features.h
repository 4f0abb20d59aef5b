// Work that the document starts but other parts of the editor do. The library's entry plugs them in; the
// commands of one that is absent are disabled. Comparison data, statement totals and parked updates are
// plugged into the client records (records/client/client_hooks.h).
#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "platform/host.h"
#include "platform/types.h"

namespace korvan {

class StatusSheets;

// The financial statements (GIFI). The first two rebuild the document's rows.
class StatementCommands {
public:
    virtual ~StatementCommands() = default;

    virtual void ImportGifiIntoKeywords() = 0;
    virtual void RecomputeGifiTotals() = 0;
    virtual void RemoveGifiTotalRows() = 0;
};

// Data taken from another client's return, after a code choice in this occurrence asked for it.
class LinkedImports {
public:
    virtual ~LinkedImports() = default;

    virtual void ImportRelatedPartyT1(int occurrence) = 0;
    virtual void ImportRelatedPartyT2(int occurrence) = 0;
    virtual void ImportT1Adjustment(int occurrence, int mode) = 0;
    virtual void ImportRc65(int occurrence) = 0;
    virtual void ImportOtherDependant(int occurrence) = 0;
    virtual void ImportDisabilityCertificate(int occurrence) = 0;
};

// What became of a delivery of update packages.
enum class UpdateDelivery {
    Delivered,  // applied, or parked while someone else has the family open
    // One was refused, and the preparer has been told why: the filed-return guard refused it, and it
    // waits with those after it; or its number no longer names the client it was made for.
    Refused,
    Damaged,  // the buffer cannot be read; nothing was applied
    Failed,   // a return could not be opened or saved
};

class UpdatePackages {
public:
    virtual ~UpdatePackages() = default;

    // Called while no client is open.
    [[nodiscard]] virtual UpdateDelivery UpdateKeywordsWithChangesFromOneUpdateBuffer(ByteSpan buffer) = 0;
};

// The CRA's notices and tax data for the clients that the host has marked in its list. True when the
// service's response was read.
class MarkedClientExchanges {
public:
    virtual ~MarkedClientExchanges() = default;

    virtual bool GetMarkedNOA(std::span<const int> clientIds) = 0;
    virtual bool GetMarkedTDDData(std::span<const int> clientIds) = 0;
};

// One print job of keyword listings, a page set for each client: the rows of the document as they stand.
class ListingJob {
public:
    virtual ~ListingJob() = default;

    // Asks for the printer and starts the document. False when cancelled, or nothing can print.
    [[nodiscard]] virtual bool PreRun() = 0;
    // The heading in the editor's encoding; the status line is that of `client`. False once the job has
    // failed: nothing more is printed.
    [[nodiscard]] virtual bool RunPageSet(std::string_view heading, const ClientFileID_t& client) = 0;
    // Ends the document unless the job failed. False when it failed, or the document did not reach its
    // printer or file whole.
    [[nodiscard]] virtual bool EndRun() = 0;
};

class KeywordListings {
public:
    virtual ~KeywordListings() = default;

    virtual std::unique_ptr<ListingJob> MakeListingJob() = 0;
};

struct DocumentFeatures {
    StatementCommands* statements = nullptr;
    LinkedImports* linkedImports = nullptr;
    UpdatePackages* updates = nullptr;
    StatusSheets* status = nullptr;
    MarkedClientExchanges* government = nullptr;
    KeywordListings* listings = nullptr;  // without: batch printing fails
};

}  // namespace korvan
