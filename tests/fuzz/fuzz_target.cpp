#include "fuzz_target.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "kernel/store/tax_return.h"

namespace korvan::fuzz {

void Require(bool holds, const char* what) {
    if (holds)
        return;
    std::fprintf(stderr, "fuzz: %s\n", what);
    std::abort();
}

test::TestReturn& Editor(ReturnType type) {
    static std::array<std::unique_ptr<test::TestReturn>, 4> editors;
    std::unique_ptr<test::TestReturn>& editor = editors.at(static_cast<std::size_t>(type) - 1);
    if (!editor)
        editor = std::make_unique<test::TestReturn>(test::ReturnOptions{.type = type});
    return *editor;
}

void EmptyReturn(TaxReturn& taxReturn) {
    taxReturn.store.FreeKwData(Sides::Both);
    taxReturn.jurisdictionMask = 0;
}

}  // namespace korvan::fuzz
