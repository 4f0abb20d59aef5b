/*
 * Turns the jurisdiction codes entered in a return into a bit mask, and tells which keywords exist
 * in those jurisdictions and which take a value for each. BuildJurisdictionMask gathers the codes
 * by the rules of the return type and stores the mask in the return. IsKwInJurisdiction and
 * GetKwJurisdictionStatus read that stored mask, so it must be rebuilt after a change to the
 * keywords it comes from, or they answer for the old jurisdictions.
 */
#include "kernel/applicability/jurisdictions.h"

#include <array>

#include "kernel/store/tax_return.h"

namespace korvan {
namespace {

constexpr std::uint32_t kEverywhere = 1;

constexpr std::uint32_t Bit(int n) {
    // Masking n keeps the shift defined for any int; 32 wraps round to bit 0.
    return 1U << (n & 31);
}

// Outside T1, code 1 is the federal jurisdiction, which every return has.
constexpr std::uint32_t ProvincialBit(int code) {
    // Code 2 gives bit 1 and code 11 gives bit 10; code 1, zero and negative codes add nothing.
    return code > 1 ? Bit(code - 1) : 0;
}

// A trust's slips name provinces by the codes of an individual's return.
constexpr int TrustCodeOf(int individualCode) {
    // Indexed by the individual's code less one: 1 gives 2 and 3 gives 5. Code 15 gives 1 and a
    // code out of range gives 0, and ProvincialBit makes no bit of either.
    constexpr std::array kCodes = {2, 3, 5, 6, 8, 9, 10, 11, 12, 13, 14, 15, 18, 19, 1, 17, 17, 16};
    return individualCode >= 1 && individualCode <= std::ssize(kCodes) ? kCodes[individualCode - 1] : 0;
}

class MaskBuilder : ReturnQueries {
public:
    using ReturnQueries::ReturnQueries;

    std::uint32_t Build() const {
        return isT1()   ? BuildJurisdictionMaskT1()
               : isT3() ? BuildJurisdictionMaskT3()
                        : BuildJurisdictionMaskT2();
    }

private:
    std::uint32_t BuildJurisdictionMaskT1() const {
        const int residence = values(kw::Province).integer();
        std::uint32_t mask = residence > 0 ? Bit(residence) : 0;
        for (const int keyword : {12521, 12765, 12835, 13641, 12469, 13361})
            for (const KwDataItem& item : values(keyword))
                mask |= item.code() > 0 ? Bit(item.code()) : 0;
        return mask;
    }

    // For partnerships too.
    std::uint32_t BuildJurisdictionMaskT2() const {
        std::uint32_t mask = 0;
        for (const int keyword : {kw::Jurisdiction, 26155})
            for (const KwDataItem& item : values(keyword))
                mask |= ProvincialBit(item.integer());
        // A return that names only code 1 has an empty mask too, and so also falls back on its
        // address.
        return mask != 0 ? mask : ProvinceOfFirstAddress(20170, 20200);
    }

    std::uint32_t BuildJurisdictionMaskT3() const {
        std::uint32_t mask = 0;
        for (const KwDataItem& item : values(kw::TrustProvince))
            mask |= ProvincialBit(item.code());
        if (taxYear() >= 2013) {
            for (const KwDataItem& item : values(12489))
                mask |= ProvincialBit(item.code());
            for (const KwDataItem& item : values(12521))
                mask |= ProvincialBit(TrustCodeOf(item.code()));
            // A row counts only if 12002 holds 7 in the occurrence of the row's owner.
            for (const KwDataItem& row : values(13613))
                if (values(12002).in(ownerOccurrence(row)).holds(7))
                    mask |= ProvincialBit(TrustCodeOf(row.code()));
        }
        return mask != 0 ? mask : ProvinceOfFirstAddress(30062, 30015);
    }

    // Takes the first address whose kind is 1 and reads the province in the same occurrence.
    // Without such an address or a positive province code the mask stays empty.
    std::uint32_t ProvinceOfFirstAddress(int addressKind, int province) const {
        const KwDataItem* address =
            values(addressKind).find([](const KwDataItem& item) { return item.integer() == 1; });
        const int code = address ? values(province).in(address->occurrence).integer() : 0;
        return code > 0 ? Bit(code - 1) : 0;
    }
};

}  // namespace

void BuildJurisdictionMask(TaxReturn& taxReturn) {
    taxReturn.jurisdictionMask = MaskBuilder(taxReturn).Build();
}

// Takes a bit number, not a mask. A keyword that has only the "everywhere" bit gives false for bit
// 1.
bool KwHasJurisdiction(const TaxReturn& taxReturn, int bit, int kwIndex) {
    return (taxReturn.dictionary()[kwIndex].jurisdictions & Bit(bit)) != 0;
}

bool IsKwInJurisdiction(const TaxReturn& taxReturn, int kwIndex) {
    const KeywordDefinition& keyword = taxReturn.dictionary()[kwIndex];
    // Adding the "everywhere" bit lets keywords common to all jurisdictions pass even when the
    // return's mask is empty.
    const bool exists = (keyword.jurisdictions & (kEverywhere | taxReturn.jurisdictionMask)) != 0;
    const int year = taxReturn.taxYear();

    if (taxReturn.returnType() == ReturnType::T1 && IsOneOf(keyword.number, 14178, 14733)) {
        const int province = taxReturn.values(kw::Province).integer();
        return exists &&
               (keyword.number == 14733 ? province == 2 : province == 11 || (province == 12 && year >= 2004));
    }
    // The province alone decides here, whatever the keyword's own mask says: 13 passes for 2023
    // but not for 2024.
    if (taxReturn.returnType() == ReturnType::T3 && keyword.number == 30249 && year >= 2013) {
        const int province = taxReturn.values(kw::TrustProvince).integer();
        return IsOneOf(province, 3, 14, 15) || (province == 13 && year < 2024);
    }
    return exists || (taxReturn.returnType() == ReturnType::T3 && keyword.number == 14580);
}

JurisdictionStatus GetKwJurisdictionStatus(const TaxReturn& taxReturn, int kwIndex) {
    using enum JurisdictionStatus;
    const KeywordDefinition& keyword = taxReturn.dictionary()[kwIndex];
    // The order decides which reason is given: a T1 for 1993 with an empty mask is TooEarly, not
    // NoJurisdiction.
    if (taxReturn.returnType() == ReturnType::T1 && taxReturn.taxYear() < 1994)
        return TooEarly;
    if (taxReturn.jurisdictionMask == 0)
        return NoJurisdiction;
    if (!keyword.isSplitByJurisdiction())
        return NotSplit;
    return (keyword.jurisdictions & taxReturn.jurisdictionMask) != 0 ? Split : SplitElsewhere;
}

}  // namespace korvan
