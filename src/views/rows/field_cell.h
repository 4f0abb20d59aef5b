// One painted cell of a keyword row, on the screen or on paper: a text in a rectangle, with the symbols that
// its flags call for.
#pragma once

#include <QFont>
#include <QRect>
#include <QString>
#include <optional>

#include "editor/document/row_data.h"
#include "views/rows/editor_colours.h"
#include "views/rows/row_symbols.h"
#include "views/rows/text_cache.h"

class QFontMetrics;
class QPainter;

namespace korvan {

// What painting the screen keeps from one paint for the next. Each part is keyed by all that its answers
// depend on, so neither goes stale.
struct CellCache {
    TextCache texts;
    SymbolCache symbols;

    void Clear() {
        texts.Clear();
        symbols.Clear();
    }
};

struct KwFieldCell {
    // As high as the row; the right edge and the bottom are not part of it.
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;

    QString text = {};
    QString boxText = {};
    Qt::Alignment alignment = Qt::AlignLeft;
    int margin = 0;
    RowFlags<RowMark> outline = {};
    RowFlags<RowDisplay> state = {};

    // Without them the cell has no fill, and the painter's own pen and font.
    std::optional<ScreenElement> textElement = {};
    std::optional<ScreenElement> background = {};
    std::optional<QFont> font = {};
    bool fillToText = false;
    bool hasButton = false;
    bool buttonPressed = false;
    bool printing = false;  // black on white, without fills

    int width() const { return right - left; }
    int height() const { return bottom - top; }
    // False for a cell that was not laid out.
    bool contains(int x) const { return left > 0 && x >= left && x < right; }
    // What a frame, or an editor, covers: a pixel wider than the cell, and clear of the next row.
    QRect frame() const { return {left - 1, top, width() + 1, height() - 1}; }
    // What the text takes from the cell beside itself: the margins and the drop-down button.
    int textInset() const;
    // How wide the cell must be to show a text of this width whole.
    int WidthToShow(int textWidth) const { return textWidth + textInset(); }

    // Leaves the painter as it was. The cache, where there is one, keeps what is measured for the next paint.
    void DrawFieldCell(QPainter& painter, const EditorColours& colours, CellCache* cache = nullptr) const;
};

// The text, or its longest beginning that fits with "..." after it; empty when not even that fits.
QString FitTextToWidth(const QFontMetrics& metrics, const QString& text, int width);

}  // namespace korvan
