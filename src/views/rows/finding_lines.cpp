/*
 * Turns check findings into lines of text for the warnings window and the printed listing. Both
 * entry points walk the errors first and then the warnings, and pass each finding through Word,
 * whose Wording argument picks the differences between the two outputs. The window's lines are
 * then sorted by severity and carry a copy of their finding, while the listing's stay in the order
 * they were collected.
 */
#include "views/rows/finding_lines.h"

#include <algorithm>

#include "kernel/catalogue/keyword_dictionary.h"
#include "kernel/setup/editor_kernel.h"
#include "kernel/text/strings.h"

namespace korvan {
namespace {

constexpr int kErrorPrefixString = 34780;
constexpr std::size_t kLongestLine = 199;

enum class Wording { Window, Listing };

std::string Word(const EditorKernel& kernel, const ChkDiagnostic& finding, Wording wording) {
    const bool isError = finding.severity == DiagnosticClass::Error;
    const std::string message = kernel.messenger().GetMessageText(finding.message);
    std::string name;
    if (finding.namesKeyword() && finding.location.isKeyword())
        name = kernel.dictionary().GetKeywordName(finding.location.kwIndex);
    // "GIFI" is also a word of the messages about the statements.
    const bool namesGifi = name == "GIFI" && (wording == Wording::Listing || !isError);
    // The name is dropped when the message already contains it. "GIFI" is kept regardless, except
    // for an error in the window.
    if (Contains(message, name) && !namesGifi)
        name.clear();

    const std::string mark = wording == Wording::Window ? "!!!!!!!" : "!!!!!";
    std::string line = isError ? kernel.messenger().FindString(kErrorPrefixString).value_or(mark) + ' ' : "";
    const std::string rest = name + finding.text;
    // Exactly one blank is added unless the rest brings its own: "Missing" and "ABC" give "Missing
    // ABC".
    if (!message.empty())
        line += message + (rest.starts_with(' ') ? "" : " ");
    // The cut at 199 comes before the trim, so a blank left at the cut goes too.
    return std::string(TrimTrailingBlanks((line + rest).substr(0, kLongestLine)));
}

}  // namespace

std::vector<FindingLine> ListFindings(const EditorKernel& kernel, std::span<const ChkDiagnostic> errors,
                                      std::span<const ChkDiagnostic> warnings) {
    std::vector<FindingLine> lines;
    for (const auto& list : {errors, warnings})
        for (const ChkDiagnostic& finding : list)
            lines.push_back({Word(kernel, finding, Wording::Window), finding});
    // The sort must be stable, so that findings of equal severity keep the order of the checks.
    std::ranges::stable_sort(lines, {}, [](const FindingLine& line) { return line.finding.severity; });
    return lines;
}

std::vector<std::string> ListFindingsForListing(const EditorKernel& kernel,
                                                std::span<const ChkDiagnostic> errors,
                                                std::span<const ChkDiagnostic> warnings) {
    std::vector<std::string> lines;
    for (const auto& list : {errors, warnings})
        for (const ChkDiagnostic& finding : list)
            lines.push_back(Word(kernel, finding, Wording::Listing));
    return lines;
}

}  // namespace korvan
