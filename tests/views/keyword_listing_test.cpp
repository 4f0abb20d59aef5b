#include <gmock/gmock.h>

#include <numeric>
#include <regex>
#include <sstream>

#include "checks/chk.h"
#include "exchange/comparison/comparison_loader.h"
#include "kernel/catalogue/keywords.h"
#include "kernel/store/tax_return.h"
#include "platform/files.h"
#include "support/platform/disk_faults.h"
#include "support/views/keyboard_desk.h"
#include "support/views/pdf_text.h"
#include "views/editor_features.h"
#include "views/print/kw_printer.h"
#include "views/print/listing_layout.h"
#include "views/print/print_features.h"
#include "views/rows/finding_lines.h"

namespace korvan::test {
namespace {

using testing::ContainsRegex;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;
using Span = std::pair<int, int>;

Span SpanOf(const KwFieldCell& cell) {
    return {cell.left, cell.right};
}

_KwRowData_t RowWith(int width1, int width2, std::initializer_list<RowState> states = {}) {
    _KwRowData_t row{.name = "Name.Suffix", .width1 = width1, .width2 = width2};
    row.stateFlags.Add(RowState::HasSecondColumn, width2 > 0);
    for (const RowState state : states)
        row.stateFlags.Add(state);
    return row;
}

_KwRowData_t Compared(_KwRowData_t row, std::string first, std::string second = {}) {
    row.compare1 = std::move(first);
    row.compare2 = std::move(second);
    return row;
}

// A text whose comparison differs from it: last year's is the row's only comparison part.
_KwRowData_t Differing(int width, std::string last) {
    _KwRowData_t row = Compared(RowWith(width, 0), "", std::move(last));
    row.layout = true;
    return row;
}

TEST(ListingLayout, CellsStandWhereTheirWidthsPutThem) {
    constexpr ListingMetrics kPlain{.charWidth = 10, .maxCharWidth = 14, .charHeight = 12, .digitWidth = 8};
    constexpr ListingMetrics kCompared{
        .charWidth = 10, .maxCharWidth = 14, .charHeight = 12, .digitWidth = 8, .withComparison = true};
    ListingMetrics narrowPage = kCompared;
    narrowPage.pageRight = 1050;
    const struct {
        ListingMetrics metrics;
        _KwRowData_t row;
        Span value;
        Span second = {};
        Span comparison = {};
        Span secondComparison = {};
    } cases[] = {
        {kPlain, RowWith(20, 0, {RowState::AmountInColumn1}), {900 - 14 * 8, 900}},
        {kPlain, RowWith(9, 0, {RowState::AmountInColumn1}), {900 - 9 * 8, 900}},
        {kPlain, RowWith(5, 0), {211, 211 + 5 * 14}},
        {kPlain, RowWith(12, 0), {211, 211 + 10 * 14 + 2 * 10}},
        {kPlain, RowWith(80, 0), {211, 900}},
        {kPlain, RowWith(30, 12, {RowState::AmountInColumn2}), {211, 551}, {804, 900}},
        {kPlain, RowWith(5, 4), {211, 281}, {560, 610}},
        // The second part is pushed to the right end, and the value gives way.
        {kPlain, RowWith(60, 20), {211, 760}, {780, 900}},
        {kCompared,
         Compared(RowWith(20, 0, {RowState::AmountInColumn1}), "12.00"),
         {780 - 14 * 8, 780},
         {},
         {780, 780 + 14 * 8},
         {912, 912}},
        {kCompared, Compared(RowWith(6, 0), "Abc", "Def"), {211, 211 + 6 * 14}, {}, {908, 968}, {988, 988}},
        {kCompared, Compared(RowWith(6, 3), "", "Def"), {211, 295}, {560, 600}, {908, 1020}, {908, 938}},
        // Last year's differing text stands where the comparison's texts start, and moves left as far as
        // the rule to stay on the page; only what is longer than the whole column is cut.
        {kCompared, Differing(10, "31-12-2024"), {211, 211 + 10 * 14}, {}, {908, 1020}, {908, 1008}},
        {narrowPage, Differing(10, "31-12-2024"), {211, 351}, {}, {908, 1020}, {908, 1008}},
        {narrowPage,
         Differing(20, "Estate of M. Ashby"),
         {211, 211 + 10 * 14 + 10 * 10},
         {},
         {850, 962},
         {850, 1050}},
        {narrowPage, Differing(40, std::string(40, 'x')), {211, 651}, {}, {800, 912}, {800, 1050}},
        {narrowPage,
         Compared(RowWith(2, 0), "T5 - Investment income"),
         {211, 239},
         {},
         {830, 1050},
         {1050, 1050}},
        // Last year's code is named whole, however few digits the field takes.
        {kCompared,
         Compared(RowWith(2, 0), "Own plan"),
         {211, 211 + 2 * 14},
         {},
         {908, 908 + 8 * 10},
         {1008, 1008}},
        {kCompared,
         Compared(RowWith(12, 2, {RowState::AmountInColumn1}), "3,000.00", "March to December"),
         {684, 730},
         {750, 780},
         {780, 780 + 14 * 8},
         {912, 912 + 17 * 10}},
        // Beside an amount, a second part keeps its place past the amount's column and the rule.
        {kCompared,
         Compared(RowWith(12, 2, {RowState::AmountInColumn1}), "", "March to December"),
         {684, 730},
         {750, 780},
         {780, 780 + 14 * 8},
         {912, 912 + 17 * 10}},
    };
    for (const auto& [metrics, row, value, second, comparison, secondComparison] : cases) {
        const ListingCells cells = LayoutListingRow(metrics, row, 100);
        const std::string which = std::to_string(row.width1) + ' ' + std::to_string(row.width2);
        EXPECT_EQ(SpanOf(cells.value), value) << which;
        EXPECT_EQ(SpanOf(cells.second), second) << which;
        EXPECT_EQ(SpanOf(cells.comparison), comparison) << which;
        EXPECT_EQ(SpanOf(cells.secondComparison), secondComparison) << which;
        EXPECT_EQ(cells.name.text, "Name");
        EXPECT_EQ(std::pair(cells.value.top, cells.value.bottom), std::pair(100, 118));
    }
}

TEST(ListingLayout, AnEmptyAmountIsALineToWriteOnAndANoteRowHasOnlyItsName) {
    constexpr ListingMetrics kMetrics{.charWidth = 10, .maxCharWidth = 14, .charHeight = 12, .digitWidth = 8};
    EXPECT_EQ(LayoutListingRow(kMetrics, RowWith(14, 0, {RowState::AmountInColumn1}), 0).value.text,
              "____________");
    EXPECT_EQ(LayoutListingRow(kMetrics, RowWith(14, 0), 0).value.text, "");

    _KwRowData_t note = RowWith(60, 0);
    note.type1 = DataType::Note;
    const ListingCells cells = LayoutListingRow(kMetrics, note, 0);
    EXPECT_EQ(cells.name.text, "Name");
    EXPECT_EQ(SpanOf(cells.value), Span());

    _KwRowData_t linked = RowWith(10, 0);
    linked.markFlags.Add(RowMark::Linked);
    EXPECT_EQ(LayoutListingRow(kMetrics, linked, 0).name.left, 20);
    linked.markFlags.Add(RowMark::SubValueLabel);
    EXPECT_EQ(LayoutListingRow(kMetrics, linked, 0).name.left, 40);
}

// A statement item's name is longer than the columns give a code beside an amount: the listing widens as far
// as the page allows, and with nothing so long it keeps its width.
TEST(ListingLayout, ACodeBesideAnAmountIsWidenedForItsWholeName) {
    constexpr ListingMetrics kPlain{.charWidth = 10, .maxCharWidth = 14, .charHeight = 12, .digitWidth = 8};
    const _KwRowData_t item = RowWith(80, 13, {RowState::AmountInColumn2});
    EXPECT_EQ(LayoutListingRow(kPlain, item, 0).value.width(), 900 - 13 * 8 - 20 - 211);

    const ListingMetrics widened = WidenedForCodes(kPlain, 700, 80, 13);
    const ListingCells cells = LayoutListingRow(widened, item, 0);
    EXPECT_GE(cells.value.width(), 700);
    EXPECT_EQ(cells.second.right, widened.width());
    EXPECT_EQ(WidenedForCodes(kPlain, 500, 80, 13), kPlain);

    ListingMetrics page = kPlain;
    page.pageRight = 950;
    EXPECT_EQ(WidenedForCodes(page, 700, 80, 13).width(), 950);
    page.withComparison = true;
    EXPECT_EQ(WidenedForCodes(page, 700, 80, 13).width(), 950 - 14 * 8);
    // The caption is wider than an amount, and keeps its room too.
    page.captionWidth = 100;
    const ListingMetrics captioned = WidenedForCodes(page, 700, 80, 13);
    EXPECT_EQ(captioned.width(), 950 - 6 * 10 - 100);
    EXPECT_EQ(PlaceComparisonCaption(captioned, 500).left + page.captionWidth, 950);
}

// Measured, a comparison's text gets the room it needs; where the page has not that room, words are cut, a
// code's name is cut after its code, and anything else is left out whole.
TEST(ListingLayout, AComparisonIsCutOnlyWhereWhatIsLeftReadsAsItself) {
    ListingMetrics metrics{.charWidth = 10, .maxCharWidth = 14, .charHeight = 12, .digitWidth = 8};
    metrics.withComparison = true;
    metrics.pageRight = 1050;
    const TextWidth wide = [](const QString& text) { return 15 * static_cast<int>(text.size()); };
    const auto typed = [](_KwRowData_t row, DataType type) {
        row.type1 = type;
        return row;
    };
    const struct {
        _KwRowData_t row;
        Span comparison;
        Span secondComparison;
        QString shown;
    } cases[] = {
        // Seven characters at 15 and the inset take 107, more than the field's seven at the average.
        {typed(Compared(RowWith(7, 0), "G8Z 2T3"), DataType::PostalCode),
         {908, 1015},
         {1035, 1035},
         "G8Z 2T3"},
        {typed(Compared(RowWith(1, 0), "Non"), DataType::Code), {908, 955}, {975, 975}, "Non"},
        // Moved left to end at the margin, as far as the rule allows.
        {typed(Differing(10, "31-12-2024"), DataType::Date), {900, 1012}, {900, 1050}, "31-12-2024"},
        {typed(Differing(15, "123456782RC0002"), DataType::Text), {825, 937}, {825, 1050}, "123456782RC0002"},
        {typed(Differing(40, std::string(40, 'x')), DataType::Text),
         {800, 912},
         {800, 1050},
         QString(40, 'x')},
        {typed(Differing(12, "864209135RC0001 and more"), DataType::Digits), {800, 912}, {800, 1050}, ""},
        // A code's name keeps its end only where the code itself stands whole.
        {typed(Differing(4, "3660 Retained earnings/deficit start"), DataType::Code),
         {800, 912},
         {800, 1050},
         "3660 Retained earnings/deficit start"},
        {typed(Differing(4, std::string(30, 'N')), DataType::Code), {800, 912}, {800, 1050}, ""},
    };
    for (const auto& [row, comparison, secondComparison, shown] : cases) {
        const ListingCells cells = LayoutListingRow(metrics, row, 0, wide);
        const KwFieldCell& cell = row.compare1.empty() ? cells.secondComparison : cells.comparison;
        EXPECT_EQ(SpanOf(cells.comparison), comparison) << shown.toStdString();
        EXPECT_EQ(SpanOf(cells.secondComparison), secondComparison) << shown.toStdString();
        EXPECT_EQ(cell.text, shown);
    }
}

// A caption too long for its place moves left as far as the rule, and one too long for the comparison's
// column crosses it into the room after the title; what is longer still is cut at the margin.
TEST(ListingLayout, TheComparisonsCaptionStaysOnThePage) {
    ListingMetrics metrics{.charWidth = 10, .digitWidth = 8, .withComparison = true, .pageRight = 1100};
    constexpr int kTitleRight = 450;
    for (const auto& [caption, place] : {
             std::pair(100, CaptionPlace{840, 1100}),
             std::pair(280, CaptionPlace{820, 1100}),
             std::pair(300, CaptionPlace{800, 1100}),
             std::pair(301, CaptionPlace{799, 1100}),
             std::pair(500, CaptionPlace{600, 1100}),
             std::pair(700, CaptionPlace{470, 1100}),
         }) {
        metrics.captionWidth = caption;
        EXPECT_EQ(PlaceComparisonCaption(metrics, kTitleRight), place) << caption;
    }
}

// A preparer at the keyboard, whose print commands write a PDF file.
class ListingDesk {
public:
    explicit ListingDesk(const OfficeOptions& options = {}) : desk(options) {
        features.printing().SetDestination(&pdf);
    }

    // With runs of blanks squeezed to one.
    std::vector<std::string> Print(Command command = Command::PrintKeywords) {
        EXPECT_TRUE(desk.Run(command));
        std::vector<std::string> pages = PdfPages(file);
        for (std::string& page : pages)
            page = std::regex_replace(page, std::regex(" +"), " ");
        return pages;
    }

    KeyboardDesk desk;
    std::filesystem::path file = desk.pat.office.folder() / "listing.pdf";
    PdfDestination pdf{file};
    const DialogContext dialogs;
    EditorFeatures features{desk.doc, desk.view, dialogs};
};

void FillSlips(KeyboardDesk& desk, int count) {
    std::string values;
    for (int slip = 1; slip <= count; ++slip)
        values += "15079=" + std::to_string(slip) + "00.00:'Employer " + std::to_string(slip) + "' 13097=1 ";
    desk.pat.Fill(values);
    desk.doc.Update();
    desk.Settle();
}

TEST(KeywordListing, ThePrintCommandListsTheReturnWithItsNotesAndFindings) {
    ListingDesk listing;
    KeyboardDesk& desk = listing.desk;
    ASSERT_TRUE(desk.pat.Save());
    FillSlips(desk, 30);
    desk.Put(13150, "1200+300");
    desk.Press(Qt::Key_Up);
    ASSERT_EQ(desk.pat.ActiveRow(), "13150");
    ASSERT_TRUE(desk.doc.GetParaParams() &&
                desk.doc.ParaSave("Receipts kept\r\nin the blue folder\r\nfor 2025"));

    const std::vector<std::string> pages = listing.Print();
    ASSERT_GE(pages.size(), 2U);
    const std::string& first = pages.front();
    const std::string heading = "#1 - Tremblay, Marie 2025";
    EXPECT_THAT(first, HasSubstr(heading));
    EXPECT_THAT(first, Not(HasSubstr("(cont.)")));
    EXPECT_THAT(first, HasSubstr("\nStatus: Has errors\n 2025\n"));
    EXPECT_THAT(first, HasSubstr("\n" + desk.NameOf(15079) + " Employer 1 100.00\n"));
    EXPECT_THAT(first, HasSubstr("\n" + desk.NameOf(15079) + " Employer 10 1,000.00\n"));
    EXPECT_THAT(first, HasSubstr("Korvan T1 v"));
    EXPECT_THAT(first, HasSubstr("Page 1"));
    EXPECT_THAT(pages[1], HasSubstr(heading + " (cont.)"));
    EXPECT_THAT(pages[1], HasSubstr("Page 2"));
    EXPECT_THAT(pages[1], Not(HasSubstr(" of ")));

    const std::string all = std::accumulate(pages.begin(), pages.end(), std::string());
    const std::size_t amount = all.find("\n" + desk.NameOf(13150) + " 1,500.00\n");
    ASSERT_NE(amount, std::string::npos);
    EXPECT_NE(all.find("\n Receipts kept\n in the blue folder\n for 2025\n", amount), std::string::npos);
    const Chk& checker = *desk.doc.GetDataChecker(false);
    ASSERT_FALSE(checker.errors().empty() && checker.warnings().empty());
    const std::vector<std::string> findings =
        ListFindingsForListing(desk.doc.kernel(), checker.errors(), checker.warnings());
    std::size_t at = all.find("The checks found the following:\nError: ");
    ASSERT_NE(at, std::string::npos);
    for (const std::string& finding : findings) {
        const std::size_t next = all.find(AnsiToUtf8(finding), at);
        ASSERT_NE(next, std::string::npos) << finding;
        at = next;
    }
}

// What a page shows besides its heading and its footer.
std::vector<std::string> RowsOf(const std::string& page) {
    std::vector<std::string> rows;
    std::istringstream lines(page);
    for (std::string line; std::getline(lines, line);)
        if (line.find_first_not_of(' ') != std::string::npos && line.find("(cont.)") == std::string::npos &&
            line.find("Korvan T") == std::string::npos)
            rows.push_back(line);
    return rows;
}

// However the listing falls on its pages, none is printed with nothing on it: the note that first takes the
// listing onto another page is the one after which its last line filled the page before.
TEST(KeywordListing, NoPageIsPrintedWithoutARow) {
    ListingDesk listing;
    KeyboardDesk& desk = listing.desk;
    desk.Put(13150, "1500");
    desk.Press(Qt::Key_Up);
    ASSERT_EQ(desk.pat.ActiveRow(), "13150");
    const auto printWithNote = [&](int lines) {
        std::string note;
        for (int line = 1; line <= lines; ++line)
            note += "Line " + std::to_string(line) + "\r\n";
        EXPECT_TRUE(desk.doc.GetParaParams() && desk.doc.ParaSave(note));
        return listing.Print();
    };
    const std::size_t pages = printWithNote(1).size();
    int fits = 1;
    int overflows = 100;
    ASSERT_GT(printWithNote(overflows).size(), pages);
    while (overflows - fits > 1) {
        const int middle = (fits + overflows) / 2;
        (printWithNote(middle).size() > pages ? overflows : fits) = middle;
    }
    const std::vector<std::string> printed = printWithNote(overflows);
    ASSERT_EQ(printed.size(), pages + 1);
    EXPECT_THAT(RowsOf(printed.back()), Not(testing::IsEmpty()));
}

TEST(KeywordListing, TheScreenIsAsItWasAfterwards) {
    ListingDesk listing;
    KeyboardDesk& desk = listing.desk;
    FillSlips(desk, 10);
    desk.doc.kernel().globals().darurOravuMode = 1;
    desk.doc.Update();
    desk.doc.ChangeSelectionToKwNo(desk.RowOf(13097, 6));
    desk.Settle();
    const std::vector<std::string> rows = desk.pat.Rows();
    const std::string active = desk.pat.ActiveRow();
    const QPoint scroll = desk.view.scrollPosition();

    const std::vector<std::string> pages = listing.Print();
    EXPECT_THAT(pages.front(), HasSubstr("Employer 10"));
    EXPECT_EQ(desk.doc.kernel().globals().darurOravuMode, 1);
    EXPECT_EQ(desk.pat.Rows(), rows);
    EXPECT_EQ(desk.pat.ActiveRow(), active);
    EXPECT_EQ(desk.view.scrollPosition(), scroll);
}

TEST(KeywordListing, ComparisonDataStandsBesideTheValuesUnderItsCaption) {
    ListingDesk listing;
    KeyboardDesk& desk = listing.desk;
    FillSlips(desk, 2);
    ASSERT_TRUE(desk.pat.Save());
    ASSERT_TRUE(desk.view.features.comparison->SwitchComparison(RhsMode::ThisYear));
    const std::string caption = ComparisonCaption(desk.doc);
    ASSERT_FALSE(caption.empty());

    const std::vector<std::string> pages = listing.Print();
    EXPECT_THAT(pages.front(), HasSubstr(caption));
    EXPECT_THAT(pages.front(), HasSubstr("\n" + desk.NameOf(15079) + " Employer 2 200.00 200.00\n"));
}

// The access code is a credential: paper never shows it, nor how long it is.
TEST(KeywordListing, TheAccessCodeIsHiddenOnPaperButNotInTheWindow) {
    ListingDesk listing;
    KeyboardDesk& desk = listing.desk;
    desk.pat.Fill("15670=QC7H2M9");
    desk.doc.Update();

    const std::vector<std::string> pages = listing.Print();
    EXPECT_THAT(pages.front(), HasSubstr("\n" + desk.NameOf(15670) + " ******\n"));
    EXPECT_THAT(pages.front(), Not(HasSubstr("QC7H2M9")));
    EXPECT_EQ(desk.doc.GetKwRowData(desk.RowOf(15670))->column1, "QC7H2M9");
}

// What the window shows beside this year's text, the paper shows whole, in the comparison column.
TEST(KeywordListing, ADifferingTextIsPrintedWholeBesideThisYears) {
    ListingDesk listing;
    KeyboardDesk& desk = listing.desk;
    desk.Put(kw::Street, "1200, chemin du Lac-Noir");
    ASSERT_TRUE(desk.pat.Save());
    ASSERT_TRUE(desk.view.features.comparison->SwitchComparison(RhsMode::ThisYear));
    desk.Put(kw::Street, "8 Elm Street");

    const std::vector<std::string> pages = listing.Print();
    ASSERT_FALSE(pages.empty());
    EXPECT_THAT(pages.front(),
                HasSubstr("\n" + desk.NameOf(kw::Street) + " 8 Elm Street 1200, chemin du Lac-Noir\n"));
}

// A charity's name that only the comparison gives is printed beside the comparison's amount, in both
// languages, and never where this year's name would stand; like any comparison text, it is cut at the margin.
TEST(KeywordListing, ATextThatOnlyTheComparisonGivesIsPrintedAsTheComparisons) {
    for (const Language language : {Language::English, Language::French}) {
        ListingDesk listing({.language = language});
        KeyboardDesk& desk = listing.desk;
        desk.doc.kernel().globals().darurOravuMode = 0;
        ASSERT_TRUE(desk.pat.Save());
        ASSERT_TRUE(desk.view.features.comparison->SwitchComparison(RhsMode::ThisYear));
        desk.pat.Fill("17325=75.00:'Kingston Trail Fund'", Side::Comparison);
        desk.doc.Update();
        desk.Settle();
        ASSERT_EQ(desk.doc.GetKwRowData(desk.RowOf(17325))->offeredColumn, 1);

        const std::vector<std::string> pages = listing.Print();
        ASSERT_FALSE(pages.empty());
        const std::string name = desk.NameOf(17325);
        EXPECT_THAT(pages.front(), ContainsRegex("\n" + name + " 75[.,]00 Kingston Trail F"));
        EXPECT_THAT(pages.front(), Not(HasSubstr(name + " Kingston")));
    }
}

// The listing printed before stays as it was, and no draft of the new one is left beside it.
TEST(KeywordListing, AListingThatAFullDiskCutShortIsToldAndLeavesTheEarlierFile) {
    for (const auto& [language, told] :
         {std::pair(Language::English,
                    "The listing could not be written to its end, so nothing was printed."),
          std::pair(Language::French, "La liste n'a pu être écrite jusqu'au bout : rien n'a été imprimé.")}) {
        ListingDesk listing({.language = language});
        FillSlips(listing.desk, 30);
        listing.Print();
        const Bytes earlier = ReadWholeFile(listing.file).value();
        listing.desk.pat.prompts.TakeShown();
        {
            const FullDisk full(earlier.size() / 2);
            EXPECT_TRUE(listing.desk.Run(Command::PrintKeywords));
        }
        EXPECT_EQ(ReadWholeFile(listing.file), earlier);
        for (const auto& entry : std::filesystem::directory_iterator(listing.file.parent_path()))
            EXPECT_THAT(entry.path().filename().string(),
                        Not(testing::StartsWith(listing.file.filename().string() + ".")));
        EXPECT_THAT(listing.desk.pat.prompts.TakeShown(), ElementsAre(told));
    }
}

TEST(KeywordListing, AStatementItemIsPrintedWithItsWholeName) {
    for (const auto& [language, name] :
         {std::pair(Language::English,
                    "1741 Accumulated amortization of machinery, equipment, furniture/fixtures"),
          std::pair(Language::French,
                    "1741 Amortissement cumulé des machines, du matériel, meubles et accessoires")}) {
        ListingDesk listing({.type = ReturnType::T2, .language = language});
        listing.desk.pat.Fill("26901=1 26903=1{26904=45000:1741}");
        listing.desk.doc.Update();
        listing.desk.Settle();
        const std::vector<std::string> pages = listing.Print();
        ASSERT_FALSE(pages.empty());
        EXPECT_THAT(pages.front(), HasSubstr(std::string(name) + " 45")) << name;

        // The names still make room for the comparison's amounts and its caption.
        ASSERT_TRUE(listing.desk.pat.Save());
        ASSERT_TRUE(listing.desk.view.features.comparison->SwitchComparison(RhsMode::ThisYear));
        const std::string caption = AnsiToUtf8(ComparisonCaption(listing.desk.doc));
        const std::vector<std::string> compared = listing.Print();
        ASSERT_FALSE(compared.empty());
        EXPECT_THAT(compared.front(), HasSubstr(caption + "\n")) << name;
        EXPECT_THAT(compared.front(), ContainsRegex(" 45[^0-9]+000 45[^0-9]+000\n")) << name;
    }
}

// What a government service delivered for the client, as the comparison.
struct Delivered final : DownloadSource {
    explicit Delivered(KeywordStream values) : values(std::move(values)) {}
    std::optional<KeywordStream> Load(int, bool) override { return values; }
    KeywordStream values;
};

// Where the right margin starts: "Page" and its number end there.
double RightMargin(const std::vector<PdfWord>& words) {
    const auto page = std::ranges::find_if(words, [](const PdfWord& word) { return word.text == "Page"; });
    return page == words.end() || page + 1 == words.end() ? 0 : (page + 1)->right;
}

// Downloaded data is named on paper as the comparison list names it, beside a listing narrowed for it, and
// nothing runs into the right margin: identifiers stand whole, and amounts apart from this year's.
TEST(KeywordListing, DownloadedDataIsPrintedUnderItsNameWithinTheMargins) {
    const struct {
        ReturnType type;
        Language language;
        std::string values;
        KeywordStream delivered;
        std::string caption;
        std::vector<std::string> whole;
        RhsMode mode = RhsMode::CraTaxData;
    } cases[] = {
        {ReturnType::T2,
         Language::English,
         "20030=864209135RC0001 22050=71450.00",
         {{kw::BusinessNumber, "123456782RC0002"}, {kw::NetIncome, "125000.00"}},
         "CRA corporation data",
         {"123456782RC0002", "71,450.00", "125,000.00"}},
        {ReturnType::T2,
         Language::French,
         "20030=864209135RC0001 22050=71450.00",
         {{kw::BusinessNumber, "123456782RC0002"}, {kw::NetIncome, "125000.00"}},
         "Données de l'ARC sur la société",
         {"123456782RC0002", "125"}},
        {ReturnType::T1,
         Language::English,
         "108=15-06-1985 1016='8 Elm' 1019='H2X 1Y4' 13150=1200.00",
         {{kw::BirthDate, "16-06-1985"},
          {kw::Street, "4410, boulevard des Laurentides Ouest, bureau 200"},
          {kw::PostalCode, "G8Z 2T3"},
          {13150, "125000.00"}},
         "CRA auto-fill data",
         {"16-06-1985", "G8Z", "2T3", "125,000.00"}},
        // A caption wider than the comparison's column comes over to this year's side.
        {ReturnType::T1,
         Language::French,
         "108=15-06-1985 703=1 13150=1200.00",
         {{13150, "125000.00"}},
         "Données fiscales de Revenu Québec",
         {"Québec"},
         RhsMode::QuebecTaxData},
    };
    for (const auto& [type, language, values, delivered, caption, whole, mode] : cases) {
        ListingDesk listing({.type = type, .language = language});
        KeyboardDesk& desk = listing.desk;
        desk.pat.Fill(values);
        desk.doc.Update();
        desk.Settle();
        Delivered source(delivered);
        auto* loader = dynamic_cast<ComparisonLoader*>(desk.doc.records().hooks.comparison);
        ASSERT_NE(loader, nullptr);
        loader->RegisterSource(mode, &source);
        ASSERT_TRUE(desk.view.features.comparison->SwitchComparison(mode)) << caption;

        const std::vector<std::string> pages = listing.Print();
        ASSERT_FALSE(pages.empty());
        EXPECT_THAT(pages.front(), HasSubstr(" " + caption + "\n")) << caption;
        const std::vector<PdfWord> words = PdfWords(listing.file).at(0);
        const double margin = RightMargin(words);
        ASSERT_GT(margin, 0) << caption;
        for (const PdfWord& word : words)
            EXPECT_LE(word.right, margin + 0.5) << word.text << " in " << caption;
        for (const std::string& text : whole)
            EXPECT_TRUE(std::ranges::find(words, text, &PdfWord::text) != words.end())
                << text << " in " << caption;
        loader->RegisterSource(mode, nullptr);
    }
}

// The caption and last year's dates end where the footer's rule does, in both languages.
TEST(KeywordListing, TheComparisonEndsAtTheRightMargin) {
    for (const Language language : {Language::English, Language::French}) {
        ListingDesk listing({.type = ReturnType::T5013, .language = language});
        KeyboardDesk& desk = listing.desk;
        desk.Put(kw::YearEnd, "31122025");
        ASSERT_TRUE(desk.pat.Save());
        ASSERT_TRUE(desk.view.features.comparison->SwitchComparison(RhsMode::ThisYear));
        desk.Put(kw::YearEnd, "30062025");

        const std::vector<std::string> pages = listing.Print();
        ASSERT_FALSE(pages.empty());
        const std::vector<PdfWord> words = PdfWords(listing.file).at(0);
        const double margin = RightMargin(words);
        ASSERT_GT(margin, 0);
        EXPECT_TRUE(std::ranges::find(words, "31-12-2025", &PdfWord::text) != words.end());
        for (const PdfWord& word : words)
            EXPECT_LE(word.right, margin + 0.5) << word.text;
    }
}

TEST(KeywordListing, AFrenchListingIsWordedInFrench) {
    ListingDesk listing({.language = Language::French});
    FillSlips(listing.desk, 30);
    const std::vector<std::string> pages = listing.Print(Command::PrintKeywordListing);
    ASSERT_GE(pages.size(), 2U);
    EXPECT_THAT(pages[0], HasSubstr("État : "));
    EXPECT_THAT(pages[0], HasSubstr("Page 1"));
    EXPECT_THAT(pages[1], HasSubstr("#1 - Tremblay, Marie 2025 (cont.)"));
    const std::string all = std::accumulate(pages.begin(), pages.end(), std::string());
    const std::size_t heading = all.find("La vérification a relevé ceci :\n");
    ASSERT_NE(heading, std::string::npos);
    EXPECT_NE(all.find("\nErreur : ", heading), std::string::npos);
}

}  // namespace
}  // namespace korvan::test
