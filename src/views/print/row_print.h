// The engine of listings made of rows one body line high: it asks for a printer, sets the margins and four
// fonts, and runs the pages, with their heading block, footer and page breaks, while a subclass draws each
// row.
//
// A job is printed once, by Run, or as page sets: PreRun, RunPageSet for each set (each client of a batch),
// EndRun. A listing that knows its row count is measured before it is printed, so that its footers can say
// "Page 2 of 5"; one that does not (-1) is printed in one pass and its pages are numbered alone. Pages are
// started and ended only in the printing pass. When a page cannot be ended the job is aborted: nothing more
// is printed and the document is not ended. Texts are in the editor's encoding.
#pragma once

#include <QFont>
#include <QPen>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvan {

class EditorKernel;
class PageSink;
class PrintDestination;

// As a printer writes text: (x, y) is the top of the text, and its left end, middle or right end.
void DrawTextAt(QPainter& painter, int x, int y, const QString& text,
                Qt::Alignment alignment = Qt::AlignLeft);

class CRowPrint {
public:
    static constexpr std::size_t kLongestHeader = 199;
    static constexpr std::size_t kLongestTitle = 191;  // so that its "(cont.)" form fits
    static constexpr std::size_t kLongestFooter = 102;

    // Inches, inside the printable area.
    struct Margins {
        double left = 0.75;
        double right = 0.25;
        double top = 0.5;
        double bottom = 0.1;
    };

    // Both outlive the printer. The kernel words the footer.
    CRowPrint(PrintDestination& destination, const EditorKernel& kernel);
    virtual ~CRowPrint();
    CRowPrint(const CRowPrint&) = delete;
    CRowPrint& operator=(const CRowPrint&) = delete;

    // A page set takes those that stand when it starts.
    Margins margins;

    // Line 0 is the title and the document's name; an absent line is skipped. Lines are cut to their
    // longest.
    void SetHeaders(std::vector<std::optional<std::string>> lines);
    void SetBodyFont(double points, bool fixedPitch);
    // Kept for subclasses; the printed footer says what it always says.
    void SetFooter(std::string_view text);
    const std::string& footer() const { return footer_; }

    // The print dialog, the set-up and the start of the document. False when cancelled or the printer
    // cannot be used.
    [[nodiscard]] bool PreRun();
    // After PreRun. False once the job was aborted.
    [[nodiscard]] bool RunPageSet();
    // Ends the document unless the job was aborted. False when it was, or when the document did not reach
    // its device whole: the job then counts as aborted.
    [[nodiscard]] bool EndRun();
    // A whole job. True when a document was printed to its end.
    bool Run();

    bool aborted() const { return aborted_; }
    // Of the pass under way, or the last.
    int pageNumber() const { return page_; }
    // At the end of the last completed pass.
    int totalPages() const { return totalPages_; }

protected:
    // Draws row `row` with its top left corner at (x, y), in device units, in the body font. False ends
    // the listing. Called only in the printing pass.
    virtual bool PrintRow(QPainter& painter, int row, int x, int y) = 0;
    // -1 when not known in advance.
    virtual int GetRowCount() { return -1; }
    // Ends the open page and begins the next with its heading block and footer. False when the open page
    // could not be ended: the job is then aborted.
    virtual bool NewPage();

    void DrawFullHorizontalLine(int y);
    void WriteFooter(int page);
    // The pen of every rule.
    QPen rulePen() const;

    bool isPrinting() const { return pass_ == 1; }
    QPainter& painter() const;
    int dotsPerInchX() const { return dpiX_; }
    int dotsPerInchY() const { return dpiY_; }
    int pageWidth() const { return pageWidth_; }
    int pageHeight() const { return pageHeight_; }
    int leftMargin() const { return left_; }
    int rightMargin() const { return right_; }
    int currentY() const { return y_; }
    const EditorKernel& kernel() const { return kernel_; }

private:
    bool SetUp();
    void ConvertMargins();
    QFont MakeFont(double points, bool bold, bool fixedPitch = false) const;
    void RunPasses(int lastPass);
    int lineStep(const QFont& font) const;
    void Abort();
    void WriteText(const QFont& font, int x, int y, const QString& text, Qt::Alignment alignment);

    PrintDestination& destination_;
    const EditorKernel& kernel_;
    std::unique_ptr<PageSink> sink_;

    int page_ = 0;
    double bodyPoints_ = 9;
    double titlePoints_ = 14;
    double subtitlePoints_ = 10;
    double footerPoints_ = 7;
    bool fixedPitch_ = false;
    bool aborted_ = false;
    std::string footer_;
    std::vector<std::optional<std::string>> headers_;
    int rowCount_ = -1;

    int left_ = 0;
    int right_ = 0;
    int top_ = 0;
    int bottom_ = 0;
    QFont bodyFont_;
    QFont titleFont_;
    QFont subtitleFont_;
    QFont footerFont_;
    QFont savedFont_;
    int pageHeight_ = 0;
    int pageWidth_ = 0;
    int dpiX_ = 0;
    int dpiY_ = 0;
    int footerLineHeight_ = 0;
    int y_ = 0;
    int totalPages_ = 0;
    int pass_ = 0;
    bool started_ = false;
};

}  // namespace korvan
