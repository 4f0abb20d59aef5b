#include "views/rows/row_symbols.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace korvan {
namespace {

constexpr double kGrid = 16;

constexpr QRgb kWhite = 0xFFFFFF;
constexpr QRgb kDark = 0x303030;
constexpr QRgb kGrey = 0x667080;
constexpr QRgb kRed = 0xD32F2F;
constexpr QRgb kOrange = 0xE66A00;
constexpr QRgb kAmber = 0xFFC21A;
constexpr QRgb kPaper = 0xFFE97F;
constexpr QRgb kOchre = 0x9A7200;
constexpr QRgb kGreen = 0x1E8E3E;
constexpr QRgb kBlue = 0x1A66C9;

double ScaleFor(const QRectF& box) {
    return std::min(box.width(), box.height()) / kGrid;
}

// Sets the painter to the grid of the largest square at the centre of the box.
void SetGrid(QPainter& painter, const QRectF& box) {
    const double scale = ScaleFor(box);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(box.center());
    painter.scale(scale, scale);
    painter.translate(-kGrid / 2, -kGrid / 2);
}

// Draws on a grid of 16 by 16, one stroke or fill at a time: straight on a painter, or into the images of
// a stamp, or by laying those images. A fill, or a line wider than a pixel, blends each of its pixels once,
// so its image laid on the screen gives what drawing it there gives. A thinner line is drawn a segment at
// a time and blends twice where two meet, which no image repeats: the stamp keeps a null image in its
// place, and it is drawn straight when the stamp is laid.
class Sketch {
public:
    // On a painter, in the box; the painter is left as it was.
    Sketch(QPainter& painter, const QRectF& box) : painter_(&painter), box_(box), scale_(ScaleFor(box)) {}
    // Into images of that size, in the box.
    Sketch(QSize size, const QRectF& box, std::vector<QImage>& layers)
        : box_(box), scale_(ScaleFor(box)), size_(size), made_(&layers) {}
    // Lays the images at `at` on the painter, for the box.
    Sketch(QPainter& painter, const QRectF& box, QPoint at, const std::vector<QImage>& layers)
        : painter_(&painter), box_(box), scale_(ScaleFor(box)), at_(at), laid_(&layers) {}

    void Line(const QColor& colour, double width, std::initializer_list<QPointF> points) {
        Layer(width, [&](QPainter& painter) {
            painter.setPen(Pen(colour, width));
            painter.drawPolyline(points.begin(), static_cast<int>(points.size()));
        });
    }
    // Filled, then outlined.
    void Shape(const QColor& fill, const QColor& edge, std::initializer_list<QPointF> points) {
        Layer(0, [&](QPainter& painter) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(fill);
            painter.drawPolygon(points.begin(), static_cast<int>(points.size()));
        });
        Layer(1, [&](QPainter& painter) {
            painter.setPen(Pen(edge, 1));
            painter.setBrush(Qt::NoBrush);
            painter.drawPolygon(points.begin(), static_cast<int>(points.size()));
        });
    }
    void Disc(const QColor& colour, QPointF centre, double radius) {
        Layer(0, [&](QPainter& painter) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(colour);
            painter.drawEllipse(centre, radius, radius);
        });
    }
    void Stroke(const QPainterPath& path, const QColor& colour, double width) {
        Layer(width, [&](QPainter& painter) { painter.strokePath(path, Pen(colour, width)); });
    }
    void Badge(const QColor& colour) { Disc(colour, {8, 8}, 7); }
    void Diamond(const QColor& colour) { Shape(colour, colour, {{8, 1}, {15, 8}, {8, 15}, {1, 8}}); }

    void ExclamationMark(const QColor& colour, double top) {
        Line(colour, 2, {{8, top}, {8, top + 4}});
        Disc(colour, {8, top + 7.2}, 1.15);
    }
    void QuestionMark(const QColor& colour) {
        QPainterPath hook({5.6, 6.2});
        hook.cubicTo(5.6, 3, 10.4, 3, 10.4, 6);
        hook.cubicTo(10.4, 7.8, 8, 7.6, 8, 9.2);
        Stroke(hook, colour, 1.7);
        Disc(colour, {8, 12}, 1.1);
    }
    void MinusBox(const QColor& edge) {
        Shape(kWhite, edge, {{3, 3}, {13, 3}, {13, 13}, {3, 13}});
        Line(kDark, 1.2, {{5.5, 8}, {10.5, 8}});
    }
    void Sheet(const QColor& fill, const QColor& edge) {
        Shape(fill, edge, {{3, 1.5}, {10, 1.5}, {13.5, 5}, {13.5, 14.5}, {3, 14.5}});
    }
    void Writing(const QColor& colour) {
        for (const double y : {6.5, 9.0, 11.5})
            Line(colour, 1.1, {{5.5, y}, {11, y}});
    }
    void PaperClip(const QColor& colour) {
        QPainterPath wire({11.5, 5});
        wire.lineTo(11.5, 11);
        wire.cubicTo(11.5, 15.6, 4.5, 15.6, 4.5, 11);
        wire.lineTo(4.5, 4);
        wire.cubicTo(4.5, 0.8, 9, 0.8, 9, 4);
        wire.lineTo(9, 10.5);
        wire.cubicTo(9, 12, 7, 12, 7, 10.5);
        wire.lineTo(7, 5.5);
        Stroke(wire, colour, 1.2);
    }

private:
    static QPen Pen(const QColor& colour, double width) {
        return {colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin};
    }

    // `penWidth` is 0 for a fill.
    template <typename Drawing>
    void Layer(double penWidth, const Drawing& drawing) {
        const bool thin = penWidth > 0 && penWidth * scale_ <= 1;
        if (made_) {
            made_->push_back(thin ? QImage() : Image(drawing));
        } else if (laid_ && !(*laid_)[next_].isNull()) {
            painter_->drawImage(at_, (*laid_)[next_]);
        } else {
            painter_->save();
            SetGrid(*painter_, box_);
            drawing(*painter_);
            painter_->restore();
        }
        ++next_;
    }

    template <typename Drawing>
    QImage Image(const Drawing& drawing) const {
        QImage image(size_, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        SetGrid(painter, box_);
        drawing(painter);
        return image;
    }

    QPainter* painter_ = nullptr;
    QRectF box_;
    double scale_ = 1;
    QSize size_;
    QPoint at_;
    std::vector<QImage>* made_ = nullptr;
    const std::vector<QImage>* laid_ = nullptr;
    std::size_t next_ = 0;
};

bool IsWhole(double value) {
    return value == std::floor(value);
}

void DrawOn(Sketch& sketch, RowSymbol symbol, const QColor& ink) {
    switch (symbol) {
    case RowSymbol::DropDown: sketch.Line(ink, 1.5, {{4.5, 6.5}, {8, 10}, {11.5, 6.5}}); break;
    case RowSymbol::TopicClosed: sketch.Line(ink, 2, {{6, 4}, {10, 8}, {6, 12}}); break;
    case RowSymbol::TopicOpen: sketch.Line(ink, 2, {{4, 6}, {8, 10}, {12, 6}}); break;
    case RowSymbol::Group:
        sketch.MinusBox(ink);
        sketch.Line(kDark, 1.2, {{8, 5.5}, {8, 10.5}});
        break;
    case RowSymbol::OpenGroup: sketch.MinusBox(ink); break;
    case RowSymbol::Wedge: sketch.Shape(ink, ink, {{6, 4}, {10.5, 8}, {6, 12}}); break;
    case RowSymbol::Required: sketch.Shape(kRed, kRed, {{8, 4}, {12, 8}, {8, 12}, {4, 8}}); break;
    case RowSymbol::Expected: sketch.Shape(kAmber, kOchre, {{8, 4}, {12, 8}, {8, 12}, {4, 8}}); break;
    case RowSymbol::Note:
        sketch.Sheet(kPaper, kOchre);
        sketch.Writing(kOchre);
        break;
    case RowSymbol::Attachment: sketch.PaperClip(ink); break;
    case RowSymbol::DocFile:
        sketch.Sheet(kBlue, kBlue);
        sketch.Writing(kWhite);
        break;
    case RowSymbol::PdfFile:
        sketch.Sheet(kRed, kRed);
        sketch.Line(kWhite, 1.3, {{6.5, 12}, {6.5, 5}, {9, 5}, {10.3, 6.8}, {9, 8.6}, {6.5, 8.6}});
        break;
    case RowSymbol::TxtFile:
        sketch.Sheet(kWhite, kGrey);
        sketch.Writing(kGrey);
        break;
    case RowSymbol::XlsFile:
        sketch.Sheet(kGreen, kGreen);
        sketch.Writing(kWhite);
        sketch.Line(kWhite, 1.1, {{7.5, 5}, {7.5, 13}});
        break;
    case RowSymbol::Exclamation: sketch.ExclamationMark(kRed, 4); break;
    case RowSymbol::Question:
        sketch.Badge(kBlue);
        sketch.QuestionMark(kWhite);
        break;
    case RowSymbol::Equals:
        sketch.Badge(kGreen);
        sketch.Line(kWhite, 1.7, {{5, 6.2}, {11, 6.2}});
        sketch.Line(kWhite, 1.7, {{5, 9.8}, {11, 9.8}});
        break;
    case RowSymbol::Error:
        sketch.Badge(kRed);
        sketch.Line(kWhite, 1.8, {{5.4, 5.4}, {10.6, 10.6}});
        sketch.Line(kWhite, 1.8, {{10.6, 5.4}, {5.4, 10.6}});
        break;
    case RowSymbol::Alert:
        sketch.Diamond(kOrange);
        sketch.ExclamationMark(kWhite, 4.4);
        break;
    case RowSymbol::Problem:
        sketch.Badge(kOrange);
        sketch.ExclamationMark(kWhite, 4.4);
        break;
    case RowSymbol::Warning:
        sketch.Shape(kAmber, kOchre, {{8, 1.5}, {15, 14.5}, {1, 14.5}});
        sketch.ExclamationMark(kDark, 5.4);
        break;
    }
}

}  // namespace

bool SymbolCache::Draw(QPainter& painter, RowSymbol symbol, const QRectF& box, const QColor& ink) {
    const QTransform& world = painter.worldTransform();
    const bool served = painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Raster &&
                        painter.device()->devicePixelRatio() == 1 &&
                        painter.compositionMode() == QPainter::CompositionMode_SourceOver &&
                        painter.opacity() == 1 && world.type() <= QTransform::TxTranslate &&
                        IsWhole(world.dx()) && IsWhole(world.dy());
    if (!served)
        return false;

    // The images are a whole number of pixels from the box, which falls where it falls within a pixel, with
    // room around it for the round ends of the lines and their smoothing.
    constexpr int kMargin = 2;
    const QPoint corner(static_cast<int>(std::floor(box.left())), static_cast<int>(std::floor(box.top())));
    const QRectF within = box.translated(-corner);
    const Key key{symbol,         static_cast<quint64>(ink.rgba64()),
                  within.left(),  within.top(),
                  within.width(), within.height()};
    auto found = stamps_.find(key);
    if (found == stamps_.end()) {
        if (stamps_.size() >= kCapacity)
            stamps_.clear();
        const QRectF placed = within.translated(kMargin, kMargin);
        const QSize size(static_cast<int>(std::ceil(placed.right())) + kMargin,
                         static_cast<int>(std::ceil(placed.bottom())) + kMargin);
        std::vector<QImage> layers;
        Sketch made(size, placed, layers);
        DrawOn(made, symbol, ink);
        found = stamps_.emplace(key, std::move(layers)).first;
    }
    Sketch laid(painter, box, corner - QPoint(kMargin, kMargin), found->second);
    DrawOn(laid, symbol, ink);
    return true;
}

void DrawSymbol(QPainter& painter, RowSymbol symbol, const QRectF& box, const QColor& ink,
                SymbolCache* cache) {
    if (cache && cache->Draw(painter, symbol, box, ink))
        return;
    Sketch sketch(painter, box);
    DrawOn(sketch, symbol, ink);
}

}  // namespace korvan
