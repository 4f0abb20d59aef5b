/*
 * Builds the outline of one statement from the GIFI code list, reads typed text as amounts, and
 * writes edits into a table that the caller owns. The outline is made once, in the constructor,
 * from the entries allowed for the year, the jurisdiction and the kind of statement.
 * ValidateAmountText changes nothing; the amount it returns is in the form that SetAmount takes.
 * SetAmount brings the totals up to date after each change, so amountText and isEnteredTotal can
 * read the table directly.
 */
#include "gifi/statement_tree.h"

#include "gifi/gifi_codes.h"
#include "gifi/statement_keywords.h"
#include "kernel/store/tax_return.h"
#include "kernel/text/expression.h"
#include "kernel/text/folding.h"
#include "kernel/text/numbers.h"
#include "kernel/text/strings.h"

namespace korvan {
namespace {

constexpr int kTooManyDecimalsString = 59439;
constexpr int kBadCharacterString = 58801;
constexpr int kUnexpectedString = 58538;

// Every refusal has its text, so that no amount is refused without a word.
int StringFor(ExpError error) {
    switch (error) {
    case ExpError::NumberTooLarge: return 58797;
    case ExpError::MissingParenthesis:
    case ExpError::TooComplex: return 58798;
    case ExpError::SecondDecimalPoint: return 58802;
    case ExpError::FactorExpected: return 58796;
    case ExpError::UnexpectedToken: return kUnexpectedString;
    case ExpError::UnexpectedCharacter: return kBadCharacterString;
    case ExpError::DivisionByZero: return 58800;
    case ExpError::LoneExclamationMark: return 58799;
    case ExpError::AndAfterValue: return 58804;
    case ExpError::AndWithoutParenthesis: return 58803;
    case ExpError::OrAfterValue: return 58805;
    case ExpError::OrWithoutParenthesis: return 58806;
    default: return kUnexpectedString;
    }
}

// The kind only filters the entries here. The constructor keeps the schedule, which picks the
// table's rows, but not the kind.
std::vector<StatementNode> Outline(const TaxReturn& taxReturn, int kind) {
    const EnumerationTable& lists = taxReturn.enumerations();
    const int kwIndex = taxReturn.address(kw::GifiItem).kwIndex;
    return OutlineOf(
        lists.entries(kGifiCodeList),
        [&](const EnumEntry& entry) {
            return lists.IsEnumEntryForYear(entry) && lists.IsEnumEntryInJurisdiction(entry) &&
                   lists.IsEntryAllowedForCode(entry, kind, kwIndex);
        },
        [&](const EnumEntry& entry) { return lists.GetEnumEntryText(entry); });
}

}  // namespace

// Headings wait until an accepted entry needs them. With headings A (level 1), B and C (both level
// 2) and then an accepted entry, C drives out B, and the result is A at depth 0, C at depth 1 and
// the entry at depth 2.
std::vector<StatementNode> OutlineOf(std::span<const EnumEntry> entries,
                                     const std::function<bool(const EnumEntry&)>& accepted,
                                     const std::function<std::string(const EnumEntry&)>& textOf) {
    std::vector<StatementNode> nodes;
    std::vector<StatementNode> waiting;
    int headingLevel = 0;
    for (const EnumEntry& entry : entries) {
        if (entry.heading) {
            headingLevel = entry.level;
            // A new heading drops the waiting ones of its own depth or deeper, which ended with no
            // accepted entry.
            std::erase_if(waiting,
                          [&](const StatementNode& heading) { return heading.depth >= entry.level - 1; });
            waiting.push_back({0, entry.level - 1, textOf(entry)});
        } else if (headingLevel > 0 && accepted(entry)) {
            nodes.insert(nodes.end(), waiting.begin(), waiting.end());
            waiting.clear();
            // Under a level 1 heading the entry still brings out the waiting headings, but gets no
            // node.
            if (headingLevel > 1)
                nodes.push_back({entry.code, headingLevel, textOf(entry)});
        }
    }
    return nodes;
}

StatementTree::StatementTree(const TaxReturn& taxReturn, GifiTable& table, int schedule, int kind)
    : totals_(TotalsOf(taxReturn)),
      format_(taxReturn.settings().numberFormat()),
      table_(table),
      schedule_(schedule),
      nodes_(Outline(taxReturn, kind)) {}

// The search does not wrap round: a start at or past the end finds nothing.
std::optional<std::size_t> StatementTree::Find(std::string_view words, std::size_t from) const {
    const std::string wanted = FoldUpper(words);
    for (std::size_t at = from; at < nodes_.size(); ++at)
        if (Contains(FoldUpper(nodes_[at].text), wanted))
            return at;
    return std::nullopt;
}

std::string StatementTree::amountText(int code) const {
    const GifiItem* item = table_.Find({schedule_, code});
    return item ? totals_.Format(item->cents) : std::string();
}

bool StatementTree::isGroup(int code) const {
    return IsGifiGroupCode(totals_.returnType(), code);
}

TypedAmount StatementTree::ValidateAmountText(std::string_view typed) const {
    const std::string text = ReadKeyedNumber(typed, format_).text;
    // The offered "0.0" counts as no amount, so leaving the cell as it is creates no item.
    if (text.empty() || text == kEmptyAmountText)
        return {};
    const ExpResult result = EvaluateExpression(text);
    if (!result)
        return {.valid = false, .errorString = StringFor(result.error)};
    // Only the digits after the last point are counted: 1.234 is refused, while 10/3 has no point
    // and is rounded to 3.33 below.
    const std::size_t point = text.rfind('.');
    if (totals_.keepsCents() && point != std::string::npos &&
        LeadingDigits(std::string_view(text).substr(point + 1)).size() > 2)
        return {.valid = false, .errorString = kTooManyDecimalsString};
    return {.cents = ToCents(RoundTo(result.value, totals_.keepsCents() ? 2 : 0))};
}

// With a computed total of 500.00, setting 500.00 leaves it computed, and 450.00 marks it as
// entered. No amount stores an unmarked 0 for the computation to fill, while an ordinary item
// loses its row.
void StatementTree::SetAmount(int code, std::optional<Cents> cents) {
    const GifiKey key{schedule_, code};
    const GifiItem* old = table_.Find(key);
    const bool asComputed = old && !old->userEntered && old->cents == cents;
    if (cents || isTotal(code))
        table_.SetAmount(key, cents.value_or(0), cents && isTotal(code) && !asComputed);
    else
        table_.DeleteItems([key](const GifiItem& item) { return item.key == key; });
    totals_.VerifyGifiTotals(table_, schedule_);
    totals_.ComputeGifiTotals(table_);
    modified_ = true;
}

}  // namespace korvan
