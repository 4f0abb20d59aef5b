// Where a batch job may put the file that it writes. The data folder and the system folder hold the
// office's and the program's own files, and an output must never take the place of one: in the data
// folder a job writes only at the top, into a new file or over an earlier output of its own kind, under a
// name that the office does not keep there itself, and it writes nowhere in the system folder.
#pragma once

#include <filesystem>
#include <optional>

namespace korvan {

enum class BatchOutput { Export, Listing };

// Nothing when the job may write `file`. Otherwise the path, with its links and dots resolved, of the
// office's or the program's file or folder that it names or lies in.
std::optional<std::filesystem::path> OfficePathAt(const std::filesystem::path& file, BatchOutput kind,
                                                  const std::filesystem::path& dataFolder,
                                                  const std::filesystem::path& systemFolder);

}  // namespace korvan
