// Fills the comparison lists with what the comparison mode names: another year, a plan, the spouse,
// another client, a template, a member of a transfer file, or downloaded tax data.
//
// The mode, the other client's number and the plan are kernel globals, because the setup keeps them. The
// loader remembers the chosen template or transfer-file member, so that a reload repeats the choice. A
// client whom the user may not see is never loaded. Another client is the one chosen, not whoever holds
// the number later: once another workstation gave it to someone else, the comparison ends and the preparer
// is told. While it lives it is the records' comparison data.
#pragma once

#include <filesystem>
#include <map>

#include "kernel/setup/kernel_globals.h"
#include "records/client/client_hooks.h"
#include "records/stream/keyword_stream.h"

namespace korvan {

class CFamFile;
class CFamMemAllData;
class ClientRecords;
class EditorKernel;

// Tax data that a government service supplies for the open client.
class DownloadSource {
public:
    virtual ~DownloadSource() = default;

    // Asks and downloads only when `interactive`. Nothing when there is no data; the source may then have
    // set the comparison mode back to None.
    virtual std::optional<KeywordStream> Load(int clientId, bool interactive) = 0;
};

// Where a mode finds its data in a family file.
struct RhsRecord {
    int type = 0;
    int year = 0;
    int plan = 0;
};
// Nothing for a mode that reads no family file.
std::optional<RhsRecord> GetRhsRecordForMode(const KernelGlobals& globals, int openPlan);

struct RhsRequest {
    bool interactive = false;
    // A template's client id or a transfer-file member's number, and that file; by default the last ones.
    int sourceNumber = 0;
    std::filesystem::path transferPath = {};
};

class ComparisonLoader final : public ComparisonData {
public:
    explicit ComparisonLoader(ClientRecords& records);
    ~ComparisonLoader() override;
    ComparisonLoader(const ComparisonLoader&) = delete;
    ComparisonLoader& operator=(const ComparisonLoader&) = delete;

    // Null takes the source out again. A download mode without one loads nothing.
    void RegisterSource(RhsMode mode, DownloadSource* source) { sources_[mode] = source; }

    // True when data was loaded. A failure is silent, and may leave a client's permanent values behind.
    bool LoadRhsData(const RhsRequest& request);

    void LoadRhsData() override { LoadRhsData(RhsRequest{}); }
    std::string description() const override { return description_; }
    int sourceClientId() const override { return clientId_; }
    std::string GetTransferMemberNote() override;

private:
    int TargetClient() const;
    bool LoadFromSource(const RhsRequest& request);
    bool LoadTemplate();
    bool LoadTransferMember(const std::filesystem::path& path);
    bool LoadDownload(bool interactive);
    bool LoadStoredReturn();
    bool LoadMember(const CFamFile& family, const RhsRecord& record);
    bool IsTheClientChosen(const CFamMemAllData& member, const std::string& nameRecord);
    void PlacePermanentRecord(ByteSpan stored);
    bool PlaceYearRecord(ByteSpan stored, int year);
    bool Place(const KeywordStream& stream, int dataVersion, int year);

    ClientRecords& records_;
    EditorKernel& kernel_;
    KernelGlobals& globals_;
    std::map<RhsMode, DownloadSource*> sources_;

    int clientId_ = 0;
    std::string description_;
    std::string comparedName_;  // of the other client, as last loaded
    std::string chosenName_;    // as its family file keeps it, with its stamp
    int lastSourceNumber_ = 0;
    std::filesystem::path lastTransferPath_;
};

}  // namespace korvan
