/*
 * Lends the document a PDF listing printer for as long as one object lives, with an application
 * started for it where none runs yet.
 */
#include "host/batch_printer.h"

#include "editor/document/ckw_doc.h"

namespace korvan {
namespace {

std::unique_ptr<QGuiApplication> OffScreenApplication() {
    // With an application already running the result is null, so the printer owns only one that it
    // started.
    if (QCoreApplication::instance())
        return nullptr;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt keeps referring to the argument count and array while the application lives, so they are
    // static rather than local.
    static int argumentCount = 1;
    static char name[] = "korvan";
    static char* arguments[] = {name, nullptr};
    return std::make_unique<QGuiApplication>(argumentCount, arguments);
}

}  // namespace

BatchPrinter::BatchPrinter(CCkwDoc& doc, const std::filesystem::path& file)
    : doc_(doc),
      application_(OffScreenApplication()),
      destination_(std::filesystem::absolute(file)),
      printer_(doc, destination_) {
    doc_.features.listings = &printer_;
}

BatchPrinter::~BatchPrinter() {
    doc_.features.listings = nullptr;
}

}  // namespace korvan
