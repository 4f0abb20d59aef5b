// The member's identity, place in the family and marital status, and their agreement with the partner's
// own return.
#include "checks/individual/chk_t1.h"
#include "kernel/text/contact.h"
#include "kernel/text/identifiers.h"
#include "kernel/text/strings.h"

namespace korvan {
namespace {

// Marital statuses.
constexpr int kSingle = 1;
constexpr int kMarried = 2;
constexpr int kSeparated = 3;
constexpr int kDivorced = 4;
constexpr int kWidowed = 5;
// A marital status, not to be confused with kCommonLawPartner, which is a relationship code.
constexpr int kCommonLaw = 7;

// Relationships.
constexpr int kHead = 1;
constexpr int kSpouse = 2;
constexpr int kCommonLawPartner = 15;
// CheckDependant sets these lists against the sex entered. A code in neither list fits both sexes.
constexpr int kMaleRelatives[] = {3, 5, 8, 9, 12, 13, 17, 21, 24};
constexpr int kFemaleRelatives[] = {4, 6, 7, 10, 11, 14, 16, 22, 23};

constexpr int kMale = 1;
constexpr int kFemale = 2;
constexpr int kDeath = 4;  // among the changes of the year

// Separated and widowed members do not count, nor does a missing status of 0.
bool IsCouple(int maritalStatus) {
    return IsOneOf(maritalStatus, kMarried, kCommonLaw);
}

}  // namespace

// The facts that the member rules share, read once from the return so that the rules judge the
// same state. It refers to the partner's facts without copying them, so it must not outlive the
// return.
struct ChkT1::Member {
    explicit Member(const TaxReturn& taxReturn)
        : role(GetMemberRole(taxReturn)),
          roleCode(GetMemberRoleCode(taxReturn)),
          marital(taxReturn.values(kw::MaritalStatus).integer()),
          sex(taxReturn.values(kw::Sex).code()),
          events(GetLatestEventCodeFlags(taxReturn)),
          noChange(taxReturn.values(kw::MaritalChange).isBlank()),
          changeInYear(events.year == taxReturn.taxYear()),
          describesSpouse(taxReturn.values(kw::SpouseInfo).holds(1, 2)),
          partner(taxReturn.partner()) {}

    bool isHead() const { return role == MemberRole::Head; }
    bool isSpouse() const { return role == MemberRole::Spouse; }
    bool isDependant() const {
        return IsOneOf(role, MemberRole::HeadsDependant, MemberRole::SpousesDependant);
    }
    // A dependant has no partner in this sense, even if the partner id is filled.
    bool hasPartner() const { return partner.partnerId != 0 && (isHead() || isSpouse()); }
    bool eitherIsCommonLaw() const {
        return roleCode == kCommonLawPartner || partner.roleCode == kCommonLawPartner;
    }
    // Status and event must tell the same story: separated with event code 3, or divorced with
    // event code 2. A separated member with code 2 alone does not count.
    bool brokeUp() const {
        return (marital == kSeparated && events.code3) || (marital == kDivorced && events.code2);
    }

    MemberRole role;
    int roleCode;
    int marital;
    int sex;
    // Must stay declared above changeInYear: members are initialised in the order of declaration,
    // and changeInYear reads events.year.
    LatestEvents events;
    // The change keyword is blank. This is not the opposite of changeInYear, since a change may be
    // dated in another year.
    bool noChange;
    bool changeInYear;
    bool describesSpouse;  // one who is not a member of the family
    const PartnerFacts& partner;
};

// The role is derived from the relationship code, so the two cannot disagree and no rule compares them.
void ChkT1::CheckMemberRules() {
    // Builds the shared facts, then picks the rules by role. The conditions here are preconditions
    // of the rules called, which do not all test them again.
    const Member member(taxReturn());
    CheckIdentity(member);
    if (member.isSpouse())
        CheckSpouseStatus(member);
    if (member.isHead())
        CheckHead(member);
    if (member.hasPartner())
        CheckSinAgainstPartner();
    // From the head's side the rule runs even if the spouse is inactive, and handles that case
    // itself. The spouse's side is skipped when the return carries an inactive mark.
    if (member.isHead() && member.hasPartner())
        CheckHeadAgainstSpouse(member);
    if (member.isSpouse() && !inactiveKeyword())
        CheckSpouseAgainstHead(member);
    if (member.hasPartner()) {
        CheckPartnerDeath(member);
        if (values(14002).in(1).holds(8))
            WarnOn(14002, 400);
    }
    CheckResidenceElection(member);
    // Someone single should not describe a spouse with code 1 or 4. Common-law partners are left
    // out, as CheckSpouseStatus already reports their single status.
    if (member.marital == kSingle && member.roleCode != kCommonLawPartner)
        WarnOfFirst(values(kw::SpouseInfo).withCode(1, 4), 923);
    if (member.isDependant())
        CheckDependant(member);
    else
        CheckDependantsOnlyKeywords();
    CheckWithoutSpouse(member);
    CheckEmploymentCompanions();
    ReportMissingCompanion(7007, 6001, Report::Error, 451);
    ReportMissingCompanion(12655, kw::MaritalChangeDate, Report::Warning, 937);

    // Tests the first 11 characters, which leaves room for nine digits and two separators. An
    // empty number is not judged here; CheckHead requires one.
    if (const std::string_view sin = Substring(values(kw::Sin).text(), 0, 11); !sin.empty() && !CheckSin(sin))
        WarnOn(kw::Sin, 722);
}

void ChkT1::CheckIdentity(const Member& member) {
    const int marital = member.marital;
    const LatestEvents& events = member.events;
    // A missing status brings this one error and no comparison with the events, which would all
    // disagree with 0.
    if (marital == 0) {
        AddMessageKw(Report::NamedError, kw::MaritalStatus, 174);
    } else if (marital != kWidowed) {
        // Event codes 1, 6 and 7 call for married, 3 for separated, 2 for divorced and 8 for
        // common-law. A divorced member with event code 3 is warned once, however many events
        // disagree.
        if ((events.codes1_6_7 && marital != kMarried) || (events.code3 && marital != kSeparated) ||
            (events.code2 && marital != kDivorced) || (events.code8 && marital != kCommonLaw))
            WarnOn(kw::MaritalStatus, 936);
        if (events.codes1_6_7 && member.roleCode == kCommonLawPartner)
            WarnOn(kw::Role, 386);
    }
    // A spouse is exempt from this requirement.
    if (taxYear() >= 2008 && !member.isSpouse())
        RequireKeyword(kw::FirstName);
    if (province_ == 0)
        AddMessageKw(Report::NamedError, kw::Province, 176);
    if (member.sex == 0)
        AddMessageKw(Report::Error, kw::Sex, 175);
}

void ChkT1::CheckSpouseStatus(const Member& member) {
    // The partner claims to be in a couple and this member does not. A widowed status or a
    // recorded change may explain the difference, so neither is an error here.
    if (member.roleCode == kSpouse && IsCouple(member.partner.maritalCode) && !IsCouple(member.marital) &&
        member.marital != kWidowed && member.noChange)
        AddMessageKw(Report::Error, kw::MaritalStatus, 182);
    if (member.roleCode == kCommonLawPartner && member.marital == kSingle)
        AddMessageKw(Report::Error, kw::MaritalStatus, 967);
    if (member.partner.inactive)
        WarnOn(kw::Role, 983);
}

void ChkT1::CheckHead(const Member& member) {
    RequireKeyword(kw::Sin, 180);
    RequireKeyword(kw::ClientLanguage, 177);
    // A head in a couple with no partner in the family must describe the spouse with code 1. New
    // clients are exempt, and so is a head whose recorded change is not one of the events that
    // form a couple.
    if (IsCouple(member.marital) && !member.hasPartner() && !taxReturn().client.isNew &&
        (member.noChange || member.events.codes1_6_7 || member.events.code8) &&
        !values(kw::SpouseInfo).holds(1))
        WarnOn(kw::MaritalStatus, 194);
    // A partner lost during the tax year must still be described if no active return of the
    // partner can supply the facts.
    if ((!member.hasPartner() || member.partner.inactive) && member.changeInYear &&
        (member.events.code9 || member.brokeUp()) && !member.describesSpouse)
        WarnOn(kw::MaritalChange, 981);
}

void ChkT1::CheckSinAgainstPartner() {
    // Reduced to digits on both sides, so that blanks or dashes do not hide a match. Numbers made
    // up of zeros may be the same for both partners.
    const std::string own = DigitsOf(Substring(values(kw::Sin).text(), 0, 11));
    if (own == DigitsOf(taxReturn().partner().sin) && !ConsistsOf(own, "0"))
        AddMessageKw(Report::Error, kw::Sin, 215);
}

void ChkT1::CheckHeadAgainstSpouse(const Member& member) {
    const bool widowed = member.marital == kWidowed;
    // An inactive partner's return cannot supply the spouse's facts, so the description is asked
    // for instead. The return below keeps the rules for an active spouse from running, one of
    // which would object to that same description.
    if (member.partner.inactive) {
        const bool lostSpouse = member.changeInYear && (member.brokeUp() || (widowed && member.events.code9));
        if ((IsCouple(member.marital) || lostSpouse) && !member.describesSpouse)
            WarnOn(kw::SpouseInfo, 979);
        return;
    }
    // The family has an active spouse, yet the head's status is not that of a couple. Without a
    // change in the tax year this is error 975. With one it is 978, a mere warning before 2002,
    // and a widowed head passes.
    if (!IsCouple(member.marital)) {
        if (member.noChange || !member.changeInYear)
            AddMessageKw(Report::Error, kw::MaritalStatus, 975);
        else if (!widowed)
            AddMessageKw(taxYear() < 2002 ? Report::Warning : Report::Error, kw::MaritalStatus, 978);
    }
    // The spouse is a member of the family, so a description of one who is not contradicts it.
    if (member.describesSpouse)
        WarnOn(kw::SpouseInfo, 976);
}

void ChkT1::CheckSpouseAgainstHead(const Member& member) {
    const PartnerFacts& head = member.partner;
    // Reported on the spouse's status although the head's is the one that does not fit. A head who
    // is single is left out, as are common-law partners before tax year 2002 and spouses with a
    // change in the tax year.
    if ((member.roleCode != kCommonLawPartner || taxYear() >= 2002) && !IsCouple(head.maritalCode) &&
        head.maritalCode != kSingle && head.roleCode != kCommonLawPartner &&
        (member.noChange || !member.changeInYear))
        AddMessageKw(Report::Error, kw::MaritalStatus, 975);
    if (head.has12508Code1Or2)
        WarnOn(14431, 977);
    if (member.describesSpouse)
        WarnOn(kw::SpouseInfo, 980);
}

void ChkT1::CheckPartnerDeath(const Member& member) {
    // The rules below rest on widowhood, which they do not apply to common-law partners on either
    // side.
    if (member.eitherIsCommonLaw())
        return;
    const bool partnerGone = member.partner.deceasedOrInactive;
    const bool partnerWidowed = member.partner.maritalCode == kWidowed;
    // The first two errors need a return without a recorded change. They can both appear, since
    // one looks at whether the partner is gone and the other at the partner's own status.
    if (partnerGone && member.marital != kWidowed && member.noChange)
        AddMessageKw(Report::Error, kw::MaritalStatus, 456);
    if (partnerWidowed && member.noChange && !inactiveKeyword())
        AddMessageKw(Report::Error, kw::MaritalStatus, 457);
    if (member.marital == kWidowed && !partnerGone && !member.partner.inactive)
        WarnOn(kw::MaritalStatus, 459);

    // The first recorded change alone is examined. Code 5 of 14551 in the same occurrence lifts
    // the warning; CheckT1Dates reads the same code as a change dated in the following year.
    const KwDataItem* change = values(kw::MaritalChange).first();
    if (change && change->code() == kDeath && !partnerGone && !partnerWidowed &&
        !values(14551).in(change->occurrence).holds(5))
        WarnOn(kw::MaritalChange, 458);
}

// The warning goes to whatever stands in the way of the election.
void ChkT1::CheckResidenceElection(const Member& member) {
    if (!values(7008).holds(1))
        return;
    // The order decides where the single warning goes. A married head outside Quebec is warned at
    // the marital status; the province comes into play once that is settled.
    if (member.roleCode != kHead)
        WarnOn(kw::Role, 931);
    else if (IsCouple(member.marital))
        WarnOn(kw::MaritalStatus, 931);
    else if (!values(12819).isBlank())
        WarnOn(12819, 931);
    else if (!livesInQuebec() || !values(12174).isBlank())
        WarnOn(7008, 931);
}

void ChkT1::CheckDependant(const Member& member) {
    // A dependant in a couple must describe the spouse with code 1 or have a value in 13150.
    if (IsCouple(member.marital) && !values(kw::SpouseInfo).holds(1) && !values(13150).hasValue())
        AddMessageKw(Report::Error, kw::MaritalStatus, 769);
    // Male with relationship 4 is an error, and so is female with relationship 3. If the sex is
    // missing, neither test holds, and CheckIdentity reports that instead.
    if ((member.sex == kMale && IsInIntList(member.roleCode, kFemaleRelatives)) ||
        (member.sex == kFemale && IsInIntList(member.roleCode, kMaleRelatives)))
        AddMessageKw(Report::Error, kw::Role, 170);
}

// Runs for everyone who is not a dependant, including members with no role.
void ChkT1::CheckDependantsOnlyKeywords() {
    for (const int keyword : {13706, 13749, 14409})
        if (values(keyword).hasValue())
            AddMessageKw(Report::Error, keyword, 200);
    // Province 7 accepts 14720 from others in every year, and province 2 from tax year 2021.
    const bool openToAll = province_ == 7 || (province_ == 2 && taxYear() >= 2021);
    if (values(14720).hasValue() && !openToAll)
        AddMessageKw(Report::Error, 14720, 200);
}

void ChkT1::CheckWithoutSpouse(const Member& member) {
    const bool sameSex = member.hasPartner() && member.partner.sexCode == member.sex;
    // Leaves the single, separated and divorced and status 6, provided that no change is recorded.
    // Common-law partners are exempt unless both have the same sex code.
    if (!IsOneOf(member.marital, 0, kMarried, kWidowed, kCommonLaw) && member.noChange &&
        (!member.eitherIsCommonLaw() || sameSex))
        CheckKw13404();
    if (IsOneOf(member.marital, kSingle, 6) && values(13108).hasValue())
        WarnOn(13108, 656);
}

// These values may be on one partner's return but not on both. The partner's side comes as ready
// flags, so the other return is not opened here.
void ChkT1::CheckPartnerDuplicates() {
    const PartnerFacts& partner = taxReturn().partner();
    if (partner.has14038 && values(14038).hasValue())
        WarnOn(14038, 973);
    if (partner.has15043 && values(15043).hasValue())
        AddMessageKw(Report::NamedError, 15043, 77);
    if (partner.has15085 && values(15085).hasValue())
        AddMessageKw(Report::NamedError, 15085, 77);
}

void ChkT1::CheckKw12574Partner() {
    // Codes 1 and 3 of 12574 exempt the member; a value in 13413 then contradicts the exemption.
    // The remaining rules are for adults in Quebec after tax year 1996 with 12174 blank.
    const bool exempt = values(12574).holds(1, 3);
    if (exempt && values(13413).hasValue())
        WarnOn(13413, 410);
    if (exempt || taxYear() <= 1996 || !livesInQuebec() || !values(12174).isBlank() || age_ < 18)
        return;

    const PartnerFacts& partner = taxReturn().partner();
    // One of two answers is needed: the member's own 13413 or the partner's 13990 with code 14, 15
    // or 16. Having neither brings 401 and having both brings 402.
    if (values(13413).isBlank() && !partner.has13990Codes14To16)
        AddMessageKw(taxYear() < 2003 ? Report::NamedWarning : Report::NamedError, 13413, 401);
    if (values(13413).hasValue() && partner.has13990Codes14To16)
        WarnOn(13413, 402);
    if (values(13990).hasValue() && partner.has13990Or14056)
        WarnOn(13990, 403);
    if ((values(13990).hasValue() || partner.has13990Or14056) &&
        (partner.deceasedOrInactive || values(kw::MaritalChange).holds(kDeath)))
        WarnOn(13990, 405);
    // The reverse of message 402, seen from the return that holds the 13990.
    if (partner.has13413 && IsOneOf(values(13990).code(), 14, 15, 16))
        WarnOn(13990, 404);

    // The dictionary is asked first because 13415 need not exist in it. The occurrence to warn at
    // comes from 13413 with code 11, or failing that from 13414 with code 1.
    if (taxYear() <= 1997 && taxReturn().dictionary().FindKeywordIndex(13415) && values(13415).isBlank()) {
        const KwDataItem* cause = values(13413).withCode(11).first();
        if (!cause)
            cause = values(13414).withCode(1).first();
        if (cause)
            WarnAt(13415, cause->occurrence, 406);
    }
}

// Asked only in the sitting in which either value was typed.
void ChkT1::CheckYoungSpouse() {
    const Values birth = values(kw::BirthDate);
    const Values status = values(kw::MaritalStatus);
    // Both hasValue() tests must stay in front, since first() is dereferenced further on. One
    // value typed by the user is enough to raise the question.
    if (birth.hasValue() && status.hasValue() && status.integer() != kSingle && age_ < 18 &&
        IsOneOf(Origin::Entered, birth.first()->origin, status.first()->origin))
        WarnOn(kw::BirthDate, 370);
}

void ChkT1::CheckKw13301() {
    const KwDataItem* spouse = values(kw::SpouseInfo).withCode(1).first();
    // Both values are looked up in the spouse's own occurrence: 13301 being present there calls
    // for 14096 beside it.
    if (livesInQuebec() && spouse && values(13301).in(spouse->occurrence) &&
        !values(14096).in(spouse->occurrence))
        Warn(*spouse, 433);
}

// The head holds the family's address.
void ChkT1::CheckMailingAddress() {
    const MemberRole role = GetMemberRole(taxReturn());
    // With no part of an address at all, the head alone is warned. Others return without a
    // message.
    if (!anyHasValue({kw::Street, kw::City, kw::MailingProvince, kw::PostalCode})) {
        if (role == MemberRole::Head)
            WarnOn(kw::Street, 723);
        return;
    }
    // One part of an address is enough for this warning on the return of a spouse or dependant.
    if (!IsOneOf(role, MemberRole::None, MemberRole::Head))
        WarnOn(kw::Street, 678);

    for (const int keyword : {kw::Street, kw::City, kw::MailingProvince, kw::PostalCode}) {
        // A country excuses a missing province and postal code, but not a missing street or city.
        const bool abroad =
            IsOneOf(keyword, kw::MailingProvince, kw::PostalCode) && values(kw::Country).hasValue();
        if (!values(keyword).hasValue() && !abroad) {
            WarnOn(keyword, 723);
            // Stops at the first missing part, so an incomplete address gets one warning.
            break;
        }
    }
    // With an apartment entered, the street must begin with a digit once leading blanks are
    // removed.
    if (values(kw::Apartment).hasValue() && !IsDigit(CharAt(TrimLeadingBlanks(values(kw::Street).text()), 0)))
        WarnOn(kw::Street, 488);

    // The Northwest Territories and Nunavut share the letter X.
    const auto isTerritoryX = [](int province) { return IsOneOf(province, 12, 18); };
    // A 0 on either side means that no province is known, and nothing is compared. An entered 12
    // with a postal code that implies 18 passes; 12 against another known province does not.
    const int entered = values(kw::MailingProvince).code();
    const int implied = ProvinceFromPostalCode(values(kw::PostalCode).text());
    if (entered != 0 && implied != 0 && entered != implied &&
        !(isTerritoryX(entered) && isTerritoryX(implied)))
        WarnOn(kw::MailingProvince, 86);
}

}  // namespace korvan
