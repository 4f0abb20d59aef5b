// The invented clients with which a new office starts. They are texts among the system files, in the format
// that data/README.md gives, and reach the data folder through the editor's own save.
#pragma once

#include <filesystem>

namespace korvan {

inline constexpr int kSampleYears[] = {2024, 2025};

// The office is left set to the T1 returns of the later year. Throws OfficeError.
void MakeSampleOffice(const std::filesystem::path& dataFolder, const std::filesystem::path& systemFolder);

}  // namespace korvan
