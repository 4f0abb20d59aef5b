// The data checks of a corporation's return. The rules are grouped by subject in the files of this folder.
//
// Besides reporting, a run rebuilds the jurisdiction mask and tidies a few identification numbers in place.
#pragma once

#include "checks/business/chk_business.h"

namespace korvan {

// The public methods are whole rules without arguments; the private ones are mostly steps that a
// rule calls for one row, one occurrence or one keyword. No check returns a result: each reads the
// return through the inherited helpers and leaves messages behind. A step that is handed a row
// often tests the row's code itself, so its caller can pass it rows of other codes as well.
class ChkT2 final : public ChkBusiness {
public:
    using ChkBusiness::ChkBusiness;

    // identification_numbers.cpp
    void CheckIdentificationNumbers();
    // value_formats.cpp
    void CheckValueFormats();
    void CheckKw28955Format();
    void CheckIdNumbersByType();
    void CheckKw21667Numbers();
    // repeated_numbers.cpp
    void CheckKw22781Rows();
    void CheckDistinctKw28798();
    void CheckDuplicateNumbers();
    // statements.cpp
    void CheckGifiStatements();
    // amounts.cpp
    void CheckKw27062Limits();
    void CheckNegativeAmounts();
    void CheckKw20890Rows();
    void CheckKw22330NotAboveBase();
    void CheckKw21390Totals();
    void CheckKw24150Companions();
    void CheckKw25270PercentTotal();
    void CheckKw22430NotAboveKw22410();
    void CheckKw27424Totals();
    void CheckKw28629Pairs();
    // related_parties.cpp
    void CheckKw25100Rows();
    // profile.cpp
    void CheckKw20120Rows();
    void CheckKw20530Rows();
    void CheckKw20340Codes();
    void CheckShortForm();
    void CheckKw28518AndKw12502Codes();
    // required_entries.cpp
    void CheckRequiredProfileKeywords();
    void CheckRequiredEntries();
    // companions.cpp
    void CheckKw22219Links();
    void CheckKw20120Code12Companions();
    void CheckKw26488Companion();
    void CheckKw21920Pairs();
    void CheckKw26151Companion();
    void CheckKw25100Companion();
    void CheckKw26826Companion();
    // Concerns tax year 2000 alone and returns at once for any other.
    void CheckKw21990();
    void CheckKw21609Companions();
    void CheckKw28768Companion();
    void CheckKw26596Companion();
    // dates.cpp
    void CheckDates();
    void CheckKw21461Dates();
    // coded_entries.cpp
    void CheckKw22780Rows();
    void CheckKw22816Code10();
    void CheckKw27320Codes();
    void CheckKw27540Links();
    void CheckKw27889Codes();
    void CheckKw27129Code();
    void CheckKw26050Code();
    // Two subjects in one rule: the form of 28717, and the date pair of 27486, which the base
    // class checks for partnerships as well.
    void CheckKw28717AndKw27486();
    void CheckKw29078Codes();
    // corporation_property.cpp
    void CheckKw21050Rows();
    // Goes over the property rows again, apart from CheckKw21050Rows, and also holds the tests
    // that depend on the corporation type.
    void CheckKw21050Companions();
    // documents.cpp
    void CheckKw26370Rows();
    void CheckKw26570Rows();
    void CheckKw241Rows();
    void CheckKw27664AndKw246Links();
    // attachments.cpp
    void CheckAttachments();

private:
    // Private here, so a run has to be started through the base class.
    void RunRules() override;

    // Rules compare this code directly. CheckKw21050Companions, for instance, reports 21170 unless
    // the type is 5, and code 10 of 21100 unless it is 1.
    int corporationType() const { return values(kw::CorporationType).code(); }
    // Lifts some demands: the Alberta companions are not asked for, and the setup date is not held
    // against the year end.
    bool isShortForm() const;
    // Matters where a rule looks back a year. In a first year FindClaimOnPreviousYear accepts code
    // 2 alone from 2015 on.
    bool isFirstYear() const;
    // For the rules that tidy a text where it is stored.
    KwDataList& storedValues(int keyword);

    void CheckJurisdictionNumbers(const KwDataItem& jurisdiction);
    void CheckQuebecAccount(const KwDataItem& number);
    void CheckOntarioNumbers(int occurrence);
    void CheckOtherBusinessNumbers();
    void CheckAndTidyCheckDigits(int keyword);
    void CheckOtherQuebecNumbers();
    void CheckKw23030(const KwDataItem& item);

    void CheckAndTidySecondText(KwDataItem& item, std::string_view letters, int message);
    void CheckAndTidyCertificates();
    void CheckAndTidyKw26585();
    void CheckObsoleteCodesAndLengths();
    void CheckKw25282Numbers();
    void CheckNumbersOfIdType(const KwDataItem& idType);
    void CheckKw26745(const KwDataItem& number, int idType);

    void CheckKw22781Pair(const KwDataItem& row);
    void CheckKw20890Code4(int occurrence);

    void CheckRelatedQuebecNumbers(const KwDataItem& party);
    void CheckRelatedTotal(int keyword, double most, Report type, int message);
    void CheckRelatedTotals();

    void CheckShareholder(const KwDataItem& officer);
    void CheckQuebecShareholder(const KwDataItem& officer);
    void CheckQuebecHasShareholder();
    void CheckPriorCorporationType();
    void CheckAmendedReturn();

    void CheckProfileCompanions();
    void CheckKw28402Row(const KwDataItem& row);
    void CheckKw26880Row(const KwDataItem& row);
    void CheckEventTimes();
    void CheckPartnershipIncome();
    void CheckKw21603Rows();
    void CheckKw29649Row(const KwDataItem& row);
    void CheckNumbering(const Values& numbers);

    // Null when there is no such claim, so test the result before use. Otherwise it points at the
    // item held in the return, not at a copy.
    const KwDataItem* FindClaimOnPreviousYear() const;
    void CheckYearEnd();
    // The year given is the last one refused: with 1972, a date of 31 December 1972 is reported
    // and 1 January 1973 passes.
    void CheckAfterYear(int keyword, int year);
    // Start and end are paired by occurrence. The caller picks a severity for each of the two
    // faults, but only the reversed order has a message of the caller's choice.
    void CheckPeriodLength(int startKeyword, int endKeyword, Report reversedType, int reversedMessage,
                           Report tooLongType);
    // Leaves the test of the tax year and period end to CheckKw22780Rows, so call it from there or
    // repeat that test.
    void CheckKw28640(const KwDataItem& row);
    void CheckDatesUnderCode(int selectorKeyword, int keyword, int message);

    bool hasElected(const KwDataItem& row) const;
    std::string nameInCapitals(int keyword) const;
    void CheckPropertyCode1(const KwDataItem& row);
    void CheckPropertyCode14(const KwDataItem& row);
    void CheckPropertyCode52(const KwDataItem& row);
    void CheckPropertyCode71(const KwDataItem& row);
    void CheckPropertyCodes17And40(const KwDataItem& row);
    void CheckPropertyCodes61And68(const KwDataItem& row);
    void CheckKw21280Acquisition(const KwDataItem& row);
    void CheckKw28881Additions(const KwDataItem& row);
    void CheckKw28875Base(const KwDataItem& row);
    // The additions differ by property code: code 1 counts 28870 alone, while codes 40 and 71
    // count 28873 too.
    void CheckKw28875Total(const KwDataItem& row, Keywords additions);
    // Takes the occurrence and not the row, since the property's own code plays no part.
    void CheckKw21115Codes(int occurrence);
    void CheckKw21100Companions(const KwDataItem& row);

    void CheckKw26370Row(const KwDataItem& row);
    void CheckFiledSeparately(const KwDataItem& form, int step, int keyword, int unfiledMessage,
                              int filedMessage);
    void CheckKw26570Balances();
    void CheckAttachmentsPresent();
    void CheckAttachedFiles();
};

}  // namespace korvan
