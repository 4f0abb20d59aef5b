/*
 * Prints or previews the open client's keyword listing and makes the jobs that batch printing runs
 * client by client. Both commands first store the row being typed, then run a ListingPrinter
 * towards a destination: the dialog, one set from outside, or the printer that the preview hands
 * over. PrintOpenClient switches the interview mode off in the document itself while it prints,
 * and puts it back with the selection before it returns.
 */
#include "views/print/print_features.h"

#include <QPrintPreviewDialog>
#include <QWidget>

#include "editor/document/ckw_doc.h"
#include "views/dialogs/dialog.h"
#include "views/print/kw_printer.h"
#include "views/rows/ckw_view.h"

namespace korvan {
namespace {

constexpr double kLeftMarginWithComparison = 0.5;
constexpr Phrase kCutShort{"The listing could not be written to its end, so nothing was printed.",
                           "La liste n'a pu être écrite jusqu'au bout : rien n'a été imprimé."};

// Depends on the client that is open, so it runs again before each page set. Without a caption the
// left margin goes back to the engine's 0.75 inch, since one printer may serve several clients in
// a batch.
void FitMargins(CKwPrinter& printer, const CCkwDoc& doc) {
    printer.margins.left =
        ComparisonCaption(doc).empty() ? CRowPrint::Margins{}.left : kLeftMarginWithComparison;
}

// While it lives the rows are those of the plain layout, as if the interview mode were off.
class EveryRowShown {
public:
    // Mode, row and column are read in the order of their declaration, before the body changes the
    // mode.
    explicit EveryRowShown(CCkwDoc& doc)
        : doc_(doc),
          mode_(doc.kernel().globals().darurOravuMode),
          row_(doc.GetActiveKwNo()),
          column_(doc.GetActiveCol()) {
        doc_.kernel().globals().darurOravuMode = 0;
        doc_.Update(false, false);
    }
    ~EveryRowShown() {
        doc_.kernel().globals().darurOravuMode = mode_;
        doc_.Update(true, false);
        if (doc_.GetActiveKwNo() != row_)
            doc_.ChangeSelectionToKwNo(row_, column_);
    }
    EveryRowShown(const EveryRowShown&) = delete;
    EveryRowShown& operator=(const EveryRowShown&) = delete;

private:
    CCkwDoc& doc_;
    int mode_;
    int row_;
    int column_;
};

class KeywordListingJob final : public ListingJob {
public:
    KeywordListingJob(CCkwDoc& doc, PrintDestination& destination) : doc_(doc), printer_(doc, destination) {}

    bool PreRun() override { return printer_.PreRun(); }
    bool RunPageSet(std::string_view heading, const ClientFileID_t& client) override {
        FitMargins(printer_, doc_);
        printer_.SetHeading(std::string(heading));
        printer_.SetClient(client);
        return printer_.RunPageSet();
    }
    bool EndRun() override { return printer_.EndRun(); }

private:
    CCkwDoc& doc_;
    CKwPrinter printer_;
};

}  // namespace

std::unique_ptr<ListingJob> ListingPrinter::MakeListingJob() {
    return std::make_unique<KeywordListingJob>(doc_, *destination_);
}

ListingPrinter::Printed ListingPrinter::PrintOpenClient() {
    CKwPrinter printer(doc_, *destination_);
    FitMargins(printer, doc_);
    printer.SetHeading(ListingHeading(doc_));
    // The document is still untouched here, so a cancelled dialog needs nothing restored.
    if (!printer.PreRun())
        return Printed::Nothing;
    {
        // Lives until the return value is worked out, so the rows come back on screen after the
        // job has ended, whether whole or cut short.
        const EveryRowShown everyRow(doc_);
        FitMargins(printer, doc_);
        // The result can be dropped: after an aborted page set EndRun returns false too, which
        // gives CutShort.
        static_cast<void>(printer.RunPageSet());
        return printer.EndRun() ? Printed::Whole : Printed::CutShort;
    }
}

PrintFeatures::PrintFeatures(CCkwDoc& doc, CCkwView& view, const DialogContext& dialogs)
    : doc_(doc),
      view_(view),
      dialogs_(dialogs),
      dialog_(dialogs.parent, dialogs.language),
      printer_(doc, dialog_) {}

void PrintFeatures::SetDestination(PrintDestination* destination) {
    printer_.SetDestination(destination ? *destination : dialog_);
}

void PrintFeatures::OnPrintKeywords() {
    CommitEntryLine();
    // A listing that stopped part way leaves no file behind, and the preparer must not take it as printed.
    if (printer_.PrintOpenClient() == ListingPrinter::Printed::CutShort) {
        const Messenger& messenger = doc_.kernel().messenger();
        messenger.ShowMessageText(kCutShort.in(messenger.language()));
    }
    view_.ResetScrollSizes();
}

void PrintFeatures::OnPrintPreview() {
    CommitEntryLine();
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog preview(&printer, dialogs_.parent);
    preview.setWindowTitle(ToQString(Phrase{"Print preview", "Aperçu avant impression"}, dialogs_.language));
    if (dialogs_.parent)
        preview.resize(dialogs_.parent->window()->size() * 0.9);
    // The preview may ask for its pages more than once, as after a change of paper, so each
    // request runs a complete job on the printer it passes.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview, [this](QPrinter* shown) {
        GivenPrinter destination(*shown);
        ListingPrinter(doc_, destination).PrintOpenClient();
    });
    RunReturningFocus(preview);
    view_.ResetScrollSizes();
}

// What the preparer was typing is printed as stored, or not at all when it is refused.
void PrintFeatures::CommitEntryLine() {
    // Read before the save, so that the selection can return to the same column. When the save
    // names no stored row, the active one is looked up instead.
    const int column = doc_.GetActiveCol();
    const RowSave save = doc_.SaveRowChanges(true);
    if (save.changed)
        doc_.ChangeSelectionToKwNo(
            doc_.KwDataIdxToKwNo(save.stored.value_or(doc_.GetActiveKwDataIdx()), RowSearch::Forward), column,
            RowScroll::IntoPlace);
}

}  // namespace korvan
