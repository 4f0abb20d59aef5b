#include "views/rows/text_cache.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>
#include <algorithm>

#include "views/rows/field_cell.h"

namespace korvan {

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
    if (fonts_.size() >= kFonts)
        fonts_.erase(fonts_.begin());
    return fonts_.emplace_back(Font{font, dpiX, dpiY, {}}).texts;
}

TextCache::Texts::Entry& TextCache::Texts::entry(const QFontMetrics& metrics, const QString& text) {
    if (const auto found = entries_.find(text); found != entries_.end())
        return *found;
    if (entries_.size() >= kCapacity)
        entries_.clear();
    return *entries_.insert(text, {.advance = metrics.horizontalAdvance(text)});
}

int TextCache::Texts::advance(const QFontMetrics& metrics, const QString& text) {
    return entry(metrics, text).advance;
}

QString TextCache::Texts::fit(const QFontMetrics& metrics, const QString& text, int width) {
    Entry& kept = entry(metrics, text);
    if (kept.fitWidth != width) {
        kept.fitted = kept.advance <= width ? text : FitTextToWidth(metrics, text, width);
        kept.fitWidth = width;
    }
    return kept.fitted;
}

}  // namespace korvan
