// The code lists ("enumerations") of the open return type: codes to texts and back, and which codes
// a position may hold.
//
// `n` is an enumeration number, `index` a catalogue index and `number` a keyword number. Two sorts of
// enumeration are not closed lists: a year range holds the years before the tax year, and an open list
// also accepts codes that it does not name. Texts come back in the editor's encoding.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kernel/catalogue/keyword_definition.h"

namespace korvan {

class KeywordDictionary;
class Messenger;
struct KernelGlobals;

// What the code lists need to know about the open return.
class ReturnFacts {
public:
    virtual bool IsQReturn() const = 0;
    virtual std::uint32_t GetJurisdictionMask() const = 0;

protected:
    ~ReturnFacts() = default;
};

struct EnumEntry {
    int code = 0;
    std::uint8_t yearFlags = 0;  // 0 for every year
    int level = 0;               // depth in the outline of an open list
    bool heading = false;
    bool onlyOnce = false;            // the code may be chosen once
    std::uint32_t jurisdictions = 0;  // 0 for every jurisdiction
    std::uint16_t groupBits = 0;      // bit k: letter 'A' + k of the applicability strings
    std::string_view storedText;      // with its markers, in the file's code page
};

struct EnumIndexRow {
    int firstEntry = 0;
    int entryCount = 0;
    bool open = false;
    int width = 0;
    int freeTextCode = 0;
};

struct YearRange {
    int first = 0;
    int last = 0;

    constexpr bool contains(int year) const { return year >= first && year <= last; }
    bool operator==(const YearRange&) const = default;
};

struct CodeText {
    std::string text;  // the code's number when it is not found
    bool found = false;
    bool isFreeText = false;
};

struct CodedValue {
    std::string value;
    // The text is no entry and the list takes no free text: `value` is the bare text, and the caller
    // forgets the client's pending code.
    bool unlisted = false;
};

class EnumerationTable {
public:
    // Null when the file holds no sound lists. The arguments must outlive the result.
    static std::unique_ptr<EnumerationTable> LoadEnumerations(const SysFileIn& file,
                                                              const KeywordDictionary& dictionary,
                                                              const KernelGlobals& globals,
                                                              const Messenger& messenger);
    // Without lists.
    EnumerationTable(const KeywordDictionary& dictionary, const KernelGlobals& globals,
                     const Messenger& messenger, int fileVersion);

    // Without facts the return is no Quebec return and has no jurisdiction.
    void Bind(const ReturnFacts* facts) { facts_ = facts; }

    // Enumerations are numbered from 1 to size() - 1.
    int size() const { return static_cast<int>(rows_.size()); }
    bool contains(int n) const { return n > 0 && n < size(); }

    // By enumeration number.

    // Every entry, whatever its year; none for a year range or a bad number.
    std::span<const EnumEntry> entries(int n) const;
    // The entries that exist in the tax year. A bad number is reported.
    std::vector<const EnumEntry*> EntriesForYear(int n) const;
    const EnumEntry* GetEnumEntryByCode(int n, int code) const;
    // Ignores case, accents, leading blanks and enclosing parentheses. A bad number is reported.
    const EnumEntry* FindEnumEntryByText(int n, std::string_view text, int yearOffset = 0) const;
    bool EnumContainsValue(int code, int n) const { return GetEnumEntryByCode(n, code) != nullptr; }
    bool IsOpenEnum(int n) const;
    bool IsYearRangeEnum(int n) const;
    int GetYearRangeBase() const;
    std::optional<int> GetEnumFieldWidth(int n) const;
    // 0 when the list takes no free text.
    int GetEnumFreeTextCode(int n) const;
    // Empty when the code is absent.
    std::string GetEnumValueText(int n, int code) const;

    // By entry.

    std::string GetEnumEntryText(const EnumEntry& entry, int yearOffset = 0) const;
    bool IsEnumEntryForYear(const EnumEntry& entry) const;
    bool IsEnumEntryInJurisdiction(const EnumEntry& entry) const;
    bool IsEntryAllowedForCode(const EnumEntry& entry, int selector, int index) const;
    // The "unique" switch of the choice rules; in T1 the lowest year flag sets it too.
    bool IsEntryUnique(const EnumEntry& entry) const;

    // By keyword.

    int GetKwEnumNumber(int number) const;
    CodeText EnumCodeToText(int number, int code, int yearOffset = 0) const;
    const EnumEntry* FindEnumEntryOfKw(int index, int code) const;
    YearRange GetEnumYearRange(int index, int n) const;
    int GetEnumMaxCode(int index) const;
    bool IsEnumValueValid(int index, int code) const;
    // A code that is not in the list passes unless the selector asks for one group of entries.
    bool IsEnumValueAllowedForSelector(int index, int code, int selector) const;
    bool IsEnumValueEverAllowed(int code, int index) const;
    // The codes that pass the year, jurisdiction and selector tests, in list order.
    std::vector<int> AllowedEnumValues(int index, int selector) const;
    // Every entry, unfiltered; a year range gives entries that hold only their year.
    std::vector<EnumEntry> KeywordEntries(int index) const;

    // Stored values. `fieldCode` is the entry of an open list that the entry field holds, 0 for none.

    // 0 when the text stands for no code.
    int EnumTextToCode(std::string_view text, int index, int fieldCode = 0) const;
    int EnumTextToCodeForKw(std::string_view text, int number, int fieldCode = 0) const;
    CodedValue BuildCodedValue(std::string_view text, int index, int fieldCode = 0) const;
    CodedValue BuildFreeTextValue(std::string_view text, int index) const;
    CodeText GetCodedValueText(std::string_view value, int index, int yearOffset = 0) const;

private:
    EnumIndexRow row(int n) const;
    bool CheckNumber(int n) const;
    std::optional<std::string> EditionText(const EnumEntry& entry) const;
    int SelectorCount(int index) const;

    const KeywordDictionary& dictionary_;
    const KernelGlobals& globals_;
    const Messenger& messenger_;
    const ReturnFacts* facts_ = nullptr;
    int fileVersion_;
    std::vector<EnumIndexRow> rows_;
    std::vector<EnumEntry> entries_;
};

// The code that a value holds in whichever of its two columns is coded; 0 when neither is.
int GetItemCodeByDef(std::string_view value, std::string_view secondValue,
                     const KeywordDefinition& definition);

}  // namespace korvan
