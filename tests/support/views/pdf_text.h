// What a PDF file says, page by page, as poppler's pdftotext reads it with the layout kept.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace korvan::test {

// In UTF-8. Throws when the file cannot be read as a PDF.
std::vector<std::string> PdfPages(const std::filesystem::path& file);

}  // namespace korvan::test
