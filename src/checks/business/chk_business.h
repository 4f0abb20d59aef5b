// What the checkers of corporations and partnerships share: the rules that are the same in both, the steps
// from which each builds its own form of the others, and a few words for the commonest reports.
//
// A step takes as arguments whatever differs between the two returns.
#pragma once

#include <array>
#include <initializer_list>
#include <optional>

#include "checks/chk.h"

namespace korvan {

class StatementSums;

class ChkBusiness : public Chk {
public:
    using Chk::Chk;

    void CheckCodeListRows();
    void CheckKw20170Rows();
    void CheckKw27062Limits();
    void CheckKw27486Dates();
    void CheckKw28903Codes();

protected:
    using Keywords = std::initializer_list<int>;
    using Codes = std::initializer_list<int>;

    // Codes of kw::Jurisdiction.
    static constexpr int kFederal = 1;
    static constexpr int kQuebec = 2;
    static constexpr int kOntario = 9;
    static constexpr int kAlberta = 12;

    // Messages that many rules give.
    static constexpr int kRecommended = 850;
    static constexpr int kRequired = 851;
    static constexpr int kObsoleteCode = 1114;

    static constexpr int kLongestPeriodDays = 371;

    static bool LacksSecondText(const KwDataItem& item) { return item.secondText.empty(); }
    static const KwDataItem* SecondOf(const Values& found);
    static bool IsTrustNumberOrNA(std::string_view text);
    static bool IsLettersAndDigits(std::string_view text, std::size_t fewest, std::size_t most);

    bool filesIn(int jurisdiction) const { return values(kw::Jurisdiction).holds(jurisdiction); }
    bool reached(int step) const { return values(kw::Progress).holds(step); }
    bool has(int keyword, int occurrence) const { return static_cast<bool>(values(keyword).in(occurrence)); }
    bool hasAny(Keywords keywords, int occurrence) const;
    // The values of a linked keyword that hang under this owner, or stand beside this row.
    Values rows(int keyword, const KwDataItem& item) const { return values(keyword).under(item.linkId); }
    bool hasAnyRow(Keywords keywords, const KwDataItem& item) const;
    const KwDataItem* ownerValue(const KwDataItem& row) const;
    // 0 without an owner.
    int ownerKeyword(const KwDataItem& row) const;
    // The return's own business number.
    std::optional<std::string_view> ownNumber() const;
    // The phrase with each %s replaced by a keyword's name.
    std::string naming(const Phrase& text, Keywords keywords) const;
    std::string orKeyword(int keyword) const { return naming({" or %s", " ou %s"}, {keyword}); }

    void ReportFirst(const Values& found, Report type, int message, std::string_view text = {});
    void ReportEach(const Values& found, Report type, int message, std::string_view text = {});
    void ReportEachIf(const Values& candidates, const auto& faulty, Report type, int message,
                      std::string_view text = {}) {
        for (const KwDataItem& item : candidates)
            if (faulty(item))
                AddMessageNode(type, item, message, text);
    }
    // Reports each value whose text fails the test.
    void RequireForm(const Values& candidates, const auto& acceptable, Report type, int message,
                     std::string_view text = {}) {
        const auto faulty = [&](const KwDataItem& item) { return !acceptable(std::string_view(item.value)); };
        ReportEachIf(candidates, faulty, type, message, text);
    }
    // Each reports a keyword that is absent: from an occurrence, from a value's occurrence, from under an
    // owner, or from under an owner with the finding on the row where it belongs.
    void RequireIn(int occurrence, int keyword, Report type, int message, std::string_view text = {});
    void RequireBeside(const KwDataItem& item, int keyword, Report type, int message = kRequired);
    void RequireUnder(const KwDataItem& item, int keyword, Report type, int message = kRequired);
    void ReportOnLinkedRow(const KwDataItem& item, int keyword, Report type, int message);
    // Each of the two needs the other in its occurrence.
    void RequireTogether(int first, int second);

    // Identification numbers and formats.
    struct QuebecFile {
        std::string_view code;
        int message;
    };
    static constexpr QuebecFile kCorporationFile{"IC", 1119};
    static constexpr QuebecFile kPartnershipFile{"SP", 1121};

    void CheckBusinessNumbers(const Values& numbers, Report type, int message, std::string_view program = {});
    void CheckListedBusinessNumbers(int keyword, int message);
    void CheckQuebecNumber(const KwDataItem& item, QuebecFile file, Report type = Report::NamedWarning);
    void CheckQuebecNumbers(int keyword, QuebecFile file, Report type = Report::NamedWarning);
    void CheckEnterpriseNumbers(Keywords keywords);
    void CheckKw28338(int digitsFromYear, int oldFormMessage);
    void CheckTypedFormats(Keywords trustNumbers);
    void CheckKw28559(Codes letteredOwners, bool wideRange);

    // Repeated numbers.
    struct PartyKeywords {
        int name;
        int detail;
        int number;
    };
    struct NumberedParties {
        std::array<int, 8> identifiers;
        std::array<int, 2> notOwnNumber;
        int specialOwner;
        int identifierWithOwnMessage;
        int sequenceNumber;
        int selector;
        std::array<int, 3> neededBySelector;
        std::array<PartyKeywords, 3> parties;
        int reportingEntity;
        Phrase reportingEntityText;
    };
    void CheckNumberedParties(const NumberedParties& keywords);

    // Financial statements.
    struct CarriedResult {
        int incomeCode;  // of kw::Deduction
        int lossCode;    // of kw::Addition
        int incomeMessage;
        int lossMessage;
        bool eitherSide = true;  // the finding may stand on the opposite amount when its own is absent
    };
    void CheckEnteredTotals(const StatementSums& sums);
    void CheckBalanceSheets(const KwDataItem& source, const StatementSums& sums, int equityCode,
                            int unbalancedMessage);
    void CheckNotesChecklist(const KwDataItem& source);
    void CheckGifiItem(const KwDataItem& item);
    void CheckCarriedAmount(double stated, int keyword, int code, Report type, int message);
    void CheckCarriedResult(double stated, const CarriedResult& result);
    void CheckNetIncomeAdjustments(const StatementSums& sums);

    // Amounts, the profile and required entries.
    void CheckNotNegative(Keywords keywords);
    void CheckJurisdictions();
    void CheckProvincialNumber(const KwDataItem& jurisdiction);
    void CheckBasicEntries();
    void CheckAllocations(Keywords bases, Codes exemptActivities);
    void CheckExclusiveEvents();
    void CheckYearEndUnchanged();
    void CheckPredecessors(int event, int keyword, int message);
    void CheckKw29647Companions(const Values& selectors);

    // Dates and coded entries.
    void CheckYearEndInTaxYear();
    void CheckNotAfterPeriod(Keywords keywords);
    void CheckWithinPeriod(Keywords keywords);
    void CheckNotBeforePeriodEnd(Keywords keywords);
    void CheckExpiredCodes();
    void CheckPriorYearSequence(int message);
    void CheckEarlierDates(int keyword, int foundedDay, int tooEarlyMessage);
    void CheckZeroDates();
    void CheckKw22780Row(const KwDataItem& row);
    void CheckObsoleteKw22780Codes();
    void CheckKw26101Rows(bool secondCodeToo);

    // Rows of kw::Property.
    struct PropertyKeywords {
        std::span<const int> entries;  // any of them makes the row worth having
        int earlyOwner;                // its 28877 rows do too
        int datedOwner;                // and so do its dated rows
        std::array<int, 2> datedRows;
        int secondDatedRowFromYear;
        int description;  // what a disposal must name
        std::span<const int> countedCodes;
        std::array<int, 2> counted;
        int datedCode;
    };
    void CheckDisposalCosts();
    void CheckPropertyHasEntries(const KwDataItem& row, const PropertyKeywords& keywords);
    void CheckPropertyDisposals(const KwDataItem& row);
    void CheckPropertyDatedRows(const KwDataItem& row, const PropertyKeywords& keywords);
    void CheckPropertyBalances(const KwDataItem& row);
    void CheckKw21063Counts(const KwDataItem& row);
    void CheckPropertyCode43(const KwDataItem& row);
    void CheckPropertyShares(const KwDataItem& row, Keywords additions, int shareOwner, int share);
    void CheckPropertyCounts(const KwDataItem& row, const PropertyKeywords& keywords);

    // Documents.
    void CheckKw26370Limits();
    // With a step, only the digests recorded at that step of kw::Progress count as sent.
    void CheckAttachedFile(const KwDataItem& file, std::optional<int> step);
    void ReportRepeatedFile(const KwDataItem& digest);

private:
    void CheckAddress(const KwDataItem& address);
    void CheckSameAddress(const KwDataItem& reference, bool needsStreet);
    void CheckRepeatedIdentifiers(int keyword, const NumberedParties& keywords);
    void CheckRepeatedPartyNames();
    void CheckPartyNumbers(std::span<const PartyKeywords> parties);
    void CheckDateTyped(int keyword, const auto& faulty, Report type, int message);
};

}  // namespace korvan
