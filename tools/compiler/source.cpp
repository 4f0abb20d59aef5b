#include "compiler/source.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>

#include "compiler/model.h"
#include "kernel/catalogue/stored_layout.h"
#include "kernel/text/strings.h"

namespace korvan::compiler {
namespace {

std::string_view Trim(std::string_view text) {
    constexpr std::string_view kSpace = " \t\r";
    const std::size_t first = text.find_first_not_of(kSpace);
    return first == std::string_view::npos ? ""
                                           : text.substr(first, text.find_last_not_of(kSpace) + 1 - first);
}

std::string Unescape(std::string_view text) {
    constexpr std::string_view kEscapes = "nts|\\";
    constexpr std::string_view kMeanings = "\n\t |\\";
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool escaped = text[i] == '\\' && IsOneOf(CharAt(text, i + 1), kEscapes);
        result += escaped ? kMeanings[kEscapes.find(text[++i])] : text[i];
    }
    return result;
}

}  // namespace

std::string Place::text() const {
    return fmt::format("{}:{}", file, line);
}

std::vector<std::string> Diagnostics::lines() const {
    std::vector<std::string> lines;
    for (const auto& [place, reason] : errors_)
        lines.push_back(fmt::format("{}: {}", place.text(), reason));
    return lines;
}

std::string ReturnTypeName(ReturnType type) {
    return fmt::format("t{}", FormNumber(type));
}

std::optional<ReturnType> ParseReturnType(std::string_view word) {
    for (const ReturnType type : kReturnTypes)
        if (word.starts_with('t') && ParseInt(word.substr(1)) == FormNumber(type))
            return type;
    return std::nullopt;
}

std::optional<int> ParseInt(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc{} && end == text.data() + text.size() ? std::optional(value) : std::nullopt;
}

std::vector<std::string> Words(std::string_view text) {
    std::vector<std::string> words;
    const std::string plain = ReplaceChars(text, "\t", ' ');
    for (const std::string_view word : Split(plain, ' '))
        if (!word.empty())
            words.emplace_back(word);
    return words;
}

Attribute::Attribute(std::string_view word)
    : name(word.substr(0, word.find('='))), value(Substring(word, name.size() + 1)) {}

Row::Row(Place place, std::string_view line, Diagnostics& diagnostics)
    : place_(std::move(place)), diagnostics_(&diagnostics) {
    std::size_t start = 0;
    for (std::size_t i = 0; i <= line.size(); ++i) {
        if (i + 1 < line.size() && line[i] == '\\') {
            ++i;
        } else if (i == line.size() || line[i] == '|') {
            columns_.emplace_back(Trim(line.substr(start, i - start)));
            start = i + 1;
        }
    }
    while (columns_.size() > 1 && columns_.back().empty())
        columns_.pop_back();
}

std::string_view Row::column(std::size_t position) const {
    return position < columns_.size() ? std::string_view(columns_[position]) : std::string_view{};
}

bool Row::HasColumns(std::initializer_list<std::size_t> counts, std::string_view form) const {
    if (std::ranges::find(counts, size()) != counts.end())
        return true;
    Error(fmt::format("expected: {}", form));
    return false;
}

int Row::Number(std::string_view text, std::string_view what, NumberRange range) const {
    const std::optional<int> value = ParseInt(text);
    if (value && *value >= range.least && *value <= range.most)
        return *value;
    Error(fmt::format("{} must be a number from {} to {}, not '{}'", what, range.least, range.most, text));
    return range.least;
}

std::vector<int> Row::Numbers(std::string_view text, std::string_view what, NumberRange range) const {
    constexpr int kLongestRun = 9999;
    std::vector<int> numbers;
    for (const std::string_view item : Split(text, ',')) {
        const std::size_t dash = item.find('-');
        const int first = Number(Trim(item.substr(0, dash)), what, range);
        const int last = dash == std::string_view::npos
                             ? first
                             : Number(Trim(item.substr(dash + 1)), what,
                                      {first, std::min(range.most, first + kLongestRun)});
        for (int number = first; number <= last; ++number)
            numbers.push_back(number);
    }
    return numbers;
}

std::uint32_t Row::Bits(std::string_view text, int highest) const {
    std::uint32_t bits = 0;
    for (const int bit : Numbers(text, "a jurisdiction bit", {1, highest}))
        bits |= 1U << bit;
    return bits;
}

std::uint8_t Row::YearBits(std::string_view text) const {
    constexpr NumberRange kYears{1900, 2100};
    const std::size_t dash = text.find('-');
    const std::string_view from = text.substr(0, dash);
    const std::string_view to = dash == std::string_view::npos ? text : text.substr(dash + 1);
    const int first = from.empty() && !to.empty() ? kYears.least : Number(from, "a year", kYears);
    const int last = to.empty() ? kYears.most : Number(to, "the last year", {first, kYears.most});

    const auto distance = [](int year) {
        return std::clamp(year - kCatalogueYear, 0, stored::kYearsCovered - 1);
    };
    unsigned bits = 0;
    for (int bit = distance(first); bit <= distance(last); ++bit)
        bits |= stored::kFirstYearBit >> bit;
    return static_cast<std::uint8_t>(bits);
}

std::string Row::Text(std::string_view utf8, std::string_view what, std::size_t longest,
                      Encoding encoding) const {
    const std::string source = Unescape(utf8);
    const std::string text = Utf8ToAnsi(source);
    const std::string kept = encoding == Encoding::Oem ? OemToAnsi(AnsiToOem(text)) : text;
    if (text.empty())
        Error(fmt::format("the {} is missing", what));
    if (text.size() > longest)
        Error(fmt::format("the {} has {} characters, at most {} fit", what, text.size(), longest));
    if (std::ranges::count(kept, '?') != std::ranges::count(source, '?'))
        Error(fmt::format("the {} holds a character that code page {} lacks", what,
                          encoding == Encoding::Oem ? 850 : 1252));
    return text.substr(0, longest);
}

Bilingual Row::Texts(std::size_t position, std::string_view what, std::size_t longest,
                     Encoding encoding) const {
    return {Text(column(position), "English " + std::string(what), longest, encoding),
            Text(column(position + 1), "French " + std::string(what), longest, encoding)};
}

std::vector<Row> ReadRows(const SourceFile& file, Diagnostics& diagnostics) {
    std::vector<Row> rows;
    int number = 0;
    for (const std::string_view line : Split(file.text, '\n')) {
        ++number;
        const std::string_view text = Trim(line);
        if (!text.empty() && text.front() != '#')
            rows.emplace_back(Place{file.path, number}, text, diagnostics);
    }
    return rows;
}

}  // namespace korvan::compiler
