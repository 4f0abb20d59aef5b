// When the keywords of the individual's band apply. Trusts have many of them too.
#include <fmt/core.h>

#include "kernel/applicability/jurisdictions.h"
#include "kernel/applicability/rule_context.h"
#include "kernel/text/dates.h"
#include "platform/files.h"

namespace korvan::applicability {
namespace {

// A slip follows its own province, and without one the client's.
bool IsQuebecSlip(const Row& r, int province) {
    // A province on the slip settles it, even against the client's. The rule for 13908 negates
    // this test, so for one slip it and the 12850 group are never both open.
    return r.here(province) ? r.codeHereIs(province, 1) : r.taxReturn().IsQReturn();
}

// Not the opposite of IsQuebecSlip: a slip without a province fails here, and the return must also
// be filed in Quebec.
bool IsOtherProvincesSlip(const Row& r, int province) {
    return r.filedIn(kQuebecBit) && r.here(province) && !r.codeHereIs(province, 1);
}

// A row of 13628 counts with whatever code it has, one of 13627 only with code 3.
bool Owns13628Or13627Code3(const Row& r) {
    return r.ownsHere(r.values(13628)) || r.ownsHere(r.values(13627).withCode(3));
}

bool Kw12475Applies(const Row& r) {
    // Codes 4 and 6 pass in every year. From 1996 codes 2 and 7 pass too, and so does having no
    // 12742. From 2005 an owned row is needed on top: code 2 alone is enough for 2004 but not for
    // 2005.
    const bool allowed =
        r.codeHereIs(12742, 4, 6) || (r.from(1996) && (!r.here(12742) || r.codeHereIs(12742, 2, 7)));
    return allowed && (r.before(2005) || Owns13628Or13627Code3(r));
}

bool Kw14601Applies(const Row& r) {
    const std::string_view date = r.here(13621).text();
    // A text of up to six characters skips this test; a longer one must give December 31.
    if (date.size() > 6 && (SplitDateText(date).day != 31 || SplitDateText(date).month != 12))
        return false;
    // An empty 12742 is accepted, but one with a value must be 7.
    if (r.here(12742).hasValue() && r.here(12742).integer() != 7)
        return false;
    return Owns13628Or13627Code3(r);
}

// Not once the rows under 13414 have code 13, or all of the codes 1 to 12.
bool Kw13414Applies(const Row& r) {
    const auto isUsed = [&](int code) {
        return r.values(13414).any(
            [&](const KwDataItem& owner) { return r.values(13416).under(owner.linkId).holds(code); });
    };
    // Looks for the lowest free code. With 1, 2 and 4 used it stops at 3 and the keyword applies;
    // with all twelve used it ends at 13 and it doesn't. The bound is tested first, so the loop
    // never asks about 13, which has its own meaning below.
    int firstUnused = 1;
    while (firstUnused <= 12 && isUsed(firstUnused))
        ++firstUnused;
    return !isUsed(13) && firstUnused <= 12;
}

bool Kw13990Applies(const Row& r) {
    const PartnerFacts& partner = r.taxReturn().partner();
    // A partner id, a new client or a value in 12508 is enough to open the keyword, but the
    // partner's flag overrules all three. The rule for 14056 reads the same flag, so setting it
    // closes both.
    return (partner.partnerId != 0 || r.taxReturn().client.isNew || r.values(12508).hasValue()) &&
           !partner.has13990Or14056;
}

// The date stands in a different keyword on a T1 than on other returns. The rules for 14516 and
// 14543 share this choice, and the first repeats it in its test for presence, so change both
// together.
int YearBeside14508(const Row& r) {
    return r.here(r.isT1() ? 11022 : 30120).year();
}

bool Kw14583Applies(const Row& r) {
    // From 2017 the listed codes need more than this: 12462 must be here with an amount other than
    // 100. Other codes, and earlier years, are not limited.
    if (r.before(2017) || !r.codeHereIs(12461, 1, 3, 6, 12, 13, 30))
        return true;
    return r.here(12462) && r.here(12462).amount() != 100;
}

bool HasOrHadPartner(const Row& r) {
    const Values changes = r.values(kw::MaritalChange);
    // Code 4 counts as a change only before 2018, and not when 14551 holds 5. From 2018 it has to
    // come with one of the other signs.
    return r.values(kw::MaritalStatus).holds(2, 7) || changes.holds(13, 9, 3, 2) ||
           (r.before(2018) && changes.holds(4) && !r.values(14551).holds(5));
}

bool Kw15350Beside14222(const Row& r, int code) {
    // Only the first 14222 row with the code is looked at, and 15350 must hold 1 in that row's
    // occurrence. With no such row the pointer is null and the keyword is closed.
    const KwDataItem* item = r.values(14222).withCode(code).first();
    return item && r.values(15350).in(item->occurrence).holds(1);
}

// An adjustment can be imported only for a year whose control file is installed.
bool HasAdjustmentControlFile(const Row& r) {
    const auto name =
        fmt::format("ZQ{}WAD{:02}.XML", static_cast<int>(r.returnType()), r.here(13637).integer() % 100);
    return r.here(13637) && FileExists(r.taxReturn().globals().systemFolder / name);
}

bool LinkHasDateOfOtherYear(const Row& r, int date) {
    // One date outside the tax year is enough. A link without such a date gives false, so the
    // keyword stays closed until a date is entered.
    return r.inThisLink(date).any([&](const KwDataItem& item) { return item.year() != r.taxYear(); });
}

bool Kw16001InProvince(const Row& r, int province) {
    // A row of 16001 isn't enough; its amount must be above zero.
    return r.values(kw::Province).holds(province) &&
           r.here(16001).any([](const KwDataItem& item) { return item.amount() > 0; });
}

// Code 16 has keywords of its own in the table. For 16437, code 16 opens 16472 and 16473, and
// another code opens 16438, so the two sides never apply together.
bool IsHereButNot16(const Row& r, int keyword) {
    return r.here(keyword) && !r.codeHereIs(keyword, 16);
}

// clang-format off
const Rule kRules[] = {
    {{1019}, [](const Row& r) { return r.values(7001).code() != 16; }},
    {{12173, 15373, 15374}, [](const Row& r) { return r.values(7001).code() == 16; }},
    {{12401, 12402, 12404, 12406, 12407, 12408, 12424, 12425, 12426, 12470},
     [](const Row& r) { return r.isHere(12944, 12467) || r.byDefault; }},
    {{12458}, [](const Row& r) { return !r.values(14448).hasValue(); }},
    {{12474}, [](const Row& r) { return !r.codeHereIs(12742, 7); }},
    {{12475}, Kw12475Applies},
    {{12490, 12534, 14922, 14923, 14924, 14925, 14926},
     [](const Row& r) { return r.holdsHere(12487, 1, 4); }},
    {{12521}, [](const Row& r) { return !r.codeHereIs(12002, 6) || r.values(12174).hasValue(); }},
    {{12716}, [](const Row& r) {
         return r.isT3() && r.from(2017) && r.holdsHere(12419, 5) && !r.values(30243).holds(19);
     }},
    {{12850, 12851, 12885, 13096, 13141, 13514, 13799, 14232, 14562, 14563, 14564, 14833, 14834, 14967, 16213,
      16214, 16215, 17034},
     [](const Row& r) { return IsQuebecSlip(r, 12469); }},
    {{13184}, [](const Row& r) { return IsQuebecSlip(r, 13361); }},
    {{13286}, [](const Row& r) { return r.holdsHere(13277, 5) || r.byDefault; }},
    {{13339}, [](const Row& r) { return r.codeHereIs(12742, 4, 6); }},
    {{13361}, [](const Row& r) { return !r.codeHereIs(12461, 2, 3) || r.values(12174).hasValue(); }},
    {{13414}, Kw13414Applies},
    {{13415}, [](const Row& r) { return r.values(13414).holds(1) || r.values(13413).holds(11); }},
    {{13433}, [](const Row& r) { return !r.atOwner(12002) || r.atOwner(12002).code() == 6; }},
    {{13576, 13578, 13579, 13759, 13770, 16557, 16578, 16579}, Kw13607Allows},
    {{13705}, [](const Row& r) { return r.holdsHere(14537, 4); }},
    {{13797}, [](const Row& r) { return !r.atOwner(12002) || r.atOwner(12002).code() == 7; }},
    {{13843}, [](const Row& r) { return !r.holdsHere(12009, 1); }},
    {{13899}, [](const Row& r) { return r.values(12174).hasValue() || r.byDefault; }},
    {{13908, 13909, 17033}, [](const Row& r) { return !IsQuebecSlip(r, 12469); }},
    {{13941}, [](const Row& r) { return r.holdsHere(13277, 14) || r.byDefault; }},
    {{13990}, Kw13990Applies},
    {{14056}, [](const Row& r) {
         // The status must be 2 or 7 now; changes during the year don't count here as they do in
         // HasOrHadPartner. Code 1 for 7008 in occurrence 1 closes the keyword as well.
         return r.values(kw::MaritalStatus).holds(2, 7) && !r.taxReturn().partner().has13990Or14056 &&
                !r.values(7008).in(1).holds(1);
     }},
    {{14213}, [](const Row& r) { return r.holdsHere(14212, 1); }},
    {{14227}, [](const Row& r) { return !r.codeHereIs(14228, 14, 17); }},
    {{14241}, [](const Row& r) { return r.isT3() && r.from(2020) && r.holdsHere(12419, 2); }},
    {{14261}, [](const Row& r) { return r.codeHereIs(r.here(15661) ? 15661 : 14260, 4, 20, 22, 33, 36, 44); }},
    {{14362, 14773}, [](const Row& r) { return r.here(14361).code() > 2; }},
    {{14414}, [](const Row& r) { return r.codeHereIs(14190, 6); }},
    {{14426}, [](const Row& r) { return r.onOwnersLine(r.ownerKeyword()).code() != r.taxYear() - 1900; }},
    {{14465, 14466}, [](const Row& r) { return r.values(14448).hasValue(); }},
    {{14511}, [](const Row& r) { return !r.holdsHere(14511, 4); }},
    {{14516, 14660}, [](const Row& r) {
         // Presence is tested apart from the year, because the range has no lower bound that would
         // turn away a year of 0.
         return r.holdsHere(14508, 1) && r.here(r.isT1() ? 11022 : 30120) && YearBeside14508(r) <= 1994;
     }},
    {{14520}, [](const Row& r) { return r.holdsHere(14530, 1, 3, 4); }},
    {{14536}, [](const Row& r) { return r.here(13760).holds(2); }},
    {{14543}, [](const Row& r) {
         // The lower bound of 1 keeps a year of 0 from passing as 1981 or earlier. A date in 1980
         // opens this keyword and 14516, one in 1990 only 14516.
         return r.holdsHere(14508, 1) && YearBeside14508(r) >= 1 && YearBeside14508(r) <= 1981;
     }},
    {{14549}, [](const Row& r) { return !r.holdsHere(14548, 17); }},
    {{14556}, [](const Row& r) { return r.holdsHere(11034, 1); }},
    {{14580}, [](const Row& r) {
         // Only a T3 is limited, and there one of the three signs is enough.
         return !r.isT3() || r.values(kw::TrustProvince).in(1).holds(2) || r.atOwner(12521).holds(1) ||
                r.atOwner(13613).holds(1);
     }},
    {{14583}, Kw14583Applies},
    {{14594}, [](const Row& r) { return r.holdsHere(14565, 1); }},
    {{14596}, [](const Row& r) { return r.holdsHere(14595, 2); }},
    {{14601}, Kw14601Applies},
    {{14603}, [](const Row& r) { return r.taxReturn().GetClientAge() > 64; }},
    {{14609}, [](const Row& r) { return r.isHere(14605, 14604, 14606, 14607, 14615, 14616); }},
    {{14611}, [](const Row& r) { return r.holdsHere(14530, 8); }},
    {{14620}, [](const Row& r) { return r.holdsHere(14327, 1); }},
    {{14713}, [](const Row& r) { return r.holdsHere(14551, 1); }},
    {{14764}, [](const Row& r) { return IsOtherProvincesSlip(r, 12469); }},
    {{14927, 14928, 14929, 14930, 14931, 14933, 14935, 14936, 16767, 17168, 17169},
     [](const Row& r) { return r.holdsHere(12487, 2); }},
    {{14934}, [](const Row& r) { return (r.isT1() && r.from(2015)) || r.holdsHere(12487, 2); }},
    {{14948, 15145, 15146, 15180}, [](const Row& r) { return !r.atOwner(13529).holds(2); }},
    {{15082}, [](const Row& r) { return IsOtherProvincesSlip(r, 13361); }},
    {{15196, 15197, 16362}, [](const Row& r) { return r.holdsHere(14558, 5) && r.isHere(13436); }},
    {{15201, 15311, 15325}, HasOrHadPartner},
    {{15349, 15351, 16297, 16298}, [](const Row& r) { return Kw15350Beside14222(r, 2); }},
    {{15507}, [](const Row& r) { return Kw15350Beside14222(r, 4); }},
    {{15616}, HasAdjustmentControlFile},
    {{15834, 15835}, OncePerKindOfOccurrence},
    {{16142, 16309}, [](const Row& r) { return r.holdsHere(14548, 17); }},
    {{16242}, [](const Row& r) {
         return r.isBusiness() ? r.byDefault : !r.here(15192) || r.here(15192).year() == 2016;
     }},
    {{16271}, [](const Row& r) { return LinkHasDateOfOtherYear(r, 16267); }},
    {{16277}, [](const Row& r) { return LinkHasDateOfOtherYear(r, 16268); }},
    {{16279}, [](const Row& r) { return LinkHasDateOfOtherYear(r, 16269); }},
    {{16281}, [](const Row& r) { return LinkHasDateOfOtherYear(r, 16270); }},
    {{16299}, [](const Row& r) {
         // The date must fall in the tax year itself, so a change of code 4 dated the year before
         // doesn't open the keyword.
         return r.values(kw::MaritalChange).holds(4) && !r.values(14551).holds(5) &&
                r.values(kw::MaritalChangeDate).year() == r.taxYear();
     }},
    {{16300}, [](const Row& r) { return Kw16001InProvince(r, 8); }},
    {{16301}, [](const Row& r) { return Kw16001InProvince(r, 6); }},
    {{16308}, [](const Row& r) { return r.isT3() && r.from(2017) && r.isHere(14947); }},
    {{16345, 16815}, [](const Row& r) { return r.values(12504).holds(1, 3); }},
    {{16346}, [](const Row& r) { return r.holdsHere(12002, 7) && r.holdsHere(13529, 1); }},
    {{16367, 16368, 16369}, [](const Row& r) {
         // Up to 2018 a row without an owner passes, and one with an owner needs it to be in
         // 16365. From 2019 the owner plays no part and 16365 must be here.
         return r.from(2019) ? r.isHere(16365) : !r.hasOwner() || r.atOwner(16365);
     }},
    {{16419}, [](const Row& r) { return r.isT1() && r.from(2018) && r.values(12947).holds(1, 2, 6); }},
    {{16438}, [](const Row& r) { return IsHereButNot16(r, 16437); }},
    {{16447}, [](const Row& r) { return IsHereButNot16(r, 16446); }},
    {{16457}, [](const Row& r) {
         // The same test as for 16419 with Progress 52 added, so this keyword never applies where
         // 16419 doesn't.
         return r.isT1() && r.from(2018) && r.values(12947).holds(1, 2, 6) && r.values(kw::Progress).holds(52);
     }},
    {{16463}, [](const Row& r) { return IsHereButNot16(r, 16462); }},
    {{16468, 16469}, [](const Row& r) { return r.codeHereIs(16462, 16); }},
    {{16470, 16471}, [](const Row& r) { return r.codeHereIs(16446, 16); }},
    {{16472, 16473}, [](const Row& r) { return r.codeHereIs(16437, 16); }},
    {{16617}, [](const Row& r) {
         // The condition covers both the type and the year, and both 1s belong to its first
         // branch. A T1 for 2022 therefore falls to the default.
         return r.isT1() && r.from(2023) ? r.holdsHere(16615, 1) || r.holdsHere(16990, 1) : r.byDefault;
     }},
    {{16817}, [](const Row& r) { return r.onThisLine(16816).holds(2); }},
    {{17100, 17101, 17102, 17103}, [](const Row& r) {
         const KwDataItem* business = r.atOwner(12002).first();
         // The pointer is tested before it is used, since there may be no 12002 owner. The 17075
         // row with code 1 is then sought in the owner's occurrence, not in the current row's.
         return business && business->code() == 7 &&
                r.rowOwnedIn(business->occurrence, r.values(17075).withCode(1));
     }},
};
// clang-format on

}  // namespace

// Hands out the table in place; nothing is copied, and its order is the order written above.
std::span<const Rule> IndividualRules() {
    return kRules;
}

}  // namespace korvan::applicability
