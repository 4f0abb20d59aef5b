// What the two download modes of the comparison data ask of the windows.
//
// Each answers nothing when the preparer cancels.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "exchange/comparison/comparison_choice.h"

namespace korvan {

struct QuebecAccess {
    std::string sin;  // as typed
    std::string accessCode;
};

class DownloadDialogs {
public:
    virtual ~DownloadDialogs() = default;

    // Download again, or use what the last download stored.
    virtual std::optional<DataSource> AskQuebecSource(DataSource preset) = 0;
    virtual std::optional<DataSource> AskCraSource(ReturnType type, DataSource preset) = 0;
    // The number and the code with which Revenu Québec is asked.
    virtual std::optional<QuebecAccess> AskQuebecAccess(const QuebecAccess& preset) = 0;
    // A downloaded document kept on this computer, read in place of a download.
    virtual std::optional<std::filesystem::path> ChooseDownloadedDocument() = 0;
};

}  // namespace korvan
