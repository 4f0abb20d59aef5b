#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QPainter>

#include "kernel/store/tax_return.h"
#include "support/views/keyboard_desk.h"

namespace korvan::test {
namespace {

using Span = std::pair<int, int>;

constexpr RowMetrics kMetrics{.charWidth = 7,
                              .maxCharWidth = 11,
                              .digitWidth = 6,
                              .rowHeight = 16,
                              .keywordColumnEnd = 500,
                              .dividerX = 516,
                              .rowWidth = 900};

Span SpanOf(const KwFieldCell& cell) {
    return {cell.left, cell.right};
}

_KwRowData_t RowWith(int width1, int width2, std::initializer_list<RowState> states = {},
                     std::initializer_list<RowDisplay> marks = {}, std::string_view second = {}) {
    _KwRowData_t row{.name = "Name.Suffix", .width1 = width1, .width2 = width2};
    row.column2 = second;
    row.stateFlags.Add(RowState::HasSecondColumn, width2 > 0);
    for (const RowState state : states)
        row.stateFlags.Add(state);
    for (const RowDisplay mark : marks)
        row.displayFlags.Add(mark);
    return row;
}

TEST(RowLayout, ValuesTakeTheRoomTheirWidthsAskFor) {
    const struct {
        _KwRowData_t row;
        Span value;
        Span second = {};
    } cases[] = {
        {RowWith(9, 0), {148, 148 + 9 * 11}},
        {RowWith(12, 0), {148, 148 + 10 * 11 + 2 * 7}},
        {RowWith(80, 0), {148, 500}},
        {RowWith(20, 0, {RowState::AmountInColumn1}), {500 - 14 * 6, 500}},
        {RowWith(60, 12, {RowState::AmountInColumn2}), {148, 414}, {428, 500}},
        {RowWith(60, 12, {RowState::AmountInColumn2}, {RowDisplay::FederalBox}), {148, 386}, {428, 500}},
        {RowWith(5, 20), {148, 203}, {287, 427}},
        {RowWith(60, 20), {148, 402}, {416, 500}},
        // A name in the second column moves its start to the left rather than be cut.
        {RowWith(60, 30, {}, {}, "Whitfield, Daniel"), {148, 360}, {500 - 18 * 7, 500}},
        {RowWith(60, 10, {}, {}, "Whitfield, Daniel"), {148, 409}, {423, 500}},
    };
    for (const auto& [row, value, second] : cases) {
        const RowCells cells = LayoutRow(kMetrics, row, 0);
        EXPECT_EQ(SpanOf(cells.value), value) << row.width1 << ' ' << row.width2;
        EXPECT_EQ(SpanOf(cells.second), second) << row.width1 << ' ' << row.width2;
        EXPECT_EQ(cells.name.text, "Name");
    }
}

TEST(RowLayout, APointFindsItsCell) {
    const _KwRowData_t amounts = RowWith(5, 12, {RowState::AmountInColumn2},
                                         {RowDisplay::Amount, RowDisplay::HasNote, RowDisplay::Attachment});
    // Its second value, a text from 287, has no marks of its own.
    const _KwRowData_t texts = RowWith(5, 20, {}, {RowDisplay::Amount});
    const struct {
        const _KwRowData_t& row;
        int x;
        RowHit hit;
    } cases[] = {
        {amounts, 5, RowHit::Outline},       {amounts, 21, RowHit::Nothing},
        {amounts, 22, RowHit::Name},         {amounts, 60, RowHit::Name},
        {amounts, 131, RowHit::Name},        {amounts, 144, RowHit::Note},
        {amounts, 150, RowHit::Value},       {amounts, 300, RowHit::Nothing},
        {amounts, 424, RowHit::SecondValue}, {amounts, 428, RowHit::Nothing},
        {amounts, 429, RowHit::SecondValue}, {amounts, 499, RowHit::SecondValue},
        {amounts, 505, RowHit::Attachment},  {amounts, 518, RowHit::Divider},
        {amounts, 600, RowHit::Nothing},     {texts, 140, RowHit::Value},
        {texts, 277, RowHit::SecondValue},   {texts, 286, RowHit::SecondValue},
        {texts, 287, RowHit::Nothing},       {texts, 288, RowHit::SecondValue},
    };
    for (const auto& [row, x, hit] : cases)
        EXPECT_EQ(CellFromPoint(kMetrics, row, x), hit) << row.width2 << ' ' << x;
}

TEST(FieldCell, ALongTextEndsInAnEllipsis) {
    const QFontMetrics metrics{QFont()};
    const auto fitted = [&](const QString& room) {
        return FitTextToWidth(metrics, "Tremblay et fils", metrics.horizontalAdvance(room));
    };
    EXPECT_EQ(fitted("Tremblay et fils"), "Tremblay et fils");
    EXPECT_EQ(fitted("Trem..."), "Trem...");
    EXPECT_EQ(fitted(".."), "");
}

// Stripes of many colours, so that a symbol or a text blended onto the wrong ground, or put a pixel off,
// shows in the pixels.
QImage Stripes(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    for (int x = 0; x < size.width(); x += 3)
        painter.fillRect(x, 0, 3, size.height(), QColor::fromHsv(x * 37 % 360, 60 + x % 150, 255 - x % 90));
    return image;
}

TEST(RowSymbols, ACachedSymbolLaysTheSamePixelsAsOneDrawnAnew) {
    constexpr int kCell = 24;
    constexpr int kSymbols = static_cast<int>(RowSymbol::Warning) + 1;
    const double fractions[] = {0, 0.25, 0.5, 0.75};
    // The first two have lines of a pixel or less, which are drawn straight.
    const int sizes[] = {13, 18, 23};
    const QImage ground = Stripes({2 * 4 * kCell, kSymbols * static_cast<int>(std::size(sizes)) * kCell});
    QImage drawn = ground;
    QImage laid = ground;
    SymbolCache cache;
    {
        QPainter direct(&drawn);
        QPainter cached(&laid);
        for (QPainter* painter : {&direct, &cached})
            painter->translate(-kCell, 0);  // as a scrolled view is
        int y = 0;
        for (int symbol = 0; symbol < kSymbols; ++symbol)
            for (const int size : sizes) {
                // Twice along the row: the second time from the cache, at a new place.
                for (int column = 0; column < 8; ++column) {
                    const QRectF box(kCell * (column + 1) + fractions[column % 4],
                                     y + fractions[3 - column % 4], size - 2, size - 1);
                    const QColor ink = column % 2 ? QColor(0x00, 0x33, 0x99) : QColor(Qt::black);
                    DrawSymbol(direct, RowSymbol(symbol), box, ink);
                    DrawSymbol(cached, RowSymbol(symbol), box, ink, &cache);
                }
                y += kCell;
            }
    }
    EXPECT_EQ(cache.size(),
              std::size(sizes) * kSymbols * 4);  // each kept once, and laid from there the second time
    EXPECT_TRUE(laid == drawn);
    EXPECT_FALSE(laid == ground);

    // A painter that is scaled, or not moved by whole pixels, is drawn on anew.
    const std::size_t kept = cache.size();
    QPainter scaled(&laid);
    scaled.scale(2, 2);
    EXPECT_FALSE(cache.Draw(scaled, RowSymbol::Note, QRectF(1, 1, 20, 21), Qt::black));
    scaled.resetTransform();
    scaled.translate(0.5, 0);
    EXPECT_FALSE(cache.Draw(scaled, RowSymbol::Note, QRectF(1, 1, 20, 21), Qt::black));
    EXPECT_EQ(cache.size(), kept);
}

// Rows whose cells take every path of the painting of texts: cut to fit, units, box numbers, notes, lists.
TEST(FieldCell, ACellPaintedThroughTheCacheLooksAsOneMeasuredAnew) {
    std::vector<_KwRowData_t> rows;
    _KwRowData_t row = RowWith(8, 12, {RowState::AmountInColumn2},
                               {RowDisplay::Amount, RowDisplay::FederalBox, RowDisplay::QuestionMark});
    row.column1 = Utf8ToAnsi("Tremblay-Beauchemin et associés, comptables");
    row.column2 = "1 234 567,89";
    row.boxRef = "14";
    row.compare1 = Utf8ToAnsi("Côté, Bélanger & Fils (Trois-Rivières)");
    row.markFlags.Add(RowMark::InGroup);
    row.markFlags.Add(RowMark::GroupFirst);
    rows.push_back(row);
    row = RowWith(6, 0, {}, {RowDisplay::HasNote, RowDisplay::Percent, RowDisplay::EqualsMark});
    row.type1 = DataType::Code;
    row.column1 = "WWWWWWWWWWWWWWWWWWWW";
    row.layout = true;
    row.compare2 = Utf8ToAnsi("Œuvres d’art — 1 234,56 € « net »…");
    row.markFlags.Add(RowMark::Marked);
    rows.push_back(row);
    row = RowWith(30, 0, {RowState::AmountInColumn1}, {RowDisplay::Number, RowDisplay::ProvincialBox});
    row.column1 = Utf8ToAnsi("…");
    row.boxRef = "Q-9";
    row.markFlags.Add(RowMark::RequiredLevel2);
    rows.push_back(row);

    RowMetrics metrics = kMetrics;
    metrics.rowHeight = 22;  // symbols whose lines are all wider than a pixel
    const EditorColours colours;
    const QImage ground = Stripes({metrics.rowWidth, metrics.rowHeight * 2 * static_cast<int>(rows.size())});
    QImage measured = ground;
    QImage cached = ground;
    CellCache cache;
    {
        QPainter anew(&measured);
        QPainter kept(&cached);
        int y = 0;
        for (const _KwRowData_t& data : rows)
            for (int pass = 0; pass < 2; ++pass, y += metrics.rowHeight) {
                RowCells cells = LayoutRow(metrics, data, y);
                for (KwFieldCell* cell :
                     {&cells.value, &cells.second, &cells.comparison, &cells.secondComparison}) {
                    cell->textElement = ScreenElement::ValueText;
                    cell->background = ScreenElement::FieldBackground;
                }
                cells.comparison.textElement = ScreenElement::ComparisonText;
                cells.name.font = QFont(QFont().family(), 9, QFont::Bold);
                for (const KwFieldCell* cell :
                     {&cells.outline, &cells.name, &cells.value, &cells.second, &cells.valueMarks,
                      &cells.secondMarks, &cells.state, &cells.comparison, &cells.comparisonMark,
                      &cells.secondComparison}) {
                    cell->DrawFieldCell(anew, colours);
                    cell->DrawFieldCell(kept, colours, &cache);
                }
            }
    }
    EXPECT_EQ(cache.texts.fonts(), 2U);
    EXPECT_GT(cache.symbols.size(), 0U);
    EXPECT_TRUE(cached == measured);
    EXPECT_FALSE(cached == ground);
}

TEST(FieldCell, TheCacheAnswersForTheFontAndTheWidthAskedFor) {
    QImage image(10, 10, QImage::Format_RGB32);
    QPainter painter(&image);
    TextCache cache;
    const QString text = "Tremblay et fils";
    for (const QFont& font : {QFont(QFont().family(), 9), QFont(QFont().family(), 14, QFont::Bold)}) {
        painter.setFont(font);
        const QFontMetrics metrics = painter.fontMetrics();
        TextCache::Texts& texts = cache.For(painter);
        EXPECT_EQ(texts.advance(metrics, text), metrics.horizontalAdvance(text));
        for (const int width : {metrics.horizontalAdvance(text), metrics.horizontalAdvance("Tremb..."), 5})
            EXPECT_EQ(texts.fit(metrics, text, width), FitTextToWidth(metrics, text, width)) << width;
    }
    EXPECT_EQ(cache.fonts(), 2U);

    // Glyphs laid out once are drawn only where they fall as drawText puts them.
    TextCache::Texts& texts = cache.For(painter);
    const QFontMetrics metrics = painter.fontMetrics();
    EXPECT_TRUE(texts.Draw(painter, metrics, 1, 8, text));
    EXPECT_FALSE(texts.Draw(painter, metrics, 1, 8, "Tremblay\tet fils"));
    EXPECT_FALSE(texts.Draw(painter, metrics, 1, 8, QString::fromUtf8("Tremblay \u05D0")));
    painter.scale(2, 2);
    EXPECT_FALSE(texts.Draw(painter, metrics, 1, 8, text));
}

TEST(EditorColours, FollowTheSchemeTheFamilyAndWhetherAClientIsLoaded) {
    EXPECT_EQ(EditorColours{}[ScreenElement::RowText], QColor(0x00, 0x33, 0x99));
    const EditorColours greyed{.scheme = 10, .clientLoaded = false};
    EXPECT_EQ(greyed[ScreenElement::FieldBackground], QColor(0xF2, 0xF2, 0xF2));
    EXPECT_EQ(greyed[ScreenElement::ValueText], QColor(Qt::white));

    KernelGlobals globals{.colourScheme = 7};
    EXPECT_EQ(ColourSchemeFor(globals, {.role = MemberRole::Spouse}), 7);
    globals.familyColourT1 = true;
    EXPECT_EQ(ColourSchemeFor(globals, {.role = MemberRole::Head}), 0);
    EXPECT_EQ(ColourSchemeFor(globals, {.role = MemberRole::Spouse}), 3);
    EXPECT_EQ(ColourSchemeFor(globals, {.role = MemberRole::SpousesDependant}), 5);
}

TEST(TaxFont, KeysNameFontsAndTheCacheIsBounded) {
    TestOffice office;
    KernelGlobals globals{.taxYear = 2023};
    CTaxFont fonts(office.utility, globals);
    fonts.Init(16, 756 * 4);
    EXPECT_EQ(fonts.SetFont("H8.8").pixelSize(), 32);
    EXPECT_EQ(fonts.SetFont("H8.9").pixelSize(), 36);
    globals.taxYear = 2024;
    EXPECT_EQ(fonts.SetFont("H8.8").pixelSize(), 35);
    EXPECT_EQ(fonts.SetFont("H9", 2).pixelSize(), 72);
    const QFont styled = fonts.SetFont("9VBI");
    EXPECT_TRUE(styled.bold() && styled.italic() && !styled.underline());

    fonts.Clear();
    fonts.SetFont("C10");
    fonts.SetFont("10C");
    EXPECT_EQ(fonts.size(), 1U);
    for (int size = 1; size <= 250; ++size)
        fonts.SetFont("H" + std::to_string(size));
    EXPECT_EQ(fonts.size(), CTaxFont::kCapacity);

    // H200 took the first place, which C10 had.
    fonts.Init(16, 0);
    EXPECT_EQ(fonts.SetFont("V9").pixelSize(), 200 * 4);
    fonts.Clear();
    EXPECT_EQ(fonts.SetFont("V9"), QFont());
}

TEST(RowDrawing, TheScreenFollowsTheSchemeTheMarksAndTheClient) {
    KeyboardDesk desk;
    const auto colourBeside = [&](int keyword) {
        const QPoint point(desk.view.metrics().dividerX + 30,
                           desk.view.GetRowRect(desk.RowOf(keyword)).center().y());
        return desk.view.viewport()->grab().toImage().pixelColor(point * desk.view.devicePixelRatio());
    };
    desk.pat.Select(kw::FirstName);
    desk.Run(Command::ToggleMark);
    for (int scheme = 0; scheme < kColourSchemeCount; ++scheme) {
        desk.doc.kernel().globals().colourScheme = scheme;
        desk.view.Repaint();
        const EditorColours colours{scheme};
        EXPECT_EQ(colourBeside(kw::LastName), colours[ScreenElement::RowBackground]);
        EXPECT_EQ(colourBeside(kw::FirstName), colours[ScreenElement::MarkedRowBackground]);
        EXPECT_EQ(desk.edit()->palette().color(QPalette::Base), colours[ScreenElement::EditorBackground]);
    }
    desk.doc.Standby(false);
    EXPECT_EQ(colourBeside(kw::LastName), QColor(0xCC, 0xCC, 0xCC));
    EXPECT_EQ(desk.edit(), nullptr);
    EXPECT_EQ(desk.host.statusText, "");
    EXPECT_FALSE(desk.Run(Command::AddKeyword));
}

// The name of a charity that only the comparison gave is offered in its row's own column, and looks there as
// the comparison does, not as if it had been keyed.
TEST(RowDrawing, ATextOfferedByTheComparisonLooksAsTheComparisonDoes) {
    KeyboardDesk desk;
    desk.doc.kernel().globals().darurOravuMode = 0;
    desk.pat.Fill("17325=75.00:'Kingston Trail Fund'", Side::Comparison);
    desk.doc.Update();
    desk.Settle();
    const int row = desk.RowOf(17325);
    const _KwRowData_t data = desk.doc.GetKwRowData(row).value();
    ASSERT_EQ(data.column1, "Kingston Trail Fund");
    // Past the name's end, where the cell shows only its fill.
    const KwFieldCell name = LayoutRow(desk.view.metrics(), data, desk.view.RowToY(row)).value;
    const QPoint point = QPoint(name.right - 4, name.frame().center().y()) - desk.view.scrollPosition();
    for (const int scheme : {0, 3, 9}) {
        desk.doc.kernel().globals().colourScheme = scheme;
        desk.view.Repaint();
        const QImage shown = desk.view.viewport()->grab().toImage();
        EXPECT_EQ(shown.pixelColor(point * desk.view.devicePixelRatio()),
                  EditorColours{scheme}[ScreenElement::ReadOnlyBackground])
            << scheme;
    }
}

// The view keeps what it measured and drew from one paint to the next. Whatever changes after a paint must
// show as a view that had kept nothing would show it; a zoom step there and back makes it forget.
TEST(RowDrawing, WhatChangesAfterAPaintIsPaintedAsAFreshPaintWould) {
    KeyboardDesk desk;
    const auto grab = [&] {
        desk.Settle();
        return desk.view.viewport()->grab().toImage();
    };
    const auto afresh = [&] {
        desk.Run(Command::ZoomIn);
        desk.Run(Command::ZoomOut);
        return grab();
    };
    desk.pat.Fill("103=Jeanne", Side::Comparison);
    desk.view.Repaint();
    desk.pat.Select(kw::FirstName);
    QImage shown = grab();

    const struct {
        const char* change;
        std::function<void()> make;
    } changes[] = {
        {"a value", [&] { desk.Put(kw::LastName, "Tremblay-Beauchemin de la Rivière-aux-Outardes"); }},
        {"the comparison data",
         [&] {
             desk.pat.Fill("103=Josée-Anne", Side::Comparison);
             desk.view.Repaint();
         }},
        {"the width", [&] { desk.view.resize(600, 480); }},
        {"a mark", [&] { desk.Run(Command::ToggleMark); }},
    };
    for (const auto& [change, make] : changes) {
        make();
        const QImage painted = grab();
        EXPECT_FALSE(painted == shown) << change;
        EXPECT_TRUE(painted == afresh()) << change;
        shown = painted;
    }
}

}  // namespace
}  // namespace korvan::test
