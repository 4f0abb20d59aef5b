/*
 * Keeps one table of texts for a font at a logical resolution and answers from it. For finds or
 * makes the table that suits the painter; its advance, fit and Draw all go through entry, which
 * measures a text at first sight and hands back its record. The rest of the record is filled on
 * demand: fit adds the cut text, Draw the glyph runs. Draw answers false for texts and painters it
 * does not take, and drawing is then left to its caller.
 */
#include "views/rows/text_cache.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

#include "views/rows/field_cell.h"

namespace korvan {

namespace {

// Text that is laid out the same on one line of a layout as by drawText: the printable letters and signs
// of Windows-1252, all written left to right. Other text is drawn as drawText draws it.
bool IsPlainLeftToRight(const QString& text) {
    static constexpr char16_t kOthers[] = {0x02C6, 0x02DC, 0x2013, 0x2014, 0x2018, 0x2019, 0x201A,
                                           0x201C, 0x201D, 0x201E, 0x2020, 0x2021, 0x2022, 0x2026,
                                           0x2030, 0x2039, 0x203A, 0x20AC, 0x2122};
    // The test goes by UTF-16 unit, so a surrogate half fails it, as do tabs, line breaks and the
    // soft hyphen 0xAD. An empty text passes.
    return std::ranges::all_of(text, [](QChar c) {
        const char16_t code = c.unicode();
        return (code >= 0x20 && code < 0x7F) || (code >= 0xA0 && code < 0x0250 && code != 0xAD) ||
               std::ranges::find(kOthers, code) != std::end(kOthers);
    });
}

// A raster painter at a device pixel ratio of 1, moved by whole pixels: glyphs drawn there from a layout
// fall where drawText puts them.
bool DrawsGlyphsAsText(const QPainter& painter) {
    const QTransform& world = painter.worldTransform();
    // The engine is tested first, since an inactive painter has none. An offset of 12.0 passes,
    // one of 12.5 does not.
    return painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Raster &&
           painter.device()->devicePixelRatio() == 1 && world.type() <= QTransform::TxTranslate &&
           world.dx() == std::floor(world.dx()) && world.dy() == std::floor(world.dy());
}

}  // namespace

TextCache::Texts::Texts(const QFontMetrics& metrics)
    : height_(metrics.height()), ascent_(metrics.ascent()), averageCharWidth_(metrics.averageCharWidth()) {}

bool TextCache::Texts::Draw(QPainter& painter, const QFontMetrics& metrics, int x, int baseline,
                            const QString& text) {
    if (!IsPlainLeftToRight(text) || !DrawsGlyphsAsText(painter))
        return false;
    // The reference points into entries_, where an insertion may move it, so nothing may be added
    // before its last use below.
    Entry& kept = entry(metrics, text);
    if (!kept.glyphs) {
        QTextLayout layout(text, painter.font(), painter.device());
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        option.setTextDirection(Qt::LeftToRight);
        layout.setTextOption(option);
        layout.beginLayout();
        const QTextLine line = layout.createLine();
        layout.endLayout();
        kept.glyphs = Glyphs{layout.glyphRuns(), line.isValid() ? line.ascent() : 0};
    }
    // Glyph positions count from the top of the layout: with a baseline of 20 and an ascent of 12,
    // the layout starts at 8.
    const QPointF at(x, baseline - kept.glyphs->ascent);
    for (const QGlyphRun& run : kept.glyphs->runs)
        painter.drawGlyphRun(at, run);
    return true;
}

TextCache::Texts& TextCache::For(const QPainter& painter) {
    const QPaintDevice& device = *painter.device();
    const int dpiX = device.logicalDpiX();
    const int dpiY = device.logicalDpiY();
    const QFont& font = painter.font();
    const auto found = std::ranges::find_if(fonts_, [&](const Font& kept) {
        return kept.dpiX == dpiX && kept.dpiY == dpiY && kept.font == font;
    });
    if (found != fonts_.end())
        return found->texts;
    // The table made first goes, however recently it was used. Erasing and adding move the others,
    // so a reference from an earlier call may not be used after this one.
    if (fonts_.size() >= kFonts)
        fonts_.erase(fonts_.begin());
    return fonts_.emplace_back(Font{font, dpiX, dpiY, Texts(painter.fontMetrics())}).texts;
}

TextCache::Texts::Entry& TextCache::Texts::entry(const QFontMetrics& metrics, const QString& text) {
    if (const auto found = entries_.find(text); found != entries_.end())
        return *found;
    // Emptied before the insertion, so that the returned entry survives.
    if (entries_.size() >= kCapacity)
        entries_.clear();
    return *entries_.insert(text, {.advance = metrics.horizontalAdvance(text)});
}

int TextCache::Texts::advance(const QFontMetrics& metrics, const QString& text) {
    return entry(metrics, text).advance;
}

QString TextCache::Texts::fit(const QFontMetrics& metrics, const QString& text, int width) {
    Entry& kept = entry(metrics, text);
    // One width is kept for a text; asking for another cuts it anew and replaces the kept result.
    if (kept.fitWidth != width) {
        kept.fitted = kept.advance <= width ? text : FitTextToWidth(metrics, text, width);
        kept.fitWidth = width;
    }
    return kept.fitted;
}

}  // namespace korvan
