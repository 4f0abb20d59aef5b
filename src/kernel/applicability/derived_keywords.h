// Keywords that follow from others, created or removed after a load or an edit.
#pragma once

namespace korvan {

class SetupRecord;
class TaxReturn;
class UtilityLibrary;

// Gives a Quebec return the answer that the office's setup chose for all of them.
void ApplySetupDefaultKw(TaxReturn& taxReturn, const SetupRecord& setup);

bool NeedsKeyword13413(const TaxReturn& taxReturn);
void UpdateKeyword13413(TaxReturn& taxReturn);

// Each does nothing for another return type.
void UpdateT2DerivedKeywords(TaxReturn& taxReturn);
// Also numbers the RL-15 slips that have no number yet.
void UpdateT5013DerivedKeywords(TaxReturn& taxReturn, UtilityLibrary& utility);

}  // namespace korvan
