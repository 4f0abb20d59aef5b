/*
 * Checks the rules for one member of a family: identity, marital status, the partner, dependants,
 * claims made by both spouses, and the mailing address. Most tests call a single rule method on a
 * return built from a string of values, and the last one runs the whole checker. Facts about the
 * partner or the family's head are set directly on the return instead of being read from a second
 * one. Many cases come in pairs, where one value or fact makes the difference between a finding
 * and silence.
 */
#include "checks/individual/chk_t1.h"
#include "support/checks/findings.h"

namespace korvan::test {
namespace {

// A single head of family in Ontario with nothing to report. Later values go on the lines after these.
#define PERSON "102=Roy 103=Anne 107=046-454-286 108=15-06-1985 702=2 704=1 "
// Macros and not constants, because the cases join them to further text as adjacent string
// literals. The space at the end keeps the next value separate.
#define IN_ONTARIO PERSON "703=6 "

// Sets the partner's id itself, so even an empty set of facts gives the member a partner. The
// facts are captured by value because the function returned here is called later, when the
// argument no longer exists.
auto WithPartner(PartnerFacts partner) {
    partner.partnerId = 2;
    return [partner](TestReturn& subject) { subject.family.partner = partner; };
}

// The role of a dependant comes from the member that the relationship names.
void HeadIsMember1(TestReturn& subject) {
    // Matches the 1 after the colon in values such as 705=4:1; with another id that relationship
    // would not lead to the head.
    subject->client.headId = 1;
}

TEST(IndividualMember, Identity) {
    // The second case gives nothing but 705 and so collects the findings for missing identity
    // entries. For 2007 the wrong last digit in 107 is a warning. The 14720 cases separate
    // province from year: an entry passes with 703=2 in the default year, but gets error 200 with
    // 703=6, and also with 703=2 for 2020. For 13099, a single entry of 1 clears the finding that
    // 15079 causes without it.
    ExpectFindings<ChkT1>(
        ReturnType::T1, &ChkT1::CheckMemberRules,
        {
            {.values = IN_ONTARIO "705=1 701=1", .findings = ""},
            {.values = "705=1",
             .findings = "named error 174 on 701, named error 137 on 103, named error 176 on 703, error 175 "
                         "on 702, error 180 on 107, error 177 on 704"},
            {.year = 2007,
             .values = "705=1 701=1 702=1 703=6 704=1 107=046-454-287",
             .findings = "warning 722 on 107"},
            {.values = IN_ONTARIO "705=1 701=1 12100=6 12101=01-05-2025", .findings = "warning 936 on 701"},
            {.values = IN_ONTARIO "705=1 701=7 12100=3 12101=01-02-2025 12100=8 12101=01-05-2025 12508=1",
             .findings = ""},
            {.values = IN_ONTARIO "705=1 701=1 12508=4 13108=5",
             .findings = "warning 923 on 12508, warning 656 on 13108"},
            {.values = IN_ONTARIO "705=1 701=1 13706=5 14720=5",
             .findings = "error 200 on 13706, error 200 on 14720"},
            {.values = PERSON "703=2 705=1 701=1 14720=5", .findings = ""},
            {.year = 2020, .values = PERSON "703=2 705=1 701=1 14720=5", .findings = "error 200 on 14720"},
            {.values = IN_ONTARIO "705=1 701=1 13404=2 12002=1 12729=5:1",
             .findings = "error 199 on 13404, error 199 on 12729"},
            {.values = IN_ONTARIO "705=1 701=1 15079=9 13097=9 13134=1 13098=2 7007=1",
             .findings = "error 184 on 13099, error 451 on 6001, warning 587 on 13098"},
            {.values = IN_ONTARIO "705=1 701=1 15079=9 13099=1", .findings = ""},
            {.values = IN_ONTARIO "705=1 701=1 12100=13 12655=5", .findings = "warning 937 on 12101"},
        });
}

TEST(IndividualMember, HeadWithoutPartner) {
    // Status 2 without a partner gets 194, and either 12508=1 or a new client is enough to excuse
    // it. A change to status 3 is questioned when its date falls in the year of the return,
    // 01-05-2025, but not when it is a year older. Warning 931 moves to whatever rules out 7008:
    // to 7008 itself outside 703=1, to 12819 when that is filled in, and to 701 when the status is
    // 2.
    ExpectFindings<ChkT1>(
        ReturnType::T1, &ChkT1::CheckMemberRules,
        {
            {.values = IN_ONTARIO "705=1 701=2", .findings = "warning 194 on 701"},
            {.values = IN_ONTARIO "705=1 701=2 12508=1", .findings = ""},
            {.values = IN_ONTARIO "705=1 701=2",
             .findings = "",
             .given = [](TestReturn& subject) { subject->client.isNew = true; }},
            {.values = IN_ONTARIO "705=1 701=3 12100=3 12101=01-05-2025", .findings = "warning 981 on 12100"},
            {.values = IN_ONTARIO "705=1 701=3 12100=3 12101=01-05-2024", .findings = ""},
            {.values = PERSON "703=1 705=1 701=1 7008=1", .findings = ""},
            {.values = IN_ONTARIO "705=1 701=1 7008=1", .findings = "warning 931 on 7008"},
            {.values = PERSON "703=1 705=1 701=1 7008=1 12819=5", .findings = "warning 931 on 12819"},
            {.values = PERSON "703=1 705=1 701=2 12508=1 7008=1", .findings = "warning 931 on 701"},
        });
}

TEST(IndividualMember, HeadWithPartner) {
    // The partner's number is compared by its digits, so 046 454 286 with spaces equals the
    // hyphenated number of the member and gets 215. The same status conflict, 978, is an error in
    // the default year and a warning for 2001. A partner marked as deceased or inactive gets 456,
    // except with role code 15. In the last case the change is dated 01-02-2026, after the year's
    // end, and 14551 is filled in, so 458 does not appear.
    ExpectFindings<ChkT1>(
        ReturnType::T1, &ChkT1::CheckMemberRules,
        {
            {.values = IN_ONTARIO "705=1 701=2",
             .findings = "",
             .given = WithPartner({.maritalCode = 2, .sin = "130-692-544"})},
            {.values = IN_ONTARIO "705=1 701=2",
             .findings = "error 215 on 107",
             .given = WithPartner({.maritalCode = 2, .sin = "046 454 286"})},
            {.values = IN_ONTARIO "705=1 701=1", .findings = "error 975 on 701", .given = WithPartner({})},
            {.values = IN_ONTARIO "705=1 701=3 12100=3 12101=01-05-2025",
             .findings = "error 978 on 701",
             .given = WithPartner({})},
            {.year = 2001,
             .values = IN_ONTARIO "705=1 701=3 12100=3 12101=01-05-2001",
             .findings = "warning 978 on 701",
             .given = WithPartner({})},
            {.values = IN_ONTARIO "705=1 701=2 12508=1 14002=8",
             .findings = "warning 976 on 12508, warning 400 on 14002",
             .given = WithPartner({})},
            {.values = IN_ONTARIO "705=1 701=2",
             .findings = "warning 979 on 12508",
             .given = WithPartner({.inactive = true})},
            {.values = IN_ONTARIO "705=1 701=2",
             .findings = "error 456 on 701",
             .given = WithPartner({.deceasedOrInactive = true})},
            {.values = IN_ONTARIO "705=1 701=2",
             .findings = "",
             .given = WithPartner({.roleCode = 15, .deceasedOrInactive = true})},
            {.values = IN_ONTARIO "705=1 701=2",
             .findings = "error 457 on 701",
             .given = WithPartner({.maritalCode = 5})},
            {.values = IN_ONTARIO "705=1 701=5 12100=9 12101=01-05-2025",
             .findings = "warning 459 on 701",
             .given = WithPartner({})},
            {.values = IN_ONTARIO "705=1 701=2 12100=4 12101=01-05-2025",
             .findings = "warning 458 on 12100",
             .given = WithPartner({})},
            {.values = IN_ONTARIO "705=1 701=2 12100=4 12101=01-02-2026 14551=5",
             .findings = "",
             .given = WithPartner({})},
        });
}

TEST(IndividualMember, Spouse) {
    // The spouse's status is held against the partner's marital code: 2 with 2 passes, 3 with 2
    // gets 182. The last two cases differ by 14431=3 alone, which settles all three findings at
    // once, the error on 701 included.
    ExpectFindings<ChkT1>(
        ReturnType::T1, &ChkT1::CheckMemberRules,
        {
            {.values = IN_ONTARIO "705=2 701=2", .findings = "", .given = WithPartner({.maritalCode = 2})},
            {.values = IN_ONTARIO "705=2 701=3",
             .findings = "error 182 on 701",
             .given = WithPartner({.maritalCode = 2})},
            {.values = IN_ONTARIO "705=15 701=1",
             .findings = "error 967 on 701",
             .given = WithPartner({.maritalCode = 7})},
            {.values = IN_ONTARIO "705=15 701=2 12100=7 12101=01-05-2025",
             .findings = "warning 386 on 705",
             .given = WithPartner({.maritalCode = 2})},
            {.values = IN_ONTARIO "705=2 701=2",
             .findings = "warning 983 on 705",
             .given = WithPartner({.maritalCode = 2, .inactive = true})},
            {.values = IN_ONTARIO "705=2 701=2 12508=2",
             .findings = "error 975 on 701, warning 977 on 14431, warning 980 on 12508",
             .given = WithPartner({.maritalCode = 3, .has12508Code1Or2 = true})},
            {.values = IN_ONTARIO "705=2 701=2 12508=2 14431=3",
             .findings = "",
             .given = WithPartner({.maritalCode = 3, .has12508Code1Or2 = true})},
        });
}

TEST(IndividualMember, Dependant) {
    // The 13706 that gets error 200 for a head with the same status passes here for a dependant
    // with 705=4. The rule therefore has to look at the role as well as at the entry. For 705=18,
    // warning 931 falls on the role itself and not on 7008.
    ExpectFindings<ChkT1>(
        ReturnType::T1, &ChkT1::CheckMemberRules,
        {
            {.values = IN_ONTARIO "705=4:1 701=1 13706=5", .findings = "", .given = HeadIsMember1},
            {.values = IN_ONTARIO "705=3:1 701=2",
             .findings = "error 769 on 701, error 170 on 705",
             .given = HeadIsMember1},
            {.values = IN_ONTARIO "705=18:1 701=1 7008=1",
             .findings = "warning 931 on 705",
             .given = HeadIsMember1},
        });
}

TEST(IndividualMember, Inactive) {
    // The value counts, not just the presence of the keyword: 14431=1 is reported and 14431=11 is
    // not.
    ExpectFindings<ChkT1>(ReturnType::T1, &ChkT1::CheckInactiveMember,
                          {
                              {.values = "14431=1", .findings = "warning 982 on 14431"},
                              {.values = "14431=11", .findings = ""},
                              {.values = "1002=1", .findings = "warning 982 on 1002"},
                          });
}

TEST(IndividualMember, ClaimsOfBothSpouses) {
    // Both cases enter the same claims, and only the partner's facts differ. A claim is fine for
    // one spouse and becomes a duplicate once the partner has it too, as an error for 15043 and
    // 15085 but a warning for 14038.
    ExpectFindings<ChkT1>(
        ReturnType::T1, &ChkT1::CheckPartnerDuplicates,
        {
            {.values = "14038=1 15043=1 15085=1", .findings = ""},
            {.values = "14038=1 15043=1 15085=1",
             .findings = "named error 77 on 15043, named error 77 on 15085, warning 973 on 14038",
             .given = WithPartner({.has14038 = true, .has15043 = true, .has15085 = true})},
        });
}

TEST(IndividualMember, Kw13413) {
    // A missing 13413 is reported with 703=1 and not with 703=6, as an error in the default year
    // and as a warning for 2002. The cases for 2002 and 1997 bring their own birth date because
    // the one in PERSON, 15-06-1985, would make the member 17 and 12 in those years.
    ExpectFindings<ChkT1>(
        ReturnType::T1, &ChkT1::CheckKw12574Partner,
        {
            {.values = "12574=3 13413=1", .findings = "warning 410 on 13413"},
            {.values = PERSON "703=1", .findings = "named error 401 on 13413"},
            {.year = 2002, .values = "108=01-01-1960 703=1", .findings = "named warning 401 on 13413"},
            {.values = IN_ONTARIO, .findings = ""},
            {.values = PERSON "703=1 13413=1 13990=1",
             .findings = "warning 402 on 13413, warning 403 on 13990",
             .given = WithPartner({.has13990Or14056 = true, .has13990Codes14To16 = true})},
            {.values = PERSON "703=1 13413=1 13990=14 12100=4",
             .findings = "warning 405 on 13990, warning 404 on 13990",
             .given = WithPartner({.has13413 = true})},
            {.year = 1997, .values = "108=01-01-1960 703=1 13413=11", .findings = "warning 406 on 13415"},
        });
}

TEST(IndividualMember, YoungSpouse) {
    // Born on 01-01-2008, the member is 17 at the end of 2025 and is reported with status 2; born
    // a year earlier, at 18, the member is not. Status 1 is left alone at either side of that
    // line, as the last case shows for 17.
    ExpectFindings<ChkT1>(ReturnType::T1, &ChkT1::CheckYoungSpouse,
                          {
                              {.values = "108=01-01-2008 701=2", .findings = "warning 370 on 108"},
                              {.values = "108=01-01-2007 701=2", .findings = ""},
                              {.values = "108=01-01-2008 701=1", .findings = ""},
                          });
}

TEST(IndividualMember, Kw13301) {
    // An entry in 14096 is enough to explain 13301 beside 12508=1.
    ExpectFindings<ChkT1>(ReturnType::T1, &ChkT1::CheckKw13301,
                          {
                              {.values = "703=1 12508=1 13301=5", .findings = "warning 433 on 12508"},
                              {.values = "703=1 12508=1 13301=5 14096=5", .findings = ""},
                          });
}

TEST(IndividualMember, MailingAddress) {
    // A head without an address gets 723, while a spouse may leave it out altogether. Once a
    // spouse enters any part, as in the fourth case, the address is judged in full. Postal code
    // K1A 0B1 agrees with 7001=6 but gets 86 with 7001=1, and X0A 0H0 agrees with 7001=12. With
    // 12173=75 neither 7001 nor a postal code is asked for.
    ExpectFindings<ChkT1>(
        ReturnType::T1, &ChkT1::CheckMailingAddress,
        {
            {.values = "705=1", .findings = "warning 723 on 1016"},
            {.values = "705=2", .findings = ""},
            {.values = "705=1 1016='1 Elm' 1017=Ottawa 7001=6 1019='K1A 0B1' 14622=4", .findings = ""},
            {.values = "705=2 1016=Elm 7001=1 1019='K1A 0B1' 14622=4",
             .findings = "warning 678 on 1016, warning 723 on 1017, warning 488 on 1016, warning 86 on 7001"},
            {.values = "705=1 1016='1 Elm' 1017=Paris 12173=75", .findings = ""},
            {.values = "705=1 1016='1 Elm' 1017=Iqaluit 7001=12 1019='X0A 0H0'", .findings = ""},
        });
}

TEST(IndividualMember, WholeRun) {
    // Here the catalogue's checks and the member's rules run together, so a case has to satisfy
    // both. Without 705 the run gives just 168 and the check of an inactive member; even the
    // missing 102 goes unmentioned. The long second case must stay silent, which makes it the one
    // to notice a rule that reports too much. The third leaves out 702 alone and expects one
    // finding, not two.
    ExpectFindings<ChkT1>(
        ReturnType::T1, &ChkT1::Run,
        {
            {.values = "14431=1 15079=5", .findings = "named error 168 on 705, warning 982 on 14431"},
            {.values = IN_ONTARIO
             "705=1 701=1 1016='1 Elm' 1017=Ottawa 7001=6 1019='K1A 0B1' 15079=50000:Acme 13908=2766.75 "
             "13099=820 13134=7000 12461=7 13202=900:1 13404=1 13406=2000:1 13404=5 13351=9000:1",
             .findings = ""},
            {.values = "102=Roy 103=Anne 107=046-454-286 108=15-06-1985 703=6 704=1 705=1 701=1 1016='1 Elm' "
                       "1017=Ottawa 7001=6 1019='K1A 0B1'",
             .findings = "error 175 on 702"},
            // The member's own rules word what is missing; the catalogue's plain missing entry would repeat
            // it.
            {.values = "102=Roy 103=Anne 705=1",
             .findings = "named error 174 on 701, named error 176 on 703, error 175 on 702, error 180 on "
                         "107, error 177 on 704, "
                         "named error 851 on 108, warning 723 on 1016"},
        });
}

}  // namespace
}  // namespace korvan::test
