// Questions about values that take more than a phrase of the vocabulary in values.h.
#pragma once

#include <span>
#include <string>

#include "kernel/store/tax_return.h"

namespace korvan {

// The total of the main values whose code is not listed.
double SumKwLineAmountsExcept(const Values& values, std::span<const int> excludedCodes);
// The total of that part; -1 when no value has it.
double SumKwLinePartAmounts(const Values& values, int part);
// For each main value the next sub-value of that part in its occurrence, or else the value itself.
double SumKwPartAmounts(const Values& values, int part);
// The occurrence of the first value that was edited or, once the checks have run, of the first at all.
int FirstFlaggedOccurrence(const TaxReturn& taxReturn, int keyword);

// The open member's place in the family, as the role keyword or else the family file gives it.
MemberRole GetMemberRole(const TaxReturn& taxReturn);
int GetMemberRoleCode(const TaxReturn& taxReturn);
// Of the role keyword's codes, those that name no other member.
constexpr bool IsHeadOrSpouseCode(int roleCode) {
    return IsOneOf(roleCode, 1, 2, 15);
}
// The member whose dependant a T1 client is.
int GetMemberRoleReference(const TaxReturn& taxReturn);

// The changes of marital status on the latest date that has any.
struct LatestEvents {
    int year = 0;
    bool codes1_6_7 = false;
    bool code2 = false;
    bool code3 = false;
    bool code4 = false;  // unless 14551 holds code 5 beside it
    bool code8 = false;
    bool code9 = false;
};
LatestEvents GetLatestEventCodeFlags(const TaxReturn& taxReturn);

// Where the return's attached files are kept, and the file that an attachment value names: a bare name
// lies in that folder, any other is taken as it stands.
std::filesystem::path AttachmentFolder(const TaxReturn& taxReturn);
std::filesystem::path MakeAttachmentPath(const TaxReturn& taxReturn, std::string_view name);

// A number that ends in '^'.
bool IsCaretMarkedNumber(std::string_view text);

}  // namespace korvan
