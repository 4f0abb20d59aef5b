#include <gtest/gtest.h>

#include <QFontMetrics>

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
                     std::initializer_list<RowDisplay> marks = {}) {
    _KwRowData_t row{.name = "Name.Suffix", .width1 = width1, .width2 = width2};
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
    };
    for (const auto& [row, value, second] : cases) {
        const RowCells cells = LayoutRow(kMetrics, row, 0);
        EXPECT_EQ(SpanOf(cells.value), value) << row.width1 << ' ' << row.width2;
        EXPECT_EQ(SpanOf(cells.second), second) << row.width1 << ' ' << row.width2;
        EXPECT_EQ(cells.name.text, "Name");
    }
}

TEST(RowLayout, APointFindsItsCell) {
    const _KwRowData_t row = RowWith(5, 12, {RowState::AmountInColumn2},
                                     {RowDisplay::Amount, RowDisplay::HasNote, RowDisplay::Attachment});
    const std::pair<int, RowHit> cases[] = {
        {5, RowHit::Outline},       {60, RowHit::Name},        {144, RowHit::Note},
        {150, RowHit::Value},       {300, RowHit::Nothing},    {424, RowHit::SecondValue},
        {499, RowHit::SecondValue}, {505, RowHit::Attachment}, {518, RowHit::Divider},
        {600, RowHit::Nothing},
    };
    for (const auto& [x, hit] : cases)
        EXPECT_EQ(CellFromPoint(kMetrics, row, x), hit) << x;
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

}  // namespace
}  // namespace korvan::test
