// Entries that are missing beside another entry.
#include "checks/business/chk_t2.h"
#include "checks/business/chk_t5013.h"

namespace korvan {

void ChkT2::CheckKw22219Links() {
    for (const KwDataItem& ontario : values(kw::Jurisdiction).withCode(kOntario)) {
        for (const KwDataItem& address : values(22219).in(ontario.occurrence)) {
            // The order of the keywords decides which one is named. The loop stops at the first
            // that is missing, so an address lacking both 26793 and 26797 gets one message, for
            // 26793.
            for (const int keyword : {26793, 26794, 26797}) {
                if (!rows(keyword, address)) {
                    ReportOnLinkedRow(address, keyword, Report::Missing, 1054);
                    break;
                }
            }
        }
    }
}

void ChkT2::CheckKw20120Code12Companions() {
    const KwDataItem* alberta = values(kw::Jurisdiction).withCode(kAlberta).first();
    // Only the first Alberta entry is used, and its occurrence is where 20504 is expected.
    if (!alberta || isShortForm())
        return;
    RequireIn(alberta->occurrence, 20504, Report::Error, 942);
    if (!values(20663).hasValue())
        AddMessageKw(Report::Warning, 20663, 943);
    // Either keyword is enough; when both are empty the message goes to 20664.
    if (!values(20664).hasValue() && !values(22345).hasValue())
        AddMessageKw(Report::Warning, 20664, 944);
}

void ChkT2::CheckKw26488Companion() {
    for (const KwDataItem& item : values(26488).withCode(4))
        RequireBeside(item, 26489, Report::Missing, kRecommended);
}

// Two rows with one code need 21935 to tell them apart.
void ChkT2::CheckKw21920Pairs() {
    for (const KwDataItem& earlier : values(21920)) {
        for (const KwDataItem& later : values(21920).from(earlier).withCode(earlier.code())) {
            // The list taken from the earlier row can contain that row itself, so identity is
            // compared, not content. Without this a single row would count as its own double.
            // Three rows of one code form three pairs, and each row is then asked for 21935 twice.
            if (&later == &earlier)
                continue;
            RequireIn(earlier.occurrence, 21935, Report::Warning, 907);
            RequireIn(later.occurrence, 21935, Report::Warning, 907);
        }
    }
}

void ChkT2::CheckKw26151Companion() {
    for (const KwDataItem& item : values(26151).withCode(1))
        RequireIn(item.occurrence, 26155, Report::Error, taxYear() >= 2017 ? 781 : 966);
}

void ChkT2::CheckKw25100Companion() {
    ReportMissingCompanion(kw::RelatedParty, 22880, Report::Warning, 1005);
}

void ChkT2::CheckKw26826Companion() {
    ReportMissingCompanion(26826, 26827, Report::Error, 1069);
}

void ChkT2::CheckKw21990() {
    if (taxYear() != 2000)
        return;
    // Code 1 is preferred, and code 2 is looked for only when no code 1 exists. The source and
    // 21990 must come together: whichever is present alone carries the message.
    const Values source = values(20650).withCode(values(20650).holds(1) ? 1 : 2);
    if (!values(21990).hasValue())
        ReportFirst(source, Report::Problem, 1103);
    else if (!source)
        AddMessageKw(Report::Problem, 21990, 1102);
}

void ChkT2::CheckKw21609Companions() {
    if (const KwDataItem* claim = FindClaimOnPreviousYear()) {
        const KwDataItem* previous = values(kw::PriorYear).withCode(2).first();
        // The previous year's row is the natural place for the message. Without such a row the
        // claim itself carries it, so the gap is still reported.
        if (previous)
            RequireBeside(*previous, 20677, Report::Warning, 1021);
        else
            AddMessageNode(Report::Warning, *claim, 1021);
    }
    if (taxYear() >= 2000)
        ReportEachIf(values(24350).main(), LacksSecondText, Report::Warning, 1083);
}

// The value of 21609, if any, that needs the previous year's 20677.
const KwDataItem* ChkT2::FindClaimOnPreviousYear() const {
    // Codes are tried in the order given, not in the order of the entries, and the first match
    // ends the search.
    const auto firstOf = [this](Codes codes) -> const KwDataItem* {
        for (const int code : codes)
            if (const KwDataItem* claim = values(21609).withCode(code).first())
                return claim;
        return nullptr;
    };
    if (taxYear() < 2015)
        return firstOf({1, 2});
    // With codes 1 and 4 entered in 2016, a federal return that is not the first year yields the
    // claim of code 4, as 4 stands before 1. In a first year, or without a federal return, neither
    // would count.
    return filesIn(kFederal) && !isFirstYear() ? firstOf({2, 4, 1}) : firstOf({2});
}

void ChkT2::CheckKw28768Companion() {
    // Any one of the three keywords satisfies the rule; the message names 28768 only when all are
    // empty.
    if (taxYear() >= 2017 && IsOneOf(corporationType(), 1, 5, 6, 12) && filesIn(kQuebec) &&
        !values(28768).hasValue() && !values(28769).hasValue() && !values(28770).hasValue())
        AddMessageKw(Report::NamedWarning, 28768, 778);
}

void ChkT2::CheckKw26596Companion() {
    for (const KwDataItem& item : values(26596))
        if (const Values name = values(28822).in(item.occurrence); name && !name.hasValue())
            AddMessageKwNode(Report::NamedError, 28822, item, kRequired);
}

// The caller chooses the selectors: code 1 of 29646 for partnerships, codes 1 to 3 of 21603 for
// corporations. Codes 2 and 3 of 29647 are tested separately, so one selector can need both
// companions.
void ChkBusiness::CheckKw29647Companions(const Values& selectors) {
    if (taxYear() < 2025)
        return;
    for (const KwDataItem& selector : selectors) {
        if (values(29647).in(selector.occurrence).holds(2))
            RequireBeside(selector, 29442, Report::NamedError);
        if (values(29647).in(selector.occurrence).holds(3))
            RequireBeside(selector, 29889, Report::NamedError);
    }
}

void ChkT5013::CheckKw29646Rows() {
    CheckKw29647Companions(values(29646).withCode(1));
}

}  // namespace korvan
