/*
 * Checks which keywords apply to a return and what else follows from its values: the jurisdiction
 * mask, the fiscal period and the derived keywords. Each test fills a TestReturn from text such as
 * "703=1 12469[2]=6", where the bracketed number is the occurrence, and then asks a rule about an
 * address or reads the state that filling left behind. For derived keywords the tests call the
 * update function themselves after filling and before describing the result.
 */
#include "kernel/applicability/applicability.h"

#include <gtest/gtest.h>

#include "kernel/applicability/derived_keywords.h"
#include "kernel/store/linked_rows.h"
#include "kernel/text/dates.h"
#include "support/kernel/test_return.h"

namespace korvan {
namespace {

using enum ReturnType;
using test::TestReturn;

// Many rows come in pairs that differ in one thing, so that a failure points at one condition.
// Keyword 14603, for instance, applies with 108=31-12-1960 and no longer with 01-01-1961, and
// 13576 applies in 2018 but not in 2025.
TEST(Applicability, KeywordRules) {
    const struct {
        ReturnType type;
        int year;
        std::string_view values;
        int keyword;
        // Counted from 1. With "26971[2]=1" occurrence 2 applies and occurrence 1 does not. The
        // 28519 rows ask for occurrence 2, which has no value of its own there and is judged by
        // the second 26370.
        int occurrence;
        bool applies;
    } cases[] = {
        {T1, 2025, "703=1", 13514, 1, true},
        {T1, 2025, "703=1", 13909, 1, false},
        {T1, 2025, "703=1 12469[2]=6", 13909, 2, true},
        {T1, 2025, "7001=16", 1019, 1, false},
        {T1, 2025, "108=01-01-1961", 14603, 1, false},
        {T1, 2025, "108=31-12-1960", 14603, 1, true},
        {T1, 2025, "13607=78", 13576, 1, false},
        {T1, 2018, "13607=78", 13576, 1, true},
        {T1, 2025, "13637=1999", 15616, 1, false},
        {T2, 2025, "21845=4", 21850, 1, false},
        {T2, 2025, "21845=4", 21870, 1, true},
        {T2, 2025, "26971[2]=1", 26971, 1, false},
        {T2, 2025, "26971[2]=1", 26971, 2, true},
        {T2, 2021, "26370=8 28519=1 26370=1", 28519, 2, false},
        {T2, 2020, "26370=8 28519=1 26370=1", 28519, 2, true},
        {T2, 2025, "26370=3 28519=1 26370=3", 28519, 2, false},
        {T5013, 2025, "26370=3 28519=1 26370=3", 28519, 2, true},
        {T3, 2025, "30243=13", 31365, 1, false},
        {T3, 2025, "30243=1", 31365, 1, true},
    };
    for (const auto& each : cases) {
        // Type and year are set when the return is built, so each case needs a new one, and no
        // value carries over.
        TestReturn subject({.type = each.type, .year = each.year}, each.values);
        EXPECT_EQ(KwApplicabilityRules(*subject, subject->address(each.keyword, each.occurrence)),
                  each.applies)
            << each.keyword << " in " << each.year << " with " << each.values;
    }
}

TEST(Applicability, ALinkedRowAsksItsOwnersOccurrence) {
    // Two owners, 13635, each preceded by its own 12002: 6 for the first and 7 for the second.
    TestReturn subject({}, "12002=6 13635=1 12002=7 13635=1");
    std::vector<bool> applies;
    for (const KwDataItem& owner : subject->values(13635)) {
        // Takes the address of the owner's first linked row and exchanges just the keyword, so the
        // link and the position stay those of a real row while the rule is asked about 13797.
        // GetKwLinkFirstRow must find a row, as its result is dereferenced at once.
        tagKwDataIdx_s row = *GetKwLinkFirstRow(subject->store, owner.linkId);
        row.kwIndex = subject->address(13797).kwIndex;
        applies.push_back(KwApplicabilityRules(*subject, row));
    }
    // Only the owner with 12002=7 lets the row apply. A rule that always looked at the first
    // occurrence would give false twice.
    EXPECT_EQ(applies, (std::vector{false, true}));
}

TEST(Applicability, TheShortFormKeepsOnlyItsOwnKeywords) {
    // The same keyword is asked about before and after 27424=1 is filled in. Passing
    // ShortForm::Strict alone excludes nothing; the return must also say that it uses the short
    // form.
    TestReturn subject({.type = T2}, "20120=2");
    EXPECT_TRUE(IsKwApplicable(*subject, subject->address(20080), ShortForm::Strict));
    subject.Fill("27424=1");
    EXPECT_FALSE(IsKwApplicable(*subject, subject->address(20080), ShortForm::Strict));
    EXPECT_TRUE(IsKwApplicable(*subject, subject->address(kw::YearEnd), ShortForm::Strict));
}

TEST(Jurisdictions, EachReturnTypeNumbersItsOwnBits) {
    // Bit numbers depend on the type. Here the values 5 and 1 set bits 5 and 1, 0x20 + 0x02,
    // whereas in the T2 return below a 5 sets bit 4, 0x10.
    EXPECT_EQ(TestReturn({}, "703=5 12469=1")->jurisdictionMask, 0x22U);
    EXPECT_EQ(TestReturn({.type = T2}, "20120=1 20120=5")->jurisdictionMask, 0x10U);
    EXPECT_EQ(TestReturn({.type = T2}, "20120=1 20170=2 20200=3 20170=1 20200=6")->jurisdictionMask, 0x20U);
    // The 2 in 30010 sets bit 1 and the entry in 12521 adds bit 4, 0x02 + 0x10. In 2012 the same
    // entry adds nothing.
    EXPECT_EQ(TestReturn({.type = T3}, "30010=2 12521=100:3")->jurisdictionMask, 0x12U);
    EXPECT_EQ(TestReturn({.type = T3, .year = 2012}, "30010=2 12521=100:3")->jurisdictionMask, 0x02U);
}

// An end on 30-06-2025 alone gives a full year from 1 July 2024. A date in 30040 becomes the start
// itself. With no dates the T5013 period ends on 31 December.
TEST(FiscalPeriod, ATrustThatBeganInTheYearHasAShortOne) {
    EXPECT_EQ(TestReturn({.type = T3}, "30003=30-06-2025")->period.start, DateToDayNumber(1, 7, 2024));
    EXPECT_EQ(TestReturn({.type = T3}, "30040=01-03-2025")->period.start, DateToDayNumber(1, 3, 2025));
    EXPECT_EQ(TestReturn({.type = T5013})->period.end, DateToDayNumber(31, 12, 2025));
}

TEST(DerivedKeywords, ComeAndGoWithWhatTheyFollowFrom) {
    TestReturn adult({}, "703=1 108=01-01-1990");
    UpdateKeyword13413(*adult);
    // "13413=" means that the keyword is present with an empty value; the empty text further down
    // means that it is gone.
    EXPECT_EQ(adult.Describe({13413}), "13413=");
    adult.Fill("12574=3");
    UpdateKeyword13413(*adult);
    EXPECT_EQ(adult.Describe({13413}), "");

    TestReturn corporation({.type = T2}, "20120=2 20500=1");
    UpdateT2DerivedKeywords(*corporation);
    EXPECT_EQ(corporation.Describe({27325, 26901}), "27325=2 26901=");
}

TEST(DerivedKeywords, AQuebecPartnersSlipIsNumberedOnce) {
    TestReturn partnership({.type = T5013}, "20120=2 25100=1 22840=1 25100=1");
    UpdateT5013DerivedKeywords(*partnership, partnership.utility());
    // The second call is the point of the test: a partner already numbered must keep that number
    // and use up no other.
    UpdateT5013DerivedKeywords(*partnership, partnership.utility());
    EXPECT_EQ(partnership.Describe({29161, 29277}), "29161=100000014");

    // The second series follows the partner alone, with or without the first slip's number.
    TestReturn twoSeries({.type = T5013}, "20120=2 29279=2 25100=1 22840=1 25100=1 25100=0");
    UpdateT5013DerivedKeywords(*twoSeries, twoSeries.utility());
    // The partner with 25100=0 gets no number. In these numbers the last digit is the first eight
    // modulo 7: 50000001 leaves 2 and 50000002 leaves 3.
    EXPECT_EQ(twoSeries.Describe({29161, 29277}), "29161=100000014 29277=500000012 29277[2]=500000023");
}

}  // namespace
}  // namespace korvan
