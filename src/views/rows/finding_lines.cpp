#include "views/rows/finding_lines.h"

#include <algorithm>

#include "kernel/catalogue/keyword_dictionary.h"
#include "kernel/setup/editor_kernel.h"
#include "kernel/text/strings.h"

namespace korvan {
namespace {

constexpr int kErrorPrefixString = 34780;
constexpr std::size_t kLongestLine = 199;

std::string Word(const EditorKernel& kernel, const ChkDiagnostic& finding) {
    const bool isError = finding.severity == DiagnosticClass::Error;
    const std::string message = kernel.messenger().GetMessageText(finding.message);
    std::string name;
    if (finding.namesKeyword() && finding.location.isKeyword())
        name = kernel.dictionary().GetKeywordName(finding.location.kwIndex);
    // "GIFI" is also a word of the messages about the statements.
    if (Contains(message, name) && (isError || name != "GIFI"))
        name.clear();

    std::string line =
        isError ? kernel.messenger().FindString(kErrorPrefixString).value_or("!!!!!!!") + ' ' : "";
    if (!message.empty())
        line += message + ' ';
    return std::string(TrimTrailingBlanks((line + name + finding.text).substr(0, kLongestLine)));
}

}  // namespace

std::vector<FindingLine> ListFindings(const EditorKernel& kernel, std::span<const ChkDiagnostic> errors,
                                      std::span<const ChkDiagnostic> warnings) {
    std::vector<FindingLine> lines;
    for (const auto& list : {errors, warnings})
        for (const ChkDiagnostic& finding : list)
            lines.push_back({Word(kernel, finding), finding});
    std::ranges::stable_sort(lines, {}, [](const FindingLine& line) { return line.finding.severity; });
    return lines;
}

}  // namespace korvan
