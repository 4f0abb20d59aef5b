// The names of the office's data folder that more than one side relies on: the folder of a return type's
// year, and the folders beside its family files in which the exchange keeps a family's web data and pages.
// A renumbered family takes those with it, so every side names them from here.
#pragma once

#include <fmt/format.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/types.h"

namespace korvan::data_folders {

// Web data lies in a file named for the family head's number.
inline constexpr std::string_view kWebData = "webdata";
inline constexpr std::string_view kNoticePages = "noa-adc";
inline constexpr std::string_view kCorrespondencePages = "cor-file";
// The folders whose pages are named for their family.
inline constexpr std::string_view kPageFolders[] = {kNoticePages, kCorrespondencePages};

// What the name of every page of the family begins with.
inline std::string PagePrefix(int familyId) {
    return std::to_string(familyId) + '-';
}

inline std::filesystem::path TypeFolder(const std::filesystem::path& dataFolder, ReturnType type) {
    return dataFolder / fmt::format("T{}", FormNumber(type));
}

inline std::filesystem::path YearFolder(const std::filesystem::path& dataFolder, ReturnType type,
                                        int taxYear) {
    return TypeFolder(dataFolder, type) / std::to_string(taxYear);
}

}  // namespace korvan::data_folders
