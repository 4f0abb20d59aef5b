/*
 * Decodes the stored catalogue rows once, on loading, and answers later lookups from the resulting
 * tables. The constructor fills the definitions first, since the number index, the groups and the
 * checks on links and aliases read them; the edition rule comes last because it finds its keywords
 * by number. Element 0 of the definitions is a blank keyword that stands in for a bad index and
 * also ends the search for a group's last member. Field widths and numeric tests build on the
 * corrected data types, not the stored ones. Applicability is read from one shared pool of bytes,
 * addressed by string and position.
 */
#include "kernel/catalogue/keyword_dictionary.h"

#include <algorithm>

#include "kernel/catalogue/prompts.h"
#include "kernel/catalogue/stored_layout.h"
#include "kernel/setup/kernel_globals.h"
#include "kernel/text/folding.h"
#include "platform/bytes.h"

namespace korvan {
namespace {

constexpr int kShortestDateText = 16;

bool IsAmong(int value, std::initializer_list<int> values) {
    return std::ranges::find(values, value) != values.end();
}

bool IsBetween(int value, int first, int last) {
    return value >= first && value <= last;
}

std::uint8_t YearMask(int catalogueYear, int taxYear) {
    // Short years up to 89 belong to the 2000s and 90 to 100 count from 1900: 23 gives 2023, 95
    // gives 1995 and 100 gives 2000.
    if (catalogueYear <= 100)
        catalogueYear += catalogueYear < 90 ? 2000 : 1900;
    // Each later year moves the bit one place to the right: a 2020 catalogue shifts by 2 for tax
    // year 2022. The clamp gives years before the catalogue the first bit and years past its reach
    // the last one; a negative shift would be undefined.
    return static_cast<std::uint8_t>(stored::kFirstYearBit >>
                                     std::clamp(taxYear - catalogueYear, 0, stored::kYearsCovered - 1));
}

// Every jurisdiction, when the word does not lie whole inside the pool.
std::uint32_t JurisdictionWord(ByteSpan pool, std::size_t offset) {
    const ByteSpan word = Slice(pool, offset, 3);
    if (offset == 0 || word.size() < 3)
        return 1;
    // The third byte supplies bits 16 to 23: a first word of 0x0002 and a third byte of 0x01 make
    // 0x010002.
    return LoadAt<std::uint16_t>(word, 0) | std::uint32_t{word[2]} << 16;
}

KeywordDefinition Decode(const KeywordRow& row, std::span<const KeywordLimits> limits,
                         ByteSpan jurisdictionPool) {
    // Shifts bind tighter than the mask operator, so each field is moved down before it is masked.
    // The casts accept values without an enumerator, which is how unnamed kinds survive. A limits
    // index past the table yields default limits. The initializers must keep the order of the
    // struct's members.
    return {
        .number = row.number,
        .groupId = row.groupWord >> stored::kGroupIdShift,
        .requiredLevel = static_cast<int>(row.groupWord & stored::kRequiredLevelMask),
        .enumeration = row.enumeration,
        .kind = static_cast<KeywordKind>(row.typeWord & stored::kKindMask),
        .rowClass = static_cast<RowClass>(row.typeWord >> stored::kRowClassShift & stored::kRowClassMask),
        .dataType = static_cast<DataType>(row.typeWord >> stored::kDataTypeShift & stored::kDataTypeMask),
        .secondType = static_cast<DataType>(row.flagWord & stored::kDataTypeMask),
        .keyed = (row.flagWord & stored::kKeyed) != 0,
        .uniqueCodes = (row.flagWord & stored::kUniqueCodes) != 0,
        .countedOverAll = (row.flagWord & stored::kCountedOverAll) != 0,
        .tracked = (row.flagWord & stored::kTracked) != 0,
        .ownsLinkedRows = (row.flagWord & stored::kOwnsLinkedRows) != 0,
        .yearBits = row.yearBits,
        .jurisdictions = JurisdictionWord(jurisdictionPool, row.jurisdictionOffset),
        .limits = row.limitsIndex < limits.size() ? limits[row.limitsIndex] : KeywordLimits{},
        .applicability = row.applicability,
    };
}

// Used both to fill the name index and to search it; a change to the cut or the folding has to
// serve both sides, or names stop matching.
std::string NameKey(std::string_view name) {
    return FoldUpper(name.substr(0, stored::kNameLength));
}

}  // namespace

std::unique_ptr<KeywordDictionary> KeywordDictionary::LoadKeywordDictionary(const KeywordLibrary& library,
                                                                            const SysFileIn& file,
                                                                            const KernelGlobals& globals,
                                                                            const Messenger& messenger) {
    const std::optional<KeywordSection> section = KeywordSection::Locate(file);
    std::unique_ptr<CKwList> list = library.ReadKeywordList(file);
    if (!section || !list) {
        messenger.ReportError(1021, ErrorObject::None, 1);
        return nullptr;
    }
    return std::make_unique<KeywordDictionary>(library, file, globals, std::move(list), *section);
}

// The applicability pool is kept as a view, not a copy, which is one reason the file must stay
// open as long as the dictionary. The year mask reads list_, the member, because the parameter has
// been moved from by then; this relies on list_ being declared before yearMask_.
KeywordDictionary::KeywordDictionary(const KeywordLibrary& library, const SysFileIn& file,
                                     const KernelGlobals& globals, std::unique_ptr<CKwList> list,
                                     const KeywordSection& section)
    : library_(library),
      file_(file),
      globals_(globals),
      list_(std::move(list)),
      definitions_(1),
      applicabilityPool_(section.applicabilityPool),
      yearMask_(YearMask(list_->catalogueYear(), globals.taxYear)) {
    // Row 0 is skipped because the blank definition already holds that place, which keeps row
    // numbers and catalogue indexes equal. The list must have at least that row.
    for (const KeywordRow& row : list_->rows().subspan(1))
        definitions_.push_back(Decode(row, list_->limits(), section.jurisdictionPool));
    IndexKeywords();
    IndexGroups();
    ReadLinks(section);
    if (const std::optional<ByteSpan> aliases = file.Section(SysSection::Aliases))
        ReadAliases(*aliases);
    ApplyEditionRule();
}

void KeywordDictionary::IndexKeywords() {
    for (int index = 1; index < size(); ++index) {
        // emplace keeps the entry that is already there, so among names with the same key the
        // lowest index is found.
        indexByName_.emplace(NameKey(GetKeywordName(index)), index);
        // A keyword without a positive number can still be found by name, but gets no slot here
        // and no place in the name order.
        if (definition(index).number <= 0)
            continue;
        const auto slot = static_cast<std::size_t>(definition(index).number);
        indexByNumber_.resize(std::max(indexByNumber_.size(), slot + 1));
        // Slot 0 contents mean "no such number", which works because real indexes start at 1. If a
        // number occurs twice, the later index replaces the earlier one.
        indexByNumber_[slot] = static_cast<std::uint16_t>(index);
    }
    std::ranges::copy_if(list_->nameOrder(), std::back_inserter(nameOrder_),
                         [this](int index) { return definition(index).number > 0; });
}

void KeywordDictionary::IndexGroups() {
    // The linked keywords form the front of the catalogue. If nothing else follows, this ends up
    // equal to size().
    firstOwnIndex_ = 1;
    while (firstOwnIndex_ < size() && definition(firstOwnIndex_).isLinked())
        ++firstOwnIndex_;

    // The size of ranges_ is also the next index to place. With keyword 1 alone and 2 to 4 in one
    // group, it receives {1,1} and then {2,4} three times, so that each index finds its range
    // directly.
    ranges_.resize(1);
    while (std::ssize(ranges_) < size()) {
        const int first = static_cast<int>(ranges_.size());
        const int groupId = definition(first).groupId;
        KeywordRange range{first, first};
        // Past the last keyword, definition() returns the blank one, whose group is 0, so the loop
        // stops without a bounds test.
        while (groupId != 0 && definition(range.last + 1).groupId == groupId)
            ++range.last;
        ranges_.insert(ranges_.end(), static_cast<std::size_t>(range.size()), range);
        if (groupId != 0 && first >= firstOwnIndex_)
            groups_.push_back(range);
    }
}

void KeywordDictionary::ReadLinks(const KeywordSection& section) {
    for (ByteReader reader(section.links); !reader.atEnd();) {
        // Braced initializers are evaluated from left to right, so the reads follow the stored
        // order. With the skipped byte a row takes 6 bytes.
        const KwLinkDefinition link{.owner = reader.i16(), .groupStart = reader.i16(), .column = reader.u8()};
        reader.skip(1);
        // A link with a bad index at either end is dropped here, so later code can use both
        // without checking.
        if (contains(link.owner) && contains(link.groupStart))
            links_.push_back(link);
    }
    for (ByteReader reader(section.columnStrings); !reader.atEnd();)
        columnStrings_.push_back(reader.u16());
}

void KeywordDictionary::ReadAliases(ByteSpan section) {
    // Catalogues with names of 12 characters have shorter rows.
    const std::size_t nameSize = list_->nameWidth() == 12 ? 14 : stored::kAliasNameSize;
    ByteReader reader(section);
    for (int left = reader.u16(); left > 0; --left) {
        KeywordAlias alias{
            .name = OemToAnsi(reader.text(nameSize)), .index = reader.i16(), .code = reader.i16()};
        // An alias cut off by the end of the section, or one that points outside the catalogue, is
        // left out.
        if (reader.ok() && contains(alias.index))
            aliases_.push_back(std::move(alias));
    }
}

void KeywordDictionary::ApplyEditionRule() {
    if (!globals_.customEdition2 || globals_.taxYear < 2008)
        return;
    for (const int number : {15035, 15037}) {
        // A catalogue may lack either keyword, in which case nothing changes for it.
        if (const std::optional<int> index = FindKeywordIndex(number)) {
            KeywordDefinition& keyword = definitions_[static_cast<std::size_t>(*index)];
            keyword.requiredLevel = 2;
            keyword.tracked = false;
        }
    }
}

std::optional<int> KeywordDictionary::FindKeywordByName(std::string_view name) const {
    const auto found = indexByName_.find(NameKey(name));
    return found == indexByName_.end() ? std::nullopt : std::optional(found->second);
}

// The stored type with its exceptions applied; other code should ask here and not read dataType.
// For example, keyword 28857 keeps its stored type for tax year 2022 and is an Amount from 2023
// on.
DataType KeywordDictionary::GetKeywordDataType(int index) const {
    const KeywordDefinition& keyword = definition(index);
    if (keyword.dataType == DataType::Decimal && keyword.kind == KeywordKind::WholeNumber)
        return DataType::Integer;
    if (keyword.number == 27893 || (keyword.number == 28857 && globals_.taxYear >= 2023))
        return DataType::Amount;
    if (globals_.returnType == ReturnType::T5013 &&
        IsAmong(keyword.number,
                {22010, 27326, 27327, 29061, 29062, 29089, 29095, 29096, 29127, 29130, 29131, 29141}))
        return DataType::Amount;
    return keyword.dataType;
}

DataType KeywordDictionary::GetKeywordSubType(int index) const {
    const KeywordDefinition& keyword = definition(index);
    // This exception ends with tax year 2013, while the T5013 list for the first column has no
    // year limit.
    const bool earlyPartnership = globals_.returnType == ReturnType::T5013 && globals_.taxYear < 2014;
    if (keyword.number == 27841 || (earlyPartnership && IsAmong(keyword.number, {29063, 29126, 29128})))
        return DataType::Amount;
    return keyword.secondType;
}

bool KeywordDictionary::IsNumericKeyword(int index) const {
    const DataType type = GetKeywordDataType(index);
    // Depends on Amount, Decimal, Percent and Integer being numbered 4 to 7 without a gap. Digits,
    // at 8, stays outside.
    return type >= DataType::Amount && type <= DataType::Integer;
}

bool KeywordDictionary::IsSecondColumnEditable(int index) const {
    const int number = definition(index).number;
    // A coded second column is decided here alone, whatever the type of the first. Any other
    // second column also needs a numeric first one.
    if (GetKeywordSubType(index) == DataType::Code)
        return number != 705;
    return HasKeywordSubType(index) && IsNumericKeyword(index) && !IsAmong(number, {12849, 23210});
}

int KeywordDictionary::GetKeywordFieldWidth(int index) const {
    using enum DataType;
    switch (GetKeywordDataType(index)) {
    case Text:
    case Digits:
    case Phone:
    case Note: return limits(index).width;
    case Code: return 35;
    case Amount:
    case Decimal: return 14;
    case Percent:
    case Date:
    case DayMonth:
    case MonthYear: return 10;
    case Integer: return 12;
    case Sin: return 11;
    case PostalCode: return 7;
    // A limit of 8 still gives 16, while a limit of 30 is kept.
    case DateText: return std::max(limits(index).width, kShortestDateText);
    default: return 0;
    }
}

// No value means that there is no second column. A width of 0 means that there is one, but of a
// type without a width here, such as Decimal or Phone.
std::optional<SubFieldWidth> KeywordDictionary::GetKeywordSubFieldWidth(int index) const {
    using enum DataType;
    switch (GetKeywordSubType(index)) {
    case None: return std::nullopt;
    case Text:
    case Digits: return SubFieldWidth{limits(index).width};
    case Code: return SubFieldWidth{.width = 45, .variable = true};
    case Amount: return SubFieldWidth{15};
    case Percent:
    case Date:
    case DayMonth:
    case MonthYear: return SubFieldWidth{10};
    case Integer: return SubFieldWidth{.width = 8, .variable = true};
    case Sin: return SubFieldWidth{11};
    case DateText: return SubFieldWidth{std::max(limits(index).width, kShortestDateText)};
    default: return SubFieldWidth{};
    }
}

bool KeywordDictionary::IsRepeatingGroupStart(int index) const {
    return definition(index).inGroup() && !definition(index).isLinked() &&
           GetKeywordGroupStart(index) == index;
}

bool KeywordDictionary::IsRowStartKeyword(int index) const {
    // A stand-alone keyword passes, since its range starts at itself, unlike in
    // IsRepeatingGroupStart. The same holds for the range made up for a bad index, which is why
    // contains() is tested.
    return contains(index) && index >= firstOwnIndex_ && GetKeywordGroupStart(index) == index;
}

std::vector<int> KeywordDictionary::GetLinkOwnersOfKeyword(int index, std::size_t capacity) const {
    std::vector<int> owners;
    // AppliesUnderLink reads columnStrings_ without a bounds test and relies on this one. A
    // negative index never gets that far, as it lies in no linked group.
    if (index >= std::ssize(columnStrings_))
        return owners;
    for (const KwLinkDefinition& link : links_) {
        const KeywordRange rows{link.groupStart, GetKeywordGroupRange(link.groupStart).last};
        // A link shown as a column counts whatever the keyword's string says. Once capacity is
        // reached, further owners are left out, so the result holds the first ones in link order.
        if (owners.size() < capacity && rows.contains(index) && (link.column != 0 || AppliesUnderLink(index)))
            owners.push_back(link.owner);
    }
    return owners;
}

// The entry counts from 1. An entry at the pool's very end names no row string and does not apply; one beyond
// the pool is no string at all, and applies like an entry of 0.
bool KeywordDictionary::AppliesUnderLink(int index) const {
    const std::size_t entry = columnStrings_[static_cast<std::size_t>(index)];
    const std::size_t pool = applicabilityPool_.size();
    // In a pool of 100 bytes, entry 99 is decided by the byte at offset 98, entry 100 does not
    // apply and entry 101 does.
    if (entry == 0 || entry > pool)
        return true;
    return entry < pool && applicabilityPool_[entry - 1] != 0;
}

const KwLinkDefinition* KeywordDictionary::FindLinkOfOwner(int owner) const {
    const auto found = std::ranges::find(links_, owner, &KwLinkDefinition::owner);
    return found == links_.end() ? nullptr : &*found;
}

// Both count from 1. What lies outside the pool applies, so that no value is deleted for a wild code.
char KeywordDictionary::PoolCharacter(int string, int position) const {
    constexpr char kApplies = '*';
    if (string <= 0 || position <= 0)
        return kApplies;
    // String 101 at position 18 reads offset 100 + 17 = 117.
    const std::size_t offset = static_cast<std::size_t>(string - 1) + static_cast<std::size_t>(position - 1);
    return offset < applicabilityPool_.size() ? static_cast<char>(applicabilityPool_[offset]) : kApplies;
}

char KeywordDictionary::ApplicabilityFor(int index, int code) const {
    return PoolCharacter(definition(index).applicability, code);
}

bool KeywordDictionary::AppliesForKnownCode(int index, int code) const {
    const int string = definition(index).applicability;
    // Limits the code to what the pool really holds. With a pool of 100 bytes and string 91, codes
    // 1 to 10 are looked up and code 11 is refused, though AppliesForCode would accept it.
    // Subtracting on both sides avoids the overflow that adding a huge code could cause.
    const bool inPool = code > 0 && code - 1 <= std::ssize(applicabilityPool_) - string;
    return string <= 0 || (inPool && AppliesForCode(index, code));
}

bool KeywordDictionary::AppliesInColumn(int index, int column) const {
    const auto slot = static_cast<std::size_t>(index);
    // A negative index turns into a huge slot, so it applies just like an index past the table.
    return slot >= columnStrings_.size() || PoolCharacter(columnStrings_[slot], column) != '\0';
}

bool IsCode49Or51(int code) {
    return code == 49 || code == 51;
}

// Not the complement of IsCodeInList13To36: codes 25, 26 and 36 are in both sets, and 46, 48, 49,
// 51 and 52 are in neither.
bool IsCodeInList1To53(int code) {
    return IsBetween(code, 1, 12) || IsBetween(code, 16, 18) || IsBetween(code, 31, 33) ||
           IsBetween(code, 35, 45) || IsAmong(code, {22, 23, 25, 26, 28, 47, 50, 53});
}

bool IsCodeInList13To36(int code) {
    return IsAmong(code, {13, 14, 15, 19, 20, 21, 24, 25, 26, 27, 29, 30, 34, 36});
}

}  // namespace korvan
