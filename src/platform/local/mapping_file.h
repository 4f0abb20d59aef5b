// The mapping files of the system folder, with which the suite's programs speak to the government
// services: named values (the software identification, the service keys) and the rows that say which
// element of a delivered document becomes which keyword. data/README.md describes the form.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace korvan {

struct MappingRow {
    std::string kind;  // the first word: "slip", "box", "field" ...
    std::vector<std::string> fields;
};

struct MappingFile {
    std::map<std::string, std::string, std::less<>> values;
    std::vector<MappingRow> rows;

    // Nothing when the file is missing or cannot be read.
    static std::optional<MappingFile> Read(const std::filesystem::path& path);
};

}  // namespace korvan
