// The keywords that every return shows, whether or not they have a value. A client who was never saved
// gets the office's defaults for them. No existing value is changed.
#pragma once

namespace korvan {

class TaxReturn;
class UtilityLibrary;

void CreateDefaultKeywordsT1(TaxReturn& taxReturn);
void FinishClientLoadT1(TaxReturn& taxReturn, UtilityLibrary& utility);
void CreateDefaultKeywordsT2(TaxReturn& taxReturn, bool shortForm);
void CreateDefaultKeywordsT3(TaxReturn& taxReturn);
void CreateDefaultKeywordsT5013(TaxReturn& taxReturn);

}  // namespace korvan
