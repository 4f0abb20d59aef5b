/*
 * Converts a partnership's old records: the scan collects the positive values of 20120, and the
 * rule table then runs on each keyword read, with two rows that apply only if 2 was collected.
 */
#include "records/upgrade/kw_rdr_t5013.h"

#include "records/stream/keyword_writer.h"
#include "records/upgrade/actions.h"

namespace korvan {
namespace {

using namespace upgrade;

void NumberPartnersSlip(RuleReader& r) {
    NumberSlip(r, 29161, r.first({29161, kGroupEnd}));
}

// Unlike the search for 29161, this one also stops at the end of the linked row, so a 29160 of a
// later row is not picked up.
void NumberRowsSlip(RuleReader& r) {
    NumberSlip(r, 29160, r.first({29160, kLinkedRowsEnd, kGroupEnd}));
}

const RuleTable<RuleReader>& Conversions() {
    static const RuleTable<RuleReader> kRules = {
        {{kw::LastName}, kAlways, &RuleReader::JoinLongName},
        {{kSecondNamePiece, kThirdNamePiece}, kAlways, Delete},
        {{20760}, UpTo(3330).program(3402).since(2020), ValueIs({7, 8}), SetValue(9)},
        {{25100}, Before(2712).since(2013), Collected(2), NumberPartnersSlip},
        {{27429, 29023}, UpTo(3330).program(3402).since(2020), MapCode({{1, 15}})},
        {{29125}, Before(2712).since(2013), Both(ValueIs({1}), Collected(2)), NumberRowsSlip},
    };
    return kRules;
}

}  // namespace

void KwRdrT5013::ScanKeyword(int keyword) {
    if (keyword == 20120 && current().integer() > 0)
        Collect(current().integer());
}

void KwRdrT5013::ConvertKeyword(int) {
    ApplyRules(*this, {&Conversions()});
}

}  // namespace korvan
