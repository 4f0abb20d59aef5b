/*
 * Checks how typed contact details are taken apart or judged: the unit in an address line, the
 * province behind a postal code, the parts of a phone number and the form of an e-mail address.
 * The functions work on text alone, so the tests are tables of input and expected result, with
 * near misses beside the accepted forms.
 */
#include "kernel/text/contact.h"

#include <gtest/gtest.h>

#include "kernel/text/address.h"

namespace korvan {
namespace {

// The unit is found before the street number or after a word or sign at the end, and loses its
// dots, brackets and number sign. In "1-2 MAIN ST UNIT (14)" the unit at the end wins, and "1-2"
// stays with the street.
TEST(Address, SplitsOffTheUnit) {
    const struct {
        std::string_view line, street, unit;
    } cases[] = {
        {"12-345 MAIN ST", "345 MAIN ST", "12"},          {"345 MAIN ST APT 12", "345 MAIN ST", "12"},
        {"345 Main St apt. #5", "345 Main St", "5"},      {"345 MAIN ST # 5B", "345 MAIN ST", "5B"},
        {"10 rue Roy app. B.", "10 rue Roy", "B"},        {"1-2 MAIN ST UNIT (14)", "1-2 MAIN ST", "14"},
        {"345 MAIN ST UNIT PH-2", "345 MAIN ST", "PH-2"}, {"3-45 1/2 MAIN ST", "45 1/2 MAIN ST", "3"},
    };
    for (const auto& c : cases) {
        const std::optional<StreetAndUnit> split = SplitAddressLine(c.line);
        // An assertion, because the lines below dereference the result.
        ASSERT_TRUE(split) << c.line;
        EXPECT_EQ(split->street, c.street);
        EXPECT_EQ(split->unit, c.unit);
    }
}

// A dash splits off a unit only before a plain street number, so "12-5TH AVE" stays whole. Box and
// rural route numbers are not units even after a number sign.
TEST(Address, LeavesOtherLinesWhole) {
    for (const char* line :
         {"", "#", "\"", "345 MAIN ST", "RR 2", "RR #2", "R.R. #2", "PO BOX 12", "PO BOX #12",
          "Boîte postale #7", "12-5TH AVE", "12-MAIN ST", "9 UNIT ST", "345 MAIN ST APT 12-B"})
        EXPECT_FALSE(SplitAddressLine(Utf8ToAnsi(line))) << line;
}

TEST(Contact, ProvinceFromPostalCode) {
    EXPECT_EQ(ProvinceFromPostalCode("H2X 1Y4"), 1);
    // Territories can share the first letter: X0A gives 18 and X1A gives 12. The first letter must
    // be a capital, or the answer is 0, while a small third letter is accepted.
    EXPECT_EQ(ProvinceFromPostalCode("X0a 0H0"), 18);
    EXPECT_EQ(ProvinceFromPostalCode("X1A 2P7"), 12);
    EXPECT_EQ(ProvinceFromPostalCode("h2x 1y4"), 0);
    EXPECT_EQ(ProvinceFromPostalCode(""), 0);
}

// Parts are written as area/number/extension. An invalid number may still give parts: a six-digit
// extension is cut to its first five digits and a missing area stays empty. "//" means that
// nothing was recognised.
TEST(Contact, SplitsPhoneNumbers) {
    const struct {
        std::string_view text, parts;
        bool valid;
    } cases[] = {
        {"1-613-555-0123 x 12345", "613/5550123/12345", true},
        {"(613) 5550123", "613/5550123/", true},
        {"16135550123", "613/5550123/", true},
        {"613-555-0123 x 123456", "613/5550123/12345", false},
        {"613-555-0123 x 12 home", "613/5550123/12", false},
        {"555-0123", "/5550123/", false},
        {"5550123 #4", "/5550123/4", false},
        {"613555-0123", "//", false},
        {"613-555-0", "//", false},
    };
    for (const auto& c : cases) {
        const PhoneNumber phone = SplitPhoneNumber(c.text, ReturnType::T3, 2024);
        EXPECT_EQ(phone.area + '/' + phone.number + '/' + phone.extension, c.parts) << c.text;
        EXPECT_EQ(phone.valid, c.valid) << c.text;
    }
    // The permitted length of the extension depends on type and year: seven digits pass for a T1
    // return of 2019 and fail for 2018.
    EXPECT_TRUE(SplitPhoneNumber("613-555-0123 x 1234567", ReturnType::T1, 2019));
    EXPECT_FALSE(SplitPhoneNumber("613-555-0123 x 1234567", ReturnType::T1, 2018));
}

TEST(Contact, EmailAddresses) {
    for (const char* text : {"a.b_c@my-firm.example.ca", "a@192.0.2.1"})
        EXPECT_TRUE(CheckEmailAddress(text)) << text;
    for (const char* text : {"", "a", "@b.ca", "a@", "a@ca", "a@b.c", "a@b.c1", "a@.b.ca", "a@b..ca",
                             ".a@b.ca", "a.@b.ca", "a..b@c.ca", "a b@c.ca", "a@b@c.ca", "a@192.0.2"})
        EXPECT_FALSE(CheckEmailAddress(text)) << text;
    // With the five characters of "@b.ca", 65 letters make 70 characters, the longest address of
    // this form that passes.
    EXPECT_TRUE(CheckEmailAddress(std::string(65, 'a') + "@b.ca"));
    EXPECT_FALSE(CheckEmailAddress(std::string(66, 'a') + "@b.ca"));
}

}  // namespace
}  // namespace korvan
