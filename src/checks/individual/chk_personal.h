// What the checkers of individuals and trusts have in common: the two returns share their business
// statements and capital property rows, and so the rules about them.
#pragma once

#include <initializer_list>

#include "checks/chk.h"

namespace korvan {

class ChkPersonal : public Chk {
public:
    using Chk::Chk;

    void CheckLinkedRows13572();
    void CheckKw12302Totals();

protected:
    static constexpr int kRequired = 851;
    static constexpr double kCent = 0.01;
    static constexpr double kHalfCent = 0.005;

    double total(int keyword, int occurrence) const { return values(keyword).in(occurrence).sum(); }
    // The main values of a keyword that hang under an owner.
    Values rows(const KwDataItem& owner, int keyword) const {
        return values(keyword).under(owner.linkId).main();
    }
    // Where an owner's rows are kept; 0 while it has none.
    int rowOccurrence(const KwDataItem& owner) const;
    // The value that a row hangs under, provided that it is one of this keyword.
    const KwDataItem* ownerOf(const KwDataItem& row, int keyword) const;
    bool anyHasValue(std::initializer_list<int> keywords) const;
    bool anyIn(int occurrence, std::initializer_list<int> keywords) const;
    // From whichever column holds a date; empty when neither does.
    std::string_view dateText(const KwDataItem& item) const;
    // Amounts copied from a slip may be rounded, so less than a dollar is no difference.
    static bool DiffersByADollar(double a, double b);
    static bool IsAtLeast(double amount, double least);

    // Nearly every rule gives an ordinary warning.
    void Warn(const KwDataItem& item, int message) { AddMessageNode(Report::Warning, item, message); }
    void WarnOn(int keyword, int message) { AddMessageKw(Report::Warning, keyword, message); }
    void WarnAt(int keyword, int occurrence, int message) {
        AddMessageAt(Report::Warning, keyword, occurrence, 1, message);
    }
    void WarnOfFirst(const Values& found, int message);
    void ReportEach(Report type, const Values& found, int message);
    // For each value whose occurrence lacks `needed`, at the place where it is missing.
    void RequireBeside(const Values& found, int needed, Report type, int message);

    // Of one business statement.
    void CheckPartners(int business);
    void CheckKw12474(int business);
    void CheckKw14945Duplicates(int business);

    void CheckBusinessNames(int keyword);
    void CheckKw13428Amounts(Report type);
    // Dates whose day or month is "00".
    void CheckIncompleteDates(int message, std::span<const int> exempt = {});
    void CheckAgainstLimit(int keyword, int limit, int message);

    // An amount that two others must make up between them.
    struct SplitAmount {
        int whole;
        int first;
        int second;
    };
    void CheckSplitAddsUp(const SplitAmount& split, int occurrence);
    void CheckSplitIsEntered(const SplitAmount& split, int occurrence);

private:
    void CheckPropertyRow(const KwDataItem& row);
    void CheckCode45Row(const KwDataItem& row);
    void CheckRowAlternatives(const KwDataItem& row, std::initializer_list<int> keywords, int excluded);
};

}  // namespace korvan
