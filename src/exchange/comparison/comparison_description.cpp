#include "exchange/comparison/comparison_description.h"

#include <fmt/format.h>

#include "kernel/setup/editor_kernel.h"
#include "kernel/store/tax_return.h"
#include "kernel/text/strings.h"
#include "records/client/client_records.h"
#include "records/client/family_queries.h"

namespace korvan {
namespace {

constexpr int kModeMessageBase = 599;
constexpr int kPlanMessageBase = 726;
constexpr int kPlanDescriptionKeyword = 12212;
constexpr std::size_t kLongestName = 30;

// Data that a government service or a transfer file supplies is named as the comparison list names it, so
// that paper tells which it is as the window does.
constexpr int kQuebecDataString = 831;
constexpr int kCraIndividualDataString = 975;
constexpr int kCraCorporationDataString = 33389;
constexpr Phrase kWebData{"Web data", "Données Web"};

std::string NameOfDelivery(const EditorKernel& kernel, RhsMode mode) {
    const KernelGlobals& globals = kernel.globals();
    if (mode == RhsMode::TransferFile)
        return std::string(kWebData.in(globals.language));
    const int string = mode == RhsMode::QuebecTaxData         ? kQuebecDataString
                       : globals.returnType == ReturnType::T2 ? kCraCorporationDataString
                                                              : kCraIndividualDataString;
    return kernel.messenger().FindString(string).value_or("");
}

std::string NameOfPlan(const EditorKernel& kernel, int plan) {
    const std::string name = kernel.messenger().GetMessageText(kPlanMessageBase + plan);
    const std::string_view purpose = kernel.taxReturn().comparisonValues(kPlanDescriptionKeyword).text();
    return purpose.empty() ? name : name + kColon.in(kernel.globals().language) + std::string(purpose);
}

std::string NameOfSource(const ClientRecords& records) {
    const EditorKernel& kernel = records.kernel();
    const KernelGlobals& globals = kernel.globals();
    const RhsMode mode = globals.rhsMode;
    if (NamesOtherClient(mode)) {
        const char planLetter = globals.rhsPlan == 0 ? ' ' : static_cast<char>('A' + globals.rhsPlan - 1);
        return fmt::format("#{}{} {}", globals.rhsClientId, planLetter,
                           GetClientDisplayName(records, globals.rhsClientId).substr(0, kLongestName));
    }
    if (const int plan = PlanOfMode(mode); plan != 0)
        return NameOfPlan(kernel, plan);
    if (mode >= RhsMode::None && mode <= RhsMode::ThirdYearRecord)
        return kernel.messenger().GetMessageText(kModeMessageBase + static_cast<int>(mode));
    if (mode == RhsMode::QuebecTaxData || mode == RhsMode::CraTaxData || mode == RhsMode::TransferFile)
        return NameOfDelivery(kernel, mode);
    return {};
}

// The year that the data is for, counted from the tax year.
std::optional<int> YearOffset(RhsMode mode) {
    switch (mode) {
    case RhsMode::PreviousYear:
    case RhsMode::PreviousYearCarriedForward:
    case RhsMode::OtherClientPreviousYear: return -1;
    case RhsMode::ThisYear: return 0;
    case RhsMode::CarriedForward:
    case RhsMode::NextYear:
    case RhsMode::OtherClientNextYear: return 1;
    default: return std::nullopt;
    }
}

}  // namespace

std::string BuildRhsDescription(const ClientRecords& records) {
    const KernelGlobals& globals = records.kernel().globals();
    // Another client is named by its number; without one there is nothing to name, nor a year to add.
    if (NamesOtherClient(globals.rhsMode) && globals.rhsClientId <= 0)
        return {};
    std::string text(TrimTrailingBlanks(NameOfSource(records)));
    if (const std::optional<int> offset = YearOffset(globals.rhsMode))
        text += fmt::format(" ({})", globals.taxYear + *offset);
    // A message may mark its hot key.
    if (const std::size_t mark = text.find('@'); mark != std::string::npos)
        text.erase(mark, text.find_first_not_of(' ', mark + 1) - mark);
    return text.substr(0, kLongestRhsDescription);
}

}  // namespace korvan
