// The printer of `korvan batch print`: the keyword listings go to a PDF file, with no display. While it
// lives it is the document's printer of listings.
#pragma once

#include <QGuiApplication>
#include <filesystem>
#include <memory>

#include "views/print/page_sink.h"
#include "views/print/print_features.h"

namespace korvan {

class CCkwDoc;

class BatchPrinter {
public:
    // The document outlives the printer. Without an application yet, it starts one that draws off screen.
    BatchPrinter(CCkwDoc& doc, const std::filesystem::path& file);
    ~BatchPrinter();
    BatchPrinter(const BatchPrinter&) = delete;
    BatchPrinter& operator=(const BatchPrinter&) = delete;

private:
    CCkwDoc& doc_;
    std::unique_ptr<QGuiApplication> application_;
    PdfDestination destination_;
    ListingPrinter printer_;
};

}  // namespace korvan
