// The small pictures of the rows and of the warnings window. They are drawn as outlines, so they stay sharp
// at any zoom, on any screen and on paper.
#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

namespace korvan {

enum class RowSymbol {
    DropDown,
    TopicClosed,
    TopicOpen,
    Group,
    OpenGroup,
    Wedge,     // a marked value
    Required,  // an empty value, by how much it is needed
    Expected,
    Note,
    Attachment,
    DocFile,
    PdfFile,
    TxtFile,
    XlsFile,
    Exclamation,
    Question,
    Equals,
    Error,
    Alert,
    Problem,
    Warning,
};

// In the largest square at the centre of the box. `ink` is for the lines that have no colour of their own.
void DrawSymbol(QPainter& painter, RowSymbol symbol, const QRectF& box, const QColor& ink);

}  // namespace korvan
