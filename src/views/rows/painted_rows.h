// What the rows in sight were last painted from, so that after a rebuild of the rows only those that would
// now be painted otherwise are painted again.
//
// A row is remembered once a paint has drawn it whole, and forgotten when one draws part of it otherwise.
// Every other input of the painting is in the look; a paint in another look forgets every row first, and no
// row counts as painted while the look differs.
#pragma once

#include <QFont>
#include <QPoint>
#include <QSize>
#include <map>
#include <optional>

#include "editor/document/row_data.h"
#include "views/rows/editor_colours.h"
#include "views/rows/row_layout.h"

namespace korvan {

class PaintedRows {
public:
    struct Look {
        RowMetrics metrics;
        EditorColours colours;
        QFont font;
        qint64 palette = 0;     // the view's
        qint64 appPalette = 0;  // the desktop's, which high contrast draws with
        QPoint scroll;
        QSize size;
        int rowCount = 0;

        bool operator==(const Look&) const = default;
    };
    // What a row paints: nothing but the background without data.
    struct Row {
        std::optional<_KwRowData_t> data;
        int activeColumn = 0;

        bool operator==(const Row&) const = default;
    };

    void BeginPaint(const Look& look);
    void Painted(int row, Row drawn, bool whole);
    bool IsPainted(int row, const Row& now, const Look& look) const;
    bool IsPaintedIn(const Look& look) const { return look_ == look; }

private:
    std::optional<Look> look_;
    std::map<int, Row> rows_;
};

}  // namespace korvan
