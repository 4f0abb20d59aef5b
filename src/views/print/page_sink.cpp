#include "views/print/page_sink.h"

#include <QPageLayout>
#include <QPrintDialog>

#include "views/dialogs/dialog.h"
#include "views/qt_text.h"

namespace korvan {
namespace {

// Paper that a printer cannot reach at its edges, so that a PDF looks like what comes out of one.
constexpr double kUnprintableInches = 0.25;

}  // namespace

PrinterSink::~PrinterSink() {
    if (painter_.isActive())
        painter_.end();
}

bool PrinterSink::StartDoc(const QString& name) {
    printer_.setDocName(name);
    pagesStarted_ = false;
    return painter_.begin(&printer_);
}

bool PrinterSink::StartPage() {
    if (!painter_.isActive())
        return false;
    if (!pagesStarted_) {
        pagesStarted_ = true;  // begin() started it
        return true;
    }
    return printer_.newPage();
}

bool PrinterSink::EndPage() {
    return painter_.isActive();
}

void PrinterSink::EndDoc() {
    if (painter_.isActive())
        painter_.end();
}

void PrinterSink::AbortDoc() {
    printer_.abort();
    if (painter_.isActive())
        painter_.end();
}

QSize PrinterSink::pageSize() const {
    return printer_.pageLayout().paintRectPixels(printer_.resolution()).size();
}

QSize PrinterSink::resolution() const {
    return {printer_.logicalDpiX(), printer_.logicalDpiY()};
}

std::unique_ptr<PageSink> DialogDestination::Open() {
    QPrintDialog dialog(&printer_, parent_);
    dialog.setWindowTitle(ToQString(Phrase{"Print", "Imprimer"}, language_));
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
    if (RunReturningFocus(dialog) != QDialog::Accepted)
        return nullptr;
    return std::make_unique<PrinterSink>(printer_);
}

PdfDestination::PdfDestination(const std::filesystem::path& file) {
    printer_.setOutputFormat(QPrinter::PdfFormat);
    printer_.setOutputFileName(PathToQString(file));
    const double millimetres = kUnprintableInches * 25.4;
    printer_.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                                       QMarginsF(millimetres, millimetres, millimetres, millimetres),
                                       QPageLayout::Millimeter));
}

}  // namespace korvan
