// The financial statements against themselves and against the amounts of the return.
//
// The table is loaded from the keywords for every run, so the rule never judges statements that have changed.
#include <algorithm>

#include "checks/business/chk_t2.h"
#include "checks/business/chk_t5013.h"
#include "checks/business/statement_sums.h"
#include "kernel/text/numbers.h"

namespace korvan {
namespace {

constexpr int kTotalAssets = 2599;
constexpr int kTotalLiabilities = 3499;
constexpr int kTotalEquity = 3620;
constexpr int kRetainedEarnings = 3680;

}  // namespace

// Years up to 1998 get no statement checks. After that, the checks on which statements are present
// need a GifiSource entry, because their messages are placed on it; totals, single items and
// carried amounts are checked with or without one.
void ChkT2::CheckGifiStatements() {
    if (taxYear() <= 1998)
        return;
    const StatementSums sums(taxReturn());
    CheckEnteredTotals(sums);
    if (const KwDataItem* source = values(kw::GifiSource).first()) {
        const Values statements = values(kw::GifiSchedule);
        CheckBalanceSheets(*source, sums, kTotalEquity, 1097);
        // A summary calls for both income statements, so having just one of the two still raises
        // the alert.
        if (statements.holds(statement::Summary) &&
            !(statements.holds(statement::Income) && statements.holds(statement::FurtherIncome)))
            AddMessageNode(Report::Alert, *source, 1166);
        CheckNotesChecklist(*source);
        if (isFirstYear() && !statements.holds(statement::OpeningBalanceSheet))
            AddMessageNode(Report::NamedAlert, *source, 1031);
    }

    // Starts true from 2021 on when 22200 has no values, and is cleared at the first item coded
    // 3700 or 3701 on a balance sheet, so several such items give one warning.
    bool dividendsWanted = taxYear() >= 2021 && !values(22200);
    for (const KwDataItem& item : values(kw::GifiItem)) {
        CheckGifiItem(item);
        const KwDataItem* line = ownerValue(item);
        if (dividendsWanted && IsOneOf(item.code(), 3700, 3701) && line &&
            line->code() == statement::BalanceSheet) {
            AddMessageKw(Report::NamedWarning, 22200, 588);
            dividendsWanted = false;
        }
    }

    CheckCarriedAmount(sums.SumGifiStatementCodes({9999}), kw::NetIncome, 0, Report::Alert, 1093);
    CheckCarriedAmount(sums.SumGifiStatementCodes({9990}), 22060, 1, Report::Warning, 1073);
    CheckCarriedAmount(sums.SumGifiStatementCodes({9995}), 22060, 2, Report::Warning, 1074);
    CheckNetIncomeAdjustments(sums);
}

void ChkT5013::CheckGifiStatements() {
    const StatementSums sums(taxReturn());
    CheckEnteredTotals(sums);
    if (const KwDataItem* source = values(kw::GifiSource).first()) {
        // The equity code of the closing balance sheet depends on the year: 3575 from 2015 on,
        // 3630 before, each with its own message.
        if (taxYear() >= 2015)
            CheckBalanceSheets(*source, sums, 3575, 1185);
        else
            CheckBalanceSheets(*source, sums, 3630, 1190);
        CheckNotesChecklist(*source);
    }
    for (const KwDataItem& item : values(kw::GifiItem))
        CheckGifiItem(item);

    CheckCarriedAmount(sums.SumGifiStatementCodes({9999}), kw::NetIncome, 0, Report::Alert, 1093);
    CheckCarriedAmount(sums.SumGifiStatementCodes({9990}), 22060, 1, Report::Warning, 1193);
    CheckNetIncomeAdjustments(sums);
}

// A total is looked up by schedule and code together, because the opening and closing balance
// sheets share their codes. Blank items are skipped, so a total left empty raises nothing here.
void ChkBusiness::CheckEnteredTotals(const StatementSums& sums) {
    for (const auto& [line, schedule] : StatementLinesOf(taxReturn())) {
        for (const KwDataItem& item : rows(kw::GifiItem, *line).filled())
            if (sums.differs(schedule, item.code()))
                AddMessageNode(Report::Alert, item, item.code() == kRetainedEarnings ? 1098 : 1092);
    }
}

// Tests that the statements exist and that assets equal liabilities plus equity: 500 against 300
// and 200 passes, 500 against 300 and 150 does not. A missing statement is reported at the source
// entry, since it has no line of its own; an imbalance is reported at the statement concerned.
void ChkBusiness::CheckBalanceSheets(const KwDataItem& source, const StatementSums& sums, int equityCode,
                                     int unbalancedMessage) {
    const Values statements = values(kw::GifiSchedule);
    if (!statements.holds(statement::BalanceSheet))
        AddMessageNode(Report::Alert, source, 1094);
    if (!AmountsEqual(sums.SumGifiStatementCodes({kTotalAssets}),
                      sums.SumGifiStatementCodes({kTotalLiabilities, equityCode})))
        ReportFirst(statements.withCode(statement::BalanceSheet), Report::Alert, unbalancedMessage);
    if (!AmountsEqual(sums.SumGifiCodesSchedule101({kTotalAssets}),
                      sums.SumGifiCodesSchedule101({kTotalLiabilities, kTotalEquity})))
        ReportFirst(statements.withCode(statement::OpeningBalanceSheet), Report::Alert, 1162);
    if (!statements.holds(statement::Income))
        AddMessageNode(Report::Alert, source, 1095);
}

void ChkBusiness::CheckNotesChecklist(const KwDataItem& source) {
    const KwDataItem* checklist = values(kw::GifiSchedule).withCode(statement::Checklist).first();
    if (!checklist) {
        // Without a checklist there is no line to hold message 1023 and the answers are not
        // examined, so this is the method's only finding.
        AddMessageNode(Report::Alert, source, 1022);
        return;
    }
    // Each match sends the same message to the same checklist line and AddMessage drops the
    // repeats, so several matches still show one alert.
    if (!values(26905).hasValue())
        for ([[maybe_unused]] const KwDataItem& preparer : values(27353).withCode(2, 4))
            AddMessageNode(Report::Alert, *checklist, 1023);

    // Question 1 says that there are notes; 2 to 7 are about what the notes mention.
    const Values answeredYes = values(26906);
    // A yes to question 1 ends the method, so the other questions matter only while question 1 is
    // not answered yes.
    if (const KwDataItem* hasNotes = answeredYes.withCode(1).first()) {
        if (isT2() && taxYear() >= 2016 && !values(26912))
            AddMessageAt(Report::NamedWarning, 26912, hasNotes->occurrence, 1, kRequired);
        return;
    }
    // Stops at the lowest question answered yes: with 3 and 5 answered, only 3 is reported.
    for (int question = 2; question <= 7; ++question) {
        if (answeredYes.holds(question)) {
            ReportFirst(answeredYes.withCode(question), Report::Warning, 1096);
            return;
        }
    }
}

void ChkBusiness::CheckGifiItem(const KwDataItem& item) {
    const int code = item.code();
    // The sign is read from the stored text, not from the parsed amount. The branches exclude one
    // another, so an item gets at most one message about its sign.
    if (item.value.starts_with('-')) {
        if (isT2() && taxYear() >= 2016 && code >= 8300 && code <= 8303)
            AddMessageNode(Report::Warning, item, 837);
        else if (isT2() && code == 8089)
            AddMessageNode(Report::Warning, item, 1071);
        else if (code == 9282)
            AddMessageNode(Report::Warning, item, 1061);
        else if (code == kTotalAssets)
            AddMessageNode(Report::Warning, item, 1072);
        else if (code == 9650)
            AddMessageNode(Report::Alert, item, 1101);
    }
    // An allowance for doubtful accounts has the code after that of its receivables.
    if (IsOneOf(code, 1061, 1063, 1065)) {
        // Looks within the item's own occurrence: 1061 is held against 1060, 1063 against 1062,
        // 1065 against 1064. With no receivables entered there, no comparison is made.
        const Values receivables = values(kw::GifiItem).in(item.occurrence).withCode(code - 1);
        if (receivables && AmountExceeds(item.amount(), receivables.amount()))
            AddMessageNode(Report::Alert, item, code == 1061 ? 1142 : code == 1063 ? 1148 : 1149);
    }
}

// Code 0 stands for all the amounts of a keyword that has no codes.
void ChkBusiness::CheckCarriedAmount(double stated, int keyword, int code, Report type, int message) {
    // The message goes to the first carried entry, or to the keyword itself when there is none.
    const Values carried = code == 0 ? values(keyword) : values(keyword).withCode(code);
    if (!AmountsEqual(stated, carried.sum()))
        AddMessage(type, carried ? carried.first()->address() : taxReturn().address(keyword), message);
}

// Income is deducted from the net income and a loss is added back, so together they must give the stated sum.
void ChkBusiness::CheckCarriedResult(double stated, const CarriedResult& result) {
    // A stated 100 agrees with income of 100 and no loss; a stated -40 agrees with a loss of 40
    // and no income, since 0 - 40 gives -40.
    const Values income = values(kw::Deduction).withCode(result.incomeCode);
    const Values loss = values(kw::Addition).withCode(result.lossCode);
    if (AmountsEqual(stated, income.sum() - loss.sum()))
        return;
    // The sign of the stated sum picks both the side and the message; zero counts as income.
    const bool isLoss = AmountExceeds(0, stated);
    const KwDataItem* place = (isLoss ? loss : income).first();
    // Falling back to the other side moves only the place. The message still follows the sign, so
    // a loss entered as income is reported on the income entry with the loss message.
    if (!place && result.eitherSide)
        place = (isLoss ? income : loss).first();
    AddMessage(Report::Alert,
               place ? place->address() : taxReturn().address(isLoss ? kw::Addition : kw::Deduction),
               isLoss ? result.lossMessage : result.incomeMessage);
}

void ChkBusiness::CheckNetIncomeAdjustments(const StatementSums& sums) {
    const auto stated = [&](Codes codes) { return sums.SumGifiStatementCodes(codes); };
    CheckCarriedAmount(stated({8459, 8670, 9791}), 22065, 1, Report::Alert, 1075);
    CheckCarriedAmount(stated({8460, 8650}), 22065, 2, Report::Alert, 1076);
    CheckCarriedAmount(stated({8570, 9833, 9832}), 22065, 3, Report::Alert, 1077);
    CheckCarriedResult(
        stated({8232}),
        {.incomeCode = 94, .lossCode = 34, .incomeMessage = 1079, .lossMessage = 1078, .eitherSide = false});
    CheckCarriedResult(stated({8210, 8211, 8212, 9609}),
                       {.incomeCode = 92, .lossCode = 30, .incomeMessage = 1080, .lossMessage = 1081});
    // From 2016 on, a T2 has 8235 with 9615 and 8234 with 9616 compared separately, each sum
    // against its own pair of codes.
    if (isT2() && taxYear() >= 2016) {
        CheckCarriedResult(stated({8235, 9615}),
                           {.incomeCode = 87, .lossCode = 6, .incomeMessage = 1173, .lossMessage = 1174});
        CheckCarriedResult(stated({8234, 9616}),
                           {.incomeCode = 96, .lossCode = 32, .incomeMessage = 1176, .lossMessage = 1175});
    } else {
        // All other cases pool those four amounts with 8051 and 8052 and compare the total with a
        // single pair of codes.
        CheckCarriedResult(stated({8051, 8052, 8234, 8235, 9615, 9616}),
                           {.incomeCode = 87, .lossCode = 6, .incomeMessage = 1088, .lossMessage = 1089});
    }
    CheckCarriedAmount(stated({9282}), kw::Addition, 55, Report::Alert, 1090);
}

}  // namespace korvan
