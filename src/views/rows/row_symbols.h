// The small pictures of the rows and of the warnings window. They are drawn as outlines, so they stay sharp
// at any zoom, on any screen and on paper.
#pragma once

#include <QColor>
#include <QImage>
#include <QRectF>
#include <map>
#include <tuple>
#include <vector>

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

// The symbols of one paint kept for the next, as images laid on the screen with the blending that drawing
// them there does, one image for each stroke or fill: the pixels come out the same, at a fraction of the
// cost. A symbol is kept by everything its images depend on (its size, its ink and where it falls within a
// pixel), so none goes stale. It serves only a raster painter that is moved by whole pixels, at a device
// pixel ratio of 1 and without opacity; on any other the symbol is drawn anew.
class SymbolCache {
public:
    static constexpr std::size_t kCapacity = 256;

    // False, with nothing drawn, where the painter is not one it serves.
    bool Draw(QPainter& painter, RowSymbol symbol, const QRectF& box, const QColor& ink);
    void Clear() { stamps_.clear(); }
    std::size_t size() const { return stamps_.size(); }

private:
    // The symbol, its ink, and its box less the whole pixels of its top left corner.
    using Key = std::tuple<RowSymbol, quint64, double, double, double, double>;

    // A stamp's images stand 2 pixels above and left of the box's whole pixels; a null one is for a line
    // that is drawn straight.
    std::map<Key, std::vector<QImage>> stamps_;
};

// In the largest square at the centre of the box. `ink` is for the lines that have no colour of their own.
void DrawSymbol(QPainter& painter, RowSymbol symbol, const QRectF& box, const QColor& ink,
                SymbolCache* cache = nullptr);

}  // namespace korvan
