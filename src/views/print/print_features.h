// The keyword listing as the editor prints it: the view's print and preview commands, and the jobs of
// the document's batch printing.
//
// A listing shows every row, whatever the interview mode shows on screen, and the screen is as it was
// afterwards.
#pragma once

#include <memory>

#include "editor/document/document_features.h"
#include "views/print/page_sink.h"

namespace korvan {

class CCkwDoc;
class CCkwView;
class CommandTable;
struct DialogContext;

// Listings without a window: for a batch with no display, they go to the destination given.
class ListingPrinter final : public KeywordListings {
public:
    // Both outlive the printer, or until another destination is set.
    ListingPrinter(CCkwDoc& doc, PrintDestination& destination) : doc_(doc), destination_(&destination) {}

    void SetDestination(PrintDestination& destination) { destination_ = &destination; }
    std::unique_ptr<ListingJob> MakeListingJob() override;

    enum class Printed { Whole, Nothing, CutShort };
    // The open client's listing, with every row. Nothing when the dialog was cancelled or the document
    // could not be started; CutShort when it was, but did not reach its printer or file whole.
    Printed PrintOpenClient();

private:
    CCkwDoc& doc_;
    PrintDestination* destination_;
};

class PrintFeatures final {
public:
    // All three outlive the features.
    PrintFeatures(CCkwDoc& doc, CCkwView& view, const DialogContext& dialogs);

    // The print commands and batch jobs go there instead of through the print dialog; null goes back.
    void SetDestination(PrintDestination* destination);
    KeywordListings& listings() { return printer_; }

    // Commands 32919 and 32931.
    void OnPrintKeywords();
    void OnPrintPreview();

private:
    void CommitEntryLine();

    CCkwDoc& doc_;
    CCkwView& view_;
    const DialogContext& dialogs_;
    DialogDestination dialog_;
    ListingPrinter printer_;
};

}  // namespace korvan
