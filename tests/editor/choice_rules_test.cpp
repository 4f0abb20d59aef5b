/*
 * Checks which codes of a keyword's list are offered, given the return's type, year and other
 * values. OfferOf folds the two rule functions into one answer, and each case builds a return from
 * a compact value string and compares that answer. An entry in such a string reads keyword,
 * optional occurrence in brackets, then the columns separated by colons.
 */
#include "editor/rules/choice_rules.h"

#include <gtest/gtest.h>

#include "support/kernel/test_return.h"

namespace korvan::test {
namespace {

using enum ReturnType;

enum Offer { Free, Disabled, Hidden };

Offer OfferOf(TestReturn& taxReturn, const tagKwDataIdx_s& at, int code, ChoiceTest test = {}) {
    const EntryContext context{taxReturn.kernel, at, at};
    // Hidden wins over Disabled: availability is asked about only once the code is allowed at all.
    if (!IsEnumChoiceAllowed(context, code))
        return Hidden;
    return IsEnumChoiceAvailable(context, code, test) ? Free : Disabled;
}

TEST(ChoiceRules, OtherValuesHideOrDisableACode) {
    const char* fiveRows = "27062[1.1]=1:60 27062[1.2]=1:60 27062[1.3]=1:60 27062[1.4]=1:60 27062[1.5]=1:60";
    // Neighbouring rows mostly differ in one input, which pins the rule to it: 26897=2 disables
    // code 7 of 26900 in 2024 but leaves it free in 2023.
    const struct {
        ReturnType type;
        int year;
        const char* values;
        int keyword;
        int code;
        Offer offer;
    } cases[] = {
        {T2, 2024, "21115=5:70", 21115, 72, Disabled},
        {T2, 2024, "21115[2]=5:70", 21115, 72, Free},
        {T2, 2015, fiveRows, 27062, 60, Disabled},
        {T2, 2016, fiveRows, 27062, 60, Free},
        {T5013, 2024, fiveRows, 27062, 60, Disabled},
        {T2, 2024, "22780[2]=27", 22780, 31, Disabled},
        {T2, 2024, "22780[1]=27", 22780, 31, Free},
        {T2, 2024, "27759=1", 27760, 10, Hidden},
        {T2, 2024, "27759=2", 27760, 10, Free},
        {T2, 2024, "26897=2", 26900, 7, Disabled},
        {T2, 2023, "26897=2", 26900, 7, Free},
        {T5013, 2024, "27304=1", 25100, 5, Hidden},
        {T5013, 2024, "27304=2", 25100, 5, Free},
        {T3, 2024, "30197=4", 30553, 4, Hidden},
        {T3, 2024, "", 30553, 8, Free},
        {T3, 2024, "", 30264, 2, Disabled},
        {T1, 2025, "15043[2]=5", 15043, 1, Disabled},
        {T1, 2015, "15043[2]=5", 15043, 1, Free},
        {T1, 2025, "12502=01-01-2025:1 15035=50", kw::Progress, 3, Hidden},
        {T1, 2025, "12502=01-01-2025:1 15035=50", kw::Progress, 17, Free},
        {T1, 2025, "12502=01-01-2025:1 15035=", kw::Progress, 3, Free},
    };
    for (const auto& c : cases) {
        TestReturn taxReturn({.type = c.type, .year = c.year}, c.values);
        EXPECT_EQ(OfferOf(taxReturn, taxReturn->address(c.keyword), c.code), c.offer)
            << c.keyword << " in " << c.year << " with " << c.values;
    }
}

TEST(ChoiceRules, AUniqueCodeIsFreeOnlyWhereItStands) {
    // Code 5 stands in the second column of 21115[2]. Asked from a second place within that
    // occurrence it is taken, from its own place it stays free, and from occurrence 1 it is free
    // too, so uniqueness reaches no further than one occurrence.
    TestReturn t2({.type = T2, .year = 2024}, "21115[2]=1:5");
    EXPECT_EQ(OfferOf(t2, t2->address(21115, 2, 2), 5, {.unique = true}), Disabled);
    EXPECT_EQ(OfferOf(t2, t2->address(21115, 2, 1), 5, {.unique = true}), Free);
    EXPECT_EQ(OfferOf(t2, t2->address(21115, 1, 1), 5, {.unique = true}), Free);
}

TEST(ChoiceRules, ADependantCannotBecomeHead) {
    TestReturn t1;
    t1->client.role = MemberRole::Spouse;
    EXPECT_EQ(OfferOf(t1, t1->address(kw::Role), 1), Free);
    t1->client.role = MemberRole::HeadsDependant;
    EXPECT_EQ(OfferOf(t1, t1->address(kw::Role), 1), Hidden);
}

}  // namespace
}  // namespace korvan::test
