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
inline constexpr int GifiSchedule = 26903;
inline constexpr int GifiItem = 26904;

}  // namespace korvan::kw
