// The rows' texts measured, cut to fit and laid out as glyphs, kept for the font and the screen resolution
// in which that was done. The screen draws the same few hundred strings on every paint, and measuring and
// shaping them anew each time was most of what a paint cost.
//
// What it answers depends on nothing but the text, the width asked for, the font and the resolution,
// which are its keys, so an answer cannot go stale: a changed value is a new text, a resized cell a new
// width, a zoom a new font. It forgets a font's texts when they grow past its capacity.
#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QList>
#include <QString>
#include <optional>
#include <vector>

class QFontMetrics;
class QPainter;

namespace korvan {

class TextCache {
public:
    static constexpr qsizetype kCapacity = 4096;  // texts of one font
    static constexpr std::size_t kFonts = 8;

    // The texts of one font on one device. The metrics handed in are always that font's on that device.
    class Texts {
    public:
        explicit Texts(const QFontMetrics& metrics);

        int height() const { return height_; }
        int ascent() const { return ascent_; }
        int averageCharWidth() const { return averageCharWidth_; }
        int advance(const QFontMetrics& metrics, const QString& text);
        // What FitTextToWidth gives.
        QString fit(const QFontMetrics& metrics, const QString& text, int width);
        // What painter.drawText(x, baseline, text) draws, from the glyphs laid out the first time. False,
        // with nothing drawn, for a text or a painter for which the two could differ.
        bool Draw(QPainter& painter, const QFontMetrics& metrics, int x, int baseline, const QString& text);
        qsizetype size() const { return entries_.size(); }

    private:
        struct Glyphs {
            QList<QGlyphRun> runs;
            double ascent = 0;  // from the top of the layout to its baseline
        };
        struct Entry {
            int advance = 0;
            int fitWidth = -1;  // that `fitted` was cut to; none yet while negative
            QString fitted;
            std::optional<Glyphs> glyphs;
        };
        Entry& entry(const QFontMetrics& metrics, const QString& text);

        int height_;
        int ascent_;
        int averageCharWidth_;
        QHash<QString, Entry> entries_;
    };

    // Those of the painter's present font on its device.
    Texts& For(const QPainter& painter);
    void Clear() { fonts_.clear(); }
    std::size_t fonts() const { return fonts_.size(); }

private:
    struct Font {
        QFont font;
        int dpiX = 0;
        int dpiY = 0;
        Texts texts;
    };

    std::vector<Font> fonts_;
};

}  // namespace korvan
