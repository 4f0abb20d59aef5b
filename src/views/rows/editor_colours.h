// The colours of the keyword view and its editors: 23 screen elements in 11 schemes, greyed while no
// client is loaded, and the system's own in high-contrast mode.
#pragma once

#include <QColor>

namespace korvan {

struct CurrentClient_t;
struct KernelGlobals;

enum class ScreenElement {
    RowBackground = 0,
    Highlight = 1,
    RowText = 2,
    ActiveRowText = 3,
    FieldBackground = 4,
    EditorBackground = 5,
    EditorText = 6,
    MarkedRowBackground = 7,
    ReadOnlyBackground = 8,
    ComparisonText = 9,
    ActiveRowBackground = 10,
    HeaderBackground = 11,
    HeaderText = 12,
    ActiveHeaderBackground = 13,
    ActiveHeaderText = 14,
    BarBackground = 15,
    BarText = 16,
    CellFrame = 17,
    Outline = 18,
    Separator = 19,
    FederalBox = 20,
    ProvincialBox = 21,
    ValueText = 22,
};

inline constexpr int kColourSchemeCount = 11;

struct EditorColours {
    int scheme = 0;
    bool clientLoaded = true;
    bool highContrast = false;

    QColor GetEditorColour(ScreenElement element) const;
    QColor operator[](ScreenElement element) const { return GetEditorColour(element); }
    bool operator==(const EditorColours&) const = default;
};

// The preparer's scheme or, with family colours on, the one for the member's place in the family.
int ColourSchemeFor(const KernelGlobals& globals, const CurrentClient_t& client);

// Whether the desktop's palette is one of white on black.
bool IsHighContrastMode();

}  // namespace korvan
