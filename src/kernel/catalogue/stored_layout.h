// The bits and sizes of the system files' records, shared by their loaders and the data compiler.
#pragma once

#include <cstddef>
#include <cstdint>

namespace korvan::stored {

// A keyword's group word.
constexpr unsigned kRequiredLevelMask = 0x03;
constexpr unsigned kGroupIdShift = 6;

// Its type word.
constexpr unsigned kKindMask = 0x3F;
constexpr unsigned kRowClassShift = 6;
constexpr unsigned kRowClassMask = 0x03;
constexpr unsigned kDataTypeShift = 8;
constexpr unsigned kDataTypeMask = 0x1F;

// Its flag word, whose low bits are the type of the second column.
constexpr unsigned kKeyed = 0x20;
constexpr unsigned kUniqueCodes = 0x40;
constexpr unsigned kCountedOverAll = 0x80;
constexpr unsigned kTracked = 0x100;
constexpr unsigned kOwnsLinkedRows = 0x200;

// The year bits run from the catalogue year, in the highest bit, over eight years.
constexpr unsigned kFirstYearBit = 0x80;
constexpr int kYearsCovered = 8;

constexpr std::size_t kNameLength = 18;
constexpr std::size_t kAliasNameSize = 20;
constexpr std::size_t kLongestDescription = 127;
// After a description, announces its alternatives for selector codes.
constexpr std::uint32_t kAlternativesMark = 0x10111213;

// Code lists.
constexpr int kOpenListBias = 10000;  // added to the entry count
constexpr int kFirstYearRange = 240;
constexpr int kLastYearRange = 279;
constexpr int kEditionList = 60;  // some of its entries read differently in custom editions
constexpr std::size_t kEntrySize = 22;
constexpr std::size_t kEntryTextAlignment = 16;
constexpr std::size_t kLongestEntryText = 75;
constexpr unsigned kEntryOnlyOnce = 0x01;
constexpr unsigned kEntryHeading = 0x04;
// In T1 and T3 lists the last year bit is a flag instead.
constexpr unsigned kUniqueYearFlag = 0x01;
constexpr char kYearMarker = '\x98';

}  // namespace korvan::stored
