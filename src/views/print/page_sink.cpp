#include "views/print/page_sink.h"

#include <QFile>
#include <QPageLayout>
#include <QPrintDialog>

#include "platform/files.h"
#include "views/dialogs/dialog.h"
#include "views/qt_text.h"

namespace korvan {
namespace {

// Paper that a printer cannot reach at its edges, so that a PDF looks like what comes out of one.
constexpr double kUnprintableInches = 0.25;

// Every PDF file ends with this marker, in its last line.
constexpr QByteArrayView kEndOfPdf = "%%EOF";
constexpr qint64 kLastBytes = 32;

bool EndsLikeAPdf(const QString& file) {
    QFile written(file);
    return written.open(QIODevice::ReadOnly) &&
           written.seek(std::max<qint64>(0, written.size() - kLastBytes)) &&
           written.readAll().contains(kEndOfPdf);
}

}  // namespace

PrinterSink::~PrinterSink() {
    if (painter_.isActive())
        painter_.end();
    EndDraft();
}

void PrinterSink::EndDraft() {
    if (!draft_)
        return;
    printer_.setOutputFileName(file_);
    draft_.reset();
}

QString PrinterSink::pdfFile() const {
    return printer_.outputFormat() == QPrinter::PdfFormat ? printer_.outputFileName() : QString();
}

bool PrinterSink::StartDoc(const QString& name) {
    printer_.setDocName(name);
    pagesStarted_ = false;
    EndDraft();
    if (const QString file = pdfFile(); !file.isEmpty()) {
        draft_.emplace(ResolvedPath(QStringToPath(file)), kOfficeFilePermissions);
        if (draft_->error() != 0) {
            draft_.reset();
            return false;
        }
        file_ = file;
        printer_.setOutputFileName(PathToQString(draft_->draft()));
    }
    if (!painter_.begin(&printer_)) {
        EndDraft();
        return false;
    }
    // A printer's engine keeps the last transformation that it was given by the job before, and a new
    // painter gives it none until its own changes: the first page would be drawn where that job's last row
    // left its origin.
    painter_.resetTransform();
    return true;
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

bool PrinterSink::EndDoc() {
    if (!painter_.isActive())
        return false;
    const bool ended = painter_.end();
    if (!draft_)
        return ended;
    const bool whole = ended && EndsLikeAPdf(PathToQString(draft_->draft())) && draft_->Commit() == 0;
    EndDraft();
    return whole;
}

void PrinterSink::AbortDoc() {
    printer_.abort();
    if (painter_.isActive())
        painter_.end();
    EndDraft();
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
