/*
 * Implements the lookups and reporting helpers that the rules for both kinds of return are written
 * with. Lookups go by occurrence, for values that stand side by side, or by link id, for values
 * that hang under an owner. The Report and Require helpers turn the result into messages, placed
 * on an existing value or on the keyword that is absent. They hold no state of their own and read
 * the return through the base class.
 */
#include "checks/business/chk_business.h"

#include <algorithm>

#include "kernel/store/linked_rows.h"

namespace korvan {

// Items are told apart by address, so a second value with the same text as the first still counts.
const KwDataItem* ChkBusiness::SecondOf(const Values& found) {
    return found.find([first = found.first()](const KwDataItem& item) { return &item != first; });
}

bool ChkBusiness::hasAny(Keywords keywords, int occurrence) const {
    return std::ranges::any_of(keywords, [&](int keyword) { return has(keyword, occurrence); });
}

bool ChkBusiness::hasAnyRow(Keywords keywords, const KwDataItem& item) const {
    return std::ranges::any_of(keywords, [&](int keyword) { return rows(keyword, item).first() != nullptr; });
}

const KwDataItem* ChkBusiness::ownerValue(const KwDataItem& row) const {
    const std::optional<tagKwDataIdx_s> at = owner(row.linkId);
    return at ? taxReturn().store.FindKwDataItem(*at) : nullptr;
}

// The owner is found through the link id and its index translated to a keyword number, so callers
// can compare it with the numbers used in the rules.
int ChkBusiness::ownerKeyword(const KwDataItem& row) const {
    const std::optional<tagKwDataIdx_s> at = owner(row.linkId);
    return at ? taxReturn().dictionary()[at->kwIndex].number : 0;
}

// Federal rows without a number are skipped. The result is a view of the stored text and must not
// outlive it.
std::optional<std::string_view> ChkBusiness::ownNumber() const {
    for (const KwDataItem& federal : values(kw::Jurisdiction).withCode(kFederal))
        if (const KwDataItem* number = values(kw::BusinessNumber).in(federal.occurrence).first())
            return number->value;
    return std::nullopt;
}

std::string ChkBusiness::naming(const Phrase& text, Keywords keywords) const {
    std::string filled = phrase(text);
    // Each pass fills the first %s still left, so names go in by order. The text needs a %s for
    // each keyword, since replace throws when find comes back empty-handed.
    for (const int keyword : keywords)
        filled.replace(filled.find("%s"), 2, keywordName(keyword));
    return filled;
}

void ChkBusiness::ReportFirst(const Values& found, Report type, int message, std::string_view text) {
    if (const KwDataItem* item = found.first())
        AddMessageNode(type, *item, message, text);
}

void ChkBusiness::ReportEach(const Values& found, Report type, int message, std::string_view text) {
    for (const KwDataItem& item : found)
        AddMessageNode(type, item, message, text);
}

void ChkBusiness::RequireIn(int occurrence, int keyword, Report type, int message, std::string_view text) {
    if (!has(keyword, occurrence))
        AddMessageAt(type, keyword, occurrence, 1, message, text);
}

void ChkBusiness::RequireBeside(const KwDataItem& item, int keyword, Report type, int message) {
    if (!has(keyword, item.occurrence))
        AddMessageKwNode(type, keyword, item, message);
}

void ChkBusiness::RequireUnder(const KwDataItem& item, int keyword, Report type, int message) {
    if (!rows(keyword, item))
        AddMessageKwNode(type, keyword, item, message);
}

void ChkBusiness::ReportOnLinkedRow(const KwDataItem& item, int keyword, Report type, int message) {
    const std::optional<tagKwDataIdx_s> firstRow = GetKwLinkFirstRow(taxReturn().store, item.linkId);
    // With no linked row there is no occurrence to point at, so the finding goes on the item
    // itself.
    if (!firstRow) {
        AddMessageKwNode(type, keyword, item, message);
        return;
    }
    // Combines the occurrence of the first linked row with the link id of the item, which places
    // the absent keyword on that row.
    tagKwDataIdx_s at = taxReturn().address(keyword, firstRow->occurrence);
    at.linkId = item.linkId;
    AddMessage(type, at, message);
}

void ChkBusiness::RequireTogether(int first, int second) {
    for (const KwDataItem& item : values(first))
        RequireBeside(item, second, Report::NamedError);
    for (const KwDataItem& item : values(second))
        RequireBeside(item, first, Report::NamedError);
}

}  // namespace korvan
