// The arguments of the korvan program.
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"

namespace korvan {

// A batch job to run with no window: `korvan batch JOB [options] [CLIENT...]`. Without clients it takes
// every client of the tax year.
struct BatchLine {
    enum class Job { Export, Renumber, Convert, Print };

    Job job = Job::Export;
    std::vector<int> clients = {};
    std::optional<std::filesystem::path> out = {};  // the file that the job writes
    bool mail = false;                              // export: agree to mail the file to support
    std::string description = {};
    std::string comment = {};
    std::optional<int> low = {};  // renumber: the range of the new numbers
    std::optional<int> high = {};
};

struct CommandLine {
    enum class Action { Run, Batch, ShowHelp, ShowVersion, Refuse };

    Action action = Action::Run;
    std::string refusal = {};  // one line

    // What is not given stays as it was in the last run.
    std::optional<std::filesystem::path> dataFolder = {};
    std::optional<ReturnType> type = {};
    std::optional<int> year = {};
    std::optional<Language> language = {};
    std::optional<int> client = {};
    BatchLine batch = {};  // for Action::Batch
};

// Without the program's name. An option's value follows it, or an equals sign. --help wins over the rest,
// keeping only the language and the data folder.
CommandLine ParseCommandLine(std::span<const std::string_view> arguments);

std::string Usage(Language language);

}  // namespace korvan
