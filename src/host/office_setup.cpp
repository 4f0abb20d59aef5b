#include "host/office_setup.h"

#include <fmt/format.h>

#include "kernel/setup/preferences.h"
#include "platform/local/local_platform.h"

namespace korvan {
namespace {

constexpr std::size_t kEnglishNumbersItem = 815;
constexpr std::size_t kFrenchNumbersItem = 816;
constexpr std::size_t kAutosaveItem = 996;
constexpr std::size_t kFirmProvinceItem = 2425;

struct FirmItem {
    std::string Firm::*field;
    std::size_t offset;
    std::size_t width;
};

constexpr FirmItem kFirmItems[] = {
    {&Firm::name, 2302, 41},      {&Firm::street, 2343, 41}, {&Firm::city, 2384, 41},
    {&Firm::postalCode, 2426, 8}, {&Firm::phone, 2434, 20},
};

constexpr std::string_view kOfficeSection = "Office";
constexpr std::string_view kDoubleEntryKey = "DoubleEntry";
constexpr std::string_view kColourSchemeKey = "ColourScheme";
constexpr std::string_view kFamilyColoursKey = "FamilyColourT1";
constexpr std::string_view kGifiTotalsKey = "gifi_totals";

NumberStyle ReadNumberStyle(const SetupRecord& setup, std::size_t item) {
    const NumberStyle format{setup.ReadChar(item).value_or('\0')};
    return format >= NumberStyle::Point && format <= NumberStyle::Blanks ? format : NumberStyle::Point;
}

// The first letter of the postal code stands for the province.
bool WriteFirm(SetupRecord& setup, const Firm& firm) {
    bool written = setup.WriteChar(kFirmProvinceItem, firm.postalCode.empty() ? '\0' : firm.postalCode[0]);
    for (const auto& [field, offset, width] : kFirmItems)
        written &= setup.WriteText(offset, width, firm.*field);
    return written;
}

}  // namespace

std::optional<ReturnType> ReturnTypeNamed(std::string_view name) {
    for (const ReturnType type : kReturnTypes)
        if (name == fmt::format("t{}", FormNumber(type)) || name == fmt::format("T{}", FormNumber(type)))
            return type;
    return std::nullopt;
}

Phrase DescribeReturnType(ReturnType type) {
    switch (type) {
    case ReturnType::T1: return {"T1 Individuals", "T1 Particuliers"};
    case ReturnType::T2: return {"T2 Corporations", "T2 Sociétés"};
    case ReturnType::T3: return {"T3 Trusts", "T3 Fiducies"};
    default: return {"T5013 Partnerships", "T5013 Sociétés de personnes"};
    }
}

OfficeSetup ReadOfficeSetup(const LocalPlatform& platform) {
    const LocalSetup& store = platform.setup;
    const HostApplication& profile = *platform.context.application;
    OfficeSetup setup{
        .start = {.type = store.returnType(),
                  .year = store.taxYear(),
                  .language = store.language(),
                  .englishNumbers = ReadNumberStyle(store, kEnglishNumbersItem),
                  .frenchNumbers = ReadNumberStyle(store, kFrenchNumbersItem),
                  .autosave = store.ReadNumber<std::uint8_t>(kAutosaveItem) == 1,
                  .doubleEntry = profile.GetProfileInt(kOfficeSection, kDoubleEntryKey, 0) != 0},
        .colourScheme = profile.GetProfileInt(kEditorSection, kColourSchemeKey, 0),
        .familyColours = profile.GetProfileInt(kEditorSection, kFamilyColoursKey, 0) != 0,
        .gifiTotals = profile.GetProfileInt(kEditorSection, kGifiTotalsKey, 0) != 0,
    };
    for (const auto& [field, offset, width] : kFirmItems)
        setup.firm.*field = store.ReadText(offset, width).value_or("");
    return setup;
}

bool WriteStartSettings(LocalPlatform& platform, const StartSettings& start) {
    constexpr std::uint32_t kNoDoubleEntry = cKorvanPolicy::kFeatureNoDoubleEntry;
    const std::uint32_t features = platform.policy.RetrieveFeatureBits(0) & ~kNoDoubleEntry;
    platform.policy.ReplaceFeatureBits(0, start.doubleEntry ? features : features | kNoDoubleEntry);

    return platform.SetReturnType(start.type) && platform.SetTaxYear(start.year) &&
           platform.SetLanguage(start.language) &&
           platform.setup.WriteChar(kEnglishNumbersItem, static_cast<char>(start.englishNumbers)) &&
           platform.setup.WriteChar(kFrenchNumbersItem, static_cast<char>(start.frenchNumbers)) &&
           platform.setup.WriteNumber<std::uint8_t>(kAutosaveItem, start.autosave) &&
           platform.context.application->WriteProfileInt(kOfficeSection, kDoubleEntryKey, start.doubleEntry);
}

bool WritePreferences(LocalPlatform& platform, const OfficeSetup& setup) {
    HostApplication& profile = *platform.context.application;
    return WriteFirm(platform.setup, setup.firm) &&
           profile.WriteProfileInt(kEditorSection, kColourSchemeKey, setup.colourScheme) &&
           profile.WriteProfileInt(kEditorSection, kFamilyColoursKey, setup.familyColours) &&
           profile.WriteProfileInt(kEditorSection, kGifiTotalsKey, setup.gifiTotals);
}

}  // namespace korvan
