/*
 * Draws the editor's icons from short strings of shapes, so that each is rendered at the size
 * asked for. A table pairs commands with drawings; CommandIcon looks one up and hands a copy to an
 * icon engine, which QIcon then owns. On each paint the engine turns the strings into painter
 * paths, scales them from the grid to the target and shades the colours for the icon's mode. The
 * two colour functions at the end serve the disabled look and can be called from outside too.
 */
#include "views/bars/icons.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>
#include <algorithm>

namespace korvan {
namespace {

constexpr double kGrid = 24;
constexpr QRgb kInk = 0x2B4A6F;
constexpr QRgb kPaper = 0xE4EEF9;
constexpr QRgb kBlue = 0x1F74CC;
constexpr QRgb kGreen = 0x1E8E4E;
constexpr QRgb kAmber = 0xF6C445;

// Shapes on a 24 by 24 grid: "M x y" moves, "L x y" draws a line, "Q cx cy x y" a curve, "Z" closes,
// "O x y radius" is a circle and "R x y width height" a rounded box.
struct Drawing {
    // The engine copies these pointers and not the text, so the strings must last as long as the
    // program, as literals do.
    const char* body;  // filled and outlined
    const char* lines = "";
    const char* accent = "";
    QRgb accentColour = kBlue;
    QRgb fill = kPaper;
};

constexpr const char* kLens = "O 10 10 7";
constexpr const char* kSheet = "R 4 2 16 20";
constexpr const char* kPerson = "O 9 7 4 M 2 21 Q 2 14 9 14 Q 16 14 16 21 Z";
constexpr const char* kDisk = "M 3 3 L 17 3 L 21 7 L 21 21 L 3 21 Z";
constexpr const char* kPlus = "M 19 7 L 19 15 M 15 11 L 23 11";

constexpr Drawing kEditor{"R 2 3 20 18", "M 10 3 L 10 21 M 5 8 L 7 8 M 5 12 L 7 12 M 5 16 L 7 16",
                          "M 13 8 L 19 8 M 13 12 L 17 12 M 13 16 L 19 16"};
constexpr Drawing kNewFamily{"M 1 11 L 8 4 L 14 10 L 14 21 L 2 21 L 2 10", "M 6 21 L 6 15 L 10 15 L 10 21",
                             "M 20 7 L 20 13 M 17 10 L 23 10", kGreen};

struct CommandDrawing {
    Command command;
    Drawing drawing;
};

constexpr CommandDrawing kDrawings[] = {
    {kClientListCommand, {"R 2 4 20 16", "O 8 10 2 M 5 17 Q 8 12 11 17", "M 14 10 L 19 10 M 14 14 L 19 14"}},
    {Command::BringEditorForward, kEditor},
    {kTaxReturnCommand,
     {kSheet, "O 8 13 .4 O 12 13 .4 O 16 13 .4 O 8 17 .4 O 12 17 .4 O 16 17 .4", "M 8 7 L 16 7"}},
    {Command::AddKeyword, {"R 2 5 20 14", "", "M 12 8 L 12 16 M 8 12 L 16 12", kGreen}},
    {Command::FindKeyword, {kLens, "", "M 15.5 15.5 L 21 21"}},
    {Command::KeywordIndex,
     {"M 12 6 Q 8 3 2 4 L 2 19 Q 8 18 12 21 Q 16 18 22 19 L 22 4 Q 16 3 12 6 Z", "M 12 6 L 12 21",
      "M 15 10 L 19 9 M 15 14 L 19 13"}},
    {Command::DarurOravuMode,
     {"M 2 3 L 22 3 L 22 17 L 11 17 L 6 22 L 6 17 L 2 17 Z", "", "M 7 8 L 17 8 M 7 12 L 13 12"}},
    {Command::InterviewSetup,
     {"R 2 3 20 18", "M 13 9 L 19 9 M 13 16 L 19 16", "M 5 9 L 7 11 L 10 7 M 5 16 L 7 18 L 10 14", kGreen}},
    {Command::ZoomOut, {kLens, "M 15 15 L 21 21", "M 7 10 L 13 10"}},
    {Command::ZoomIn, {kLens, "M 15 15 L 21 21", "M 7 10 L 13 10 M 10 7 L 10 13"}},
    {Command::StatusReport,
     {"M 5 4 Q 9 2 12 4 Q 16 6 20 4 L 20 14 Q 16 16 12 14 Q 9 12 5 14 Z", "M 5 3 L 5 22"}},
    {Command::KeywordsVerified,
     {"M 12 2 L 21 5 Q 21 18 12 22 Q 3 18 3 5 Z", "", "M 8 12 L 11 15 L 16 8", kGreen}},
    {Command::PrintKeywords, {"R 2 8 20 9", "M 6 8 L 6 3 L 18 3 L 18 8 R 6 14 12 7", "M 17.5 11 L 18.5 11"}},
    {Command::FileSave, {kDisk, "M 7 21 L 7 13 L 17 13 L 17 21", "M 8 7 L 14 7"}},
    {Command::Warnings, {"M 12 3 L 22 20 L 2 20 Z", "", "M 12 9 L 12 13 M 12 16.8 L 12 17", kInk, kAmber}},
    {Command::NewClient, {kPerson, "", kPlus, kGreen}},
    {Command::OtherFamilyMember, {kPerson, "", "O 18.5 10 2.5 M 19 16 Q 22.5 17 22.5 21"}},
    {kDocVaultCommand, {"R 2 3 20 17", "M 6 20 L 6 22 M 18 20 L 18 22", "O 12 11.5 4 M 12 11.5 L 14 9.5"}},
    {kScanCommand, {"R 2 13 20 7", "M 21 13 L 4 5", "M 6 16.5 L 14 16.5"}},
    {Command::Help,
     {"O 12 12 10", "", "M 9 9 Q 9 6.5 12 6.5 Q 15 6.5 15 9 Q 15 11 12 12 L 12 14 M 12 17.3 L 12 17.5"}},
};

QPainterPath PathOf(const char* shapes) {
    // An empty string is at its end at once and gives an empty path, so a drawing without lines or
    // accent needs no special case.
    QTextStream in{QByteArray(shapes)};
    const auto point = [&in] {
        QPointF read;
        in >> read.rx() >> read.ry();
        return read;
    };
    QPainterPath path;
    while (!in.atEnd()) {
        char verb = 0;
        in >> Qt::ws >> verb;
        // Z has no numbers. Reading a point for it would run into the next letter and put the
        // stream in a failed state.
        const QPointF at = verb == 'Z' ? QPointF() : point();
        switch (verb) {
        case 'M': path.moveTo(at); break;
        case 'L': path.lineTo(at); break;
        // The control point is already in at, so this call reads only the end point.
        case 'Q': path.quadTo(at, point()); break;
        // The second pair is a size, and adding it to the first gives the opposite corner.
        case 'R': path.addRoundedRect(QRectF(at, at + point()), 1.5, 1.5); break;
        case 'O': {
            double radius = 0;
            in >> radius;
            path.addEllipse(at, radius, radius);
            break;
        }
        default: path.closeSubpath();
        }
    }
    return path;
}

QColor Shade(QRgb rgb, QIcon::Mode mode) {
    const QColor colour(rgb);
    // A disabled icon loses most of its colour and then moves 30 percent of the way to white.
    if (mode == QIcon::Disabled)
        return LightenColour(GreyedColour(colour), 0.3);
    return mode == QIcon::Active ? colour.darker(115) : colour;
}

class DrawingEngine final : public QIconEngine {
public:
    explicit DrawingEngine(const Drawing& drawing) : drawing_(drawing) {}

    QIconEngine* clone() const override { return new DrawingEngine(drawing_); }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        const auto pen = [mode](QRgb colour, double width) {
            return QPen(Shade(colour, mode), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        };
        // The shorter side decides, so the picture keeps its proportions: in 48 by 32 it is drawn
        // 32 by 32, with 8 free on the left and right.
        const double scale = std::min(rect.width(), rect.height()) / kGrid;
        const QPainterPath body = PathOf(drawing_.body);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        // The painter applies these to a point in reverse: the grid's middle goes to the origin,
        // is scaled there and lands on the centre of the rectangle. Pen widths scale too, so 1.5
        // becomes 3 at 48 pixels.
        painter->translate(QRectF(rect).center());
        painter->scale(scale, scale);
        painter->translate(-kGrid / 2, -kGrid / 2);
        painter->fillPath(body, Shade(drawing_.fill, mode));
        painter->strokePath(body, pen(kInk, 1.5));
        painter->strokePath(PathOf(drawing_.lines), pen(kInk, 1.5));
        painter->strokePath(PathOf(drawing_.accent), pen(drawing_.accentColour, 2));
        painter->restore();
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        QPixmap pixmap(size);
        // A new pixmap has undefined contents, and the drawing does not cover all of it.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, pixmap.rect(), mode, state);
        return pixmap;
    }

private:
    Drawing drawing_;
};

}  // namespace

QIcon CommandIcon(Command command) {
    const auto* found = std::ranges::find(kDrawings, command, &CommandDrawing::command);
    // The engine keeps its own copy of the drawing, and QIcon deletes the engine.
    return found == std::end(kDrawings) ? QIcon() : QIcon(new DrawingEngine(found->drawing));
}

QIcon NewFamilyIcon() {
    return QIcon(new DrawingEngine(kNewFamily));
}

QIcon EditorIcon() {
    return QIcon(new DrawingEngine(kEditor));
}

QColor LightenColour(const QColor& colour, double fraction) {
    if (fraction <= 0 || fraction > 1)
        return colour;
    const auto lighten = [fraction](int channel) {
        // The cast cuts off the fraction. At 0.4 a channel of 0 becomes 102, and 255 stays 255.
        return static_cast<int>((255 - channel) * fraction + channel);
    };
    return {lighten(colour.red()), lighten(colour.green()), lighten(colour.blue())};
}

QColor GreyedColour(const QColor& colour) {
    // Lightens first, then mixes 85 percent of the brightness with 15 percent of each channel, so
    // a trace of the hue remains. Pure red becomes 255, 102, 102 with brightness 147, and ends as
    // 163, 140, 140.
    const QColor light = LightenColour(colour, 0.4);
    const double grey =
        0.85 * static_cast<int>(0.587 * light.green() + 0.299 * light.red() + 0.114 * light.blue());
    const auto mix = [grey](int channel) { return static_cast<int>(0.15 * channel + grey); };
    return {mix(light.red()), mix(light.green()), mix(light.blue())};
}

}  // namespace korvan
