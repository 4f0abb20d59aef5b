// The text files of data/ as rows and columns, and the list of what is wrong with them.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"

namespace korvan::compiler {

struct SourceFile {
    std::string path;  // under data/, such as "lists/family.txt"; its folder says what it holds
    std::string text;  // UTF-8
};

struct Place {
    std::string file;
    int line = 0;

    std::string text() const;
    auto operator<=>(const Place&) const = default;
};

// A mistake that shows in several return types or languages is kept once.
class Diagnostics {
public:
    void Error(const Place& place, std::string reason) { errors_.emplace(place, std::move(reason)); }
    bool empty() const { return errors_.empty(); }
    // "file:line: reason", in the order of the files and lines.
    std::vector<std::string> lines() const;

private:
    std::set<std::pair<Place, std::string>> errors_;
};

// In the editor's encoding.
struct Bilingual {
    std::string english;
    std::string french;

    const std::string& in(Language language) const { return language == Language::French ? french : english; }
};

constexpr Language kLanguages[] = {Language::English, Language::French};
constexpr ReturnType kReturnTypes[] = {ReturnType::T1, ReturnType::T2, ReturnType::T3, ReturnType::T5013};

using ReturnTypes = std::set<ReturnType>;
std::optional<ReturnType> ParseReturnType(std::string_view word);
std::string ReturnTypeName(ReturnType type);

std::optional<int> ParseInt(std::string_view text);
std::vector<std::string> Words(std::string_view text);

struct NumberRange {
    int least = 0;
    int most = 0;
};

// The code page in which a text will be stored.
enum class Encoding { Oem, Ansi };

// A line that is neither empty nor a comment. Its readers report what they cannot read and carry on
// with a harmless value, so that one run finds every mistake.
class Row {
public:
    Row(Place place, std::string_view line, Diagnostics& diagnostics);

    const Place& place() const { return place_; }
    std::size_t size() const { return columns_.size(); }
    // Without its surrounding blanks; empty beyond the last.
    std::string_view column(std::size_t position) const;

    void Error(std::string reason) const { diagnostics_->Error(place_, std::move(reason)); }
    // False, after reporting the expected form, when the row has another number of columns.
    bool HasColumns(std::initializer_list<std::size_t> counts, std::string_view form) const;

    int Number(std::string_view text, std::string_view what, NumberRange range) const;
    // "1-4,9"
    std::vector<int> Numbers(std::string_view text, std::string_view what, NumberRange range) const;
    std::uint32_t Bits(std::string_view text, int highest) const;
    // "2021-2024", "2021-", "-2024" or "2021"
    std::uint8_t YearBits(std::string_view text) const;

    std::string Text(std::string_view utf8, std::string_view what, std::size_t longest,
                     Encoding encoding = Encoding::Oem) const;
    // The English text of a column and the French one of the next.
    Bilingual Texts(std::size_t position, std::string_view what, std::size_t longest,
                    Encoding encoding = Encoding::Oem) const;

private:
    Place place_;
    std::vector<std::string> columns_;
    Diagnostics* diagnostics_;
};

std::vector<Row> ReadRows(const SourceFile& file, Diagnostics& diagnostics);

// "name=value", or a bare name.
struct Attribute {
    explicit Attribute(std::string_view word);

    std::string_view name;
    std::string_view value;
};

}  // namespace korvan::compiler
