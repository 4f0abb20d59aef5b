// The settings that a preparer may change, gathered from the setup store and the profile.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/types.h"

namespace korvan {

class LocalPlatform;

// The tax years for which catalogues are shipped.
inline constexpr int kFirstOfficeYear = 2019;
inline constexpr int kLastOfficeYear = 2026;

inline constexpr ReturnType kReturnTypes[] = {ReturnType::T1, ReturnType::T2, ReturnType::T3,
                                              ReturnType::T5013};

// "t1" to "t5013", in either case.
std::optional<ReturnType> ReturnTypeNamed(std::string_view name);
Phrase DescribeReturnType(ReturnType type);

// The setup stores the digit.
enum class NumberStyle : char {
    Point = '1',
    Comma = '2',
    GroupedPoint = '3',
    GroupedComma = '4',
    Blanks = '5',
};

struct Firm {
    static constexpr std::size_t kLongestText = 40;

    std::string name;
    std::string street;
    std::string city;
    std::string postalCode;
    std::string phone;

    bool operator==(const Firm&) const = default;
};

// What the editor reads only when it starts.
struct StartSettings {
    ReturnType type = ReturnType::T1;
    int year = 0;
    Language language = Language::English;
    NumberStyle englishNumbers = NumberStyle::GroupedPoint;
    NumberStyle frenchNumbers = NumberStyle::GroupedComma;
    bool autosave = true;
    bool doubleEntry = false;

    NumberStyle& numbersIn(Language in) { return in == Language::French ? frenchNumbers : englishNumbers; }
    bool operator==(const StartSettings&) const = default;
};

struct OfficeSetup {
    StartSettings start;
    int colourScheme = 0;
    bool familyColours = false;
    bool gifiTotals = false;
    Firm firm;

    bool operator==(const OfficeSetup&) const = default;
};

// These reach the profile through the platform's host application.
OfficeSetup ReadOfficeSetup(const LocalPlatform& platform);
// Only while the editor is not running.
[[nodiscard]] bool WriteStartSettings(LocalPlatform& platform, const StartSettings& start);
// Everything else; a running editor takes it up in CCkwDoc::OnSetupChange.
[[nodiscard]] bool WritePreferences(LocalPlatform& platform, const OfficeSetup& setup);

}  // namespace korvan
