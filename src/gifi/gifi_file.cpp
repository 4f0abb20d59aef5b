/*
 * Reads a GIFI text file into a header, a table of items and the lines of notes. ImportGifiFile
 * fetches the bytes and ParseGifiFile does the rest: it cuts the content into numbered lines,
 * takes the first as the header, and checks each following line as an item until a separator turns
 * the remainder into notes. Items are collected first and sorted before they enter the table. One
 * faulty line rejects the whole file, whereas a well-formed item whose code belongs to no schedule
 * is dropped without a fault.
 */
#include "gifi/gifi_file.h"

#include <fmt/format.h>

#include <algorithm>

#include "kernel/text/numbers.h"
#include "kernel/text/strings.h"
#include "platform/files.h"

namespace korvan {
namespace {

constexpr std::uintmax_t kLargestFile = 16 << 20;
constexpr std::size_t kLongestLine = 1027;
constexpr std::size_t kLongestField = 255;
constexpr std::size_t kLongestNoteLine = 510;
constexpr std::size_t kMostNoteLines = 1000;
constexpr int kFirstScheduleColumn = 20;
constexpr int kLastTextCode = 3;                 // the identification codes, which take texts
constexpr int kFirstCodeWithColumn = 1'000'001;  // 1011234 is code 1234 of schedule 101

struct GifiCodeRange {
    int first;
    int last;
    int schedule;
};

// The schedule given is that of column 1; ScheduleOf counts further columns up from it. The ranges
// do not overlap, so their order does not matter.
constexpr GifiCodeRange kCodeRanges[] = {
    {1000, 3999, schedule::BalanceSheet}, {8000, 9999, schedule::FirstIncome},
    {7000, 7020, schedule::FirstIncome},  {1, 3, schedule::FirstIncome},
    {100, 109, schedule::Checklist},
};

struct FileLine {
    int number;  // as an editor counts them
    std::string_view text;
};

struct FileLines {
    std::vector<FileLine> lines;
    int cut = 0;  // the number of a last line that no line end closes
};

// CR, LF or CR LF ends a line, and empty lines do not count.
FileLines LinesOf(std::string_view content) {
    // The number rises for empty lines too, although they are not kept, so that a fault names the
    // line an editor shows.
    FileLines read;
    for (int number = 1; !content.empty(); ++number) {
        const std::size_t length = std::min(content.find_first_of("\r\n"), content.size());
        const std::string_view text = content.substr(0, length);
        if (!text.empty())
            read.lines.push_back({number, text.substr(0, kLongestLine)});
        // Blanks alone after the last line end are harmless; any other unclosed text suggests a
        // file that was cut off.
        if (length == content.size() && !IsBlankText(text))
            read.cut = number;
        // CR LF has to be skipped as one, or each such line would count twice. On an unclosed last
        // line the place asked for lies past the end, where the standard substr would throw.
        content = Substring(content, content.substr(length).starts_with("\r\n") ? length + 2 : length + 1);
    }
    return read;
}

// "-1234.50", "(1,234)" or "12,56", where a comma before three digits groups them and any other marks the
// decimals. Blanks around it do not count. Nothing for any other text.
std::optional<double> AmountOf(std::string_view text) {
    // "1,234.56" gives 1234.56: three digits follow the comma, so it only groups, and the point
    // then starts the decimals. Once they have started, another point or comma makes the text no
    // amount, as in "1.5,2". A minus inside brackets is refused as well.
    text = TrimBlanks(text);
    const bool bracketed = text.size() >= 2 && text.front() == '(' && text.back() == ')';
    const bool negative = bracketed || text.starts_with('-');
    text = bracketed ? text.substr(1, text.size() - 2) : Substring(text, negative ? 1 : 0);
    std::string plain;
    bool inDecimals = false;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        const bool groups = c == ',' && LeadingDigits(text.substr(at + 1)).size() == 3;
        if (IsDigit(c))
            plain += c;
        else if ((c == '.' || c == ',') && !inDecimals)
            inDecimals = !groups;
        else
            return std::nullopt;
        if (c == '.' || (c == ',' && !groups))
            plain += '.';
    }
    // Catches texts such as "-", "()" or "." that pass the loop without a single digit.
    if (plain.find_first_of("0123456789") == std::string::npos)
        return std::nullopt;
    const double amount = TextToDouble(plain);
    return negative ? -amount : amount;
}

// Codes below the limit come back unchanged, so this can be applied to either form.
int BareCode(int code) {
    return code >= kFirstCodeWithColumn ? code % 10'000 : code;
}

// A code and its amount. Only the identification codes take a text, also in a column of their own.
bool IsWholeItemLine(const std::vector<std::string>& fields) {
    if (fields.size() < 2 || !IsAllDigits(TrimBlanks(fields[0])))
        return false;
    const int code = BareCode(TextToInt(fields[0]));
    if (const std::optional<double> amount = AmountOf(fields[1]))
        return std::abs(*amount) <= kLargestGifiAmount;
    return code >= 1 && code <= kLastTextCode && !IsBlankText(fields[1]);
}

// "20251231" becomes "2025-12-31". The digits are only cut apart, not checked as a date, and an
// empty text stays empty instead of turning into "--".
std::string DateText(std::string_view digits) {
    if (digits.empty())
        return {};
    return fmt::format("{}-{}-{}", Substring(digits, 0, 4), Substring(digits, 4, 2), Substring(digits, 6, 2));
}

GifiHeader ParseHeaderLine(std::string_view line) {
    constexpr std::size_t kName = 14, kYearEnd = 21, kCreated = 22;
    std::vector<std::string> fields = SplitGifiFields(line);
    // A short identification line is legal; the missing fields then read as empty texts.
    fields.resize(kCreated + 1);

    const std::string_view created = TrimTrailingBlanks(fields[kCreated]);
    GifiHeader header{.name = std::string(TrimTrailingBlanks(Substring(fields[kName], 0, 60))),
                      .yearEnd = DateText(TrimTrailingBlanks(fields[kYearEnd])),
                      .created = DateText(created)};
    // The time is there only when digits follow the date: "202602140930" gives "2026-02-14 09:30".
    if (created.size() > 8)
        header.created += fmt::format(" {}:{}", Substring(created, 8, 2), Substring(created, 10, 2));
    return header;
}

// A column from 20 on is itself the schedule, whatever the code. Below that it is an offset: code
// 1001 in column 2 goes to the schedule after the balance sheet's, and a missing column, read as
// 0, counts as 1.
std::optional<int> ScheduleOf(int code, int column) {
    if (column >= kFirstScheduleColumn)
        return column;
    for (const GifiCodeRange& range : kCodeRanges)
        if (code >= range.first && code <= range.last)
            return range.schedule + std::max(column, 1) - 1;
    return std::nullopt;
}

std::optional<GifiItem> ParseItemLine(std::vector<std::string> fields) {
    // The column is optional, so a line of two fields gets an empty third one.
    fields.resize(3);
    int code = TextToInt(fields[0]);
    std::string column = fields[2];
    if (code >= kFirstCodeWithColumn) {
        // A column written in the third field wins over the one built into the code. For
        // "1011234,500" the field is empty, so column 101 and code 1234 result.
        if (column.empty())
            column = std::to_string(code).substr(0, 3);
        code = BareCode(code);
    }
    const std::optional<int> schedule = ScheduleOf(code, TextToInt(column));
    if (!schedule)
        return std::nullopt;
    return ParseGifiAmount({*schedule, code}, fields[1]);
}

// Skips the first character, the opening quote, without looking at it.
bool IsSeparator(std::string_view line) {
    return StartsWithIgnoringCase(Substring(line, 1), "GIFI02");
}

}  // namespace

std::vector<std::string> SplitGifiFields(std::string_view line) {
    const auto opensQuote = [](std::string_view text) { return TrimLeadingBlanks(text).starts_with('"'); };
    std::vector<std::string> fields;
    for (;;) {
        const bool quoted = opensQuote(line);
        if (quoted)
            line = TrimLeadingBlanks(line).substr(1);
        const std::size_t length = std::min(line.find(quoted ? '"' : ','), line.size());
        // Only the stored copy is cut; the scan goes on from the field's true end.
        fields.emplace_back(line.substr(0, std::min(length, kLongestField)));

        line = Substring(line, quoted ? length + 1 : length);
        const std::size_t next = line.find_first_of(",\"");
        if (next == std::string_view::npos)
            return fields;
        line = line.substr(line[next] == ',' ? next + 1 : next);
    }
}

std::variant<GifiFile, GifiFileFault> ParseGifiFile(std::string_view content) {
    // A zero byte marks the content as binary. The test of the start also guarantees that the
    // first line is not empty, which the use of front() below relies on.
    if (!StartsWithIgnoringCase(content, "\"GIFI") || content.find('\0') != std::string_view::npos)
        return GifiFileFault{};
    const FileLines read = LinesOf(content);
    GifiFile file;
    file.header = ParseHeaderLine(read.lines.front().text);

    std::vector<GifiItem> items;
    bool inNotes = false;
    for (const auto& [number, line] : std::span(read.lines).subspan(1)) {
        if (inNotes) {
            // Further lines are passed over without a fault. In the notes nothing is checked as an
            // item any more, and another separator is plain text.
            if (file.notes.size() < kMostNoteLines)
                file.notes.emplace_back(line.substr(0, kLongestNoteLine));
        } else if (IsSeparator(line)) {
            inNotes = true;
        } else if (IsBlankText(line)) {
            continue;
        } else if (std::vector<std::string> fields = SplitGifiFields(line); !IsWholeItemLine(fields)) {
            return GifiFileFault{.line = number};
        } else if (std::optional<GifiItem> item = ParseItemLine(std::move(fields))) {
            items.push_back(std::move(*item));
        }
    }
    // Checked after the loop, so an earlier faulty item line is the one reported. It also applies
    // to an unclosed last line of the notes.
    if (read.cut != 0)
        return GifiFileFault{.line = read.cut};
    if (items.empty() && file.notes.empty())
        return GifiFileFault{};

    // Being stable, the sort leaves items with the same key in the order of the file.
    std::ranges::stable_sort(items, {}, &GifiItem::key);  // so that each goes to the table's end
    for (GifiItem& item : items)
        file.table.AppendItem(std::move(item));
    return file;
}

std::variant<GifiFile, GifiFileFault> ImportGifiFile(const std::filesystem::path& path) {
    const std::optional<std::uintmax_t> size = FileSize(path);
    // An empty optional compares as less than any number, so a file without a readable size passes
    // this test and ends as CannotOpen below. One that is too large counts as NotGifi.
    if (size > kLargestFile)
        return GifiFileFault{};
    const std::optional<Bytes> bytes = size ? ReadWholeFile(path) : std::nullopt;
    if (!bytes)
        return GifiFileFault{.error = GifiFileError::CannotOpen};
    return ParseGifiFile({reinterpret_cast<const char*>(bytes->data()), bytes->size()});
}

}  // namespace korvan
