// Computes the totals of financial statements, and verifies those that the preparer entered.
#pragma once

#include "gifi/gifi_table.h"
#include "platform/types.h"

namespace korvan {

// Asks about the totals of every statement.
inline constexpr int kAnySchedule = 0;

class GifiTotals {
public:
    GifiTotals(ReturnType type, int taxYear) : type_(type), taxYear_(taxYear) {}

    ReturnType returnType() const { return type_; }
    // A partnership's statements have had cents since 2014; all others are in whole units.
    bool keepsCents() const { return isPartnership() && taxYear_ >= 2014; }
    Cents Round(Cents cents) const { return keepsCents() ? cents : RoundToUnits(cents); }
    std::string Format(Cents cents) const { return FormatGifiAmount(cents, keepsCents()); }

    // Both return the entered totals that disagree with their components. Those are left as they are.
    std::vector<GifiKey> ComputeGifiTotals(GifiTable& table) const;
    std::vector<GifiKey> VerifyGifiTotals(GifiTable& table, int schedule) const;

    bool IsGifiTotalCode(int code, int schedule) const;
    // Entered totals stay.
    void RemoveGifiTotalItems(GifiTable& table) const;

private:
    bool isPartnership() const { return type_ == ReturnType::T5013; }
    bool isBalanceSheet(int schedule) const;
    std::span<const int> balanceSheetTotals() const;
    bool IsMandatory(const GifiTable& table, GifiKey total) const;
    Cents SumComponents(const GifiTable& table, GifiKey total) const;
    void ComputeSummary(GifiTable& table) const;

    ReturnType type_;
    int taxYear_;
};

}  // namespace korvan
