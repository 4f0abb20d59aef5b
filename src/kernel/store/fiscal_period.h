// Works the return's fiscal period out from its year end.
#pragma once

namespace korvan {

class TaxReturn;

// A corporation's period may last 53 weeks, so it is taken to start 371 days before its end.
void ComputeT2PeriodDates(TaxReturn& taxReturn);
// Twelve months up to the year end (31 December without one), less for a trust that began since.
void ComputeT3PeriodDates(TaxReturn& taxReturn);
void ComputeT5013PeriodDates(TaxReturn& taxReturn);

}  // namespace korvan
