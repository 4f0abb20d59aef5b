// Where printed pages go, and who chooses it.
//
// A PageSink takes one job in the order of a printer's queue: StartDoc, StartPage and EndPage for each
// page, then EndDoc, or AbortDoc after a failure. Device units are the device's own dots, counted from the
// top left corner of the printable area. The sink over a QPrinter serves paper, PDF files and the preview
// alike; tests give one of their own to make a page fail.
//
// A PrintDestination makes the sink for a job: through the print dialog, into a PDF file named beforehand,
// or onto a printer that a preview hands over.
#pragma once

#include <QPainter>
#include <QPrinter>
#include <filesystem>
#include <memory>
#include <optional>

#include "platform/files.h"
#include "platform/types.h"

class QWidget;

namespace korvan {

class PageSink {
public:
    virtual ~PageSink() = default;

    // The first page is started by the first StartPage.
    [[nodiscard]] virtual bool StartDoc(const QString& name) = 0;
    [[nodiscard]] virtual bool StartPage() = 0;
    [[nodiscard]] virtual bool EndPage() = 0;
    // False when the document did not reach its device whole.
    [[nodiscard]] virtual bool EndDoc() = 0;
    // Nothing more is printed; what was is thrown away where the device allows it.
    virtual void AbortDoc() = 0;

    // Valid from a successful StartDoc until EndDoc or AbortDoc.
    virtual QPainter& painter() = 0;
    // The printable area.
    virtual QSize pageSize() const = 0;
    // Dots per inch, across and down.
    virtual QSize resolution() const = 0;
};

// Qt ends a page only by starting the next, so EndPage only takes note, and the next StartPage changes
// the page: a failure there is the failure of the page that was ended.
//
// A PDF file is written as a draft beside it, with the office's permissions from the start, since it holds
// what the family files hold. Qt's PDF writer reports no failed write, so the draft counts as whole once it
// closes with its trailer, and only then takes the file's place; one that does not is removed, and a file
// that was there stays as it was.
class PrinterSink final : public PageSink {
public:
    // The printer outlives the sink.
    explicit PrinterSink(QPrinter& printer) : printer_(printer) {}
    ~PrinterSink() override;

    bool StartDoc(const QString& name) override;
    bool StartPage() override;
    bool EndPage() override;
    bool EndDoc() override;
    void AbortDoc() override;

    QPainter& painter() override { return painter_; }
    QSize pageSize() const override;
    QSize resolution() const override;

private:
    // Empty unless the printer writes a PDF file.
    QString pdfFile() const;
    // Hands the printer back its own file name, and removes the draft unless it took the file's place.
    void EndDraft();

    QPrinter& printer_;
    QPainter painter_;
    bool pagesStarted_ = false;
    QString file_;  // the PDF file that the draft is for
    std::optional<DraftFile> draft_;
};

class PrintDestination {
public:
    virtual ~PrintDestination() = default;

    // Null when the preparer cancelled.
    virtual std::unique_ptr<PageSink> Open() = 0;
};

// The print dialog, without a choice of pages or of a selection; copies are the driver's business.
class DialogDestination final : public PrintDestination {
public:
    DialogDestination(QWidget* parent, Language language) : parent_(parent), language_(language) {}

    std::unique_ptr<PageSink> Open() override;

private:
    QWidget* parent_;
    Language language_;
    QPrinter printer_{QPrinter::HighResolution};
};

// A PDF file, written over without a question.
class PdfDestination final : public PrintDestination {
public:
    explicit PdfDestination(const std::filesystem::path& file);

    std::unique_ptr<PageSink> Open() override { return std::make_unique<PrinterSink>(printer_); }

private:
    QPrinter printer_{QPrinter::HighResolution};
};

// A printer that someone else has set up, such as the preview's.
class GivenPrinter final : public PrintDestination {
public:
    explicit GivenPrinter(QPrinter& printer) : printer_(printer) {}

    std::unique_ptr<PageSink> Open() override { return std::make_unique<PrinterSink>(printer_); }

private:
    QPrinter& printer_;
};

}  // namespace korvan
