// The super-journal that SQLite writes beside the main database of a commit over two databases, naming
// their journals. Until every journal that names it has been played back, it decides whether the commit
// happened; a kill can leave one that nothing names any more.
#pragma once

#include <filesystem>

namespace korvan::sql {

// The file system for the office's connections: the system's, but for a super-journal, which it makes
// with the office's permissions.
const char* OfficeFileSystem();

// Removes the super-journals in the folder that a commit cut short left and that no journal still needs.
// One that a commit may still be using is kept.
void RemoveStaleSuperJournals(const std::filesystem::path& folder);

}  // namespace korvan::sql
