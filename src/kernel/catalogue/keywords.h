// The keywords whose meaning the editor knows. All others appear in rules as plain numbers.
#pragma once

namespace korvan::kw {

// Every return type.
inline constexpr int LastName = 102;  // of a corporation, trust or partnership: its name
// These are keyword numbers, not catalogue indexes. Pass them through FindKeywordIndex first,
// which returns nothing when the open catalogue lacks the keyword; used as an index, 116 would
// read whatever keyword stands at that place.
inline constexpr int Email = 116;
inline constexpr int ClientLanguage = 704;
inline constexpr int PlanDescription = 12212;
inline constexpr int Progress = 12502;

// Individuals.
inline constexpr int FirstName = 103;
// Not to be confused with DataType::Sin, which is 10 and describes a value's format. PostalCode
// below has a namesake there too, and Email above has one in KeywordKind.
inline constexpr int Sin = 107;
inline constexpr int BirthDate = 108;
inline constexpr int MaritalStatus = 701;
inline constexpr int Sex = 702;
inline constexpr int Province = 703;
// IsSecondColumnEditable writes this number out as 705: it is the coded keyword whose second
// column cannot be edited.
inline constexpr int Role = 705;
inline constexpr int PostalCode = 1019;
inline constexpr int Telephone = 1020;
inline constexpr int QuebecAccessCode = 15670;  // a credential: never printed
inline constexpr int MaritalChange = 12100;
inline constexpr int MaritalChangeDate = 12101;
inline constexpr int Street = 1016;
inline constexpr int City = 1017;
inline constexpr int MailingProvince = 7001;
inline constexpr int Apartment = 14622;
inline constexpr int Country = 12173;
inline constexpr int SpouseInfo = 12508;
inline constexpr int Rrsp = 13404;
inline constexpr int RrspCarried = 13405;
inline constexpr int RrspContribution = 13406;
inline constexpr int RrspLimit = 13351;

// An individual's T4 slips.
inline constexpr int T4 = 15079;
inline constexpr int WorkProvince = 12469;
inline constexpr int Cpp = 13908;
// Numbers of related keywords follow no pattern, so none can be computed from another: Cpp is
// 13908, but Cpp2 is 17033.
inline constexpr int Cpp2 = 17033;
inline constexpr int Qpp = 13096;
inline constexpr int Qpp2 = 17034;
inline constexpr int Ei = 13099;
inline constexpr int TaxDeducted = 13134;
// Lies below Ei (13099), whereas CppEarnings lies one above Cpp.
inline constexpr int EiEarnings = 13097;
inline constexpr int CppEarnings = 13909;
inline constexpr int QppEarnings = 13514;
inline constexpr int Exempt = 14317;
inline constexpr int UnionDues = 13884;
inline constexpr int Qpip = 14833;
inline constexpr int QpipEarnings = 14834;
inline constexpr int Rl1Income = 14232;
inline constexpr int QuebecTaxDeducted = 13141;

// Other slips, and the business statements of individuals and trusts.
inline constexpr int Slip = 12461;
inline constexpr int Pension = 13202;
inline constexpr int EiBenefits = 16244;
inline constexpr int SlipTaxDeducted = 13183;
inline constexpr int SlipQuebecTax = 13184;
inline constexpr int EligibleDividends = 14903;
inline constexpr int TaxableEligibleDividends = 14904;
inline constexpr int EligibleDividendCredit = 14905;
inline constexpr int OtherDividends = 12428;
inline constexpr int TaxableOtherDividends = 12429;
inline constexpr int OtherDividendCredit = 12430;
// The Quebec pair runs the other way from what one might expect: eligible is 14907 and other is
// 14906.
inline constexpr int QuebecEligibleDividends = 14907;
inline constexpr int QuebecOtherDividends = 14906;
inline constexpr int QuebecTaxableDividends = 14873;
inline constexpr int QuebecDividendCredit = 14874;
inline constexpr int Business = 12002;
inline constexpr int BusinessName = 13635;

// Trusts.
inline constexpr int TrustAccount = 30011;
inline constexpr int TrustCreationDate = 30040;
// The highest number named here. FindKeywordIndex uses a table with a slot for each number up to
// the catalogue's highest, so a catalogue with this keyword needs at least 30244 slots of two
// bytes.
inline constexpr int TrustType = 30243;
inline constexpr int Beneficiary = 30138;
inline constexpr int TrustYearEnd = 30003;
inline constexpr int TrustProvince = 30010;

// Corporations and partnerships.
inline constexpr int YearEnd = 20010;
inline constexpr int BusinessNumber = 20030;
inline constexpr int Jurisdiction = 20120;
inline constexpr int ProvincialNumber = 20020;
inline constexpr int CorporationType = 20080;
inline constexpr int BusinessAddress = 20170;
inline constexpr int Incorporation = 20290;
inline constexpr int BusinessEvent = 20340;
inline constexpr int Activity = 20500;
inline constexpr int FirstYear = 20507;
inline constexpr int Officer = 20530;
inline constexpr int PriorYearEnd = 20670;
inline constexpr int Property = 21050;
inline constexpr int PriorYear = 21805;
inline constexpr int NetIncome = 22050;
inline constexpr int RelatedParty = 25100;  // of a partnership: a partner
inline constexpr int GifiSource = 26901;
inline constexpr int Addition = 27062;
inline constexpr int Deduction = 27063;
inline constexpr int ShortFormFiler = 27424;
inline constexpr int ShortFormReturn = 27640;
inline constexpr int AttachmentKind = 29501;
inline constexpr int AttachedFile = 29502;
inline constexpr int AttachmentDigest = 29503;
// The list is not sorted by number: this one is smaller than AttachmentDigest before it, so a
// search must not assume rising values.
inline constexpr int GifiSchedule = 26903;
inline constexpr int GifiItem = 26904;

}  // namespace korvan::kw

// Codes of kw::Slip.
namespace korvan::slip_code {

// A code, not a keyword number, hence the separate namespace. Given as the selector to
// ReadKeywordDescription, 7 picks the alternative stored for code 7, or the general description if
// there is none.
inline constexpr int T4A = 7;
// As a code for ApplicabilityFor, 18 reads the eighteenth character of a keyword's string, since
// positions count from 1.
inline constexpr int T4E = 18;

}  // namespace korvan::slip_code
