// The keywords whose meaning the editor knows. All others appear in rules as plain numbers.
#pragma once

namespace korvan::kw {

// Every return type.
inline constexpr int LastName = 102;  // of a corporation, trust or partnership: its name
inline constexpr int Email = 116;
inline constexpr int ClientLanguage = 704;
inline constexpr int PlanDescription = 12212;
inline constexpr int Progress = 12502;

// Individuals.
inline constexpr int FirstName = 103;
inline constexpr int Sin = 107;
inline constexpr int BirthDate = 108;
inline constexpr int MaritalStatus = 701;
inline constexpr int Sex = 702;
inline constexpr int Province = 703;
inline constexpr int Role = 705;
inline constexpr int PostalCode = 1019;
inline constexpr int Telephone = 1020;
inline constexpr int MaritalChange = 12100;
inline constexpr int MaritalChangeDate = 12101;

// Trusts.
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
inline constexpr int GifiSchedule = 26903;
inline constexpr int GifiItem = 26904;

}  // namespace korvan::kw
