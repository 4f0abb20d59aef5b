// The GIFI02 text file in which bookkeeping programs hand over financial statements:
//
//     "GIFI02",...        the identification, up to 23 fields
//     1001,2500           a code, its amount and optionally a column (1-19) or a schedule (from 20)
//     "GIFI02"            a separator
//     Any text            the notes
#pragma once

#include <filesystem>
#include <variant>

#include "gifi/gifi_table.h"

namespace korvan {

struct GifiHeader {
    std::string name;
    std::string yearEnd;  // "2025-12-31"; empty when the file does not say
    std::string created;  // "2026-02-14 09:30"
};

struct GifiFile {
    GifiHeader header;
    GifiTable table;  // without the items that belong to no statement
    std::vector<std::string> notes;
};

enum class GifiFileError {
    CannotOpen = 900,
    NotGifi = 989,  // also one that is binary, damaged, or holds neither an item nor a note
};

struct GifiFileFault {
    GifiFileError error = GifiFileError::NotGifi;
    // Of a damaged file, the first line that does not hold a code and its amount, or a last line that no
    // line end closes; counted from 1, the identification being line 1. 0 when no one line is at fault.
    int line = 0;
};

// A file that is damaged anywhere gives nothing, so that no part of it comes in.
[[nodiscard]] std::variant<GifiFile, GifiFileFault> ImportGifiFile(const std::filesystem::path& path);
[[nodiscard]] std::variant<GifiFile, GifiFileFault> ParseGifiFile(std::string_view content);

// Quotes keep commas; a doubled quote is no escape but starts the next field.
std::vector<std::string> SplitGifiFields(std::string_view line);

}  // namespace korvan
