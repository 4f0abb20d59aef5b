// One statement as the items dialog shows it: the outline of the GIFI code list with the table's amounts,
// and the rules for editing them. Every edit goes straight into the table and brings its totals up to date.
#pragma once

#include <functional>

#include "gifi/gifi_totals.h"
#include "kernel/text/numbers.h"

namespace korvan {

class TaxReturn;
struct EnumEntry;

struct StatementNode {
    int code = 0;   // 0 for a heading
    int depth = 0;  // 0 for a root
    std::string text;
};

// The outline of a code list: a heading stands when an accepted coded entry follows it before the next
// heading of its level or above, and coded entries stand under the last heading, but not under a root.
std::vector<StatementNode> OutlineOf(std::span<const EnumEntry> entries,
                                     const std::function<bool(const EnumEntry&)>& accepted,
                                     const std::function<std::string(const EnumEntry&)>& textOf);

struct TypedAmount {
    std::optional<Cents> cents = {};  // nothing for an empty or invalid text
    bool valid = true;
    int errorString = 0;  // the string that says what is wrong; 0 when there is none
};

// What an empty cell offers for overtyping. Left as it is, it means no amount.
inline constexpr std::string_view kEmptyAmountText = "0.0";

class StatementTree {
public:
    // `kind` is the statement's code of kw::GifiSchedule. The table outlives the tree.
    StatementTree(const TaxReturn& taxReturn, GifiTable& table, int schedule, int kind);

    // Each heading is followed by what stands under it.
    const std::vector<StatementNode>& nodes() const { return nodes_; }
    // The first node from this position on whose text contains these words, whatever their case and accents.
    std::optional<std::size_t> Find(std::string_view words, std::size_t from = 0) const;

    // Without grouping; empty when the statement lacks the item.
    std::string amountText(int code) const;
    bool isTotal(int code) const { return totals_.IsGifiTotalCode(code, schedule_); }
    bool isEnteredTotal(int code) const { return isTotal(code) && table_.isEntered({schedule_, code}); }
    bool isGroup(int code) const;
    bool isModified() const { return modified_; }

    // The text may be a calculation, and is read in the number format of the amounts shown.
    TypedAmount ValidateAmountText(std::string_view text) const;
    // A total that differs from the computed one counts as entered. Without an amount it is computed again.
    void SetAmount(int code, std::optional<Cents> cents);

private:
    GifiTotals totals_;
    NumberFormat format_;
    GifiTable& table_;
    int schedule_;
    std::vector<StatementNode> nodes_;
    bool modified_ = false;
};

}  // namespace korvan
