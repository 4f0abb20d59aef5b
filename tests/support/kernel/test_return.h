// A started kernel on the shipped catalogue, with values but no client file:
//
//     TestReturn t2({.type = ReturnType::T2, .year = 2024}, "20120=2 26151=1");
//     EXPECT_TRUE(t2->values(26151).holds(1));
#pragma once

#include "kernel/setup/editor_kernel.h"
#include "kernel/store/tax_return.h"
#include "support/kernel/scripted_prompts.h"
#include "support/kernel/values_text.h"
#include "support/platform/test_office.h"

namespace korvan::test {

struct ReturnOptions {
    ReturnType type = ReturnType::T1;
    int year = 2025;
    Language language = Language::English;
    int programVersion = 0;  // 0 keeps the office's
};

// A partner and related clients that are whatever the test says.
struct GivenFamily : FamilyFacts {
    PartnerFacts partner;
    bool related = false;

    const PartnerFacts& LoadPartnerFacts() override { return partner; }
    bool CheckRelatedClientRecord(int) override { return related; }
};

class TestReturn {
public:
    explicit TestReturn(const ReturnOptions& options = {}, std::string_view values = {});

    // Adds values (see values_text.h), then brings the jurisdiction mask and the fiscal period up to date.
    void Fill(std::string_view values, Side side = Side::Current);
    std::string Describe(std::initializer_list<int> keywords = {}, Side side = Side::Current);

    TaxReturn& operator*();
    TaxReturn* operator->() { return &**this; }
    UtilityLibrary& utility();

    TestOffice office;
    ScriptedPrompts prompts;
    GivenFamily family;
    EditorKernel kernel;
};

}  // namespace korvan::test
