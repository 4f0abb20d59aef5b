/*
 * Turns the stored texts of a keyword into what its row displays. Value, SecondText and Comparison
 * each do what is peculiar to their column, such as taking one half of a MonthYear text. Notes in
 * Value and Comparison are finished by NoteSummary, while everything else goes through Shown,
 * which formats by type and limits the length. The year offset affects only the texts of codes.
 */
#include "editor/document/row_texts.h"

#include "kernel/store/tax_return.h"
#include "kernel/text/numbers.h"
#include "kernel/text/strings.h"

namespace korvan {
namespace {

constexpr std::size_t kLongestText = 78;
constexpr std::size_t kLongestAmount = 20;
constexpr std::size_t kLongestNote = 55;
constexpr std::size_t kLongestComparisonNote = 40;

// A note keyword's value is the note's number, then its opening words.
std::string NoteSummary(std::string_view value, std::size_t length) {
    // "12 Rent paid" becomes "Rent paid...", and a number without words gives an empty text. The
    // dots come on top of the length limit and follow even words that were not cut.
    value = TrimLeadingBlanks(value);
    const std::string_view words = TrimLeadingBlanks(value.substr(LeadingDigits(value).size()));
    return words.empty() ? "" : ReplaceChars(Substring(words, 0, length), "\r\n", '/') + "...";
}

// Both partial dates are stored as whole ones.
std::string_view DayAndMonth(std::string_view date) {
    // "15-04-2020" gives "15-04". A text with fewer than two hyphens is returned whole.
    const std::size_t first = date.find('-');
    return first == std::string_view::npos ? date : date.substr(0, date.find('-', first + 1));
}

// The hyphen is kept: "15-04-2020" gives "-04-2020".
std::string_view FromFirstHyphen(std::string_view date, std::string_view otherwise) {
    const std::size_t first = date.find('-');
    return first == std::string_view::npos ? otherwise : date.substr(first);
}

}  // namespace

std::string RowTexts::Value(DataType type, std::string_view text, bool typed) const {
    // Drops the hyphen too, leaving "04-2020". The test for a hyphen is needed because substr(1)
    // throws on an empty view.
    if (type == DataType::MonthYear && Contains(text, "-"))
        text = FromFirstHyphen(text, {}).substr(1);
    return type == DataType::Note ? NoteSummary(text, kLongestNote) : Shown(type, text, typed, 0);
}

std::string RowTexts::SecondText(DataType type, std::string_view text, bool typed, int yearOffset) const {
    // A MonthYear text without a hyphen has no second half and shows nothing, whereas Comparison
    // shows it whole.
    return Shown(type, type == DataType::MonthYear ? FromFirstHyphen(text, {}) : text, typed, yearOffset);
}

std::string RowTexts::Comparison(DataType type, std::string_view text, int yearOffset) const {
    if (type == DataType::Note)
        return NoteSummary(text, kLongestComparisonNote);
    // Removes a single trailing character that is not a digit, so "1250M" is formatted as "1250".
    if (type == DataType::Amount && !text.empty() && !IsDigit(text.back()))
        text.remove_suffix(1);
    return Shown(type, type == DataType::MonthYear ? FromFirstHyphen(text, text) : text, false, yearOffset);
}

std::string RowTexts::Shown(DataType type, std::string_view text, bool typed, int yearOffset) const {
    if (text.empty())
        return {};
    const EditorSettings& settings = return_.settings();
    std::string shown;
    if (type == DataType::Amount)
        shown = Substring(GroupDigits(text, settings.numberFormat()), 0, kLongestAmount);
    else if (IsOneOf(type, DataType::Decimal, DataType::Percent))
        shown = ShowDecimalPoint(text, settings.numberFormat());
    else if (type == DataType::Code && !typed)
        shown = return_.enumerations().GetCodedValueText(text, kwIndex_, yearOffset).text;
    else
        shown = type == DataType::DayMonth ? DayAndMonth(text) : text;
    // Applies to each type, so long code texts are cut as well. Amounts have already been cut to
    // their own shorter limit.
    return shown.substr(0, kLongestText);
}

int ComparisonYearOffset(RhsMode mode) {
    switch (mode) {
    case RhsMode::PreviousYear:
    case RhsMode::OtherClientPreviousYear: return -1;
    case RhsMode::CarriedForward:
    case RhsMode::NextYear:
    case RhsMode::OtherClientNextYear: return 1;
    default: return 0;
    }
}

}  // namespace korvan
