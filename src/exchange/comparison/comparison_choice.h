// What happens when the preparer picks a comparison mode: the questions that the mode needs, then the load.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "kernel/setup/kernel_globals.h"

namespace korvan {

class ClientRecords;
class ComparisonLoader;
struct RhsRequest;

// The host command that fetches the open family's transfer file.
inline constexpr int kFetchWebDataCommand = 0x80A7;
// "No web data has been stored for this return."
inline constexpr int kNoWebDataString = 58873;

struct OtherClientChoice {
    enum class Year { Previous, This, Next };

    int clientNumber = 0;
    int plan = 0;
    Year year = Year::This;
};

enum class DataSource { FetchAgain, Stored };
enum class SourceList { Templates, TransferMembers };

// Each answers nothing when it is cancelled.
class ComparisonDialogs {
public:
    virtual ~ComparisonDialogs() = default;

    virtual std::optional<OtherClientChoice> AskOtherClient(const OtherClientChoice& preset) = 0;
    virtual std::optional<std::size_t> ChooseLine(SourceList list, std::span<const std::string> lines) = 0;
    virtual std::optional<DataSource> AskWebDataSource(DataSource preset) = 0;
};

class ComparisonChoice {
public:
    ComparisonChoice(ClientRecords& records, ComparisonLoader& loader, ComparisonDialogs& dialogs)
        : records_(records), loader_(loader), dialogs_(dialogs) {}

    bool hasTemplates() const;
    // Stores the mode, asks whose data is meant and loads it. False when the preparer gives up, or there
    // is nothing to choose from, and nothing was loaded; true even when the source that was chosen holds
    // no data. Web data that cannot be shown leaves no comparison at all; a Revenu Québec download that
    // failed once the preparer had given the access code leaves the comparison that stood before.
    bool SwitchComparison(RhsMode mode);

private:
    std::optional<RhsRequest> ChooseOtherClient();
    std::optional<RhsRequest> ChooseTemplate();
    std::optional<RhsRequest> ChooseTransferMember();

    ClientRecords& records_;
    ComparisonLoader& loader_;
    ComparisonDialogs& dialogs_;
};

}  // namespace korvan
