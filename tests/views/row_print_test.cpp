/*
 * Prints row listings into PDF files and reads the text back page by page, so headers, footers and
 * page breaks are checked as they come out. NumberedRows and TranslatedRows supply the rows: the
 * base class calls PrintRow with a painter and a position, and a false return ends the listing
 * after that row. A destination opens the PageSink that the pages go through. A test prints a
 * whole document with Run, or calls PreRun, then RunPageSet for each set of pages, then EndRun.
 */
#include <gmock/gmock.h>

#include <fmt/format.h>
#include <algorithm>

#include "support/editor/preparer.h"
#include "support/views/pdf_text.h"
#include "views/print/page_sink.h"
#include "views/print/row_print.h"

namespace korvan::test {
namespace {

using testing::ContainsRegex;
using testing::HasSubstr;
using testing::Not;

// A listing of numbered rows, some or all of them.
class NumberedRows final : public CRowPrint {
public:
    // A count of -1 means that the number of rows is not known beforehand, and the listing goes on
    // until PrintRow returns false. Rows are numbered from 0, so a last of -1 matches no row: with
    // both at -1 the listing has no end of its own.
    NumberedRows(PrintDestination& destination, const EditorKernel& kernel, int count, int last = -1)
        : CRowPrint(destination, kernel), count_(count), last_(last) {}

    std::vector<int> printed;

private:
    int GetRowCount() override { return count_; }
    bool PrintRow(QPainter& painter, int row, int x, int y) override {
        // Recorded before the return value is worked out, so the row that ends the listing is in
        // the list too.
        printed.push_back(row);
        DrawTextAt(painter, x, y, QString("Row %1").arg(row));
        return row != last_;
    }

    int count_;
    int last_;
};

// Rows drawn as the keyword listing draws them, from an origin moved to the left margin.
class TranslatedRows final : public CRowPrint {
public:
    TranslatedRows(PrintDestination& destination, const EditorKernel& kernel, double leftMargin)
        : CRowPrint(destination, kernel) {
        // The margin is set here so that it is in place before Run lays out the first page.
        margins.left = leftMargin;
    }

private:
    bool PrintRow(QPainter& painter, int row, int x, int y) override {
        // The painter is handed back with its origin still moved. The next row or job starts from
        // the wrong place unless the caller puts the origin back, which is what the test of
        // several jobs on one printer relies on.
        painter.translate(x, 0);
        DrawTextAt(painter, 0, y, QString("Row %1").arg(row));
        return row != 20;
    }
};

// Pages go to a PDF file, but the chosen page cannot be ended.
class CountingSink final : public PageSink {
public:
    struct Calls {
        int startPage = 0;
        int endPage = 0;
        int endDoc = 0;
        int abortDoc = 0;
    };

    CountingSink(QPrinter& printer, Calls& calls, int failingPage)
        : printer_(printer), calls_(calls), failingPage_(failingPage) {}

    bool StartDoc(const QString& name) override { return printer_.StartDoc(name); }
    bool StartPage() override {
        ++calls_.startPage;
        return printer_.StartPage();
    }
    // The count goes up first, so pages are numbered from 1 and a failingPage of 0 fails none. On
    // the failing page the && stops before the printer's own EndPage is called.
    bool EndPage() override { return ++calls_.endPage != failingPage_ && printer_.EndPage(); }
    bool EndDoc() override {
        ++calls_.endDoc;
        return printer_.EndDoc();
    }
    void AbortDoc() override {
        ++calls_.abortDoc;
        printer_.AbortDoc();
    }
    QPainter& painter() override { return printer_.painter(); }
    QSize pageSize() const override { return printer_.pageSize(); }
    QSize resolution() const override { return printer_.resolution(); }

private:
    PrinterSink printer_;
    // Refers to the destination's counts, so a test can still read them when the sink is gone.
    Calls& calls_;
    int failingPage_;
};

class CountingDestination final : public PrintDestination {
public:
    CountingDestination(const std::filesystem::path& file, int failingPage = 0) : failingPage_(failingPage) {
        printer_.setOutputFormat(QPrinter::PdfFormat);
        printer_.setOutputFileName(QString::fromStdString(file.string()));
    }

    std::unique_ptr<PageSink> Open() override {
        // The sink holds references to printer_ and calls, so the destination must outlive it.
        return std::make_unique<CountingSink>(printer_, calls, failingPage_);
    }

    CountingSink::Calls calls;

private:
    QPrinter printer_{QPrinter::HighResolution};
    int failingPage_;
};

class RowPrintTest : public testing::Test {
protected:
    explicit RowPrintTest(Language language = Language::English) : pat({.language = language}) {}

    // Loops print to this one path again and again, so a case must read its pages before the next
    // one prints.
    std::filesystem::path file() const { return pat.office.folder() / "rows.pdf"; }

    Preparer pat;
    // Declared after pat because it is bound to the kernel of pat's document, which must exist
    // first.
    const EditorKernel& kernel = pat.doc.kernel();
};

// Covers an empty listing, one with a known count and one that ends by itself. 300 rows on 6 pages
// and rows 0 to 100 on 2 pages fit a page of 51 to 59 rows, so a change to fonts, margins or
// header lines can alter the expected page counts.
TEST_F(RowPrintTest, FootersCountThePagesOnlyWhenTheRowsAreCountedFirst) {
    const struct {
        int count;
        int last;
        std::size_t pages;
        std::string secondFooter;
    } cases[] = {
        {.count = 0, .last = -1, .pages = 1},
        {.count = 300, .last = -1, .pages = 6, .secondFooter = "Page 2 of 6"},
        {.count = -1, .last = 100, .pages = 2, .secondFooter = "Page 2"},
    };
    for (const auto& [count, last, pages, secondFooter] : cases) {
        PdfDestination destination(file());
        NumberedRows listing(destination, kernel, count, last);
        // The middle header has no text, and the line after it must still be printed.
        listing.SetHeaders({"Numbered rows", std::nullopt, "Second line"});
        ASSERT_TRUE(listing.Run());

        const std::vector<std::string> text = PdfPages(file());
        ASSERT_EQ(text.size(), pages) << count;
        EXPECT_EQ(listing.totalPages(), static_cast<int>(pages));
        EXPECT_THAT(text[0], HasSubstr("Numbered rows"));
        EXPECT_THAT(text[0], HasSubstr("Second line"));
        EXPECT_THAT(text[0], Not(HasSubstr("(cont.)")));
        EXPECT_THAT(text[0],
                    HasSubstr(fmt::format("Korvan T1 v{} - ", pat.office.platform.utility.GetZQVersion())));
        // The folder of the return type's files, not the data folder that holds every type's.
        EXPECT_THAT(text[0], HasSubstr(" - " + (kernel.globals().dataFolder / "T1").string() + " "));
        if (count == 0) {
            // With no rows there is still one page with its headers and footer, but its number
            // comes without a total.
            EXPECT_THAT(text[0], HasSubstr("Page 1"));
            EXPECT_THAT(text[0], Not(HasSubstr("Row 0")));
            EXPECT_THAT(text[0], Not(HasSubstr(" of ")));
            continue;
        }
        EXPECT_THAT(text[1], HasSubstr("Numbered rows (cont.)"));
        EXPECT_THAT(text[1], HasSubstr("Second line"));
        EXPECT_THAT(text[1], HasSubstr(secondFooter));
        if (count == -1) {
            // "Page 2" is also found in "Page 2 of 6", so the missing total needs a check of its
            // own.
            EXPECT_THAT(text[1], Not(HasSubstr(" of ")));
            EXPECT_EQ(listing.printed.back(), last);
        }
    }
}

class FrenchRowPrintTest : public RowPrintTest {
protected:
    FrenchRowPrintTest() : RowPrintTest(Language::French) {}
};

TEST_F(RowPrintTest, TheFooterNamesTheOfficeOnlyWhenItHasACode) {
    const std::string version = pat.office.platform.utility.GetZQVersion();
    // The code is padded with blanks to four characters, and one of blanks alone counts as no
    // code.
    for (const auto& [code, named] : {std::pair("QC2 ", "QC2 - "), std::pair("    ", "")}) {
        pat.doc.kernel().settings().officeCode = code;
        PdfDestination destination(file());
        NumberedRows listing(destination, kernel, 1);
        ASSERT_TRUE(listing.Run());
        const std::string footer = PdfPages(file()).at(0);
        // The slash is the start of the folder's path. With "QC2 " the date must be followed by "
        // - QC2 - /", and with blanks by " - /", so nothing can stand between the date and the
        // folder.
        EXPECT_THAT(footer, ContainsRegex(fmt::format("Korvan T1 v{} - [0-9-]+ - {}/", version, named)))
            << code;
        // A blank code printed as it stands would leave an empty field between two dashes.
        EXPECT_THAT(footer, Not(HasSubstr(" -  - "))) << code;
        EXPECT_THAT(footer, Not(HasSubstr(" - - "))) << code;
    }
}

TEST_F(FrenchRowPrintTest, TheFooterCountsInFrench) {
    PdfDestination destination(file());
    NumberedRows listing(destination, kernel, 100);
    listing.SetHeaders({"Liste"});
    ASSERT_TRUE(listing.Run());
    const std::vector<std::string> text = PdfPages(file());
    ASSERT_EQ(text.size(), 2U);
    EXPECT_THAT(text[1], HasSubstr("Page 2 de 2"));
    EXPECT_THAT(text[1], HasSubstr("Liste (cont.)"));
}

TEST_F(RowPrintTest, PageSetsMakeOneDocumentAndPagesAreStartedOnlyToBePrinted) {
    CountingDestination destination(file());
    NumberedRows listing(destination, kernel, 80);
    ASSERT_TRUE(listing.PreRun());
    for (const char* client : {"First client", "Second client", "Third client"}) {
        // Headers may be changed between page sets while the document stays open.
        listing.SetHeaders({client});
        ASSERT_TRUE(listing.RunPageSet()) << client;
        // The total is that of the set, not of the document: the sixth page of the file reads
        // "Page 2 of 2".
        EXPECT_EQ(listing.totalPages(), 2) << client;
    }
    EXPECT_TRUE(listing.EndRun());

    const std::vector<std::string> text = PdfPages(file());
    ASSERT_EQ(text.size(), 6U);
    EXPECT_THAT(text[0], HasSubstr("First client"));
    EXPECT_THAT(text[1], HasSubstr("First client (cont.)"));
    EXPECT_THAT(text[2], HasSubstr("Second client"));
    EXPECT_THAT(text[5], HasSubstr("Third client (cont.)"));
    EXPECT_THAT(text[5], HasSubstr("Page 2 of 2"));
    // Three sets of two pages make six. A page started after a set's last row would show here as a
    // seventh.
    EXPECT_EQ(destination.calls.startPage, 6);
    EXPECT_EQ(destination.calls.endPage, 6);
    EXPECT_EQ(destination.calls.endDoc, 1);
}

// The print dialog keeps its printer for the whole run: each job starts from the page's own corner, whatever
// the one before it left behind, and whatever its margin.
TEST_F(RowPrintTest, EveryJobOnOnePrinterPrintsItsFirstPageAsTheFirstJobDid) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    GivenPrinter destination(printer);
    std::vector<std::vector<PdfWord>> jobs;
    // The third job has the first one's margin again, so anything that the second left on the
    // printer shows as a difference between the two.
    for (const double margin : {0.75, 0.5, 0.75}) {
        const std::filesystem::path job = pat.office.folder() / fmt::format("job{}.pdf", jobs.size());
        printer.setOutputFileName(QString::fromStdString(job.string()));
        TranslatedRows listing(destination, kernel, margin);
        listing.SetHeaders({"Translated rows"});
        ASSERT_TRUE(listing.Run());
        jobs.push_back(PdfWords(job).at(0));
    }
    const auto leftOf = [](const std::vector<PdfWord>& words, std::string_view text) {
        const auto word = std::ranges::find(words, text, &PdfWord::text);
        // A missing word gives -1, which the check for a place above 0 then reports.
        return word == words.end() ? -1.0 : word->left;
    };
    for (const std::string_view word : {"Korvan", "Translated", "Page"}) {
        EXPECT_GT(leftOf(jobs[0], word), 0) << word;
        // The margins differ by a quarter of an inch, 0.25 * 72 = 18 points, and half a point is
        // left for rounding.
        EXPECT_NEAR(leftOf(jobs[1], word), leftOf(jobs[0], word), 18 + 0.5) << word;  // its own margin
        EXPECT_DOUBLE_EQ(leftOf(jobs[2], word), leftOf(jobs[0], word)) << word;
    }
    // The page number keeps its place whatever the left margin is, so here the two jobs must agree
    // exactly.
    EXPECT_DOUBLE_EQ(leftOf(jobs[1], "Page"), leftOf(jobs[0], "Page"));
}

TEST_F(RowPrintTest, APageThatCannotBeEndedAbortsTheJob) {
    CountingDestination destination(file(), 2);
    // No count and no last row: nothing but the failed page can stop this listing.
    NumberedRows listing(destination, kernel, -1);
    ASSERT_TRUE(listing.PreRun());
    EXPECT_FALSE(listing.RunPageSet());
    EXPECT_TRUE(listing.aborted());
    const int printed = static_cast<int>(listing.printed.size());
    EXPECT_GT(printed, 50);  // two pages, and not one row more

    // Once aborted, the later calls fail without printing a row or ending a page, and the document
    // is aborted once and never ended as well.
    EXPECT_FALSE(listing.RunPageSet());
    EXPECT_FALSE(listing.EndRun());
    EXPECT_EQ(static_cast<int>(listing.printed.size()), printed);
    EXPECT_EQ(destination.calls.endPage, 2);
    EXPECT_EQ(destination.calls.abortDoc, 1);
    EXPECT_EQ(destination.calls.endDoc, 0);
}

}  // namespace
}  // namespace korvan::test
