// The arguments of the korvan program.
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/types.h"

namespace korvan {

struct CommandLine {
    enum class Action { Run, ShowHelp, ShowVersion, Refuse };

    Action action = Action::Run;
    std::string refusal = {};  // one line

    // What is not given stays as it was in the last run.
    std::optional<std::filesystem::path> dataFolder = {};
    std::optional<ReturnType> type = {};
    std::optional<int> year = {};
    std::optional<Language> language = {};
    std::optional<int> client = {};
};

// Without the program's name. An option's value follows it, or an equals sign.
CommandLine ParseCommandLine(std::span<const std::string_view> arguments);

std::string Usage();

}  // namespace korvan
