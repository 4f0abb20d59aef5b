// The frame of the data checks: a checker runs its return type's rules in a fixed order and keeps what
// they find until the next run.
//
// The lists are bounded (10 errors, 100 others) and drop the surplus. Findings are stored with the return,
// so their order and their repeats are kept as reported.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kernel/store/chk_diagnostic.h"
#include "kernel/store/tax_return.h"

namespace korvan {

class UtilityLibrary;

// How a rule reports. The named types show the keyword's name after the message.
enum class Report {
    Error = 1,    // stops a leave, and a save unless the preparer insists
    Warning = 2,  // silenced by the "=" mark on the value
    Problem = 3,
    NamedError = 5,
    NamedWarning = 6,  // silenced likewise
    Missing = 7,       // a named problem
    FirmWarning = 8,   // a warning that no mark silences
    Alert = 9,
    NamedAlert = 10,
    Note = 11,
};

class Chk : protected ReturnQueries {
public:
    static constexpr std::size_t kMostErrors = 10;
    static constexpr std::size_t kMostWarnings = 100;

    Chk(TaxReturn& taxReturn, UtilityLibrary& utility);
    virtual ~Chk() = default;

    void Run();
    // What Run does before the first rule. After it any rule can be run alone.
    void ResetDiagnostics();

    std::span<const ChkDiagnostic> errors() const { return errors_; }
    std::span<const ChkDiagnostic> warnings() const { return warnings_; }
    // Whether some warning has not been shown to the user for this client yet.
    bool HasUnlistedDiagnostic() const;

    // The checks that every return type shares.
    void CheckAllKeywords();
    void CheckUniqueValues();
    void CheckInactiveClient();
    void CheckMissingAttachments();
    void CheckSetupIdentifiers();

protected:
    // Takes what the rules of one run share, such as the client's age.
    virtual void PrepareRun() {}
    virtual void RunRules() = 0;

    // A run order is an array of the checker's rules.
    template <typename Checker, std::size_t N>
    void RunInOrder(void (Checker::*const (&rules)[N])()) {
        for (const auto rule : rules)
            (static_cast<Checker*>(this)->*rule)();
    }

    // Reporting: at an address, on a keyword, on a keyword at a place or at another value's place, on a
    // value.
    void AddMessage(Report type, const tagKwDataIdx_s& at, int message, std::string_view text = {});
    void AddMessageKw(Report type, int keyword, int message, std::string_view text = {});
    void AddMessageAt(Report type, int keyword, int occurrence, int line, int message,
                      std::string_view text = {});
    void AddMessageKwNode(Report type, int keyword, const KwDataItem& item, int message,
                          std::string_view text = {});
    void AddMessageNode(Report type, const KwDataItem& item, int message, std::string_view text = {});
    // Whether a finding of this type would still be kept, so that a text that takes work can wait for it.
    bool HasRoomFor(Report type) const;

    // The first occurrence that has `keyword` but lacks `companion` where it applies. It is reported on the
    // companion. True when there was one.
    bool ReportMissingCompanion(int keyword, int companion, Report type, int message);
    const KwDataItem* FindValueWithoutCompanion(int keyword, int companion) const;
    // Warns of the first amount of `keyword` above the `limit` of its occurrence.
    void ReportAmountAbove(int limit, int keyword, int message);
    // Warns where the amounts add up to more than the limits do. Filter either side with withCode().
    void ReportSumAbove(const Values& limits, const Values& amounts, int message);
    void ReportSumAboveAll(int limit, int keyword, int message);
    // Every filled value outside the first one's occurrence.
    void ReportOtherOccurrences(int keyword, Report type, int message);
    void CheckPercentPerOccurrence(int keyword);
    void CheckPercentTotal(int keyword);
    // An error when the keyword is blank; without a message, the standard one that names it.
    void RequireKeyword(int keyword, int message = 0);
    // Warns of every row of the keyword's group that allows it and lacks it.
    void RequireInRows(int keyword, int message);

    // " $expected  ($entered)", in the user's number format and the language's way of writing money.
    std::string FormatAmountAndExpected(double entered, double expected) const;
    std::string keywordName(int keyword) const;
    std::string phrase(const Phrase& text) const { return text.in(taxReturn().language()); }
    bool applies(const tagKwDataIdx_s& at) const;
    // The keyword that marks the client as inactive, if one does.
    std::optional<int> inactiveKeyword() const;
    const FiscalPeriod& period() const { return taxReturn().period; }

    UtilityLibrary& utility() const { return utility_; }
    // For the few rules that write: the period, the jurisdiction mask, tidied identifiers.
    TaxReturn& writableReturn() { return writable_; }

private:
    void CheckKeyword(int kwIndex);
    void CheckCodes(int kwIndex);
    void CheckDates(int kwIndex);
    void CheckPercentTexts(int kwIndex);
    void CheckFormats(int kwIndex);
    void CheckGroup(KeywordRange group);
    void CheckGroupRow(KeywordRange group, std::span<const int> watched, int occurrence);
    void CheckLinkedRows(int linkId);
    void CheckRequiredAt(const tagKwDataIdx_s& at);
    void CheckRepeatedCodes(int kwIndex);
    void ReportRequired(const tagKwDataIdx_s& at, int level);
    bool IsRepeated(const ChkDiagnostic& finding) const;
    static void DropPlainMissingEntry(std::vector<ChkDiagnostic>& list, const ChkDiagnostic& finding);

    TaxReturn& writable_;
    UtilityLibrary& utility_;
    std::vector<ChkDiagnostic> errors_;
    std::vector<ChkDiagnostic> warnings_;
};

}  // namespace korvan
