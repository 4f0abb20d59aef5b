// The printed keyword listing of the client that the document holds: a status line, a title line, the
// keyword rows with their notes, and the findings of the data checks.
//
// It prints the document's rows as they stand, stored values and not what is being typed, so the caller
// commits the entry line and chooses which rows are shown. Its row count is never known in advance: the
// listing is printed in one pass, rows until the findings end, and pages are numbered without a total.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "kernel/store/para_access.h"
#include "platform/host.h"
#include "views/print/listing_layout.h"
#include "views/print/row_print.h"
#include "views/rows/statement_codes.h"
#include "views/rows/tax_font.h"

namespace korvan {

class CCkwDoc;

class CKwPrinter final : public CRowPrint {
public:
    // Both outlive the printer. The document has started.
    CKwPrinter(CCkwDoc& doc, PrintDestination& destination);

    // The only header line of the page sets that follow.
    void SetHeading(std::string heading);
    // Whose status the status line shows; by default the document's client.
    void SetClient(ClientFileID_t client) { client_ = client; }

private:
    enum class NoteState { None, FirstLineDue, FurtherLines };

    bool PrintRow(QPainter& painter, int row, int x, int y) override;

    ListingMetrics Measure(const QPainter& painter) const;
    void PrintStatusLine(QPainter& painter, int y) const;
    void PrintTitleLine(QPainter& painter, const ListingMetrics& metrics, int y);
    bool PrintListingLine(QPainter& painter, const ListingMetrics& metrics, int y);
    void PrintNoteLine(QPainter& painter, const ListingMetrics& metrics, int y);
    void PrintKeywordRow(QPainter& painter, const ListingMetrics& metrics, const _KwRowData_t& row, int y);
    bool PrintFindingLine(QPainter& painter, const ListingMetrics& metrics, int y);
    void DrawRule(QPainter& painter, int x1, int y1, int x2, int y2) const;
    void DrawComparisonRule(QPainter& painter, const ListingMetrics& metrics, int top, int bottom) const;

    CCkwDoc& doc_;
    CTaxFont fonts_;
    ClientFileID_t client_;
    CodesBesideAmounts statementCodes_;
    mutable std::optional<int> widestStatementCode_;  // in the body font

    // Where the listing stands; the title line starts it afresh.
    int nextRow_ = 0;
    int group_ = 0;
    bool separatorDrawn_ = false;
    NoteState noteState_ = NoteState::None;
    NoteId note_;
    std::vector<std::string> noteLines_;
    std::size_t noteLine_ = 0;
    int findingsLine_ = 0;
    std::vector<std::string> findings_;
};

// The plan's name, and its description when it has one, in at most 30 characters.
std::string BuildPrintTitle(const CCkwDoc& doc);
// The client, the year and the plan, as a listing's heading.
std::string ListingHeading(const CCkwDoc& doc);
// Whose data the comparison column shows; empty when none is loaded.
std::string ComparisonCaption(const CCkwDoc& doc);

}  // namespace korvan
