// A value that was just stored, and the ways in which its triggers store others. The preparer has already
// agreed to change the return, so nothing here asks; a value that the store cannot take is skipped.
#pragma once

#include <string_view>

#include "editor/rules/entry_rule.h"

namespace korvan {
class ClientRecords;
class EntryDocument;
}  // namespace korvan

namespace korvan::entry_rules {

class StoredEntry : public Entry {
public:
    StoredEntry(const EntryContext& context, ClientRecords& records, EntryDocument& document);

    ClientRecords& records;
    EntryDocument& document;
    TaxReturn& changed;
    const int code;

    // Replaces the value at that place, or makes one. The address's own keyword does not matter.
    void Set(int number, tagKwDataIdx_s place, std::string_view text, std::string_view secondText = {}) const;
    void Set(int number, int occurrence, std::string_view text) const;
    // Among the rows of the entry's link.
    void SetInLink(int number, std::string_view text, std::string_view secondText = {}, int line = 1) const;
    // Only when the keyword has no value yet.
    void Add(int number, std::string_view text = {}) const;
    int nextOccurrence(int number) const;
};

// In numbering_triggers.cpp.
void AssignRl16Numbers(const StoredEntry& e);
void NumberRl16Row(const StoredEntry& e);
// Gives the keyword its next sequence number in the entry's occurrence, unless it has one there.
void NumberOccurrence(const StoredEntry& e, int number);
void NumberInLink(const StoredEntry& e, int number);
void NumberAtOwner(const StoredEntry& e, int number);
void NumberByCode(const StoredEntry& e);
void NumberByName(const StoredEntry& e);

}  // namespace korvan::entry_rules
