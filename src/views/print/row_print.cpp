/*
 * Runs a listing as one or two passes over the same page arithmetic. SetUp opens the sink, reads
 * its resolution, builds the fonts and starts the document; RunPasses then moves y_ down row by
 * row and calls NewPage where a page is full. With a known row count the first pass draws nothing
 * and leaves the page total in totalPages_ for the footers of the second. A failed page sets
 * aborted_, which stops the loops and keeps EndRun from ending the document.
 */
#include "views/print/row_print.h"

#include <fmt/format.h>
#include <QFontMetrics>
#include <QPen>
#include <cmath>

#include "kernel/setup/editor_kernel.h"
#include "kernel/text/dates.h"
#include "kernel/text/strings.h"
#include "platform/utility.h"
#include "views/print/page_sink.h"
#include "views/qt_text.h"

namespace korvan {
namespace {

constexpr int kMeasuringPass = 0;
constexpr int kPrintingPass = 1;

int Truncated(double value) {
    return static_cast<int>(value);
}

// Counts bytes, not printed characters; a shorter text comes back whole.
std::string CutTo(std::string_view text, std::size_t longest) {
    return std::string(text.substr(0, longest));
}

}  // namespace

// Measures in the painter's current font, so the caller sets that first. QPainter draws from the
// baseline, hence the ascent added to y.
void DrawTextAt(QPainter& painter, int x, int y, const QString& text, Qt::Alignment alignment) {
    const QFontMetrics metrics = painter.fontMetrics();
    const int width = metrics.horizontalAdvance(text);
    const int start = alignment & Qt::AlignRight     ? x - width
                      : alignment & Qt::AlignHCenter ? x - width / 2
                                                     : x;
    painter.drawText(start, y + metrics.ascent(), text);
}

CRowPrint::CRowPrint(PrintDestination& destination, const EditorKernel& kernel)
    : destination_(destination), kernel_(kernel) {}

// Defined here because PageSink is incomplete in the header, and destroying sink_ needs the whole
// type.
CRowPrint::~CRowPrint() = default;

void CRowPrint::SetHeaders(std::vector<std::optional<std::string>> lines) {
    // " (cont.)" adds 8 bytes to the title: 191 + 8 = 199, the longest of the other lines.
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i])
            *lines[i] = CutTo(*lines[i], i == 0 ? kLongestTitle : kLongestHeader);
    headers_ = std::move(lines);
}

// Takes effect at the next SetUp, where the font is made; a job already started keeps its own.
void CRowPrint::SetBodyFont(double points, bool fixedPitch) {
    bodyPoints_ = points;
    fixedPitch_ = fixedPitch;
}

void CRowPrint::SetFooter(std::string_view text) {
    footer_ = CutTo(text, kLongestFooter);
}

QPainter& CRowPrint::painter() const {
    return sink_->painter();
}

bool CRowPrint::PreRun() {
    return SetUp();
}

bool CRowPrint::RunPageSet() {
    if (!started_ || aborted_)
        return false;
    // Counted again for each set, since the rows may have changed after PreRun; the margins are
    // converted again for the same reason.
    rowCount_ = GetRowCount();
    ConvertMargins();
    RunPasses(rowCount_ == -1 ? kPrintingPass : kMeasuringPass);
    return !aborted_;
}

bool CRowPrint::EndRun() {
    if (started_ && !aborted_ && !sink_->EndDoc())
        aborted_ = true;
    const bool ended = started_ && !aborted_;
    // A second EndRun then returns false without ending the document twice.
    started_ = false;
    return ended;
}

bool CRowPrint::Run() {
    if (!SetUp())
        return false;
    RunPasses(rowCount_ == -1 ? kPrintingPass : kMeasuringPass);
    return EndRun();
}

bool CRowPrint::SetUp() {
    rowCount_ = GetRowCount();
    sink_ = destination_.Open();
    if (!sink_)
        return false;

    // The resolution comes before the fonts and margins, which are sized from it.
    const QSize dpi = sink_->resolution();
    const QSize page = sink_->pageSize();
    dpiX_ = dpi.width();
    dpiY_ = dpi.height();
    pageWidth_ = page.width();
    pageHeight_ = page.height();
    ConvertMargins();

    bodyFont_ = MakeFont(bodyPoints_, false, fixedPitch_);
    titleFont_ = MakeFont(titlePoints_, true);
    subtitleFont_ = MakeFont(subtitlePoints_, true);
    footerFont_ = MakeFont(footerPoints_, false);
    footerLineHeight_ = lineStep(footerFont_);

    const std::string name = !headers_.empty() && headers_[0] ? *headers_[0] : "Korvan";
    if (!sink_->StartDoc(ToQString(name))) {
        sink_.reset();
        return false;
    }
    aborted_ = false;
    started_ = true;
    return true;
}

void CRowPrint::ConvertMargins() {
    // At 600 dots per inch a left margin of 0.75 becomes 450 dots.
    left_ = Truncated(margins.left * dpiX_);
    right_ = Truncated(margins.right * dpiX_);
    top_ = Truncated(margins.top * dpiY_);
    bottom_ = Truncated(margins.bottom * dpiY_);
}

QFont CRowPrint::MakeFont(double points, bool bold, bool fixedPitch) const {
    QFont font;
    if (fixedPitch) {
        font.setFamilies({"Courier New", "Liberation Mono"});
        font.setStyleHint(QFont::TypeWriter);
        font.setFixedPitch(true);
    } else {
        font.setFamilies({"Arial", "Liberation Sans"});
        font.setStyleHint(QFont::SansSerif);
    }
    // Sized in the device's dots: 9 points at 600 dots per inch give 9 * 600 / 72 = 75. The floor
    // of 1 is there because Qt accepts no pixel size of 0.
    font.setPixelSize(std::max(1, Truncated(points * dpiY_ / 72)));
    font.setBold(bold);
    return font;
}

int CRowPrint::lineStep(const QFont& font) const {
    // A font of 75 dots steps 97, from 97.5.
    return Truncated(1.3 * std::abs(font.pixelSize()));
}

// An unknown row count must start at the printing pass: only a false from PrintRow ends such a
// listing, and the measuring pass does not call it. With a count of 0 a page with its heading and
// footer is still printed.
void CRowPrint::RunPasses(int firstPass) {
    for (pass_ = firstPass; pass_ <= kPrintingPass && !aborted_; ++pass_) {
        page_ = 0;
        NewPage();
        const int step = lineStep(bodyFont_);
        for (int row = 0; !aborted_ && (rowCount_ == -1 || row < rowCount_); ++row) {
            // The limit is for the top of a row. With a page of 6300 dots, a step of 97, a footer
            // line of 75 and margins of 60 and 300, a row may start as low as 5962; it then ends
            // at 6059, above the footer at 6165.
            if (y_ > pageHeight_ + step - footerLineHeight_ - bottom_ - top_)
                NewPage();
            if (aborted_)
                break;
            if (isPrinting()) {
                const bool more = PrintRow(painter(), row, left_, y_);
                // PrintRow may move the painter's origin; left so, it would shift the next row and
                // the footer.
                painter().resetTransform();
                if (!more)
                    break;
            }
            y_ += step;
        }
        if (aborted_)
            break;
        painter().setFont(savedFont_);
        if (isPrinting() && !sink_->EndPage())
            Abort();
        totalPages_ = page_;
    }
}

bool CRowPrint::NewPage() {
    // At the start of a pass page_ is 0 and no page is open; RunPasses itself ends the last page
    // of a pass.
    if (page_ > 0 && isPrinting()) {
        painter().setFont(savedFont_);
        if (!sink_->EndPage()) {
            Abort();
            return false;
        }
    }
    ++page_;
    if (isPrinting()) {
        if (!sink_->StartPage()) {
            Abort();
            return false;
        }
        savedFont_ = painter().font();
        painter().setFont(bodyFont_);
    }

    // From here y_ advances in both passes and only the drawing depends on isPrinting. If the
    // heights differed between them, the page breaks would too, and the footers would give a wrong
    // total.
    y_ = top_;
    const bool firstPage = page_ == 1;
    const int centre = left_ + (pageWidth_ - right_ - left_) / 2;
    if (!headers_.empty()) {
        if (isPrinting())
            DrawFullHorizontalLine(y_ - Truncated(0.03 * dpiY_));
        for (std::size_t i = 0; i < headers_.size(); ++i) {
            if (!headers_[i])
                continue;
            // The first page has a centred heading with the large title; later pages repeat it at
            // the left in the smaller font, so more rows may fit on them.
            const QFont& font = i == 0 && firstPage ? titleFont_ : subtitleFont_;
            const std::string text = i == 0 && !firstPage ? *headers_[i] + " (cont.)" : *headers_[i];
            if (isPrinting())
                WriteText(font, firstPage ? centre : left_, y_, ToQString(text),
                          firstPage ? Qt::AlignHCenter : Qt::AlignLeft);
            y_ += lineStep(font);
        }
        if (isPrinting()) {
            DrawFullHorizontalLine(y_ + Truncated(0.02 * dpiY_));
            DrawFullHorizontalLine(y_ + Truncated(0.045 * dpiY_));
        }
        y_ += 2 + Truncated(0.045 * dpiY_);
        y_ += lineStep(titleFont_);
    }
    WriteFooter(page_);
    return true;
}

void CRowPrint::WriteFooter(int page) {
    if (!isPrinting())
        return;
    const int footerY = pageHeight_ - footerLineHeight_ - bottom_;
    DrawFullHorizontalLine(footerY - Truncated(0.02 * dpiY_));

    const KernelGlobals& globals = kernel_.globals();
    const LocalTime today = kernel_.host().utility->clock().localNow();
    // An office without a code is not named by an empty place between dashes.
    std::string left =
        fmt::format("Korvan T{} v{} - {} - ", FormNumber(globals.returnType),
                    kernel_.host().utility->GetZQVersion(), FormatDate({today.day, today.month, today.year}));
    if (const std::string_view office = TrimTrailingBlanks(kernel_.settings().officeCode); !office.empty())
        left += fmt::format("{} - ", office);
    const std::filesystem::path typeFolder =
        globals.dataFolder / fmt::format("T{}", FormNumber(globals.returnType));
    WriteText(footerFont_, left_, footerY, ToQString(left) + PathToQString(typeFolder), Qt::AlignLeft);

    // Written as the page begins, so the total must come from the measuring pass. Counts of -1 and
    // 0 both give the page number alone.
    const std::string right =
        rowCount_ < 1 ? fmt::format("Page {}", page)
                      : fmt::format("Page {} {} {}", page, globals.isFrench() ? "de" : "of", totalPages_);
    WriteText(footerFont_, pageWidth_ - right_, footerY, ToQString(right), Qt::AlignRight);
}

void CRowPrint::DrawFullHorizontalLine(int y) {
    if (!isPrinting())
        return;
    QPainter& dc = painter();
    const QPen pen = dc.pen();
    dc.setPen(rulePen());
    dc.drawLine(left_, y, pageWidth_ - right_, y);
    dc.setPen(pen);
}

QPen CRowPrint::rulePen() const {
    // A hundredth of an inch, but at least one dot: at 72 dots per inch 0.72 would be cut to 0.
    return QPen(Qt::black, std::max(1, Truncated(dpiY_ * 0.01)), Qt::SolidLine, Qt::FlatCap);
}

void CRowPrint::WriteText(const QFont& font, int x, int y, const QString& text, Qt::Alignment alignment) {
    QPainter& dc = painter();
    const QFont previous = dc.font();
    dc.setFont(font);
    DrawTextAt(dc, x, y, text, alignment);
    dc.setFont(previous);
}

// started_ stays set; aborted_ alone makes RunPageSet refuse further sets and EndRun report
// failure, until SetUp starts another document.
void CRowPrint::Abort() {
    sink_->AbortDoc();
    aborted_ = true;
}

}  // namespace korvan
