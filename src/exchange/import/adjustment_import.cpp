/*
 * Fills an adjustment request by comparing two states of the same return: the snapshot of what was
 * filed and the present one. Both are exported through one control file, with a different source
 * set for each, and the resulting lists of lines are compared pair by pair. The checks, the
 * preparer's consent and both exports come before the old lines are deleted, so a failure in any
 * of them leaves the table untouched. The differing lines are then imported as keyword values of
 * the chosen occurrence.
 */
#include "exchange/import/adjustment_import.h"

#include <fmt/format.h>

#include <cmath>

#include "exchange/import/client_export.h"
#include "exchange/import/linked_imports.h"
#include "kernel/setup/editor_kernel.h"
#include "kernel/store/positions.h"
#include "kernel/store/tax_return.h"
#include "kernel/text/numbers.h"
#include "platform/files.h"
#include "platform/flat.h"
#include "platform/utility.h"

namespace korvan {
namespace {

constexpr int kKindKeyword = 11028;
constexpr int kFiledAmountKeyword = 13382;
constexpr int kRevisedAmountKeyword = 13383;

constexpr int kOtherYearExplanation = 898;
constexpr int kNoQuebecSnapshot = 899;
constexpr int kNoFederalSnapshot = 901;
constexpr int kNotCalculated = 902;
constexpr int kYearNotCalculated = 903;
constexpr int kNoDifference = 904;
constexpr int kThisYearExplanation = 905;
constexpr int kWrongControlYear = 59448;
constexpr int kNoControlFile = 59449;

// In dollars and cents: a line counts as changed when its amounts differ by more than this, so
// 100.00 against 100.50 is left out.
constexpr double kLargestIgnoredDifference = 0.99;

int LineNumberOf(const FM_XMLNode& line) {
    const std::size_t mark = line.tag.find("..E");
    return mark == std::string::npos ? 0 : TextToInt(line.tag.substr(mark + 3));
}

// A blank amount is treated as zero, so that a line filled in on one side alone is compared and
// stored with an explicit amount. The view refers to the line's own text and must not outlive it.
std::string_view AmountOf(const FM_XMLNode& line) {
    return line.text.empty() ? std::string_view("0.00") : line.text;
}

class AdjustmentImport {
public:
    // year_ is worked out from return_, quebec_, occurrence_ and kind_. Members are initialized in
    // the order of their declaration, so it has to stay declared after those four.
    AdjustmentImport(EditorKernel& kernel, Adjustment adjustment, int occurrence)
        : kernel_(kernel),
          return_(kernel.taxReturn()),
          quebec_(adjustment == Adjustment::Quebec),
          occurrence_(occurrence),
          kind_(return_.values(kKindKeyword).in(occurrence).code()),
          year_(AdjustedYear()) {}

    void Run(LinkedImportDialogs& dialogs) {
        const std::filesystem::path controlFile = ControlFile();
        // Tested before the preparer is asked anything, since without this file there is nothing
        // to compare.
        if (!FileExists(controlFile))
            return Tell(kNoControlFile, {FormNumber(return_.returnType())});
        const int explanation = year_ == return_.taxYear() ? kThisYearExplanation : kOtherYearExplanation;
        // The stored states are looked up after consent, so a preparer who cancels sees no message
        // about them.
        if (!dialogs.ConfirmAdjustment(return_.returnType(),
                                       kernel_.messenger().LoadString(explanation, {year_, year_})) ||
            !HasBothStates())
            return;

        const std::optional<FM_XMLNode> control = LoadControlFile(kernel_, controlFile);
        if (!control || !IsUsable(*control, controlFile))
            return;
        const auto filed =
            ExportLines(*control, "snapfed", "snapque", "KORVAN_T1ADJUST_SNAP", "SnapshotAdjust.xml");
        // Without the filed lines the second export is pointless and is not run.
        const auto revised =
            filed ? ExportLines(*control, "prod", "prod", "KORVAN_T1ADJUST_PROD", "ProductionAdjust.xml")
                  : std::nullopt;
        // The old lines go at the last moment, when both lists are in hand.
        if (revised && ClearTable())
            StoreDifferences(*filed, *revised);
    }

private:
    using Lines = std::vector<FM_XMLNode>;

    void Tell(int string, TextArguments arguments = {}) const {
        kernel_.messenger().ShowMessageText(kernel_.messenger().LoadString(string, arguments));
    }

    // The keyword that holds the year depends on the request: a federal one of kind 9 on a 2020
    // return reads 16602, while any Quebec one reads 13637. When the field is empty, the return's
    // own year is adjusted.
    int AdjustedYear() const {
        const int keyword = return_.taxYear() < 2019 || quebec_ || kind_ == 5 ? 13637 : 16602;
        const Values year = return_.values(keyword).in(occurrence_);
        return year.hasValue() ? year.integer() : return_.taxYear();
    }

    // Quebec is decided first, so the kind matters for federal requests alone.
    int TableKeyword() const { return quebec_ ? 14587 : kind_ == 9 ? 16603 : 14586; }

    // A T3 takes the control file of the open return's year; other types take that of the program
    // year which covers the adjusted year.
    std::filesystem::path ControlFile() const {
        const ReturnType type = return_.returnType();
        return ControlFilePath(
            kernel_, "AD",
            type == ReturnType::T3 ? return_.taxYear() : kernel_.host().utility->GetProgramYear(year_, type));
    }

    // A family file that cannot be opened counts as having neither record, and is reported as a
    // missing snapshot. At most one message is shown.
    bool HasBothStates() const {
        const auto family = kernel_.host().flat->OpenFamFile(return_.client.familyId, year_);
        const auto has = [&](int record) {
            return family && family->GetClientRec(return_.client.clientId, record).present();
        };
        if (!has(quebec_ ? rec::QuebecSnapshot : rec::FederalSnapshot))
            Tell(quebec_ ? kNoQuebecSnapshot : kNoFederalSnapshot, {year_});
        else if (!has(rec::CalcResults))
            Tell(year_ == return_.taxYear() ? kNotCalculated : kYearNotCalculated, {year_});
        else
            return true;
        return false;
    }

    // Reports the first problem it meets and no others. ExportLines relies on the template tag
    // found here.
    bool IsUsable(const FM_XMLNode& control, const std::filesystem::path& file) const {
        const auto missing = [&](std::string_view what) {
            kernel_.messenger().ShowMessageText(
                fmt::format("Missing {} in control file {}\n", what, PathText(file)));
        };
        if (!control.find({"YEAR"}))
            missing("<YEAR>");
        else if (const int year = TextToInt(control.textOf("YEAR")); year != year_)
            Tell(kWrongControlYear, {year, PathText(file), FormNumber(return_.returnType()), year_});
        else if (!control.find({"CLIENTTEMPLATE"}))
            missing("tag <CLIENTTEMPLATE>");
        else if (!control.find({"CLIENTTEMPLATE", "TAXRETURN"}))
            missing("tag <TAXRETURN>");
        else
            return true;
        return false;
    }

    // The control tree is taken by value because its sources are rewritten for this export; the
    // caller's tree serves unchanged for the next one.
    std::optional<Lines> ExportLines(FM_XMLNode control, std::string_view federalSource,
                                     std::string_view quebecSource, std::string_view root,
                                     std::string_view diagnosticCopy) const {
        std::string_view source = federalSource;
        // Dereferenced without a test, as IsUsable has already established that the tag exists.
        FM_XMLNode& model = *std::ranges::find(control.children, "CLIENTTEMPLATE", &FM_XMLNode::tag);
        for (FM_XMLNode& taxReturn : model.children)
            if (taxReturn.tag == "TAXRETURN")
                taxReturn.attributes["source"] = std::exchange(source, quebecSource);

        const auto tree =
            ExportClient(kernel_, control, {return_.client.clientId, year_, root, diagnosticCopy});
        const FM_XMLNode* fields =
            tree ? tree->find({"CLIENTS", "CLIENT", quebec_ ? "TAXQUEBEC" : "TAXFEDERAL", "PAGEFIELDS"})
                 : nullptr;
        return fields ? std::optional(fields->children) : std::nullopt;
    }

    // False when the filed-return guard refuses.
    bool ClearTable() {
        const int index = return_.address(TableKeyword()).kwIndex;
        // Runs from the last line down to the first, so that a deletion cannot shift the lines
        // still to be deleted.
        for (int line = GetMaxSubIndex(return_.store, index, occurrence_, Sides::Current); line > 0; --line)
            if (return_.store.DeleteKwDataLine(InitKwDataIdx(index, occurrence_, line)) == Deletion::Refused)
                return false;
        return true;
    }

    void StoreDifferences(const Lines& filed, const Lines& revised) {
        bool differs = false;
        // Lines are paired by position, which holds because both lists come from the same control
        // file. Equal line numbers confirm each pair, and a mismatch stops the work. Where one
        // list is longer, its surplus is not looked at.
        for (std::size_t i = 0; i < std::min(filed.size(), revised.size()); ++i) {
            const int line = LineNumberOf(filed[i]);
            if (line != LineNumberOf(revised[i]))
                return kernel_.messenger().ShowMessageText("Lines don't match in snapshot and production\n");
            const double difference = TextToDouble(AmountOf(filed[i])) - TextToDouble(AmountOf(revised[i]));
            if (!AmountExceeds(std::abs(difference), kLargestIgnoredDifference))
                continue;
            if (!Store(line, kRevisedAmountKeyword, AmountOf(revised[i])) ||
                !Store(line, kFiledAmountKeyword, AmountOf(filed[i])))
                return;
            differs = true;
        }
        // Reached when the lists were compared to the end; the message tells the preparer why the
        // table is empty.
        if (!differs)
            Tell(kNoDifference, {quebec_ ? Phrase{"Quebec ", "du Québec "}.in(return_.language()) : ""});
    }

    bool Store(int line, int keyword, std::string_view amount) {
        tagKwDataIdx_s anchor = return_.address(kKindKeyword, occurrence_);
        return ImportSpecifiedValue(kernel_, anchor,
                                    fmt::format("{}..E{}..{}", TableKeyword(), line, keyword),
                                    amount) == ImportResult::Done;
    }

    EditorKernel& kernel_;
    TaxReturn& return_;
    bool quebec_;
    int occurrence_;
    int kind_;
    int year_;
};

}  // namespace

void FillAdjustment(EditorKernel& kernel, LinkedImportDialogs& dialogs, Adjustment adjustment,
                    int occurrence) {
    AdjustmentImport(kernel, adjustment, occurrence).Run(dialogs);
}

}  // namespace korvan
