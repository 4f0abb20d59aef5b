/*
 * Prints a client's keyword listing one line at a time. PrintRow draws the status, title and blank
 * lines by their row number; after those it goes by the state kept in the printer, which yields a
 * separator, a keyword row, a note line or, when the rows have run out, a line of findings. It
 * returns false on the line that ends the listing, so the rows must be asked for once each and in
 * order. Every line is measured afresh from the painter's font, which is why a method that changes
 * the font or pen puts it back.
 */
#include "views/print/kw_printer.h"

#include <fmt/format.h>
#include <QFontMetrics>

#include "checks/chk.h"
#include "editor/document/ckw_doc.h"
#include "kernel/catalogue/keyword_dictionary.h"
#include "kernel/catalogue/keywords.h"
#include "kernel/store/tax_return.h"
#include "kernel/text/strings.h"
#include "platform/family_file.h"
#include "platform/flat.h"
#include "platform/utility.h"
#include "views/qt_text.h"
#include "views/rows/finding_lines.h"

namespace korvan {
namespace {

constexpr int kStatusLabelString = 58610;
constexpr int kNoFindingsString = 58794;
constexpr int kFindingsMessage = 724;
constexpr int kBeforeFirstPlanMessage = 726;
constexpr std::size_t kLongestPrintTitle = 30;
constexpr const char* kNoteFont = "C8";

enum Line { StatusLine = 0, TitleLine = 1, BlankLine = 2 };

// How often each small letter, and the blank, comes in a thousand letters of English text.
constexpr std::pair<char, int> kLetterWeights[] = {
    {'a', 64}, {'b', 14}, {'c', 27}, {'d', 35}, {'e', 100}, {'f', 20}, {'g', 14}, {'h', 42}, {'i', 63},
    {'j', 3},  {'k', 6},  {'l', 35}, {'m', 20}, {'n', 56},  {'o', 56}, {'p', 17}, {'q', 4},  {'r', 49},
    {'s', 56}, {'t', 71}, {'u', 31}, {'v', 10}, {'w', 18},  {'x', 3},  {'y', 18}, {'z', 2},  {' ', 166},
};

// The width of an average character of running text. Qt's average is that of every glyph in the font,
// which in the free faces that stand in for Arial is a third wider, and would push the listing off the page.
int AverageCharWidth(const QFontMetrics& metrics) {
    int sum = 0;
    for (const auto& [letter, weight] : kLetterWeights)
        sum += metrics.horizontalAdvance(QLatin1Char(letter)) * weight;
    // The weights add up to 1000, so this is the weighted mean, rounded down. Whoever changes one
    // weight must make up for it in the others.
    return sum / 1000;
}

// As the family file has it, which may be behind what the editor holds.
std::string StatusText(const EditorKernel& kernel, const ClientFileID_t& client) {
    const Messenger& messenger = kernel.messenger();
    std::string text = messenger.LoadString(kStatusLabelString) + kColon.in(kernel.globals().language);

    const std::unique_ptr<CFamFile> family =
        kernel.host().flat->OpenFamFile(client.familyId, kernel.globals().taxYear);
    const CFamMemAllData* member = family ? family->GetMemberById(client.clientId) : nullptr;
    // Without the family file, or without this client in it, the line shows the label alone.
    if (!member)
        return text;
    const MemberIdentity identity = member->identity();
    const ClientStates states = StatusFromBits(identity.summaryStatus, member->GetYearProcStat());
    text += messenger.GetClientStatusText(static_cast<int>(states.first), identity.inactiveKind);
    // In these two states the second status is left out together with its comma, and the line ends
    // with the first.
    if (states.second != ClientState::Inactive && states.second != ClientState::NoQuebecState)
        text += ", " + messenger.GetClientStatusText(static_cast<int>(states.second), identity.inactiveKind);
    return text;
}

}  // namespace

std::string BuildPrintTitle(const CCkwDoc& doc) {
    const int plan = doc.kernel().globals().currentPlan;
    // Plans count from 1, so plan 1 takes message 727.
    std::string title = doc.kernel().messenger().GetMessageText(kBeforeFirstPlanMessage + plan);
    // Takes out the marker and the blanks after it: "Plan@  A" becomes "PlanA". When nothing but
    // blanks follows, the search gives npos and everything from the marker on is erased.
    if (const std::size_t marker = title.find('@'); marker != std::string::npos)
        title.erase(marker, title.find_first_not_of(' ', marker + 1) - marker);
    if (const Values description = doc.taxReturn().values(kw::PlanDescription); description.hasValue())
        title.append(kColon.in(doc.kernel().globals().language)).append(description.text());
    return title.substr(0, kLongestPrintTitle);
}

std::string ListingHeading(const CCkwDoc& doc) {
    const KernelGlobals& globals = doc.kernel().globals();
    const std::string plan = globals.currentPlan == 0 ? "" : BuildPrintTitle(doc);
    // Cutting at the colon drops the description that BuildPrintTitle may have added, and the
    // trimming drops blanks left before it. Without a colon, find gives npos and the whole text
    // stays.
    return fmt::format("{}  {} {}", doc.ClientIdForTitle(), globals.taxYear,
                       TrimTrailingBlanks(plan.substr(0, plan.find(':'))));
}

std::string ComparisonCaption(const CCkwDoc& doc) {
    const ComparisonData* comparison = doc.records().hooks.comparison;
    const RhsMode mode = doc.kernel().globals().rhsMode;
    // The empty caption does more than leave out a text: Measure takes it to mean that no
    // comparison column is printed.
    if (!comparison || mode == RhsMode::None || mode == RhsMode::Unset)
        return {};
    return comparison->description();
}

// The client and the statement codes are taken here, once, while rows are read from the document
// as they are printed. After a change of client in the document, use a new printer.
CKwPrinter::CKwPrinter(CCkwDoc& doc, PrintDestination& destination)
    : CRowPrint(destination, doc.kernel()),
      doc_(doc),
      fonts_(*doc.kernel().host().utility, doc.kernel().globals()),
      client_(doc.currentId()),
      statementCodes_(StatementItemCodes(doc.taxReturn(), doc.kernel().dictionary())) {}

void CKwPrinter::SetHeading(std::string heading) {
    SetHeaders({std::move(heading)});
}

ListingMetrics CKwPrinter::Measure(const QPainter& painter) const {
    const QFontMetrics metrics = painter.fontMetrics();
    const std::string caption = ComparisonCaption(doc_);
    // The character width is a fifth above the average, rounded down: an average of 6 gives 7. The
    // right edge of the page is counted from the left margin.
    const ListingMetrics listing{.charWidth = static_cast<int>(1.2 * AverageCharWidth(metrics)),
                                 .maxCharWidth = metrics.maxWidth(),
                                 .charHeight = metrics.height(),
                                 .digitWidth = metrics.horizontalAdvance(QLatin1Char('9')),
                                 .withComparison = !caption.empty(),
                                 .pageRight = pageWidth() - rightMargin() - leftMargin(),
                                 .captionWidth = metrics.horizontalAdvance(ToQString(caption))};
    if (statementCodes_.texts.empty())
        return listing;
    // Measure runs for each row, so the codes are gone through only the first time. This counts on
    // the painter having the same body font at every call.
    if (!widestStatementCode_) {
        widestStatementCode_ = 0;
        for (const QString& text : statementCodes_.texts)
            widestStatementCode_ = std::max(*widestStatementCode_, metrics.horizontalAdvance(text));
    }
    return WidenedForCodes(listing, *widestStatementCode_, statementCodes_.codeWidth,
                           statementCodes_.amountWidth);
}

bool CKwPrinter::PrintRow(QPainter& painter, int row, int x, int y) {
    const ListingMetrics metrics = Measure(painter);
    fonts_.Init(metrics.charHeight, 62 * metrics.charHeight);
    // The origin moves right by x, so everything below draws from 0. The height is not moved, and
    // y is passed on as it came.
    painter.translate(x, 0);
    switch (row) {
    case StatusLine: PrintStatusLine(painter, y); return true;
    case TitleLine: PrintTitleLine(painter, metrics, y); return true;
    case BlankLine:
        // Carries the rule across the blank line, so that it has no gap between the title and the
        // first row.
        if (metrics.withComparison)
            DrawComparisonRule(painter, metrics, y, y + metrics.bandHeight());
        // The row counter starts over here and the group, note and findings in PrintTitleLine, so
        // a listing needs both lines before its rows.
        nextRow_ = 0;
        return true;
    default: return PrintListingLine(painter, metrics, y);
    }
}

void CKwPrinter::PrintStatusLine(QPainter& painter, int y) const {
    DrawTextAt(painter, 0, y, ToQString(StatusText(doc_.kernel(), client_)));
}

void CKwPrinter::PrintTitleLine(QPainter& painter, const ListingMetrics& metrics, int y) {
    group_ = 0;
    findingsLine_ = 0;
    noteState_ = NoteState::None;

    const KernelGlobals& globals = doc_.kernel().globals();
    // Outside the range of plans there is no plan title to build, and the tax year stands alone.
    const QString title = ToQString(globals.currentPlan >= 1 && globals.currentPlan <= kLastPlan
                                        ? BuildPrintTitle(doc_)
                                        : std::to_string(globals.taxYear));
    const int c = metrics.charWidth;
    const QFontMetrics font = painter.fontMetrics();
    const int titleWidth = font.horizontalAdvance(title);
    // The title starts at character 41, or at 21 when it would pass the right edge of the listing.
    // With c = 7 and a width of 500, a title of 220 would end at 507, so it starts at 147 instead.
    const int x = 41 * c + titleWidth > metrics.width() ? 21 * c : 41 * c;
    DrawTextAt(painter, x, y, title);
    if (!metrics.withComparison)
        return;
    const CaptionPlace caption = PlaceComparisonCaption(metrics, x + titleWidth);
    DrawTextAt(painter, caption.left, y,
               FitTextToWidth(font, ToQString(ComparisonCaption(doc_)), caption.right - caption.left));
    // The rule starts under a caption that came over to this year's side.
    if (caption.left > metrics.ruleX())
        DrawComparisonRule(painter, metrics, y - 2, y + metrics.bandHeight());
}

// Draws one line per call, so a row can take several: a separator if it opens a block, the row
// itself, the lines of its note and the short rule that closes the note. A note under way goes
// first, since nextRow_ already points past its row.
bool CKwPrinter::PrintListingLine(QPainter& painter, const ListingMetrics& metrics, int y) {
    if (noteState_ != NoteState::None) {
        PrintNoteLine(painter, metrics, y);
        return true;
    }
    const std::optional<_KwRowData_t> row = doc_.GetKwRowData(nextRow_, true);
    if (!row)
        return PrintFindingLine(painter, metrics, y);

    const KeywordDefinition& keyword = doc_.kernel().dictionary()[row->kwIndex];
    // A row marked as first of its group opens a block even when the group number is the same. A
    // linked row without that mark stays in the block above it, whatever its own group.
    const bool inBlock = !row->has(RowMark::GroupFirst) && (keyword.groupId == group_ || keyword.isLinked());
    if (!inBlock && !separatorDrawn_) {
        DrawRule(painter, 0, y + metrics.charHeight / 2, metrics.width(), y + metrics.charHeight / 2);
        if (metrics.withComparison)
            DrawComparisonRule(painter, metrics, y, y + metrics.bandHeight());
        // nextRow_ has not moved, so the next call gets the same row again. This flag lets it
        // through to be printed, where otherwise a separator would be drawn forever.
        separatorDrawn_ = true;
        return true;
    }
    separatorDrawn_ = false;
    if (row->noteNumber != 0) {
        note_ = NoteOf(keyword, row->noteNumber);
        noteState_ = NoteState::FirstLineDue;
    }
    ++nextRow_;
    // A linked row leaves the group as it was, so that rows of the earlier group can follow it
    // without a separator.
    if (!keyword.isLinked())
        group_ = keyword.groupId;
    PrintKeywordRow(painter, metrics, *row, y);
    return true;
}

void CKwPrinter::PrintNoteLine(QPainter& painter, const ListingMetrics& metrics, int y) {
    // The text is read once, when the first line is due, and later calls step through it with
    // noteLine_.
    if (noteState_ == NoteState::FirstLineDue) {
        noteLines_ = doc_.kernel().notes().ReadLines(note_);
        noteLine_ = 0;
        noteState_ = NoteState::FurtherLines;
    }
    const int c = metrics.charWidth;
    // One call after the last line draws the closing rule and lets the rows go on. A note with no
    // lines gets just this rule.
    if (noteLine_ == noteLines_.size()) {
        DrawRule(painter, 7 * c, y + metrics.charHeight / 2, 21 * c, y + metrics.charHeight / 2);
        noteState_ = NoteState::None;
        return;
    }
    const QFont body = painter.font();
    painter.setFont(fonts_.SetFont(kNoteFont));
    DrawTextAt(painter, 7 * c, y, ToQString(noteLines_[noteLine_++]));
    // The body font must come back, as Measure takes the widths of the next line from the painter.
    painter.setFont(body);
}

void CKwPrinter::PrintKeywordRow(QPainter& painter, const ListingMetrics& metrics, const _KwRowData_t& row,
                                 int y) {
    const EditorColours colours;
    const QFontMetrics font = painter.fontMetrics();
    // The layout is given a way to measure text in the current font, so that it can widen
    // comparison cells to their text and clear those that cannot be cut.
    const ListingCells cells =
        LayoutListingRow(metrics, row, y, [&](const QString& text) { return font.horizontalAdvance(text); });
    cells.name.DrawFieldCell(painter, colours);
    for (const KwFieldCell* cell : {&cells.value, &cells.second})
        if (!cell->text.isEmpty())
            cell->DrawFieldCell(painter, colours);
    // Values that no caption names beside the listing's own would read as part of them.
    if (!metrics.withComparison)
        return;
    for (const KwFieldCell* cell : {&cells.comparison, &cells.secondComparison})
        if (!cell->text.isEmpty())
            cell->DrawFieldCell(painter, colours);
    DrawComparisonRule(painter, metrics, y, y + metrics.bandHeight());
}

bool CKwPrinter::PrintFindingLine(QPainter& painter, const ListingMetrics& metrics, int y) {
    const int line = findingsLine_++;
    if (line == 0) {
        const Chk* checker = doc_.GetDataChecker(true);
        // With no data checker the listing ends here, without a heading that would say nothing was
        // found.
        if (!checker)
            return false;
        findings_ = ListFindingsForListing(doc_.kernel(), checker->errors(), checker->warnings());
        DrawRule(painter, 0, y + metrics.charHeight / 2, metrics.width(), y + metrics.charHeight / 2);
        return true;
    }
    // The listing ends with its last line, and not on the call after it: that call could come on a page of
    // its own, which would then be printed with nothing on it.
    const Messenger& messenger = doc_.kernel().messenger();
    if (line == 1) {
        DrawTextAt(painter, 0, y,
                   ToQString(findings_.empty() ? messenger.LoadString(kNoFindingsString)
                                               : messenger.GetMessageText(kFindingsMessage)));
        return !findings_.empty();
    }
    const std::size_t finding = static_cast<std::size_t>(line - 2);
    // Reached only when a call comes after the listing has ended; it draws nothing and says so
    // again.
    if (finding >= findings_.size())
        return false;
    DrawTextAt(painter, 0, y, ToQString(findings_[finding]));
    return finding + 1 < findings_.size();
}

void CKwPrinter::DrawRule(QPainter& painter, int x1, int y1, int x2, int y2) const {
    // The pen is put back so that text drawn afterwards does not take on the rule's.
    const QPen pen = painter.pen();
    painter.setPen(rulePen());
    painter.drawLine(x1, y1, x2, y2);
    painter.setPen(pen);
}

void CKwPrinter::DrawComparisonRule(QPainter& painter, const ListingMetrics& metrics, int top,
                                    int bottom) const {
    // Only a piece of the upright rule: lines that have the comparison beside them each draw their
    // own height of it, and the pieces join down the page.
    DrawRule(painter, metrics.ruleX(), top, metrics.ruleX(), bottom);
}

}  // namespace korvan
