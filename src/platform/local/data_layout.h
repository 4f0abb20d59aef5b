// Where the files of one return type lie in the data folder.
#pragma once

#include <filesystem>
#include <optional>

#include "platform/types.h"

namespace korvan {

struct DataLayout {
    std::filesystem::path dataFolder;
    ReturnType type = ReturnType::T1;

    std::filesystem::path typeFolder() const;
    std::filesystem::path yearFolder(int taxYear) const;
    std::filesystem::path familyFile(int familyId, int taxYear) const;
    std::filesystem::path lockFile(int familyId) const;
    std::filesystem::path clientDatabase() const { return typeFolder() / "clients.db"; }
    std::filesystem::path auditTrail() const { return typeFolder() / "audit.db"; }
    std::filesystem::path webData(int clientId, int taxYear) const;
    // The records of changes that several files take in turn, until every file has taken its part.
    std::filesystem::path unfinishedFolder() const { return typeFolder() / "unfinished"; }

    // The tax years that have a folder, in order; nothing when the folder cannot be listed.
    std::optional<std::vector<int>> years() const;
    // The tax years for which the family has a file; nothing when the folder cannot be listed.
    std::optional<std::vector<int>> yearsOf(int familyId) const;
};

}  // namespace korvan
