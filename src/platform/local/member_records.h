// What the data library knows of the insides of the records that the editor writes. Every function
// accepts a record of any length, and leaves alone a field that the record does not reach.
#pragma once

#include <map>

#include "platform/family_file.h"

namespace korvan::member_records {

// Of a permanent record.
MemberIdentity IdentityOf(int clientId, ByteSpan permanent, ReturnType type);
int MemberStampOf(ByteSpan permanent);
// The place in the family that an individual's record declares; None when it declares none.
ClientType DeclaredTypeOf(ByteSpan permanent);
void Reactivate(Bytes& permanent);
void UpgradeLayout(Bytes& permanent);
// The member's own number and, for an individual, those of the partner and the parent.
void Renumber(Bytes& permanent, ReturnType type, int oldId, int newId);

// Of a year record.
StatusWord StatusOf(ByteSpan year);
void SetStatus(Bytes& year, StatusWord word);
Bytes WithoutPermanentKeywords(ByteSpan year, ByteSpan permanent);

// The first value of a keyword that either record holds, without its marks; empty when there is none.
std::string KeywordText(ByteSpan permanent, ByteSpan year, ReturnType type, int keyword);

// Of the calculation results, and of the snapshots taken of them: amounts by the number of their line.
Bytes MakeCalculatedLines(const std::map<int, std::string>& amounts);
std::string CalculatedLine(ByteSpan results, int line);
void DropPrintResults(Bytes& results);
void DropEfileResults(Bytes& results);

}  // namespace korvan::member_records
