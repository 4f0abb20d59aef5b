/*
 * Gathers the office's settings from fixed positions in the setup record and from profile keys
 * into one OfficeSetup, and writes changed fields back to where each is kept. StoreSetupChange
 * merges three states under the setup's guard: what the dialog showed, what the preparer made of
 * it and what is stored now. WithFieldOf is the base of that merge, since both comparing and
 * copying a field go through it. WriteStartSettings stands apart and stores only the window's own
 * return type, year and language.
 */
#include "host/office_setup.h"

#include <fmt/format.h>

#include <algorithm>

#include "kernel/setup/preferences.h"
#include "platform/local/local_platform.h"

namespace korvan {
namespace {

// Positions in the setup record. The province's single character sits between two firm texts: the
// city starts at 2384 and is 41 wide, which ends just before 2425, and the postal code starts at
// 2426.
constexpr std::size_t kEnglishNumbersItem = 815;
constexpr std::size_t kFrenchNumbersItem = 816;
constexpr std::size_t kAutosaveItem = 996;
constexpr std::size_t kFirmProvinceItem = 2425;

// The member pointer lets one table serve both the reading loop and WriteField.
struct FirmItem {
    std::string Firm::*field;
    std::size_t offset;
    std::size_t width;
};

// Keep the order of the first five SetupField values, because WriteField uses the field's value as
// the index: FirmPostalCode is 3 and must find offset 2426. Each text starts where the one before
// ends, as 2302 + 41 = 2343, but for the province's character before the postal code.
constexpr FirmItem kFirmItems[] = {
    {&Firm::name, 2302, 41},      {&Firm::street, 2343, 41}, {&Firm::city, 2384, 41},
    {&Firm::postalCode, 2426, 8}, {&Firm::phone, 2434, 20},
};

// Reading and writing share these names. A key that is renamed would read as its default of 0
// until it is written again.
constexpr std::string_view kOfficeSection = "Office";
constexpr std::string_view kDoubleEntryKey = "DoubleEntry";
constexpr std::string_view kColourSchemeKey = "ColourScheme";
constexpr std::string_view kFamilyColoursKey = "FamilyColourT1";
constexpr std::string_view kGifiTotalsKey = "gifi_totals";

// A character that cannot be read counts as '\0', and whatever lies outside '1' to '5' becomes
// Point: '3' gives GroupedPoint, '7' gives Point.
NumberStyle ReadNumberStyle(const SetupRecord& setup, std::size_t item) {
    const NumberStyle format{setup.ReadChar(item).value_or('\0')};
    return format >= NumberStyle::Point && format <= NumberStyle::Blanks ? format : NumberStyle::Point;
}

// Drives both the search for conflicts and the writing, so a field left out here is neither
// compared nor stored.
constexpr SetupField kSharedFields[] = {
    SetupField::FirmName,       SetupField::FirmStreet,    SetupField::FirmCity,
    SetupField::FirmPostalCode, SetupField::FirmPhone,     SetupField::EnglishNumbers,
    SetupField::FrenchNumbers,  SetupField::Autosave,      SetupField::DoubleEntry,
    SetupField::ColourScheme,   SetupField::FamilyColours, SetupField::GifiTotals,
};

// `to`, but for the field, which is as `from` has it.
OfficeSetup WithFieldOf(const OfficeSetup& to, const OfficeSetup& from, SetupField field) {
    OfficeSetup setup = to;
    // A new field needs its case here: without one the copy would stay equal to the original,
    // Differ would always be false and the change would never be stored.
    switch (field) {
    case SetupField::FirmName: setup.firm.name = from.firm.name; break;
    case SetupField::FirmStreet: setup.firm.street = from.firm.street; break;
    case SetupField::FirmCity: setup.firm.city = from.firm.city; break;
    case SetupField::FirmPostalCode: setup.firm.postalCode = from.firm.postalCode; break;
    case SetupField::FirmPhone: setup.firm.phone = from.firm.phone; break;
    case SetupField::EnglishNumbers: setup.start.englishNumbers = from.start.englishNumbers; break;
    case SetupField::FrenchNumbers: setup.start.frenchNumbers = from.start.frenchNumbers; break;
    case SetupField::Autosave: setup.start.autosave = from.start.autosave; break;
    case SetupField::DoubleEntry: setup.start.doubleEntry = from.start.doubleEntry; break;
    case SetupField::ColourScheme: setup.colourScheme = from.colourScheme; break;
    case SetupField::FamilyColours: setup.familyColours = from.familyColours; break;
    case SetupField::GifiTotals: setup.gifiTotals = from.gifiTotals; break;
    }
    return setup;
}

bool Differ(const OfficeSetup& one, const OfficeSetup& other, SetupField field) {
    // Copying the other's field changes the setup only if the two values differ, so comparing
    // whole setups answers for this field alone, whatever else sets them apart.
    return WithFieldOf(one, other, field) != one;
}

// The field alone, where it is kept. The first letter of the postal code stands for the province.
bool WriteField(LocalPlatform& platform, const OfficeSetup& setup, SetupField field) {
    SetupRecord& store = platform.setup;
    HostApplication& profile = *platform.context.application;
    switch (field) {
    case SetupField::FirmPostalCode:
        // Written before the text, and a failure stops there. A code that starts with K stores
        // 'K'; an empty one stores '\0', so that no old province is left behind.
        if (!store.WriteChar(kFirmProvinceItem,
                             setup.firm.postalCode.empty() ? '\0' : setup.firm.postalCode[0]))
            return false;
        [[fallthrough]];
    case SetupField::FirmName:
    case SetupField::FirmStreet:
    case SetupField::FirmCity:
    case SetupField::FirmPhone: {
        // Works only for the five firm fields, whose values 0 to 4 are the rows of the table.
        const auto& [member, offset, width] = kFirmItems[static_cast<std::size_t>(field)];
        return store.WriteText(offset, width, setup.firm.*member);
    }
    case SetupField::EnglishNumbers:
        // The enumerator is the stored character itself: Comma goes in as '2'.
        return store.WriteChar(kEnglishNumbersItem, static_cast<char>(setup.start.englishNumbers));
    case SetupField::FrenchNumbers:
        return store.WriteChar(kFrenchNumbersItem, static_cast<char>(setup.start.frenchNumbers));
    case SetupField::Autosave: return store.WriteNumber<std::uint8_t>(kAutosaveItem, setup.start.autosave);
    case SetupField::DoubleEntry:
        return profile.WriteProfileInt(kOfficeSection, kDoubleEntryKey, setup.start.doubleEntry);
    case SetupField::ColourScheme:
        return profile.WriteProfileInt(kEditorSection, kColourSchemeKey, setup.colourScheme);
    case SetupField::FamilyColours:
        return profile.WriteProfileInt(kEditorSection, kFamilyColoursKey, setup.familyColours);
    case SetupField::GifiTotals:
        return profile.WriteProfileInt(kEditorSection, kGifiTotalsKey, setup.gifiTotals);
    }
    // Reached only by a value outside the enumeration, which then counts as not saved.
    return false;
}

}  // namespace

std::optional<ReturnType> ReturnTypeNamed(std::string_view name) {
    // Only the exact forms match: "t5013" and "T5013" are found, while "5013" or a name with a
    // space gives nothing.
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
    // The firm is not named here and starts out empty; the loop below fills it. Autosave is on
    // only for a stored 1, so an item that cannot be read leaves it off, whereas a profile flag is
    // on for any value but 0.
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
    // The policy's bit forbids double entry, so it is the reverse of the setting: cleared first,
    // then set again only when doubleEntry is false. The other bits of the word are kept.
    const std::uint32_t features = platform.policy.RetrieveFeatureBits(0) & ~kNoDoubleEntry;
    platform.policy.ReplaceFeatureBits(0, start.doubleEntry ? features : features | kNoDoubleEntry);

    // The settings shared with the office are stored by StoreSetupChange alone: written here again, outside
    // the setup's guard, they could put back what another workstation had changed since they were read.
    return platform.SetReturnType(start.type) && platform.SetTaxYear(start.year) &&
           platform.SetLanguage(start.language);
}

SetupChange StoreSetupChange(LocalPlatform& platform, const OfficeSetup& before, const OfficeSetup& after,
                             OnConflict onConflict, const SetupChange* shown) {
    // Taken before the setup is read and kept until the last write, so that the values compared
    // are still the stored ones when the new ones go in.
    const LocalSetup::Guard guard(platform.setup);
    SetupChange change{.stored = ReadOfficeSetup(platform)};
    StartSettings& start = change.stored.start;
    // The window's own settings are taken over for the result only; no shared field covers them,
    // so nothing below writes them.
    start.type = after.start.type;
    start.year = after.start.year;
    start.language = after.start.language;
    // A copy, since change.stored is altered field by field below while the comparisons need the
    // setup as it was read.
    const OfficeSetup now = change.stored;
    const auto changedHere = [&](SetupField field) { return Differ(after, before, field); };
    // Take a colour scheme shown as 0 and changed here to 2. Stored as 0 it is simply written;
    // stored as 2 both agree and there is no conflict; stored as 3 it is one.
    for (const SetupField field : kSharedFields)
        if (changedHere(field) && Differ(now, before, field) && Differ(now, after, field))
            change.conflicts.push_back(field);
    // A choice counts only for what the preparer saw. If the question showed their value as 3 and
    // 4 is stored by now, the conflict is open again. Without a shown change, the choice is taken
    // to cover every conflict.
    const auto shownAsItIs = [&](SetupField field) {
        return shown == nullptr || (std::ranges::find(shown->conflicts, field) != shown->conflicts.end() &&
                                    !Differ(now, shown->stored, field));
    };
    change.unsettled = !change.conflicts.empty() && (onConflict == OnConflict::Refuse ||
                                                     !std::ranges::all_of(change.conflicts, shownAsItIs));
    // The caller can tell the two apart: open conflicts set unsettled, while a guard that was not
    // obtained leaves both unsettled and saved false.
    if (change.unsettled || !guard.held())
        return change;

    // Starts true, so a change with nothing left to write counts as saved. One failed write makes
    // it false for good, yet the remaining fields are still tried.
    change.saved = true;
    for (const SetupField field : kSharedFields) {
        const bool theirs = std::ranges::find(change.conflicts, field) != change.conflicts.end();
        if (!changedHere(field) || (theirs && onConflict == OnConflict::KeepTheirs))
            continue;
        change.stored = WithFieldOf(change.stored, after, field);
        // A value that is already stored is not written again, as when both workstations chose the
        // same one.
        if (Differ(change.stored, now, field))
            change.saved &= WriteField(platform, change.stored, field);
    }
    return change;
}

}  // namespace korvan
