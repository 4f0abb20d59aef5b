// When the keywords of corporations and partnerships apply.
#include "kernel/applicability/rule_context.h"

namespace korvan::applicability {
namespace {

// Code 1 or 8 in 20530 is enough by itself, and code 1 in 27036 is enough whatever 20530 holds.
// The rule for 20551 and 20570 puts a test of 20560 in front of this one, so a change here reaches
// six keywords.
bool Kw20530Or27036Allows(const Row& r) {
    return r.codeHereIs(20530, 1, 8) || r.codeHereIs(27036, 1);
}

// The code in 20530 picks the filing test, and the last line takes the codes that the earlier ones
// left. Code 3 passes with no filing test, code 1 passes when filed in 10, and code 4 passes when
// filed in 8, or in 10 if 27036 has code 1.
bool Kw20620Applies(const Row& r) {
    // Without this exit the last line could accept a row that has no 20530 at all, on filedIn(8)
    // alone.
    if (!r.here(20530))
        return false;
    if (r.codeHereIs(20530, 3, 5, 6, 7))
        return true;
    if (r.codeHereIs(20530, 1, 8))
        return r.filedIn(10);
    return r.filedIn(8) || (r.codeHereIs(27036, 1) && r.filedIn(10));
}

// The year is a parameter because some rules bring this test in for 2022 and others for 2023. For
// earlier years the answer is false, which leaves the rules that negate it open.
bool IsProperty14(const Row& r, int sinceYear) {
    return r.from(sinceYear) && r.isBusiness() && r.codeHereIs(21050, 14);
}

bool IsProperty14With22091(const Row& r, int sinceYear, int code) {
    return IsProperty14(r, sinceYear) && r.codeHereIs(22091, code);
}

// Property 14 from 2022 on is refused with code 2 in 22091, and on a return of type limitedIn also
// once the keyword is here. So 28892 is held to one on a T2 but not on a T5013, and 29310 the
// other way round.
bool OnceForProperty14(const Row& r, ReturnType limitedIn) {
    return !IsProperty14(r, 2022) ||
           (!r.codeHereIs(22091, 2) && (r.returnType() != limitedIn || !r.here(r.keyword)));
}

// Kind 3 on a T5013 from 2015 is let through before the once-per-kind test is asked, so it may
// repeat. The order of the two operands is free; the year and type limits are not, since without
// them kind 3 would repeat on a T2 as well.
bool OncePerKindSaveKind3(const Row& r) {
    return (r.isT5013() && r.from(2015) && KindOfOccurrence(r, r.at.occurrence) == 3) ||
           OncePerKindOfOccurrence(r);
}

// The limit to one occurrence binds all return types. The test of 26370 is added only on a T5013
// from 2015, so a T2 of kind 3 still passes with its one occurrence.
bool OnceAndForPartnershipKinds1_5(const Row& r) {
    return r.oneOccurrenceOnly() && (!r.isT5013() || r.before(2015) || r.holdsHere(26370, 1, 5));
}

// Goes from the row up to its owner, and compares occurrence and line. A row whose link leads to
// no owner gives an empty optional and counts as no match.
bool HasRowOwnedBy(const Row& r, int keyword, const KwDataItem& owner) {
    return r.values(keyword).any([&](const KwDataItem& row) {
        const std::optional at = r.owner(row.linkId);
        return at && at->occurrence == owner.occurrence && at->line == owner.line;
    });
}

// Only one owner with code 5 may have these rows.
bool Kw27564Applies(const Row& r) {
    // With no owner, or an owner of another code than 5, nothing is limited. Otherwise a row of
    // 27564, 27565 or 27567 under a different code 5 owner closes all three keywords here, not
    // just the one that is used there.
    const KwDataItem* owner = r.onOwnersLine(27540).first();
    return !owner || owner->code() != 5 || !r.values(27540).withCode(5).any([&](const KwDataItem& other) {
        // The owner is left out by address, so that its own rows don't close the keywords to it.
        // This needs both lookups to hand out the same stored item; copies would never compare
        // equal.
        return &other != owner && (HasRowOwnedBy(r, 27564, other) || HasRowOwnedBy(r, 27565, other) ||
                                   HasRowOwnedBy(r, 27567, other));
    });
}

// Owners with code 14 or 15 get a single 27577. Here the owner's own row is what closes the
// keyword, unlike in Kw27564Applies, where only the rows of other owners do.
bool Kw27577Applies(const Row& r) {
    const KwDataItem* owner = r.onOwnersLine(27540).first();
    return !owner || !IsOneOf(owner->code(), 14, 15) || !HasRowOwnedBy(r, 27577, *owner);
}

// Given that 27779 holds a code that excludes the keyword; before 2010 that took 27778 as well.
bool Kw27779Excludes(const Row& r) {
    // The caller tests the code in 27779 first, because this function doesn't look at it. In 2009,
    // code 1 there closes 27781 only if 27778 also holds 3; in 2010 the code alone does.
    return r.from(2010) || (r.atOwner(27778) && r.holdsHere(27778, 3));
}

bool Kw28165Applies(const Row& r) {
    if (!r.isT2() || r.before(2015))
        return true;
    // Two steps: find the 28165 rows under the 27309 owner's link, then look at all 28165 rows in
    // the occurrence of each. A code 1 or 2 therefore closes the keyword even when it stands in a
    // row of that occurrence that hangs from another link.
    return !r.atOwner(27309).any([&](const KwDataItem& owner) {
        return r.values(28165).under(owner.linkId).any([&](const KwDataItem& row) {
            return r.values(28165).in(row.occurrence).holds(1, 2);
        });
    });
}

// All four conditions must hold before a keyword is excluded. The codes are passed through to
// holds, so that one function serves both the rule from 2015 with six codes and the rule from 2016
// with just 9 and 10.
bool Kw27285Excludes(const Row& r, int sinceYear, auto... codes) {
    return r.isT2() && r.from(sinceYear) && r.onOwnersLine(27289).holds(1) &&
           r.atOwner(27285).holds(codes...);
}

bool Has28877Under(const Row& r, int owner) {
    // The cast makes the lambda return whether there are rows, and not the set of rows itself.
    return r.here(owner).withCode(2).any(
        [&](const KwDataItem& item) { return static_cast<bool>(r.values(28877).under(item.linkId)); });
}

// The first property code that has an answer gives it.
bool Kw28881Applies(const Row& r) {
    if (!(r.isT2() && r.from(2018)) && !(r.isT5013() && r.from(2019)))
        return false;
    const bool inQuebec = r.values(kw::Jurisdiction).holds(2);
    // The order of the properties matters. A property decides only if its code is listed and the
    // rows tested with it are here; otherwise the loop goes on to the next one.
    for (const KwDataItem& property : r.here(21050)) {
        const int code = property.code();
        // Code 52 always ends the search, also with a no, so properties after it are not looked
        // at.
        if (code == 52)
            return inQuebec && Has28877Under(r, r.isT2() ? 28876 : 29315);
        if (r.isT2()) {
            if (IsOneOf(code, 1, 40, 71) && r.isHere(28875))
                return true;
            // On a T2, code 61 passes in every jurisdiction, while 17 and 68 need Quebec. With 17
            // first and Quebec not selected the answer is no, even if a later property has code 1
            // and 28875 is here.
            if (IsOneOf(code, 61, 17, 68) && r.isHere(28873, 28870))
                return code == 61 || inQuebec;
        } else {
            if (IsOneOf(code, 1, 17, 40, 71) && r.isHere(29309))
                return true;
            // Unlike on a T2, code 61 needs Quebec here too, and 17 belongs to the group above,
            // which doesn't.
            if (IsOneOf(code, 61, 68, 79) && r.isHere(29314, 29291))
                return inQuebec;
        }
    }
    return false;
}

bool LinkBelongsToKind5(const Row& r, int keyword) {
    return r.inThisLink(keyword) && r.atOwner(26370).holds(5);
}

// Of each of the three owners, only one value may have a 29501 row.
bool Kw29501Applies(const Row& r) {
    // Only the owner keywords that occur in this link are checked. The link itself is skipped, so
    // a 29501 row that already stands here doesn't close its own place; one under another value of
    // the same owner keyword does.
    return std::ranges::none_of(std::array{29500, 29509, 29508}, [&](int owner) {
        return r.inThisLink(owner) && r.values(owner).any([&](const KwDataItem& other) {
            return other.linkId != r.at.linkId && r.values(29501).under(other.linkId);
        });
    });
}

// clang-format off
const Rule kRules[] = {
    {{20531, 20532, 20550, 20580}, Kw20530Or27036Allows},
    {{20551, 20570}, [](const Row& r) { return r.codeHereIs(20560, 1) && Kw20530Or27036Allows(r); }},
    {{20620}, Kw20620Applies},
    {{20950, 20960, 27159}, [](const Row& r) { return r.isHere(20900) || r.byDefault; }},
    {{21095, 21125, 21290, 28872, 28874, 29317},
     [](const Row& r) { return !IsProperty14With22091(r, 2022, 1); }},
    {{21109}, [](const Row& r) { return r.codeHereIs(20530, 8) && r.codeHereIs(27521, 2); }},
    {{21140, 21150, 21160, 21170, 21180},
     [](const Row& r) { return r.codeHereIs(21100, 6, 13) || r.byDefault; }},
    {{21320, 27867, 27871, 28175, 28513, 29460},
     [](const Row& r) { return !IsProperty14With22091(r, 2022, 2); }},
    {{21355, 21357}, [](const Row& r) { return r.isHere(21350) || r.byDefault; }},
    {{21461, 21462, 21466, 21467, 21468, 21469},
     [](const Row& r) { return r.from(2003) ? r.codeHereIs(27237, 1) : r.byDefault; }},
    {{21850}, [](const Row& r) { return !r.codeHereIs(21845, 2, 4, 7); }},
    {{21870}, [](const Row& r) { return !r.codeHereIs(21845, 1, 2, 7); }},
    {{22215, 22216, 27364}, [](const Row& r) {
         // Code 1 in 27036 helps only the four codes listed beside it. With code 3 in 20530 it
         // changes nothing, which is why Kw20530Or27036Allows can't be used here.
         return r.codeHereIs(20530, 1, 8) || (r.codeHereIs(20530, 4, 5, 7, 9) && r.codeHereIs(27036, 1));
     }},
    {{22504}, [](const Row& r) { return r.holdsHere(22503, 1) || r.holdsHere(27785, 1); }},
    {{22696, 23697, 23698},
     [](const Row& r) { return (r.before(2008) && r.codeHereIs(22693, 6, 9)) || r.byDefault; }},
    {{22785}, [](const Row& r) { return r.before(2021) || !r.here(22785) || !r.codeHereIs(22780, 2, 3, 8); }},
    {{23093}, [](const Row& r) { return r.holdsHere(27420, 1); }},
    {{23096, 27421, 27422, 27423}, [](const Row& r) { return r.before(2022) || r.holdsHere(27420, 2, 3); }},
    {{23160}, [](const Row& r) { return r.holdsHere(23100, 1) || r.holdsHere(27785, 1); }},
    {{24195, 24197, 27160}, [](const Row& r) { return r.isHere(24190) || r.byDefault; }},
    {{25282, 26079, 26085, 27529, 28084}, [](const Row& r) { return r.before(2017) || r.oneOccurrenceOnly(); }},
    {{26086}, [](const Row& r) {
         // The second 26085 test is reached only when such a row exists. No 26085 leaves 26086
         // open, code 2 does too, and another code closes it.
         return r.before(2017) || (r.oneOccurrenceOnly() && (!r.values(26085) || r.values(26085).code() == 2));
     }},
    {{26380}, [](const Row& r) {
         return r.isT2() && r.from(2016) &&
                (r.values(20500).holds(2) || (r.values(20080).holds(7) && r.values(27355).holds(2, 26)));
     }},
    {{26666}, [](const Row& r) {
         // Code 1 closes the keyword on both business types, code 17 only on a T5013. So a T2
         // property with code 17 keeps it.
         return r.before(2017) || !r.isBusiness() ||
                !(r.codeHereIs(21050, 1) || (r.isT5013() && r.codeHereIs(21050, 17)));
     }},
    {{26971, 27886, 28124, 28158, 28397, 28521, 28522, 28820, 28821, 28826, 28827, 29176}, OneOccurrenceOnly},
    {{27008, 27009}, [](const Row& r) { return r.values(20290) && r.values(20290).code() != 9; }},
    {{27076, 28178, 28484, 28634}, [](const Row& r) { return !r.isElsewhere(27076, 28178, 28484, 28634); }},
    {{27082}, [](const Row& r) { return r.holdsHere(27105, 3, 9); }},
    {{27123, 27305, 29094},
     [](const Row& r) { return !r.isT5013() || r.before(2018) || r.values(27304).holds(5, 6, 7, 9); }},
    {{27173}, [](const Row& r) { return r.codeHereIs(21845, 2, 4); }},
    {{27238, 27246, 27247, 27249, 27254, 27815},
     [](const Row& r) { return r.from(2003) ? r.codeHereIs(27237, 2, 3) : r.byDefault; }},
    {{27281}, [](const Row& r) { return r.from(2003) && r.before(2012) ? !r.values(27281) : r.byDefault; }},
    {{27282, 27283},
     [](const Row& r) { return r.from(2003) && r.before(2012) ? !r.values(27281).holds(2) : r.byDefault; }},
    {{27323}, [](const Row& r) { return r.holdsHere(22140, 5); }},
    {{27331, 27346}, [](const Row& r) {
         // The two keywords share one place: a row of either, anywhere in the return, closes both.
         // From 2016 code 1 in 27335 does so as well.
         return !r.values(27331) && !r.values(27346) && (r.before(2016) || !r.holdsHere(27335, 1));
     }},
    {{27334}, [](const Row& r) { return r.taxYear() != 2016 || !r.isT5013() || r.holdsHere(27335, 1); }},
    {{27335, 27431}, [](const Row& r) { return r.values(27304).holds(2, 6); }},
    {{27354}, [](const Row& r) { return r.values(20290).code() != 17; }},
    {{27366, 28519}, OncePerKindSaveKind3},
    {{27377, 27378}, [](const Row& r) { return r.atOwner(27309).holds(4) && r.atOwner(27326).holds(4); }},
    {{27397}, [](const Row& r) { return r.values(20080).holds(11, 18); }},
    {{27399}, [](const Row& r) {
         // Codes 0, 1 and 2 don't count as another province. Jurisdictions 2 and 4 together pass
         // through the 4, but 1 and 2 together don't.
         const auto isOtherProvince = [](const KwDataItem& item) { return !IsOneOf(item.code(), 0, 1, 2); };
         return r.here(20507).holds(1) && r.values(kw::Jurisdiction).any(isOtherProvince);
     }},
    {{27418}, [](const Row& r) { return r.before(2022) || r.holdsHere(27417, 1, 2, 3); }},
    {{27460}, [](const Row& r) { return r.atOwner(27424).code() == 1; }},
    {{27484}, [](const Row& r) { return r.holdsHere(27273, 8, 9); }},
    {{27523}, [](const Row& r) { return r.here(27504).holds(1, 3); }},
    {{27526}, [](const Row& r) {
         // The return's own 27525 goes before the global setting, which is read only if there is
         // no such row. With 7 in the setting and 3 in 27525 the keyword applies.
         return (r.values(27525) ? r.values(27525).code() : r.taxReturn().globals().setupByte5774) != 7;
     }},
    {{27530}, [](const Row& r) { return r.from(2011) || r.holdsHere(27529, 1); }},
    {{27542, 27543, 27544, 27545, 27546, 27547, 27569, 27973, 27974, 27988, 27989},
     [](const Row& r) { return !r.codeHereIs(27987, 1, 2, 4); }},
    {{27564, 27565, 27567}, Kw27564Applies},
    {{27577}, Kw27577Applies},
    {{27600, 28931},
     [](const Row& r) { return !r.isT2() || !r.codeHereIs(26370, 3) || !IsInOtherOfKind(r, {3}); }},
    {{27616, 27628}, [](const Row& r) { return r.onOwnersLine(26158).code() != 1; }},
    {{27633, 27638, 27639}, [](const Row& r) { return !r.codeHereIs(26158, 1); }},
    {{27661}, [](const Row& r) { return r.holdsHere(27521, 4); }},
    {{27682}, [](const Row& r) { return r.before(2025) || !r.isHere(27885, 27884); }},
    {{27730, 27732}, [](const Row& r) { return !r.atOwner(26158) || !r.holdsHere(26158, 1); }},
    {{27750, 27751}, [](const Row& r) { return !r.holdsHere(27748, 1, 3); }},
    {{27761, 27762}, [](const Row& r) { return !r.holdsHere(27759, 2, 4); }},
    {{27781}, [](const Row& r) { return !r.holdsHere(27779, 1) || !Kw27779Excludes(r); }},
    {{27782}, [](const Row& r) { return r.before(2010) || !r.holdsHere(27779, 1); }},
    {{27783}, [](const Row& r) { return !r.holdsHere(27779, 2, 3, 4) || !Kw27779Excludes(r); }},
    {{27786, 27806, 27807, 28515}, [](const Row& r) { return !r.values(r.keyword); }},
    {{27795, 27796, 27797}, [](const Row& r) {
         // The bounds are exclusive, so the open codes are those below 1, then 5, 6, 73, 93 to
         // 302, and 601 upwards. Closed are 1 to 4, 7 to 72, 74 to 92 and 303 to 600.
         const int code = r.here(23200).code();
         return code < 1 || IsOneOf(code, 5, 6, 73) || (code > 92 && code < 303) || code > 600;
     }},
    {{27812, 28313, 28314, 28819},
     [](const Row& r) { return r.before(2017) || !r.isElsewhere(27812, 28313, 28314, 28819); }},
    {{27929, 27932}, [](const Row& r) { return r.before(2014) && r.codeHereIs(28181, 2); }},
    {{27972}, [](const Row& r) { return r.values(20290).holds(17) && r.filedIn(8); }},
    {{27978, 27979, 27993}, [](const Row& r) { return !r.codeHereIs(27991, 2); }},
    {{27994, 27995}, [](const Row& r) { return !r.codeHereIs(27991, 1); }},
    {{28057}, [](const Row& r) { return r.isHere(28056); }},
    {{28082}, [](const Row& r) { return r.holdsHere(28081, 3); }},
    {{28165}, Kw28165Applies},
    {{28182, 28183}, [](const Row& r) { return r.codeHereIs(28181, 1); }},
    {{28274}, [](const Row& r) { return !r.isHere(28007, 28008); }},
    {{28286}, [](const Row& r) { return r.before(2010) || r.holdsHere(27779, 1); }},
    {{28312, 29192, 29194}, [](const Row& r) { return r.atOwner(29178).holds(1); }},
    {{28346}, [](const Row& r) { return r.isT2() && r.from(2018) && r.holdsHere(22140, 4); }},
    {{28378, 28379, 28963, 28964}, OnceAmongKinds1_5_8},
    {{28420}, [](const Row& r) { return r.values(27640).hasValue(); }},
    {{28520, 29296}, OnceAndForPartnershipKinds1_5},
    {{28547}, [](const Row& r) { return r.holdsHere(28546, 1) && r.atOwner(28543).holds(1); }},
    {{28548}, [](const Row& r) { return r.holdsHere(28546, 2, 3, 4) && r.atOwner(28543).holds(1); }},
    {{28549}, [](const Row& r) { return r.holdsHere(28546, 5) && r.atOwner(28543).holds(1); }},
    {{28691, 28692, 28693, 28695}, [](const Row& r) { return !Kw27285Excludes(r, 2015, 2, 4, 7, 8, 9, 10); }},
    {{28704}, [](const Row& r) {
         return !r.isT2() || r.before(2016) || (r.values(28703).holds(1) && r.values(28702).holds(2));
     }},
    {{28761}, [](const Row& r) { return !Kw27285Excludes(r, 2016, 9, 10); }},
    {{28800}, [](const Row& r) {
         return !r.isT2() || r.before(2017) || (r.oneOccurrenceOnly() && r.holdsHere(26570, 6, 8, 9));
     }},
    {{28801}, [](const Row& r) {
         // Kind 8 counts only from 2021: a T2 for 2020 with kind 8 is refused, the same one for
         // 2021 passes if it has one occurrence.
         const bool kindAllows = r.holdsHere(26370, 1, 5) || (r.from(2021) && r.holdsHere(26370, 8));
         return !r.isT2() || r.before(2017) || (r.oneOccurrenceOnly() && kindAllows);
     }},
    {{28881}, Kw28881Applies},
    {{28892}, [](const Row& r) { return OnceForProperty14(r, ReturnType::T2); }},
    {{28938}, [](const Row& r) { return r.here(28570).count() == 5; }},
    {{29005},
     [](const Row& r) { return !r.isT5013() || (r.holdsHere(29004, 2, 3, 4) && r.atOwner(29000).holds(1)); }},
    {{29006}, [](const Row& r) { return !r.isT5013() || (r.holdsHere(29004, 5) && r.atOwner(29000).holds(1)); }},
    {{29012}, [](const Row& r) { return !r.isT5013() || (r.holdsHere(29004, 1) && r.atOwner(29000).holds(1)); }},
    {{29015, 29016, 29019}, [](const Row& r) { return !r.inThisLink(29014).holds(2); }},
    {{29039}, [](const Row& r) { return LinkBelongsToKind5(r, 29009); }},
    {{29066, 29105}, [](const Row& r) {
         return r.isT2() && r.from(2025) && r.onOwnersLine(29649) && r.holdsHere(29102, 1, 2, 3);
     }},
    {{29068, 29070, 29071, 29072, 29073}, [](const Row& r) { return r.before(2024) || r.oneOccurrenceOnly(); }},
    {{29069},
     [](const Row& r) { return r.before(2024) || (r.oneOccurrenceOnly() && !r.values(29068).holds(1)); }},
    {{29118}, [](const Row& r) { return !r.isT5013() || r.before(2020) || r.values(26150).holds(1, 3, 4); }},
    {{29152}, [](const Row& r) { return r.isHere(29148) && r.holdsHere(29295, 1); }},
    {{29245, 29608}, [](const Row& r) { return r.atOwner(29178).holds(2); }},
    {{29277, 29278}, [](const Row& r) { return r.values(29279).holds(2); }},
    {{29299}, [](const Row& r) { return r.values(27325).holds(1); }},
    {{29310}, [](const Row& r) { return OnceForProperty14(r, ReturnType::T5013); }},
    {{29378, 29381, 29403}, [](const Row& r) { return !r.inThisLink(29377).holds(2); }},
    {{29400}, [](const Row& r) { return LinkBelongsToKind5(r, 29404); }},
    {{29501}, Kw29501Applies},
    {{29508, 29509}, [](const Row& r) {
         // The comparison is strict because it asks for room for one more row. With a limit of 2,
         // one row leaves the keyword open and the second closes it.
         return r.values(r.keyword).count() < r.taxReturn().dictionary().limits(r.at.kwIndex).count;
     }},
    {{29549}, [](const Row& r) { return !r.isT2() || !IsProperty14With22091(r, 2023, 2); }},
    {{29633, 29634}, [](const Row& r) { return !r.atOwner(29178) || r.atOwner(29178).code() == 2; }},
    {{29642}, [](const Row& r) { return !IsProperty14With22091(r, 2023, 1); }},
};
// clang-format on

}  // namespace

// The span points into a table with static storage, so callers may keep it without owning
// anything.
std::span<const Rule> BusinessRules() {
    return kRules;
}

}  // namespace korvan::applicability
