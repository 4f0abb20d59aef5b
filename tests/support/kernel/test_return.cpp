/*
 * Starts a kernel on a test office and puts values straight into its return, without a client
 * file. Fill may be called again to add values, and recomputes what depends on them each time.
 */
#include "support/kernel/test_return.h"

#include <stdexcept>

#include "kernel/applicability/jurisdictions.h"
#include "kernel/store/fiscal_period.h"

namespace korvan::test {

// The kernel is built from the office and the prompts, so it must stay declared after them.
TestReturn::TestReturn(const ReturnOptions& options, std::string_view values)
    : office({.type = options.type,
              .year = options.year,
              .language = options.language,
              .programVersion = options.programVersion}),
      kernel(office.context, prompts) {
    if (!kernel.started())
        throw std::runtime_error("the kernel did not start: " + kernel.failure()->fileName);
    // The kernel's return gets a pointer to the family, so a test can change its facts later.
    kernel.taxReturn().SetFamilyFacts(&family);
    Fill(values);
}

void TestReturn::Fill(std::string_view values, Side side) {
    TaxReturn& taxReturn = kernel.taxReturn();
    FillStore(taxReturn.store, values, side);
    // Mask and dates follow the store, as they are worked out from the return just filled.
    BuildJurisdictionMask(taxReturn);
    switch (taxReturn.returnType()) {
    case ReturnType::T1: break;
    case ReturnType::T2: ComputeT2PeriodDates(taxReturn); break;
    case ReturnType::T3: ComputeT3PeriodDates(taxReturn); break;
    case ReturnType::T5013: ComputeT5013PeriodDates(taxReturn); break;
    }
}

std::string TestReturn::Describe(std::initializer_list<int> keywords, Side side) {
    // Qualified, because the member of the same name hides the free function here.
    return test::Describe(kernel.taxReturn().store, keywords, side);
}

TaxReturn& TestReturn::operator*() {
    return kernel.taxReturn();
}

UtilityLibrary& TestReturn::utility() {
    return office.utility;
}

}  // namespace korvan::test
