/*
 * Builds paths from the data folder and return type alone, without asking a database. The tax
 * years are read from the folder names at each call, and a family's years are those in which its
 * file exists.
 */
#include "platform/local/data_layout.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>

#include "platform/data_folders.h"
#include "platform/files.h"

namespace korvan {
namespace fs = std::filesystem;

fs::path DataLayout::typeFolder() const {
    return data_folders::TypeFolder(dataFolder, type);
}

fs::path DataLayout::yearFolder(int taxYear) const {
    return data_folders::YearFolder(dataFolder, type, taxYear);
}

fs::path DataLayout::webData(int clientId, int taxYear) const {
    return yearFolder(taxYear) / data_folders::kWebData / std::to_string(clientId);
}

fs::path DataLayout::familyFile(int familyId, int taxYear) const {
    constexpr std::string_view kLetters = "PCTS";
    // Letters follow the type's number from 1: type 2, family 12 and year 2005 give 12.C05. A
    // number outside 1 to 4 makes at() throw.
    const char letter = kLetters.at(static_cast<std::size_t>(type) - 1);
    return yearFolder(taxYear) / fmt::format("{}.{}{:02}", familyId, letter, taxYear % 100);
}

fs::path DataLayout::lockFile(int familyId) const {
    return typeFolder() / "locks" / fmt::format("{}.lock", familyId);
}

std::optional<std::vector<int>> DataLayout::years() const {
    std::vector<int> years;
    std::error_code error;
    // A failed open or step ends the loop early, so the error is checked afterwards, lest some
    // years pass for all.
    for (fs::directory_iterator entry(typeFolder(), error), end; entry != end; entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        int year = 0;
        std::from_chars(name.data(), name.data() + name.size(), year);
        std::error_code ignored;
        // The name must read back unchanged: 2023 counts, 2023-old and 02023 do not.
        if (name == std::to_string(year) && entry->is_directory(ignored))
            years.push_back(year);
    }
    if (error)
        return std::nullopt;
    std::ranges::sort(years);
    return years;
}

std::optional<std::vector<int>> DataLayout::yearsOf(int familyId) const {
    std::optional<std::vector<int>> years = this->years();
    if (years)
        std::erase_if(*years, [&](int year) { return !FileExists(familyFile(familyId, year)); });
    return years;
}

}  // namespace korvan
