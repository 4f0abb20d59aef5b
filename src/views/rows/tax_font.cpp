#include "views/rows/tax_font.h"

#include <QFontMetricsF>
#include <algorithm>
#include <utility>

#include "kernel/setup/kernel_globals.h"
#include "kernel/text/numbers.h"
#include "kernel/text/strings.h"
#include "platform/utility.h"

namespace korvan {
namespace {

struct Face {
    char letter;
    const char* name;
    const char* substitute;
    QFont::StyleHint shape;
};

constexpr Face kFaces[] = {
    {'C', "Courier New", "Liberation Mono", QFont::TypeWriter},
    {'H', "Arial", "Liberation Sans", QFont::SansSerif},
    {'N', "Arial Narrow", "Liberation Sans Narrow", QFont::SansSerif},
    {'V', "Verdana", "DejaVu Sans", QFont::SansSerif},
    {'S', "MS Sans Serif", "Liberation Sans", QFont::SansSerif},
    {'R', "Times New Roman", "Liberation Serif", QFont::Serif},
    {'O', "OCR A Extended", "Liberation Mono", QFont::TypeWriter},
    {'M', "GnuMICR", "Liberation Mono", QFont::TypeWriter},
    {'T', "Roboto", "Liberation Sans", QFont::SansSerif},
    {'G', "Roboto Light", "Liberation Sans", QFont::SansSerif},
    {'D', "Roboto Condensed", "Liberation Sans Narrow", QFont::SansSerif},
    {'L', "Roboto Condensed Light", "Liberation Sans Narrow", QFont::SansSerif},
    {'Z', "Roboto Condensed Medium", "Liberation Sans Narrow", QFont::SansSerif},
};

const Face* FindFace(char letter) {
    const auto face = std::ranges::find(kFaces, letter, &Face::letter);
    return face == std::end(kFaces) ? nullptr : face;
}

}  // namespace

void CTaxFont::Init(int defaultWidth, int pageHeight) {
    const bool fullPage = utility_.UseFullPDF() && globals_.taxYear >= 2025;
    defaultWidth_ = defaultWidth;
    scale_ = pageHeight / (fullPage ? 792.0 : 756.0);
}

QFont CTaxFont::SetFont(std::string_view key, double sizeFactor) {
    if (scale_ < 0.001) {
        utility_.LogError("CTaxFont not initialized");
        return entries_.empty() ? QFont() : entries_.front().font;
    }
    const Style style = Parse(key, sizeFactor);
    if (const auto cached = std::ranges::find(entries_, style, &Entry::style); cached != entries_.end())
        return cached->font;
    if (entries_.size() < kCapacity)
        return entries_.emplace_back(Entry{style, Create(style)}).font;
    // The places fill in turn, so the next one to take holds the font made first.
    Entry& oldest = entries_[std::exchange(oldest_, (oldest_ + 1) % kCapacity)];
    oldest = {style, Create(style)};
    return oldest.font;
}

CTaxFont::Style CTaxFont::Parse(std::string_view key, double sizeFactor) const {
    Style style;
    for (std::size_t at = 0; at < key.size(); ++at) {
        const char letter = key[at];
        style.bold |= letter == 'B';
        style.italic |= letter == 'I';
        style.underline |= letter == 'U';
        if (FindFace(letter)) {
            style.face = letter;
        } else if (letter == 'g') {
            style.width = defaultWidth_;
        } else if (style.height == 0 && (IsDigit(letter) || letter == '.')) {
            const double points = Rounded(TextToDouble(key.substr(at)) * sizeFactor);
            style.height = static_cast<int>(points * scale_);
            if (style.face == 'C' && points == 10)
                style.width = defaultWidth_;
        }
    }
    return style;
}

// The recent forms are set in quarter points.
double CTaxFont::Rounded(double points) const {
    const bool keepsQuarters = (globals_.returnType == ReturnType::T1 && globals_.taxYear >= 2024) ||
                               (globals_.returnType == ReturnType::T3 && globals_.taxYear >= 2025);
    const int quarters = static_cast<int>((points + 0.125) * 4);
    return (keepsQuarters ? quarters : quarters - quarters % 4) / 4.0;
}

QFont CTaxFont::Create(const Style& style) {
    const Face& face = *FindFace(style.face);
    QFont font(QStringList{face.name, face.substitute});
    font.setStyleHint(face.shape);
    if (style.height > 0)
        font.setPixelSize(style.height);
    font.setBold(style.bold);
    font.setItalic(style.italic);
    font.setUnderline(style.underline);
    if (const double natural = QFontMetricsF(font).averageCharWidth(); style.width > 0 && natural > 0)
        font.setStretch(std::clamp(qRound(100 * style.width / natural), 1, 4000));
    return font;
}

}  // namespace korvan
