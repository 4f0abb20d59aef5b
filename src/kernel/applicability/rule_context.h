// The words in which a keyword's own applicability rule is written, and the tables of those rules.
//
// A rule is asked about one address. `here` looks at that address's occurrence, `atOwner` at the
// occurrence of the value that owns its row, and `values` at the whole return.
#pragma once

#include <initializer_list>
#include <span>

#include "kernel/store/tax_return.h"

namespace korvan::applicability {

class Row : public ReturnQueries {
public:
    Row(const TaxReturn& taxReturn, const tagKwDataIdx_s& at, bool byDefault)
        : ReturnQueries(taxReturn),
          at(at),
          keyword(taxReturn.dictionary()[at.kwIndex].number),
          byDefault(byDefault),
          owner_(owner(at.linkId)) {}

    const tagKwDataIdx_s at;
    const int keyword;
    // What some rules fall back on: true for a yes/no row whose selector has already let it apply.
    const bool byDefault;

    bool from(int year) const { return taxYear() >= year; }
    bool before(int year) const { return taxYear() < year; }
    bool filedIn(int bit) const { return taxReturn().IsJurisdictionSelected(bit); }

    Values here(int number) const { return values(number).in(at.occurrence); }
    Values onThisLine(int number) const { return here(number).onLine(at.line); }
    Values inThisLink(int number) const { return values(number).under(at.linkId); }
    // Occurrence 0 asks about a keyword before it has an occurrence: any will do then.
    bool holdsHere(int number, auto... codes) const {
        return values(number).inOrAnywhere(at.occurrence).holds(codes...);
    }
    // About the first value here; false without one.
    bool codeHereIs(int number, auto... codes) const { return IsOneOf(here(number).code(), codes...); }
    bool isHere(auto... numbers) const { return (static_cast<bool>(here(numbers)) || ...); }

    bool hasOwner() const { return owner_.has_value(); }
    int ownerKeyword() const { return owner_ ? taxReturn().dictionary()[owner_->kwIndex].number : 0; }
    // No values without an owner.
    Values atOwner(int number) const {
        return values(owner_ ? number : 0).in(owner_ ? owner_->occurrence : 0);
    }
    Values onOwnersLine(int number) const { return atOwner(number).onLine(owner_ ? owner_->line : 0); }
    // The first of these linked rows whose owner stands in the occurrence.
    const KwDataItem* rowOwnedIn(int occurrence, const Values& rows) const {
        return rows.find(
            [&](const KwDataItem& row) { return owner(row.linkId) && ownerOccurrence(row) == occurrence; });
    }
    bool ownsHere(const Values& rows) const { return rowOwnedIn(at.occurrence, rows) != nullptr; }

    bool isElsewhere(auto... numbers) const {
        return (values(numbers).any([&](const KwDataItem& item) {
            return item.occurrence != at.occurrence;
        }) || ...);
    }
    bool oneOccurrenceOnly() const { return !isElsewhere(keyword); }

private:
    std::optional<tagKwDataIdx_s> owner_;
};

struct Rule {
    std::initializer_list<int> keywords;
    bool (*applies)(const Row&);
};

// By the band of the keyword's number; a trust also has many keywords of the individual's band.
std::span<const Rule> IndividualRules();
std::span<const Rule> BusinessRules();
std::span<const Rule> TrustRules();

// Rules that keywords of several bands share.
bool OneOccurrenceOnly(const Row& row);
bool OncePerKindOfOccurrence(const Row& row);
bool OnceAmongKinds1_5_8(const Row& row);
bool Kw13607Allows(const Row& row);
// The code that tells the kind of an occurrence, from whichever keyword the return type keeps it in.
int KindOfOccurrence(const Row& row, int occurrence);
// Whether another occurrence that has the row's keyword is of one of these kinds.
bool IsInOtherOfKind(const Row& row, std::initializer_list<int> kinds);

}  // namespace korvan::applicability
