// The tests and actions that the rule tables of all return types are made of. "Value" is the number that a
// text begins with, "code" its second word, and "key" the value that opened the section.
#pragma once

#include <optional>
#include <string>

#include "records/upgrade/rule_table.h"

namespace korvan::upgrade {

using Test = Rule<RuleReader>::Test;
using Action = Rule<RuleReader>::Action;

Test ValueIs(Numbers values);
Test CodeIs(Numbers codes);  // a missing code reads as 0
Test KeyIs(Numbers keys);
Test NextIs(Numbers keywords);
Test ShorterThan(std::size_t length);
Test Collected(int jurisdiction);
bool HasCode(const RuleReader& reader);
Test Not(Test test);
Test Both(Test first, Test second);

// A deleted or skipped record leaves its sub-values to the record before it; Withhold takes them along.
void Delete(RuleReader& reader);
void Skip(RuleReader& reader);
void Withhold(RuleReader& reader);
void DropRestOfSection(RuleReader& reader);
void RememberAsKey(RuleReader& reader);
void OpenLinkedRows(RuleReader& reader);

Action Steps(std::vector<Action> actions);
Action Rename(int keyword);
Action RenameBy(NumberMap keywords);
Action Become(int keyword, std::string text);
Action SetValue(int value);
Action MapValue(NumberMap values);
// These three keep the keyword unless they are given another.
Action SetCode(int code, int keyword = 0);
Action MapCode(NumberMap codes, int keyword = 0);
Action AppendCode(int code, int keyword = 0);
Action KeepAmountOnly(int keyword = 0);  // with cents
Action CutCode(int keyword = 0);
Action InsertBehind(int keyword, std::string text);
Action CopyBehind(int keyword);
// The value goes into a new linked row of the record before it.
Action MoveToLinkedRow(int keyword);
Action RenameNext(int keyword, int newKeyword);
Action RenameInRow(NumberMap keywords);
Action MoveToBuffer(int buffer, GroupMode mode);

// first becomes `firstTarget`, and each later number up to `last` the target plus `step`.
NumberMap Sequence(int first, int last, int firstTarget, int step);
// A stored number plus a constant; it stops at the ends of the range.
int Offset(int number, int by);
std::optional<int> Lookup(const NumberMap& map, int number);

// What the returns of individuals and trusts have in common.
bool FollowsKind7Business(const RuleReader& reader);
void DeriveClassFromRow(RuleReader& reader);
void MoveAddressToOwnRow(RuleReader& reader);

// Draws a number for a Quebec slip and inserts it before `end`, unless that record already is the number.
void NumberSlip(RuleReader& reader, int keyword, const OldRecord& end);

}  // namespace korvan::upgrade
