// When the keywords of the trust's own band apply.
#include "kernel/applicability/rule_context.h"
#include "kernel/text/dates.h"

namespace korvan::applicability {
namespace {

// The first test is needed because codeHereIs is false without a value, which on its own would
// read as "not 36".
bool IsHereButNot36(const Row& r, int keyword) {
    return r.here(keyword) && !r.codeHereIs(keyword, 36);
}

bool Kw30383Applies(const Row& r) {
    if (r.holdsHere(30382, 2))
        return true;
    const int province = r.values(kw::TrustProvince).code();
    // Keyword 12521 uses the individual's codes, where 1 is what TrustCodeOf turns into the
    // trust's 2; that is why it is tested for 1 and the trust's own keywords for 2. Province 19
    // counts only if 30305 holds 2 somewhere in the return.
    const bool inQuebec = province == 2 || (province == 19 && r.values(30305).holds(2)) ||
                          r.values(12521).holds(1) || r.values(12489).holds(2);
    // Being in Quebec is not enough: a 30226 or 30263 row must also have its owner in this
    // occurrence.
    return inQuebec && (r.ownsHere(r.values(30226)) || r.ownsHere(r.values(30263)));
}

bool Kw30705Applies(const Row& r) {
    const KwDataItem* owner = r.here(13635).first();
    if (!owner)
        return false;
    // Until 2021 the row is looked for under the link of the first 13635 here; from 2022 any link
    // will do whose owner stands in this occurrence. A 13635 is needed in both cases.
    const KwDataItem* row = r.before(2022) ? r.values(13613).under(owner->linkId).first()
                                           : r.rowOwnedIn(r.at.occurrence, r.values(13613));
    // Only the first row found is judged: with codes 2 and then 1 the keyword does not apply.
    return row && row->code() == 1;
}

bool ProvinceIs2_18_19(const Row& r) {
    // Reads occurrence 1, whichever occurrence the row itself stands in.
    return IsOneOf(r.values(kw::TrustProvince).in(1).code(), 2, 18, 19);
}

bool Kw30923Applies(const Row& r) {
    const auto qualifies = [&](const KwDataItem& item) {
        return r.values(30068).in(item.occurrence).holds(1, 2, 3, 4, 5);
    };
    // Code 35 in 30243 is enough in any year. From 2024 a 30929 with code 35 also serves, if 30068
    // holds 1 to 5 in that same occurrence: a 35 in occurrence 3 needs the 30068 of occurrence 3.
    return r.values(30243).holds(35) || (r.from(2024) && r.values(30929).withCode(35).any(qualifies));
}

bool Kw30971Applies(const Row& r) {
    // For 2017 keyword 30971 goes by codes 3 and 4 of the owner's 30944, and from 2018 by 6 and 4.
    // Keyword 31066 shares the rule but has no 2017 case, so it starts in 2018.
    if (r.keyword == 30971 && r.taxYear() == 2017)
        return r.isT3() && r.atOwner(30944).holds(3, 4);
    return r.isT3() && r.from(2018) && r.atOwner(30944).holds(6, 4);
}

// clang-format off
const Rule kRules[] = {
    {{30042}, [](const Row& r) { return r.codeHereIs(30243, 13); }},
    {{30044}, [](const Row& r) { return !r.codeHereIs(30243, 20); }},
    {{30059}, [](const Row& r) { return r.isT3() && r.from(2017) && !r.values(30243).holds(19); }},
    {{30124, 30131, 30230}, [](const Row& r) { return !r.here(30146); }},
    {{30127}, [](const Row& r) { return !r.here(30146).onLine(1).main(); }},
    {{30145, 30169, 30171, 30173, 30174, 30282}, [](const Row& r) { return r.codeHereIs(30170, 2); }},
    {{30219}, [](const Row& r) { return r.holdsHere(30382, 2); }},
    {{30226}, [](const Row& r) { return r.codeHereIs(30221, 1); }},
    {{30258}, [](const Row& r) { return r.holdsHere(30351, 2); }},
    {{30261}, [](const Row& r) { return r.codeHereIs(30170, 1); }},
    {{30263, 30266}, [](const Row& r) { return r.codeHereIs(30221, 2); }},
    {{30277, 30279, 30280, 30360}, [](const Row& r) { return IsHereButNot36(r, 30276); }},
    {{30293, 30294, 30295, 30337}, [](const Row& r) { return IsHereButNot36(r, 30292); }},
    {{30319}, [](const Row& r) { return r.ownerKeyword() != 30524 || !r.holdsHere(31401, 2, 3, 4); }},
    {{30370, 30707, 30710, 30724}, OneOccurrenceOnly},
    {{30383, 30384, 30803, 30884}, Kw30383Applies},
    {{30388, 30802}, [](const Row& r) { return !r.holdsHere(30382, 17); }},
    {{30392}, [](const Row& r) {
         // Applies freely before 2013. After that the owner's 240 must hold 2, or from 2019 either
         // 2 or 8; a row without an owner then fails, as atOwner has no values for it.
         return r.before(2013) || r.atOwner(240).holds(2) || (r.from(2019) && r.atOwner(240).holds(8));
     }},
    {{30393}, [](const Row& r) { return r.atOwner(240).code() == 2; }},
    {{30395},
     [](const Row& r) { return r.atOwner(240).code() == 2 || (r.from(2019) && r.atOwner(240).code() == 8); }},
    {{30398, 30399}, [](const Row& r) { return r.here(14525).holds(2); }},
    {{30483}, [](const Row& r) { return !r.atOwner(240).holds(2) || !r.atOwner(30311).holds(1, 2); }},
    {{30500, 30501}, [](const Row& r) { return r.holdsHere(30382, 17); }},
    {{30537, 30538, 30622}, [](const Row& r) { return !r.atOwner(240) || r.atOwner(240).code() == 2; }},
    {{30545}, [](const Row& r) { return r.ownerKeyword() != 30179 || r.holdsHere(30015, 2); }},
    {{30573}, [](const Row& r) { return r.values(30243).holds(18); }},
    {{30628}, [](const Row& r) { return r.codeHereIs(30243, 20); }},
    {{30702}, [](const Row& r) {
         // Restricts only rows owned by a 30595 that holds 7, which need a 1 in 30691. Rows of
         // other owners pass at the first test.
         return r.ownerKeyword() != 30595 || !r.atOwner(30595).holds(7) || r.holdsHere(30691, 1);
     }},
    {{30704}, [](const Row& r) { return r.holdsHere(kw::TrustProvince, 19); }},
    {{30705}, Kw30705Applies},
    {{30706}, [](const Row& r) { return r.holdsHere(12489, 2) && r.here(30616).sum() > 0; }},
    {{30708}, OncePerKindOfOccurrence},
    {{30732, 30733, 30734, 30735, 30736, 30737, 30738, 30739, 30740, 30752, 30753, 30827},
     [](const Row& r) { return r.onThisLine(30731).holds(2); }},
    {{30749}, [](const Row& r) { return r.onThisLine(30750).holds(1); }},
    {{30758},
     [](const Row& r) { return r.codeHereIs(30705, 1) && (r.codeHereIs(30798, 1) || ProvinceIs2_18_19(r)); }},
    {{30768, 30769}, [](const Row& r) { return r.values(30705).holds(1) || r.values(30706).holds(1); }},
    {{30774}, [](const Row& r) { return r.holdsHere(30778, 2); }},
    {{30784, 30785, 30786, 30788}, [](const Row& r) { return r.atOwner(240).holds(r.from(2018) ? 7 : 3); }},
    {{30789}, [](const Row& r) { return r.atOwner(240).holds(3); }},
    {{30798}, [](const Row& r) {
         // Keyword 30758 needs a 1 in this keyword, except in provinces 2, 18 and 19, where this
         // one does not apply. The two lists of provinces must stay the same, which the shared
         // function ensures. The test for a value keeps out a return with no province yet.
         return r.values(kw::TrustProvince).in(1) && !ProvinceIs2_18_19(r) && r.codeHereIs(30705, 1);
     }},
    {{30823}, [](const Row& r) {
         // The 30045 must be the first one in this occurrence, while 30039 and 30243 may stand
         // anywhere in the return.
         return r.codeHereIs(30045, 7) && r.values(30039).holds(2) && r.values(30243).holds(6);
     }},
    {{30825}, [](const Row& r) { return r.values(30039).holds(2) && r.values(30243).holds(13); }},
    {{30835}, [](const Row& r) {
         // Looks in three places: 30704 in the whole return, 14240 in this occurrence and 30705 in
         // the owner's. A row without an owner does not apply.
         return r.values(30704).holds(1) && r.codeHereIs(14240, 1) && r.atOwner(30705).holds(1);
     }},
    {{30888}, [](const Row& r) { return r.holdsHere(30691, 2); }},
    {{30910, 30932}, [](const Row& r) { return r.values(30243).holds(36); }},
    {{30923}, Kw30923Applies},
    {{30942}, [](const Row& r) {
         // Rules are found by keyword number alone, whatever the return type, so one meant only
         // for a T3 has to test for it.
         return r.isT3() && r.from(2017) && r.holdsHere(12419, 5) && r.values(30243).holds(19);
     }},
    {{30943}, [](const Row& r) { return r.isT3() && r.from(2017) && r.values(30243).holds(19); }},
    {{30971, 31066}, Kw30971Applies},
    {{30974}, [](const Row& r) { return r.isT3() && r.from(2017) && r.holdsHere(30950, 2); }},
    {{31008}, [](const Row& r) {
         // The comparison of days is strict, so the day named is itself left out and the next is
         // the first to pass.
         return r.isT3() && r.from(2017) && r.codeHereIs(30146, 1, 2) && r.codeHereIs(30241, 14) &&
                r.here(30146).dayNumber() > DateToDayNumber(21, 2, 2017);
     }},
    {{31020}, [](const Row& r) {
         // YesNoRowHasRule names 31020 with the same year and return type, so a change to either
         // condition belongs in both places.
         return r.isT3() && r.from(2018) && r.values(30243).holds(1) && r.values(30039).holds(1);
     }},
    {{31077, 31078, 31079}, Kw13607Allows},
    {{31081}, [](const Row& r) { return !r.atOwner(240).holds(2) || !r.atOwner(30311).holds(1); }},
    {{31083}, [](const Row& r) { return !r.atOwner(240).holds(3) || !r.atOwner(30311).holds(1); }},
    {{31099, 31100, 31101}, [](const Row& r) { return r.isT3() && r.from(2019) && r.atOwner(30944).holds(6); }},
    {{31102}, [](const Row& r) { return r.isT3() && r.from(2020) && r.holdsHere(12419, 2); }},
    {{31107, 31108}, [](const Row& r) { return r.inThisLink(31423).holds(5); }},
    {{31111}, [](const Row& r) { return r.isT3() && r.from(2019) && r.holdsHere(31110, 1); }},
    {{31159, 31180}, OnceAmongKinds1_5_8},
    {{31201, 31202, 31205}, [](const Row& r) { return !r.inThisLink(31200).holds(2); }},
    {{31227}, [](const Row& r) { return r.inThisLink(31199) && r.atOwner(30076).holds(5); }},
    {{31344}, [](const Row& r) { return r.holdsHere(31343, 1); }},
    {{31361, 31362, 31363, 31364, 31380},
     [](const Row& r) { return r.values(31365).holds(1) || r.values(31420).holds(1); }},
    {{31365}, [](const Row& r) {
         // One of these codes anywhere in the return is enough to rule the keyword out; a return
         // without any 30243 value keeps it. The rule for 31361 and its companions reads the value
         // of 31365, not whether 31365 applies.
         return !r.values(30243).holds(6, 7, 10, 11, 12, 13, 21, 23, 24, 25, 26, 31, 35, 36, 37);
     }},
    {{31381}, [](const Row& r) { return r.holdsHere(31376, 2); }},
};
// clang-format on

}  // namespace

std::span<const Rule> TrustRules() {
    // FindRule reads this band last, so an entry here is passed over if an earlier band already
    // has its number.
    return kRules;
}

}  // namespace korvan::applicability
