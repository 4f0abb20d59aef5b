#include "kernel/catalogue/enumeration_table.h"

#include <algorithm>

#include "kernel/catalogue/keyword_dictionary.h"
#include "kernel/catalogue/prompts.h"
#include "kernel/catalogue/stored_layout.h"
#include "kernel/setup/kernel_globals.h"
#include "kernel/text/folding.h"
#include "kernel/text/numbers.h"
#include "kernel/text/strings.h"

namespace korvan {
namespace {

constexpr std::size_t kLongestValue = 80;
constexpr int kYearWidth = 5;

// A text as it is compared with the entries: "( Québec)" is "QUEBEC".
std::string Comparable(std::string_view text) {
    text = TrimBlanks(text);
    if (text.starts_with('(')) {
        text = TrimLeadingBlanks(text.substr(1));
        if (text.ends_with(')'))
            text.remove_suffix(1);
    }
    return FoldUpper(text.substr(0, kLongestValue));
}

}  // namespace

EnumerationTable::EnumerationTable(const KeywordDictionary& dictionary, const KernelGlobals& globals,
                                   const Messenger& messenger, int fileVersion)
    : dictionary_(dictionary), globals_(globals), messenger_(messenger), fileVersion_(fileVersion) {}

EnumIndexRow EnumerationTable::row(int n) const {
    return contains(n) ? rows_[static_cast<std::size_t>(n)] : EnumIndexRow{};
}

bool EnumerationTable::CheckNumber(int n) const {
    if (!contains(n))
        messenger_.ReportError(1270, ErrorObject::Logic, n);
    return contains(n);
}

std::span<const EnumEntry> EnumerationTable::entries(int n) const {
    const EnumIndexRow list = row(n);
    return std::span(entries_).subspan(static_cast<std::size_t>(list.firstEntry),
                                       static_cast<std::size_t>(list.entryCount));
}

std::vector<const EnumEntry*> EnumerationTable::EntriesForYear(int n) const {
    std::vector<const EnumEntry*> found;
    if (!CheckNumber(n))
        return found;
    for (const EnumEntry& entry : entries(n))
        if (IsEnumEntryForYear(entry))
            found.push_back(&entry);
    return found;
}

const EnumEntry* EnumerationTable::GetEnumEntryByCode(int n, int code) const {
    const std::span<const EnumEntry> list = entries(n);
    const auto found = std::ranges::find(list, code, &EnumEntry::code);
    return found == list.end() ? nullptr : &*found;
}

const EnumEntry* EnumerationTable::FindEnumEntryByText(int n, std::string_view text, int yearOffset) const {
    if (!CheckNumber(n))
        return nullptr;
    const std::string wanted = Comparable(text);
    for (const EnumEntry& entry : entries(n))
        if (Comparable(GetEnumEntryText(entry, yearOffset)) == wanted)
            return &entry;
    return nullptr;
}

bool EnumerationTable::IsOpenEnum(int n) const {
    return row(n).open;
}

bool EnumerationTable::IsYearRangeEnum(int n) const {
    return !IsBusiness(globals_.returnType) && n >= GetYearRangeBase() && n <= stored::kLastYearRange;
}

int EnumerationTable::GetYearRangeBase() const {
    if (IsBusiness(globals_.returnType))
        return 255;
    return fileVersion_ < 3 ? 200 : stored::kFirstYearRange;
}

std::optional<int> EnumerationTable::GetEnumFieldWidth(int n) const {
    if (IsYearRangeEnum(n))
        return kYearWidth;
    return contains(n) ? std::optional(row(n).width) : std::nullopt;
}

int EnumerationTable::GetEnumFreeTextCode(int n) const {
    return IsYearRangeEnum(n) ? 0 : row(n).freeTextCode;
}

std::string EnumerationTable::GetEnumValueText(int n, int code) const {
    if (IsYearRangeEnum(n))
        return std::to_string(code);
    const EnumEntry* entry = CheckNumber(n) ? GetEnumEntryByCode(n, code) : nullptr;
    return entry ? GetEnumEntryText(*entry) : std::string();
}

std::string EnumerationTable::GetEnumEntryText(const EnumEntry& entry, int yearOffset) const {
    if (std::optional<std::string> renamed = EditionText(entry))
        return std::move(*renamed);
    return RenderEntryText(entry.storedText, globals_.taxYear + yearOffset,
                           KeepQuebecIf(facts_ != nullptr && facts_->IsQReturn()));
}

// An edition renames a stored text, and with it every entry that shares it.
std::optional<std::string> EnumerationTable::EditionText(const EnumEntry& entry) const {
    const auto hasTextOf = [&](int code) {
        const EnumEntry* renamed = GetEnumEntryByCode(stored::kEditionList, code);
        return renamed != nullptr && renamed->storedText.data() == entry.storedText.data();
    };
    if (globals_.customEdition2 && hasTextOf(1))
        return "Quenthal";
    if (globals_.customEdition2 && hasTextOf(3))
        return "Lodestar";
    if (globals_.customEdition8 && hasTextOf(2))
        return Phrase{"Yes", "Oui"}.in(globals_.language);
    return std::nullopt;
}

bool EnumerationTable::IsEnumEntryForYear(const EnumEntry& entry) const {
    unsigned years = entry.yearFlags;
    unsigned thisYear = dictionary_.yearMask();
    if (!IsBusiness(globals_.returnType) && globals_.programVersion > 999) {
        // The last year's bit is a flag here, so the year before stands for that year too.
        years &= ~stored::kUniqueYearFlag;
        thisYear = std::max(thisYear, stored::kUniqueYearFlag << 1);
    }
    return years == 0 || (years & thisYear) != 0;
}

bool EnumerationTable::IsEnumEntryInJurisdiction(const EnumEntry& entry) const {
    const std::uint32_t mask = facts_ != nullptr ? facts_->GetJurisdictionMask() : 0;
    return entry.jurisdictions == 0 || (entry.jurisdictions & mask & ~1U) != 0;
}

bool EnumerationTable::IsEntryAllowedForCode(const EnumEntry& entry, int selector, int index) const {
    const char letter = dictionary_.ApplicabilityFor(index, selector);
    if (letter >= 'A' && letter <= 'P')
        return (entry.groupBits >> (letter - 'A') & 1) != 0;
    return letter != '\0';
}

bool EnumerationTable::IsEntryUnique(const EnumEntry& entry) const {
    return entry.onlyOnce ||
           (globals_.returnType == ReturnType::T1 && (entry.yearFlags & stored::kUniqueYearFlag) != 0);
}

int EnumerationTable::GetKwEnumNumber(int number) const {
    return dictionary_[dictionary_.FindKeywordIndex(number).value_or(0)].enumeration;
}

CodeText EnumerationTable::EnumCodeToText(int number, int code, int yearOffset) const {
    const int n = GetKwEnumNumber(number);
    if (n == 0)
        messenger_.ReportError(1135, ErrorObject::Logic, number);
    if (n == 0 || code == 0)
        return {.text = std::to_string(code)};
    if (IsYearRangeEnum(n))
        return {.text = std::to_string(code), .found = true};
    const EnumEntry* entry = CheckNumber(n) ? GetEnumEntryByCode(n, code) : nullptr;
    if (entry == nullptr)
        return {.text = std::to_string(code)};
    return {.text = GetEnumEntryText(*entry, yearOffset),
            .found = true,
            .isFreeText = code == GetEnumFreeTextCode(n)};
}

const EnumEntry* EnumerationTable::FindEnumEntryOfKw(int index, int code) const {
    return GetEnumEntryByCode(dictionary_[index].enumeration, code);
}

YearRange EnumerationTable::GetEnumYearRange(int index, int n) const {
    const bool includesTaxYear = dictionary_[index].kind == KeywordKind::IncludesTaxYear;
    return {.first = globals_.taxYear - n % GetYearRangeBase(),
            .last = globals_.taxYear - (includesTaxYear ? 0 : 1)};
}

int EnumerationTable::GetEnumMaxCode(int index) const {
    if (dictionary_[index].enumeration == 0)
        return 1;
    int largest = 0;
    for (const EnumEntry& entry : entries(dictionary_[index].enumeration))
        largest = std::max(largest, entry.code);
    return largest;
}

bool EnumerationTable::IsEnumValueValid(int index, int code) const {
    if (const int n = dictionary_[index].enumeration; IsYearRangeEnum(n))
        return GetEnumYearRange(index, n).contains(code);
    const EnumEntry* entry = FindEnumEntryOfKw(index, code);
    return entry != nullptr && IsEnumEntryForYear(*entry) && IsEnumEntryInJurisdiction(*entry);
}

bool EnumerationTable::IsEnumValueAllowedForSelector(int index, int code, int selector) const {
    if (code == 0 || IsYearRangeEnum(dictionary_[index].enumeration))
        return true;
    const EnumEntry* entry = FindEnumEntryOfKw(index, code);
    return IsEntryAllowedForCode(entry != nullptr ? *entry : EnumEntry{}, selector, index);
}

// The largest code that can select the keyword.
int EnumerationTable::SelectorCount(int index) const {
    const KeywordDefinition& keyword = dictionary_[index];
    if (!keyword.inGroup())
        return 1;
    if (!keyword.isLinked()) {
        const int first = dictionary_.GetKeywordGroupStart(index);
        return first == index ? 1 : std::max(GetEnumMaxCode(first), 1);
    }
    int largest = 0;
    for (const int owner : dictionary_.GetLinkOwnersOfKeyword(index)) {
        const bool byRowKey = dictionary_[owner].kind == KeywordKind::SelectsByRowKey;
        largest =
            std::max(largest, GetEnumMaxCode(byRowKey ? dictionary_.GetKeywordGroupStart(owner) : owner));
    }
    return largest;
}

bool EnumerationTable::IsEnumValueEverAllowed(int code, int index) const {
    constexpr int kMostSelectorsTried = 199;
    if (code == 0)
        return false;
    const int selectors = SelectorCount(index);
    if (selectors > kMostSelectorsTried)
        return true;
    const EnumEntry* entry = FindEnumEntryOfKw(index, code);
    for (int selector = 1; selector <= selectors; ++selector)
        if (IsEntryAllowedForCode(entry != nullptr ? *entry : EnumEntry{}, selector, index))
            return true;
    return false;
}

std::vector<int> EnumerationTable::AllowedEnumValues(int index, int selector) const {
    const bool years = IsYearRangeEnum(dictionary_[index].enumeration);
    std::vector<int> codes;
    for (const EnumEntry& entry : KeywordEntries(index))
        if (years || (entry.code != 0 && IsEnumEntryForYear(entry) && IsEnumEntryInJurisdiction(entry) &&
                      IsEntryAllowedForCode(entry, selector, index)))
            codes.push_back(entry.code);
    return codes;
}

std::vector<EnumEntry> EnumerationTable::KeywordEntries(int index) const {
    const int n = dictionary_[index].enumeration;
    if (!IsYearRangeEnum(n))
        return {entries(n).begin(), entries(n).end()};
    std::vector<EnumEntry> years;
    const YearRange range = GetEnumYearRange(index, n);
    for (int year = range.first; year <= range.last; ++year)
        years.push_back({.code = year});
    return years;
}

int EnumerationTable::EnumTextToCode(std::string_view text, int index, int fieldCode) const {
    const int n = dictionary_[index].enumeration;
    if (text.empty() || n == 0)
        return 0;
    if (IsYearRangeEnum(n))
        return TextToInt(text);
    if (IsOpenEnum(n))
        return fieldCode != 0 ? fieldCode : TextToInt(text);
    const EnumEntry* entry = FindEnumEntryByText(n, text);
    return entry != nullptr ? entry->code : GetEnumFreeTextCode(n);
}

int EnumerationTable::EnumTextToCodeForKw(std::string_view text, int number, int fieldCode) const {
    return EnumTextToCode(text, dictionary_.FindKeywordIndex(number).value_or(0), fieldCode);
}

CodedValue EnumerationTable::BuildCodedValue(std::string_view text, int index, int fieldCode) const {
    const int code = EnumTextToCode(text, index, fieldCode);
    if (code < 1 || code == GetEnumFreeTextCode(dictionary_[index].enumeration))
        return BuildFreeTextValue(text, index);
    // Early versions stored this class of depreciable property under its name.
    if (code == 45 && globals_.programVersion < 532)
        return {.value = "10.1"};
    return {.value = std::to_string(code)};
}

CodedValue EnumerationTable::BuildFreeTextValue(std::string_view text, int index) const {
    if (IsBlankText(text))
        return {};
    const int code = GetEnumFreeTextCode(dictionary_[index].enumeration);
    if (code == 0) {
        messenger_.ReportError(1207, ErrorObject::Logic, dictionary_[index].number);
        return {.value = std::string(text.substr(0, kLongestValue)), .unlisted = true};
    }
    return {.value = MakeFreeTextValue(code, text).substr(0, kLongestValue)};
}

CodeText EnumerationTable::GetCodedValueText(std::string_view value, int index, int yearOffset) const {
    CodeText shown = EnumCodeToText(dictionary_[index].number, TextToInt(value), yearOffset);
    if (const std::optional<std::string_view> typed = FreeTextOf(value); typed && shown.isFreeText)
        shown.text = *typed;
    return shown;
}

int GetItemCodeByDef(std::string_view value, std::string_view secondValue,
                     const KeywordDefinition& definition) {
    if (definition.dataType == DataType::Code)
        return TextToInt(value);
    return definition.secondType == DataType::Code ? TextToInt(secondValue) : 0;
}

}  // namespace korvan
