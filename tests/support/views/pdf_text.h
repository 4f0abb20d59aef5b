// What a PDF file says, page by page, as poppler's pdftotext reads it with the layout kept.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace korvan::test {

// In UTF-8. Throws when the file cannot be read as a PDF.
std::vector<std::string> PdfPages(const std::filesystem::path& file);

// A word as pdftotext places it, in points from the page's top left corner.
struct PdfWord {
    std::string text;
    double left = 0;
    double right = 0;
    double top = 0;
};

// The words of each page, in reading order. Throws as PdfPages does.
std::vector<std::vector<PdfWord>> PdfWords(const std::filesystem::path& file);

}  // namespace korvan::test
