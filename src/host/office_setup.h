// The settings that a preparer may change, gathered from the setup store and the profile.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// What the office shares through the setup file or the profile, the firm first in the order that the setup
// file keeps it. The return type, the tax year and the language are each window's own: it writes them when
// it starts.
enum class SetupField {
    FirmName,
    FirmStreet,
    FirmCity,
    FirmPostalCode,
    FirmPhone,
    EnglishNumbers,
    FrenchNumbers,
    Autosave,
    DoubleEntry,
    ColourScheme,
    FamilyColours,
    GifiTotals,
};

// These reach the profile through the platform's host application.
OfficeSetup ReadOfficeSetup(const LocalPlatform& platform);
// Only while the editor is not running. Of the start settings, only the window's own are stored: the return
// type, the tax year and the language.
[[nodiscard]] bool WriteStartSettings(LocalPlatform& platform, const StartSettings& start);

// What the preparer changed from `before`, the setup as a dialog showed it, to `after`, laid on the setup as
// it is stored at this moment, read again under the setup file's guard: what another workstation changed
// meanwhile stays. A field that both changed, each to a value of its own, is a conflict; while any is not
// settled nothing is written, and `stored` is the setup as the other workstation left it.
enum class OnConflict { Refuse, KeepMine, KeepTheirs };
struct SetupChange {
    std::vector<SetupField> conflicts;
    OfficeSetup stored;      // with this window's own start settings from `after`
    bool saved = false;      // everything that was to be written was written
    bool unsettled = false;  // conflicts wait for the preparer's choice: nothing was written
};
// The start settings that the result stores take effect when the editor starts again; the rest, in
// CCkwDoc::OnSetupChange. `shown` is the change whose conflicts the preparer chose on: a conflict that it
// does not show, or shows with another value of theirs, as when the other workstation changed the field
// again while the preparer read the question, is not settled by that choice.
[[nodiscard]] SetupChange StoreSetupChange(LocalPlatform& platform, const OfficeSetup& before,
                                           const OfficeSetup& after, OnConflict onConflict,
                                           const SetupChange* shown = nullptr);

}  // namespace korvan
