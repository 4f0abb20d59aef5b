/*
 * Collects what is known about the document's active keyword into one KeywordDetails, mostly as
 * text ready to show. DescribeActiveKeyword asks the document for both the displayed row and the
 * data position of the active line, then uses the position's index to find the definition in the
 * dictionary. The helpers above it turn single values into text, with an empty text where a value
 * does not apply.
 */
#include "views/dialogs/keyword_details.h"

#include <algorithm>

#include <fmt/format.h>

#include "editor/document/ckw_doc.h"
#include "kernel/store/tax_return.h"
#include "kernel/text/numbers.h"
#include "kernel/text/strings.h"

namespace korvan {
namespace {

constexpr std::size_t kValuesSize = 256;
constexpr std::size_t kFileTagPosition = 10;

// Two texts A and B give "A",  "B" with their quotes; a first text alone gives "A", and two empty
// ones give nothing, not even quotes.
std::string Quoted(const std::string& first, const std::string& second) {
    if (second.empty())
        return first.empty() ? "" : '"' + first + '"';
    return CopyBounded(fmt::format(R"("{}"{}"{}")", first, first.empty() ? "" : ",  ", second), kValuesSize);
}

std::string UnlessZero(int number) {
    return number == 0 ? "" : std::to_string(number);
}

// Only a number has a range; French writes its decimals after a comma.
std::string LimitText(const KeywordDefinition& definition, double limit, Language language) {
    switch (definition.dataType) {
    case DataType::Amount:
    case DataType::Decimal:
    case DataType::Percent:
    case DataType::Integer: break;
    default: return {};
    }
    // A limit of 5 reads 5.00 in English and 5,00 in French. The format adds no thousands
    // separators, so the only point to replace is the decimal one.
    std::string text = fmt::format("{:.2f}", limit);
    if (language == Language::French)
        std::ranges::replace(text, '.', ',');
    return text;
}

// A keyword with a subtype gets both names, the main type first. Both are looked up for the same
// keyword, as the prompt text depends on the return and the keyword as well as the type.
std::string TypeNames(const CCkwDoc& doc, int kwIndex) {
    const KeywordDictionary& dictionary = doc.kernel().dictionary();
    const auto nameOf = [&](DataType type) {
        return doc.kernel().messenger().GetMessageText(GetEntryPromptTextId(doc.taxReturn(), type, kwIndex));
    };
    const std::string first = nameOf(dictionary.GetKeywordDataType(kwIndex));
    return dictionary.HasKeywordSubType(kwIndex)
               ? first + ",  " + nameOf(dictionary.GetKeywordSubType(kwIndex))
               : first;
}

// Empty unless the definition has a code list and is coded. The Code type keeps its number in the
// value itself; other coded types keep it in the second text.
std::string StoredCode(const CCkwDoc& doc, const tagKwDataIdx_s& position) {
    const KeywordDefinition& definition = doc.kernel().dictionary()[position.kwIndex];
    if (definition.enumeration == 0 || !definition.isCoded())
        return {};
    // A position without raw data is read as an empty record, so the optional is never
    // dereferenced while empty.
    const RawRowData stored = doc.GetRawRowData(position).value_or(RawRowData{});
    return std::to_string(
        TextToInt(definition.dataType == DataType::Code ? stored.value : stored.secondText));
}

}  // namespace

// Gives nothing when the active line has no row, no data position, or a position that is not a
// keyword. The tests must come before the dictionary is read, since its index comes from that
// position.
std::optional<KeywordDetails> DescribeActiveKeyword(const CCkwDoc& doc) {
    const std::optional<_KwRowData_t> row = doc.GetKwRowData(doc.GetActiveKwNo());
    const std::optional<tagKwDataIdx_s> position = doc.KwNoToKwDataIdx(doc.GetActiveKwNo());
    if (!row || !position || !position->isKeyword())
        return std::nullopt;

    const KeywordDictionary& dictionary = doc.kernel().dictionary();
    const KeywordDefinition& definition = dictionary[position->kwIndex];
    const Language language = doc.kernel().globals().language;
    // An offered column is blanked before quoting: with A and B in the columns and the second one
    // offered, the values read "A" alone.
    return KeywordDetails{
        .name = row->name,
        // A text offered from the comparison is none of the return's values.
        .values =
            Quoted(row->offeredColumn == 1 ? "" : row->column1, row->offeredColumn == 2 ? "" : row->column2),
        .description = dictionary.ReadKeywordDescription(position->kwIndex, row->code),
        .typeNames = TypeNames(doc, position->kwIndex),
        .lowerLimit = LimitText(definition, definition.limits.minimum, language),
        .upperLimit = LimitText(definition, definition.limits.maximum, language),
        .width = UnlessZero(definition.limits.width),
        .caretMark = row->has(RowDisplay::CaretMark),
        .hasNote = row->has(RowDisplay::HasNote),
        .equalsMark = row->has(RowDisplay::EqualsMark),
        .number = definition.number,
        .codeList = UnlessZero(definition.enumeration),
        .code = StoredCode(doc, *position),
        .group = definition.groupId,
        .position = *position,
        .fileTag = std::string(Substring(doc.kernel().systemFile().fileName(), kFileTagPosition, 2)),
    };
}

}  // namespace korvan
