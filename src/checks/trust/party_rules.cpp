// The persons behind a trust, whom its return must list, locate and identify from 2023 on.
#include <algorithm>

#include "checks/trust/chk_t3.h"

namespace korvan {
namespace {

constexpr int kIncomplete = 723;
constexpr int kNotIdentified = 328;

// Code 3 is absent, so a party answered with 3 is neither checked for details nor counted as
// listed.
constexpr int kReportedCodes[] = {1, 2, 4, 5};
constexpr int kEntityIdentifiers[] = {30143, 30887, 31415, 31416, 31417};

}  // namespace

// A missing entry is reported on the first keyword of its list; 0 fills a list up.
struct ChkT3::Party {
    int keyword;
    // Otherwise it is the keyword whose first item in the party's occurrence owns the name and
    // address rows.
    int rowsOwner;  // 0 when the names and the address stand beside the party's keyword
    // One entered keyword of a list satisfies that list.
    std::array<int, 2> names;
    std::array<int, 3> address;
    std::array<int, 6> identifiers;
};

void ChkT3::CheckT3Parties() {
    static constexpr Party kParties[] = {
        {31362, 30062, {30015, 30016}, {30018, 30019, 30017}, {30470, 31388, 31389, 31390, 31379, 31391}},
        {31363, 0, {30015, 30016}, {30018, 30019, 30017}, {30522, 31397, 31399, 31398, 31396, 31400}},
        {31364, 0, {30778, 31405}, {30780, 30779}, {30773, 31394, 31382, 31393, 31404, 31403}},
        {31380, 0, {31376, 31413}, {31378, 31377}, {31407, 31408, 31409, 31410, 31411, 31412}},
        {31361, 30139, {30015, 30016}, {30018, 30017}, {30141, 30143, 30887, 31398, 31396, 31400}},
    };

    // These entries and the ones below are demanded for every tax year; only what follows the year
    // test starts in 2023.
    for (const int keyword : {kw::LastName, kw::TrustProvince, 30039})
        if (values(keyword).isBlank())
            AddMessageKw(Report::NamedError, keyword, kRequired);
    RequireBeside(values(31395).withCode(1), 30486, Report::NamedError, kRequired);
    // An item without an owner under 30524 is passed over, and 30217 must stand in the item's own
    // occurrence to count.
    for (const KwDataItem& item : values(31401).withCode(1))
        if (ownerOf(item, 30524) && !values(30217).in(item.occurrence))
            AddMessageKwNode(Report::NamedError, 30217, item, kRequired);
    RequireBeside(values(31402).withCode(1), 30772, Report::NamedError, kRequired);

    if (taxYear() < 2023)
        return;
    CheckPartiesAreListed();
    for (const Party& party : kParties)
        for (const KwDataItem& item : values(party.keyword).withCode(kReportedCodes)) {
            CheckPartyAddress(party, item);
            if (party.keyword == 31361)
                CheckBeneficiaryIdentified(party, item);
            else
                CheckPartyIdentified(party, item);
        }
}

// Looks at the lists as a whole, and only when 31366 or 31367 holds 1 and 31368 is empty.
void ChkT3::CheckPartiesAreListed() {
    if (!(values(31366).holds(1) || values(31367).holds(1)) || values(31368).hasValue())
        return;
    const auto noneHolds = [&](std::initializer_list<int> keywords, const auto& codes) {
        return std::ranges::none_of(keywords, [&](int keyword) { return values(keyword).holds(codes); });
    };
    const Values filing = values(31365);
    // An answer of 3 takes both this test and the next, so with nothing listed it gives two
    // warnings; 2 gives only this one and 1 only the Quebec one. As holds() has matched, first()
    // has an item to point at.
    if (filing.holds(2, 3) && noneHolds({31362, 31364, 31380, 31361, 31363}, kReportedCodes))
        AddMessageNode(Report::NamedWarning, *filing.first(), 327);
    if (filing.holds(1, 3) && noneHolds({31444, 31445, 31446, 31447, 31443}, 1))
        AddMessageNode(Report::NamedWarning, *filing.first(), 327, phrase({" for Quebec", " pour Québec"}));
}

// Gives one warning at most for a party: the address is looked at only once a name is found.
void ChkT3::CheckPartyAddress(const Party& party, const KwDataItem& item) {
    const KwDataItem* anchor =
        party.rowsOwner == 0 ? &item : values(party.rowsOwner).in(item.occurrence).first();
    // Without the owning row there is nothing to attach a warning to, so the party is left to the
    // identification check.
    if (!anchor)
        return;
    const auto isEntered = [&](int keyword) {
        return (party.rowsOwner == 0 ? values(keyword).in(item.occurrence) : rows(*anchor, keyword))
                   .first() != nullptr;
    };
    if (std::ranges::none_of(party.names, isEntered))
        AddMessageKwNode(Report::Warning, party.names.front(), *anchor, kIncomplete);
    else if (std::ranges::none_of(party.address, isEntered))
        AddMessageKwNode(Report::Warning, party.address.front(), *anchor, kIncomplete);
}

void ChkT3::CheckPartyIdentified(const Party& party, const KwDataItem& item) {
    if (std::ranges::none_of(party.identifiers,
                             [&](int keyword) { return anyIn(item.occurrence, {keyword}); }))
        AddMessageKwNode(Report::Warning, party.identifiers.front(), item, kNotIdentified);
}

void ChkT3::CheckBeneficiaryIdentified(const Party& party, const KwDataItem& item) {
    const Values kind = values(kw::Beneficiary).in(item.occurrence);
    // Either of these two in the occurrence settles the matter, whatever the kind of beneficiary.
    if (!kind || anyIn(item.occurrence, {30143, 30887}))
        return;
    using Keywords = std::span<const int>;
    // The span lets lists of five and six keywords share one type. For kind 5 an entry in 31415
    // counts and one in 31398 does not; for kind 1 it is the other way round.
    const Keywords identifiers =
        IsOneOf(kind.integer(), 5, 6, 9, 10) ? Keywords(kEntityIdentifiers) : party.identifiers;
    const KwDataItem* name = values(party.rowsOwner).in(item.occurrence).first();
    // A missing name row is itself reported here, unlike in CheckPartyAddress, because identifiers
    // are sought only among the rows of that name.
    if (!name || std::ranges::none_of(identifiers, [&](int keyword) { return rows(*name, keyword).first(); }))
        AddMessageKwNode(Report::Warning, kw::Beneficiary, item, kNotIdentified);
}

}  // namespace korvan
