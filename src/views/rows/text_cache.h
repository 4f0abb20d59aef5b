// The widths of the rows' texts, and the beginnings of them that fit a cell, kept for the font and the
// screen resolution in which they were measured. The screen draws the same few hundred strings on every
// paint, and measuring them anew each time was most of what a paint cost.
//
// What it answers depends on nothing but the text, the width asked for, the font and the resolution,
// which are its keys, so an answer cannot go stale: a changed value is a new text, a resized cell a new
// width, a zoom a new font. It forgets a font's texts when they grow past its capacity.
#pragma once

#include <QFont>
#include <QHash>
#include <QString>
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
        int advance(const QFontMetrics& metrics, const QString& text);
        // What FitTextToWidth gives.
        QString fit(const QFontMetrics& metrics, const QString& text, int width);
        qsizetype size() const { return entries_.size(); }

    private:
        struct Entry {
            int advance = 0;
            int fitWidth = -1;  // that `fitted` was cut to; none yet while negative
            QString fitted;
        };
        Entry& entry(const QFontMetrics& metrics, const QString& text);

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
