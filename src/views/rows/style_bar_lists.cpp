#include "views/rows/style_bar_lists.h"

#include <algorithm>

#include "editor/document/ckw_doc.h"
#include "kernel/store/tax_return.h"
#include "kernel/text/strings.h"
#include "records/client/family_queries.h"
#include "views/rows/view_features.h"

namespace korvan {
namespace {

constexpr int kProductionString = 58557;
constexpr int kBeforeFirstPlanMessage = 726;
constexpr int kNoSuchPlanMessage = 625;
constexpr std::size_t kLongestModeName = 63;

struct ModeName {
    RhsMode mode;
    int string;
    std::optional<ReturnType> only = {};
    int firstYear = 0;
};

constexpr RhsMode Plan(int plan) {
    return static_cast<RhsMode>(static_cast<int>(RhsMode::FirstPlan) + plan - 1);
}

constexpr ModeName kModes[] = {
    {RhsMode::None, 58555},
    {RhsMode::PreviousYear, 58544},
    {RhsMode::PreviousYearCarriedForward, 58554},
    {RhsMode::ThisYear, 92},
    {RhsMode::CarriedForward, 58545},
    {RhsMode::NextYear, 58546},
    {RhsMode::Spouse, 58543, ReturnType::T1},
    {RhsMode::OtherClient, 58553},
    {RhsMode::ThirdYearRecord, 58556, ReturnType::T1},
    {RhsMode::ThirdYearRecord, 611, ReturnType::T3},
    {Plan(1), 58547},
    {Plan(2), 58548},
    {Plan(3), 58549},
    {Plan(4), 58550},
    {Plan(5), 58551},
    {Plan(6), 58552},
    {RhsMode::QuebecTaxData, 831, ReturnType::T1, 2022},
    {RhsMode::CraTaxData, 975, ReturnType::T1, 2016},
    {RhsMode::CraTaxData, 33389, ReturnType::T2, 2018},
    {RhsMode::FirstTemplate, 58821},
};

template <typename Filter>
StyleBarList ListModes(const EditorKernel& kernel, Filter offers) {
    const KernelGlobals& globals = kernel.globals();
    StyleBarList list;
    for (const ModeName& name : kModes) {
        if (name.only.value_or(globals.returnType) != globals.returnType ||
            globals.taxYear < name.firstYear || !offers(name.mode))
            continue;
        const std::optional<std::string> text = kernel.messenger().FindString(name.string);
        if (!text)
            continue;
        if (list.lines.empty() || name.mode == globals.rhsMode)
            list.selected = list.lines.size();
        list.lines.push_back({SubstituteYear(*text, globals.taxYear).substr(0, kLongestModeName),
                              static_cast<int>(name.mode)});
    }
    return list;
}

StyleBarList::Line PlanLine(const CCkwDoc& doc, int plan) {
    const Messenger& messenger = doc.kernel().messenger();
    if (plan == 0)
        return {messenger.FindString(kProductionString).value_or("Production"), plan};

    std::string text = messenger.GetMessageText(kBeforeFirstPlanMessage + plan);
    if (const std::size_t marker = text.find('@'); marker != std::string::npos)
        text.erase(marker, 1);
    const std::optional<std::string> description =
        doc.isLoaded() ? GetPlanDescription(doc.GetFamGrp(), doc.GetCurrentClient(), plan) : std::nullopt;
    if (!description)
        text += ' ' + messenger.GetMessageText(kNoSuchPlanMessage);
    else if (!description->empty())
        text += " - " + *description;
    return {text, plan};
}

}  // namespace

StyleBarList ListPlans(const CCkwDoc& doc) {
    StyleBarList list{.selected = doc.kernel().globals().currentPlan};
    for (int plan = 0; plan <= kLastPlan; ++plan)
        list.lines.push_back(PlanLine(doc, plan));
    return list;
}

StyleBarList ListOnePlan(const CCkwDoc& doc, int plan) {
    return plan < 0 || plan > kLastPlan ? StyleBarList{} : StyleBarList{{PlanLine(doc, plan)}, 0};
}

StyleBarList ListComparisonModes(const CCkwDoc& doc, const ComparisonSources* sources) {
    return ListModes(doc.kernel(), [&](RhsMode mode) {
        if (!sources || !doc.started())
            return mode == RhsMode::None;
        if (mode == RhsMode::QuebecTaxData)
            return doc.taxReturn().IsQReturn();
        return mode != RhsMode::FirstTemplate || sources->hasTemplates();
    });
}

StyleBarList ListCurrentComparisonMode(const CCkwDoc& doc) {
    const RhsMode current = std::max(doc.kernel().globals().rhsMode, RhsMode::None);
    return ListModes(doc.kernel(), [&](RhsMode mode) { return mode == current; });
}

}  // namespace korvan
