// What the style bar's two lists offer: the client's plans, and the data that can be shown beside the return.
#pragma once

#include "views/rows/view_frame.h"

namespace korvan {

class CCkwDoc;
class ComparisonSources;

// The return and its six plans, with the open one selected.
StyleBarList ListPlans(const CCkwDoc& doc);
// One line, for the list while it is closed; none for a number that is no plan.
StyleBarList ListOnePlan(const CCkwDoc& doc, int plan);

// Without sources there is only the line for no comparison.
StyleBarList ListComparisonModes(const CCkwDoc& doc, const ComparisonSources* sources);
// One line, or none when the current mode has no name of its own.
StyleBarList ListCurrentComparisonMode(const CCkwDoc& doc);

}  // namespace korvan
