/*
 * Finds the colour of a screen element from one of three sources. Without a loaded client a fixed
 * grey is used, with the scheme's colour for elements that have none; otherwise it is the system
 * palette in high contrast, or else the scheme table. The scheme comes from ColourSchemeFor, which
 * takes the preparer's choice or the member's place in the family.
 */
#include "views/rows/editor_colours.h"

#include <QGuiApplication>
#include <QPalette>
#include <optional>

#include "kernel/setup/kernel_globals.h"
#include "kernel/store/current_client.h"

namespace korvan {
namespace {

using enum ScreenElement;

// These two are column numbers in kSchemes, counted from 0, so reordering the columns would change
// the family colours.
constexpr int kSpouseScheme = 3;
constexpr int kDependantScheme = 5;

// 0xRRGGBB, a row for each element and a column for each scheme.
// clang-format off
constexpr QRgb kSchemes[][kColourSchemeCount] = {
    // RowBackground
    {0xDFEFFF, 0x9FCFFF, 0xECE9D8, 0xFDE5E1, 0xEAEAEA, 0xEAFFEC, 0xFFF6FC, 0xFFF0D7, 0xEFEFEF, 0xFFFFFF, 0x000000},
    // Highlight
    {0xFFFFD5, 0x00FFFF, 0x808080, 0xF8ACA0, 0xC3E8FF, 0xB0FCB9, 0xAEAEFF, 0xFFB265, 0xCCCCCC, 0x0000FF, 0x800080},
    // RowText
    {0x003399, 0x000000, 0x000000, 0x8E320A, 0x0058B0, 0x4B6E73, 0x4A4A94, 0x714B09, 0x000000, 0x000000, 0xFFFFFF},
    // ActiveRowText
    {0x003399, 0x000000, 0xFFFFFF, 0x8E320A, 0x0058B0, 0x4B6E73, 0xFFFFFF, 0xFFFFFF, 0x000000, 0xFFFFFF, 0xFFFFFF},
    // FieldBackground
    {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFCFCFC, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0x000000},
    // EditorBackground
    {0xFFFFD5, 0x00FFFF, 0xFFFFD5, 0xFFFFD5, 0xFFFFD5, 0xFFFFD5, 0xFFFFD5, 0xFFFFD5, 0xFFFFD5, 0xFFFFD5, 0x000000},
    // EditorText
    {0x000000, 0x000000, 0x000000, 0x000000, 0x000000, 0x000000, 0x000000, 0x000000, 0x000000, 0x000000, 0xFFFFFF},
    // MarkedRowBackground
    {0xFFFFC0, 0xFFFFC0, 0xA2A2A2, 0xF7C2BA, 0x68C5FF, 0xC8FAD1, 0xC6C6FF, 0xFF9933, 0xD8D8D8, 0x999999, 0x666666},
    // ReadOnlyBackground
    {0xFFFFD5, 0x00FFFF, 0x808080, 0xF8ACA0, 0xC3E8FF, 0xB0FCB9, 0xAEAEFF, 0xFFB265, 0xCCCCCC, 0x0000FF, 0x000000},
    // ComparisonText
    {0x000000, 0x000000, 0xFFFFFF, 0x000000, 0x000000, 0x000000, 0x000000, 0x000000, 0x000000, 0xFFFFFF, 0x999999},
    // ActiveRowBackground
    {0xFFFFD5, 0x00FFFF, 0x808080, 0xF8ACA0, 0xC3E8FF, 0xB0FCB9, 0xAEAEFF, 0xFFB265, 0xCCCCCC, 0x0000FF, 0x800080},
    // HeaderBackground
    {0x99CCFF, 0xE3E3E3, 0xFFFFF1, 0xBD615E, 0xC4C4C4, 0x68B387, 0x6666CC, 0xFFD998, 0x8D8D8D, 0x000000, 0x000000},
    // HeaderText
    {0x003399, 0x000000, 0x000000, 0xFFFFFF, 0x555555, 0xFFFFFF, 0xFFFFFF, 0x714B09, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF},
    // ActiveHeaderBackground
    {0xFFFFD5, 0xE3E3E3, 0x808080, 0xF8ACA0, 0xC3E8FF, 0xB0FCB9, 0xAEAEFF, 0xFFB265, 0xCCCCCC, 0x0000FF, 0x800080},
    // ActiveHeaderText
    {0x007CCC, 0x0000FF, 0xFFFFFF, 0x660A07, 0x0058B0, 0x4B6E73, 0xFFFFFF, 0xFFFFFF, 0x363636, 0xFFFFFF, 0xFFFFFF},
    // BarBackground
    {0xDFEFFF, 0xE3E3E3, 0xECE9D8, 0x8E320A, 0xEAEAEA, 0x68B288, 0x6666CC, 0xFFF0D7, 0x000000, 0x000000, 0x000000},
    // BarText
    {0x007CCC, 0x0000FF, 0x464646, 0xFFFFFF, 0x555555, 0xD8F5E3, 0xD7D7FF, 0x714B09, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF},
    // CellFrame
    {0x7F9DB9, 0x003399, 0x7F9DB9, 0xB58983, 0x7F9DB9, 0x678A79, 0x666699, 0x714B09, 0x9C9C9C, 0x000000, 0x4C4C4C},
    // Outline
    {0x003399, 0x000000, 0x666666, 0x8E320A, 0x555555, 0x4B6E73, 0x9999FF, 0x714B09, 0x000000, 0x000000, 0xFFFFFF},
    // Separator
    {0x999999, 0x000000, 0x999999, 0x999999, 0x999999, 0x999999, 0x999999, 0x999999, 0x999999, 0x999999, 0x999999},
    // FederalBox
    {0xDF2D00, 0xDF2D00, 0xDF2D00, 0xDF2D00, 0xDF2D00, 0xDF2D00, 0xDF2D00, 0xDF2D00, 0xDF2D00, 0xDF2D00, 0xFFFFFF},
    // ProvincialBox
    {0x0000E3, 0x000080, 0x000080, 0x000080, 0x000080, 0x000080, 0x000080, 0x000080, 0x000080, 0x000080, 0x00C800},
    // ValueText
    {0x000000, 0x000000, 0x000000, 0x000000, 0x000000, 0x000000, 0x000000, 0x000000, 0x000000, 0x000000, 0xFFFFFF},
};
// clang-format on

std::optional<QRgb> Greyed(ScreenElement element) {
    // Elements not listed, such as RowText and the two box colours, give no grey, and the caller
    // falls back on the scheme.
    switch (element) {
    case RowBackground:
    case Highlight:
    case EditorText:
    case ActiveRowBackground: return 0xCCCCCC;
    case FieldBackground:
    case EditorBackground:
    case HeaderText:
    case ActiveHeaderText:
    case BarText:
    case CellFrame: return 0xF2F2F2;
    case MarkedRowBackground: return 0xEEEEEE;
    case HeaderBackground:
    case ActiveHeaderBackground:
    case BarBackground:
    case Outline:
    case Separator: return 0x999999;
    default: return std::nullopt;
    }
}

// Pairs must stay readable together: backgrounds taken from Highlight go with texts taken from
// HighlightedText, as for ActiveRowBackground and ActiveRowText. Elements not listed are
// backgrounds and get Base, on which Text is readable.
QColor SystemColour(ScreenElement element) {
    const QPalette palette = QGuiApplication::palette();
    switch (element) {
    case Highlight:
    case EditorBackground:
    case ActiveRowBackground:
    case ActiveHeaderBackground: return palette.color(QPalette::Highlight);
    case RowText:
    case HeaderText:
    case BarText:
    case FederalBox:
    case ValueText: return palette.color(QPalette::Text);
    case ActiveRowText:
    case EditorText:
    case ActiveHeaderText: return palette.color(QPalette::HighlightedText);
    // A QColor made from a QRgb ignores the alpha byte and is opaque, so six digits are enough
    // here and in the scheme table.
    case MarkedRowBackground: return QRgb{0x666666};
    case ComparisonText:
    case ProvincialBox: return palette.color(QPalette::Disabled, QPalette::Text);
    case CellFrame: return QRgb{0x4C4C4C};
    case Outline:
    case Separator: return palette.color(QPalette::Light);
    default: return palette.color(QPalette::Base);
    }
}

// A number outside the table, such as -1 or 11, becomes scheme 0, so it can be used as a column
// index.
int ValidScheme(int scheme) {
    return scheme >= 0 && scheme < kColourSchemeCount ? scheme : 0;
}

}  // namespace

QColor EditorColours::GetEditorColour(ScreenElement element) const {
    // The value of the element is its row in kSchemes. The table and the enum must therefore keep
    // the same order, and a new element needs a row at the matching place. A value past the last
    // row gives black.
    const auto row = static_cast<std::size_t>(element);
    const QRgb colour = row < std::size(kSchemes) ? kSchemes[row][ValidScheme(scheme)] : 0;
    // Tested before high contrast, so the greys also apply there while no client is loaded.
    if (!clientLoaded)
        return Greyed(element).value_or(colour);
    return highContrast ? SystemColour(element) : QColor(colour);
}

int ColourSchemeFor(const KernelGlobals& globals, const CurrentClient_t& client) {
    // Family colours exist for T1 returns only; other returns keep the preparer's scheme even with
    // the option on.
    if (globals.returnType != ReturnType::T1 || !globals.familyColourT1)
        return ValidScheme(globals.colourScheme);
    // Dependants are settled first, so kw702 has no say for them.
    if (client.role == MemberRole::HeadsDependant || client.role == MemberRole::SpousesDependant)
        return kDependantScheme;
    // The character in kw702 outranks the role, which counts only while kw702 is 0. A member with
    // the role Spouse and '1' in kw702 therefore gets scheme 0, and one with '2' gets the spouse's
    // scheme whatever the role.
    const bool spouse = client.kw702 == '2' || (client.kw702 == 0 && client.role == MemberRole::Spouse);
    return spouse ? kSpouseScheme : 0;
}

bool IsHighContrastMode() {
    const QPalette palette = QGuiApplication::palette();
    // Both colours must match exactly, so a dark theme with a grey window does not count and keeps
    // the chosen scheme.
    return palette.color(QPalette::Window) == Qt::black && palette.color(QPalette::WindowText) == Qt::white;
}

}  // namespace korvan
