/*
 * Paints one cell of a row: background and frame, unit or note, box reference, outline, state
 * symbol, text and drop-down button. DrawFieldCell sets the font and hands over to a CellPainter
 * that lives for that one call and works out ink, symbol size and box up front. Text measuring and
 * symbols go through the cache when one is given, and are done directly otherwise. On paper there
 * is no fill, and the ink is black.
 */
#include "views/rows/field_cell.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

namespace korvan {
namespace {

constexpr int kPadding = 2;
constexpr int kUsualCodeLength = 20;

// Searched in this order, so a cell with several of these flags shows only the first unit.
constexpr std::pair<RowDisplay, char> kSuffixes[] = {
    {RowDisplay::Amount, '$'}, {RowDisplay::Percent, '%'}, {RowDisplay::Number, '#'}};

// The first that applies is drawn.
constexpr std::pair<RowDisplay, RowSymbol> kStateSymbols[] = {
    {RowDisplay::PdfFile, RowSymbol::PdfFile},       {RowDisplay::DocFile, RowSymbol::DocFile},
    {RowDisplay::XlsFile, RowSymbol::XlsFile},       {RowDisplay::TxtFile, RowSymbol::TxtFile},
    {RowDisplay::Attachment, RowSymbol::Attachment}, {RowDisplay::ExclamationMark, RowSymbol::Exclamation},
    {RowDisplay::QuestionMark, RowSymbol::Question},
};

int InsetBeforeText(const KwFieldCell& cell) {
    return cell.margin + (cell.printing ? 0 : kPadding);
}
// The button is a square as wide as the symbols, which are also two less than the cell's height.
int ButtonWidth(const KwFieldCell& cell) {
    return cell.hasButton ? cell.height() - 2 : 0;
}

class CellPainter {
public:
    // The painter has the cell's font.
    CellPainter(QPainter& painter, const KwFieldCell& cell, const EditorColours& colours, CellCache* cache)
        : painter_(painter),
          cell_(cell),
          colours_(colours),
          metrics_(painter.fontMetrics()),
          texts_(cache ? &cache->texts.For(painter) : nullptr),
          symbols_(cache ? &cache->symbols : nullptr),
          ink_(cell.textElement ? colour(*cell.textElement) : painter.pen().color()),
          symbolSize_(cell.height() - 2),
          box_(cell.frame()) {
        // The right side of a QRect is its last pixel, while BoxRight() gives the edge just past
        // it. This must wait for the constructor's body, as it measures text.
        box_.setRight(BoxRight() - 1);
    }

    // The fill comes first because it would cover anything drawn before it.
    void Paint() {
        Fill();
        DrawUnitAndBox();
        DrawOutline();
        DrawState();
        DrawText();
        DrawRequiredLevel();
        if (cell_.hasButton)
            Symbol(RowSymbol::DropDown, box_.right() - symbolSize_, ink_);
    }

private:
    QColor colour(ScreenElement element) const { return cell_.printing ? Qt::black : colours_[element]; }
    int buttonWidth() const { return ButtonWidth(cell_); }
    int height() const { return texts_ ? texts_->height() : metrics_.height(); }
    int ascent() const { return texts_ ? texts_->ascent() : metrics_.ascent(); }
    int averageCharWidth() const { return texts_ ? texts_->averageCharWidth() : metrics_.averageCharWidth(); }
    int advance(const QString& text) const {
        return texts_ ? texts_->advance(metrics_, text) : metrics_.horizontalAdvance(text);
    }
    QString fit(const QString& text, int width) const {
        return texts_ ? texts_->fit(metrics_, text, width) : FitTextToWidth(metrics_, text, width);
    }
    // Only frames around entry fields and comparison texts are drawn; other backgrounds are filled
    // flat.
    bool isFramed() const {
        return cell_.background == ScreenElement::FieldBackground ||
               cell_.background == ScreenElement::EditorBackground ||
               cell_.textElement == ScreenElement::ComparisonText;
    }

    // A list's cell and a comparison text take no more room than their text needs.
    int BoxRight() const {
        if (!cell_.hasButton && !cell_.fillToText)
            return cell_.right;
        // With a height of 20, characters 7 wide, no margin and a wide cell, the usual width is
        // 140 and the button takes 18. An empty list cell then needs 140 + 18 + 12 = 170, a text
        // of 60 needs 100 + 30 = 130, and one of 150 needs 160 + 30 = 190. The result stops at the
        // cell's right edge.
        const int text = advance(cell_.text);
        int needed = text + 8;
        if (cell_.hasButton) {
            const int usual = std::min(kUsualCodeLength * averageCharWidth(), cell_.width());
            const int room = text == 0 ? usual : text < usual ? (text + usual) / 2 : text + 10;
            needed = room + buttonWidth() + 12;
        }
        return std::min(cell_.right, cell_.left + needed + 2 * cell_.margin);
    }

    void Fill() {
        if (cell_.printing || !cell_.background || cell_.width() <= 0)
            return;
        if (!isFramed()) {
            painter_.fillRect(box_, colour(*cell_.background));
            return;
        }
        // The frame is a full rectangle with the background laid over all but its outer pixel. Its
        // colour changes while the button is pressed.
        painter_.fillRect(box_,
                          colour(cell_.buttonPressed ? ScreenElement::EditorText : ScreenElement::CellFrame));
        painter_.fillRect(box_.adjusted(1, 1, -1, -1), colour(*cell_.background));
    }

    void DrawUnitAndBox() {
        // Works leftwards from the edge of the whole cell, not of the narrowed box, so units line
        // up in a column. A note takes the unit's place, and the box reference goes to the left of
        // either.
        int x = cell_.right - kPadding;
        const auto suffix =
            std::ranges::find_if(kSuffixes, [&](auto entry) { return cell_.state.has(entry.first); });
        if (cell_.state.has(RowDisplay::HasNote)) {
            x -= symbolSize_ - 1;
            Symbol(RowSymbol::Note, x, ink_);
        } else if (suffix != std::end(kSuffixes)) {
            const QString unit(QLatin1Char(suffix->second));
            x -= advance(unit) + 1;
            Write(unit, x, colour(ScreenElement::RowText));
        }
        if (cell_.state.has(RowDisplay::FederalBox, RowDisplay::ProvincialBox))
            DrawBoxReference(x - kPadding);
    }

    void DrawBoxReference(int right) {
        const QColor ink = colour(cell_.state.has(RowDisplay::FederalBox) ? ScreenElement::FederalBox
                                                                          : ScreenElement::ProvincialBox);
        const int left = right - advance(cell_.boxText) - 3 * kPadding;
        // Write leaves the pen in this ink, and drawRect uses it for the outline, so the text has
        // to come first. The half pixels put the thin line on pixel centres, which keeps it sharp.
        Write(cell_.boxText, left + kPadding + 1, ink);
        painter_.drawRect(QRectF(left + 0.5, box_.top() + 1.5, right - left - 1, box_.height() - 3));
    }

    void DrawOutline() {
        const RowFlags<RowMark> flags = cell_.outline;
        if (flags.has(RowMark::Marked))
            Symbol(RowSymbol::Wedge, cell_.left - symbolSize_ / 4, ink_);
        // A topic header shows its own symbol and no group lines, even if it is also flagged as
        // part of a group.
        if (flags.has(RowMark::TopicHeader))
            Symbol(flags.has(RowMark::Expanded) ? RowSymbol::TopicOpen : RowSymbol::TopicClosed, cell_.left,
                   ink_);
        else if (flags.has(RowMark::InGroup))
            DrawGroupLines(cell_.left + cell_.height() / 2 + kPadding);
    }

    void DrawGroupLines(int x) {
        const RowFlags<RowMark> flags = cell_.outline;
        const QColor ink = colour(ScreenElement::Outline);
        const bool open = flags.has(RowMark::Expanded);
        const bool first = flags.has(RowMark::GroupFirst);
        const bool last = flags.has(RowMark::GroupLast);
        const double centre = x + 0.5;
        const double arm = centre + cell_.width() / (open ? 3 : 4);
        const double top = first ? cell_.top + 2.5 : cell_.top;
        const double foot = last ? cell_.bottom - 5.5 : cell_.bottom;

        painter_.setPen(QPen(ink, 1, open ? Qt::DotLine : Qt::SolidLine, Qt::FlatCap));
        // The first row gets a symbol, with a line down from it if more rows follow. The exception
        // is an expanded group of a single row, which gets a bracket with an arm at top and foot.
        // Middle rows get the line alone, and the last row adds the arm at its foot.
        if (first && !(open && last)) {
            if (!last)
                painter_.drawLine(QLineF(centre, box_.center().y(), centre, foot));
            const RowSymbol symbol = flags.has(RowMark::RequiredLevel2)   ? RowSymbol::Required
                                     : flags.has(RowMark::RequiredLevel1) ? RowSymbol::Expected
                                     : open                               ? RowSymbol::OpenGroup
                                                                          : RowSymbol::Group;
            // Drawn after the line, so that it lies on top of it.
            Symbol(symbol, centre - symbolSize_ / 2.0, ink);
        } else {
            painter_.drawLine(QLineF(centre, top, centre, foot));
            if (first)
                painter_.drawLine(QLineF(centre, top, arm, top));
            if (last)
                painter_.drawLine(QLineF(centre, foot, arm, foot));
        }
        if (flags.has(RowMark::OwnsLinkedRows))
            Write("+", (x + cell_.right) / 2 - 1, ink);
    }

    void DrawState() {
        const RowFlags<RowDisplay> flags = cell_.state;
        // The caret gives way to any of these symbols, while the equals mark below is tested by
        // itself and is drawn in addition.
        const auto symbol =
            std::ranges::find_if(kStateSymbols, [&](auto entry) { return flags.has(entry.first); });
        if (symbol != std::end(kStateSymbols))
            Symbol(symbol->second, cell_.left + 1, ink_);
        else if (flags.has(RowDisplay::CaretMark, RowDisplay::ComparisonCaretMark))
            Write("^", cell_.left + kPadding, ink_);
        if (flags.has(RowDisplay::EqualsMark))
            Symbol(RowSymbol::Equals, cell_.left + 1, ink_);
    }

    void DrawText() {
        if (cell_.text.isEmpty())
            return;
        const int inset = InsetBeforeText(cell_);
        const int left = cell_.left + inset;
        // One is added to turn the box's last pixel back into an edge. The inset applies on both
        // sides, and the button's width comes off the right.
        const int right = box_.right() + 1 - inset - buttonWidth();
        const QString text = fit(cell_.text, right - left);
        // Measured on the shortened text. With 100 of room and a text of 60, right alignment
        // shifts it by 40, centring by 20 and left alignment by 0.
        const int spare = right - left - advance(text);
        const int offset = cell_.alignment & Qt::AlignRight     ? spare
                           : cell_.alignment & Qt::AlignHCenter ? spare / 2
                                                                : 0;
        Write(text, left + offset, ink_);
    }

    // The first row of a group shows it in place of the group's symbol.
    void DrawRequiredLevel() {
        const RowFlags<RowMark> flags = cell_.outline;
        // Sits mostly to the left of the cell, three quarters of a symbol out, and so keeps clear
        // of the text.
        if (!cell_.text.isEmpty() && flags.has(RowMark::RequiredLevel1, RowMark::RequiredLevel2))
            Symbol(flags.has(RowMark::RequiredLevel2) ? RowSymbol::Required : RowSymbol::Expected,
                   cell_.left - symbolSize_ * 0.75, ink_);
    }

    void Write(const QString& text, int x, const QColor& ink) {
        painter_.setPen(ink);
        // Centres the line of text in the box: with a box height of 20, a text height of 15 and an
        // ascent of 12, the baseline is 3 + 12 = 15 below the top.
        const int baseline = box_.top() + (box_.height() - height() + 1) / 2 + ascent();
        // When the cache declines to draw the text, the painter does it at the same spot.
        if (!texts_ || !texts_->Draw(painter_, metrics_, x, baseline, text))
            painter_.drawText(x, baseline, text);
    }
    void Symbol(RowSymbol symbol, double x, const QColor& ink) {
        DrawSymbol(painter_, symbol, QRectF(x, box_.top(), symbolSize_, box_.height()), ink, symbols_);
    }

    // Members are initialised in this order. ink_ calls colour(), which reads cell_ and colours_,
    // so those two must stay above it.
    QPainter& painter_;
    const KwFieldCell& cell_;
    const EditorColours& colours_;
    const QFontMetrics metrics_;
    TextCache::Texts* const texts_;  // null: measured anew
    SymbolCache* const symbols_;     // null: drawn anew
    const QColor ink_;
    const int symbolSize_;
    QRect box_;
};

}  // namespace

// The width that DrawText keeps free around the text. The two must change together, or widths
// worked out from this will not fit what is drawn.
int KwFieldCell::textInset() const {
    return 2 * InsetBeforeText(*this) + ButtonWidth(*this);
}

void KwFieldCell::DrawFieldCell(QPainter& painter, const EditorColours& colours, CellCache* cache) const {
    painter.save();
    // The font must be set before the CellPainter is made, since its constructor reads the
    // painter's font metrics. A cell without a font uses the painter's own.
    if (font)
        painter.setFont(*font);
    CellPainter(painter, *this, colours, cache).Paint();
    painter.restore();
}

QString FitTextToWidth(const QFontMetrics& metrics, const QString& text, int width) {
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    const auto cut = [&](qsizetype length) { return text.left(length) + "..."; };
    // Bisects between a length known to fit and one known to be too long; -1 means that none fits
    // yet. The full length counts as too long, as it did not fit even without the dots. With 10
    // characters and the dots all 7 wide and a width of 50, it tries 4 (49, fits), 7 and 5 (56,
    // too long), and keeps 4.
    qsizetype fits = -1;
    qsizetype tooLong = text.size();
    while (tooLong - fits > 1) {
        const qsizetype middle = (fits + tooLong) / 2;
        (metrics.horizontalAdvance(cut(middle)) <= width ? fits : tooLong) = middle;
    }
    // If not even the dots fit, the result is empty.
    return fits < 0 ? QString() : cut(fits);
}

}  // namespace korvan
