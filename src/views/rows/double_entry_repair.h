// Lets the preparer key the double entry again. The form has a numbered slot for each slip, and a slot is
// labelled with the slip's payer, so that the preparer knows which slip to take.
#pragma once

#include <vector>

namespace korvan {

class CCkwDoc;
class DoubleEntryList;
class TaxReturn;
class ViewDialogs;

// Label free slots for the slips that have none yet, and give those slots' numbers.
std::vector<int> AssignT4SlipSources(const TaxReturn& taxReturn, DoubleEntryList& list);
std::vector<int> AssignTaSlipSources(const TaxReturn& taxReturn, DoubleEntryList& list);

// Does nothing when the office keeps no double entry.
void RepairDoubleEntry(CCkwDoc& doc, ViewDialogs& dialogs);

}  // namespace korvan
