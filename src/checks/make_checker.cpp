/*
 * Turns the type of a return into the checker that holds its rules and gives the caller ownership
 * of it; only the T1 checker receives the double entry list.
 */
#include "checks/make_checker.h"

#include "checks/business/chk_t2.h"
#include "checks/business/chk_t5013.h"
#include "checks/individual/chk_t1.h"
#include "checks/trust/chk_t3.h"

namespace korvan {

std::unique_ptr<Chk> MakeChecker(TaxReturn& taxReturn, UtilityLibrary& utility,
                                 DoubleEntryList* doubleEntry) {
    switch (taxReturn.returnType()) {
    case ReturnType::T1: return std::make_unique<ChkT1>(taxReturn, utility, doubleEntry);
    case ReturnType::T2: return std::make_unique<ChkT2>(taxReturn, utility);
    case ReturnType::T3: return std::make_unique<ChkT3>(taxReturn, utility);
    case ReturnType::T5013: return std::make_unique<ChkT5013>(taxReturn, utility);
    }
    // Reached when the type is none of the four above, so a caller must be ready for null.
    return nullptr;
}

}  // namespace korvan
