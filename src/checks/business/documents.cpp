// The forms that are filed beside the return, and the steps of kw::Progress that record their filing.
#include "checks/business/chk_t2.h"
#include "checks/business/chk_t5013.h"
#include "kernel/text/numbers.h"
#include "kernel/text/strings.h"
#include "platform/utility.h"

namespace korvan {

// Checks keyword rows for missing companions, amounts that don't balance and filing steps not yet
// reached, and answers only with messages; nothing in the return is changed. Rows belong together
// by occurrence: a loop takes one row, and the values of other keywords are narrowed to its
// occurrence. ChkT2 and ChkT5013 each have their own CheckKw26370Rows, and both end in the shared
// limit check here. Where a form may stand on several rows, ChkT2 keeps the last and passes it to
// CheckFiledSeparately after the loop, so the reminder comes once. Most rules have a first tax
// year.
void ChkBusiness::CheckKw26370Limits() {
    const auto check = [this](int keyword, int limitKeyword, int message) {
        // An item with no limit in its own occurrence is let through; a missing limit is not read
        // as zero.
        for (const KwDataItem& item : values(keyword))
            if (const Values limit = values(limitKeyword).in(item.occurrence);
                limit.hasValue() && AmountExceeds(item.amount(), limit.amount()))
                AddMessageNode(Report::Warning, item, message);
    };
    if (taxYear() >= 2022) {
        check(28533, 28532, 610);
        check(28596, 28595, 611);
    }
}

void ChkT5013::CheckKw26370Rows() {
    // Only the first row with code 2 or 6 is looked at, and it can get both messages.
    if (const KwDataItem* form = values(26370).withCode(2, 6).first()) {
        if (!has(29500, form->occurrence))
            AddMessageNode(Report::Warning, *form, 318);
        if (taxYear() >= 2019 && !reached(40))
            AddMessageNode(Report::Warning, *form, 139);
    }
    // Runs whether or not such a form was found.
    CheckKw26370Limits();
}

void ChkT2::CheckKw26370Rows() {
    // Codes 2 and 6 are handled apart from codes 1, 5 and 8 below, so one return can bring
    // reminders for both groups.
    if (taxYear() >= 2016 && !reached(40))
        ReportFirst(values(26370).withCode(2, 6), Report::Warning, 139);

    const KwDataItem* last = nullptr;
    for (const KwDataItem& row : values(26370)) {
        // In 2019 a row with code 5 is checked and one with code 8 is skipped; from 2021 both are
        // checked.
        if ((taxYear() >= 2017 && IsOneOf(row.code(), 1, 5)) || (taxYear() >= 2021 && row.code() == 8)) {
            CheckKw26370Row(row);
            last = &row;
        }
    }
    if (last)
        CheckFiledSeparately(*last, 56, 28155, 227, 496);
    CheckKw26370Limits();
}

void ChkT2::CheckKw26370Row(const KwDataItem& row) {
    const int occurrence = row.occurrence;
    if (values(26965).in(occurrence).holds(1))
        RequireBeside(row, 26966, Report::NamedError);

    // The source must stand in this row's occurrence, but the needed keyword may stand anywhere in
    // the return, since values(keyword) is not narrowed.
    const auto requireSomewhere = [&](int keyword, int neededBy) {
        const KwDataItem* source = values(neededBy).in(occurrence).first();
        if (source && !values(keyword))
            AddMessageKwNode(Report::NamedError, keyword, *source, kRequired);
    };
    if (row.code() == 5) {
        // The two calls make the pair mutual: either keyword in this row asks for the other, and a
        // row with neither passes.
        requireSomewhere(28521, 28158);
        requireSomewhere(28158, 28521);
    }
    // Either keyword satisfies a party. The message is placed on 28995 and names 28994 as the
    // alternative.
    for (const KwDataItem& party : values(28522).in(occurrence).withCode(4, 5, 6, 7))
        if (!hasAnyRow({28995, 28994}, party))
            AddMessageKwNode(Report::NamedError, 28995, party, kRequired, orKeyword(28994));
}

// A reminder until the form has reached `step`. From then on, or at the step after it, `keyword` must say
// that a further filing amends the first.
void ChkT2::CheckFiledSeparately(const KwDataItem& form, int step, int keyword, int unfiledMessage,
                                 int filedMessage) {
    if (!reached(step))
        AddMessageNode(Report::Warning, form, unfiledMessage);
    // With step 56, and neither 56 nor 57 reached, only the unfiled message is given. Once 56 is
    // reached, only the second message is given; if 57 is reached without 56, both are.
    if (!reached(step) && !reached(step + 1))
        return;
    // The message goes to the value in the form's occurrence, or to the bare keyword when there is
    // no value to attach it to.
    if (const KwDataItem* filing = values(keyword).in(form.occurrence).first())
        AddMessageNode(Report::Warning, *filing, filedMessage);
    else
        AddMessageKw(Report::Warning, keyword, filedMessage);
}

void ChkT2::CheckKw26570Rows() {
    if (taxYear() < 2017)
        return;
    const KwDataItem* last = nullptr;
    for (const KwDataItem& row : values(26570).withCode(6, 8, 9)) {
        // A row without an address is not reported; only an address that lacks its linked 26793
        // row is.
        const KwDataItem* address = values(26568).in(row.occurrence).first();
        if (address && !rows(26793, *address))
            ReportOnLinkedRow(*address, 26793, Report::NamedError, kRequired);
        last = &row;
    }
    if (last)
        CheckFiledSeparately(*last, 54, 28163, 228, 495);
    // Covers the 26570 rows of all codes, not just the three selected above.
    CheckKw26570Balances();
}

void ChkT2::CheckKw26570Balances() {
    // Once anything was added or removed: opening + added - removed = closing.
    struct Balance {
        // The last four members are codes within the keyword, not amounts.
        int keyword, fromYear, opening, added, removed, closing;
    };
    // The first entry reads: code 7 plus 11 minus 12 must equal code 8. With 100, 50 and 30 the
    // closing amount must be 120. In 2021 only the two entries for 25296 apply.
    static constexpr Balance kBalances[] = {
        {25296, 2020, 7, 11, 12, 8}, {25296, 2020, 9, 13, 14, 10}, {25283, 2022, 1, 17, 18, 2},
        {25283, 2022, 3, 19, 20, 4}, {25283, 2022, 5, 21, 22, 6},  {25283, 2022, 15, 23, 24, 16},
    };
    for (const int keyword : {25296, 25283}) {
        for (const KwDataItem& row : values(26570)) {
            const Values amounts = values(keyword).in(row.occurrence);
            for (const Balance& balance : kBalances) {
                if (balance.keyword != keyword || taxYear() < balance.fromYear ||
                    !amounts.holds(balance.added, balance.removed))
                    continue;
                const double expected = amounts.withCode(balance.opening, balance.added).sum() -
                                        amounts.withCode(balance.removed).sum();
                if (!AmountsEqual(expected, amounts.withCode(balance.closing).sum()))
                    AddMessageKwNode(Report::Error, keyword, row, 644);
            }
        }
    }
}

// A reminder that an authorization is still to be sent.
void ChkT2::CheckKw241Rows() {
    const Values forms = values(241);
    if (taxYear() < 2018 || forms.holds(3, 6) || (taxYear() >= 2019 && values(kw::ShortFormFiler).hasValue()))
        return;
    // Goes from a form row to the first owner in its occurrence, then to the 27804 rows linked to
    // that owner. One form row with the wanted code is enough.
    const auto answers = [&](int form, int ownerKeyword, int code) {
        return forms.withCode(form).any([&](const KwDataItem& row) {
            const KwDataItem* representative = values(ownerKeyword).in(row.occurrence).first();
            return representative && rows(27804, *representative).holds(code);
        });
    };
    const SetupRecord& setup = utility().setup();
    const bool officeExpectsOne = setup.ReadChar(801) != '4' && setup.ReadChar(5943) == '1';
    const bool absent = officeExpectsOne && !forms.holds(2) && !reached(58) && !answers(1, 27664, 2);
    // Form 1 waits for step 58 and form 2 for step 59. The answers are tested apart from the
    // steps, so code 1 under either form counts for whichever step is pending.
    const bool unsent = ((forms.holds(1) && !reached(58)) || (forms.holds(2) && !reached(59))) &&
                        (answers(1, 27664, 1) || answers(2, 246, 1));
    // One message, even when both conditions hold.
    if (absent || unsent)
        AddMessageKw(Report::Warning, 241, 229);
}

void ChkT2::CheckKw27664AndKw246Links() {
    if (taxYear() < 2018)
        return;
    for (const KwDataItem& item : values(27664).withCode(4)) {
        if (!hasAnyRow({28311, 27805, 27803}, item))
            AddMessageNode(Report::NamedWarning, item, 783);
        if (rows(27804, item).code() == 1)
            RequireUnder(item, 27265, Report::NamedWarning);
    }
    for (const KwDataItem& item : values(246)) {
        // Until 2023 only code 2 is tested and 28311 is enough. From 2024 code 1 is tested too,
        // 28311 no longer counts, and the message is another one.
        if (taxYear() < 2024 && item.code() == 2 && !hasAnyRow({28311, 27805, 27803}, item))
            AddMessageNode(Report::NamedWarning, item, 783);
        if (taxYear() >= 2024 && IsOneOf(item.code(), 1, 2) && !hasAnyRow({27805, 27803}, item))
            AddMessageNode(Report::NamedWarning, item, 63000);
    }

    // A single word passes, because nothing is left after it. If something is left, it must have
    // at least four characters.
    const auto longEnough = [](std::string_view text) {
        const std::string_view rest = SkipFirstWord(text);
        return rest.empty() || rest.size() >= 4;
    };
    RequireForm(values(27808), longEnough, Report::NamedError, 784);
    const auto sevenCharacters = [](std::string_view text) { return IsLettersAndDigits(text, 7, 7); };
    RequireForm(values(27805), sevenCharacters, Report::NamedError, 785);
}

}  // namespace korvan
