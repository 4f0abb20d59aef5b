// A return's values as a short text, for filling a store and for comparing one.
//
//     102=Tremblay 103='Marie Eve'   a value; quotes keep blanks, and accents may be typed
//     12461=1 15079=500 12461=1      a group's first keyword, like a stand-alone one, starts the next
//                                    occurrence; the group's other keywords go into the latest
//     13097=5 13097=6                a repeat inside a group is the next line
//     15079[2]=9 15079[2.1.6]=4      an explicit [occurrence.line.part]
//     12345=100:3                    a second column
//     28781=1{26778=5 28772=1}       rows under an owner
//     13908=5* 13908=5? 26901=       the "=" mark, the "?" mark, an empty value
#pragma once

#include <string>
#include <string_view>

#include "kernel/store/kwt.h"

namespace korvan::test {

// Throws for a malformed text and for a keyword that the catalogue lacks, so a test cannot pass on a typo.
void FillStore(KWT& store, std::string_view text, Side side = Side::Current);

// In the same notation: the given keywords, or all in catalogue order. An address is spelled out unless
// it is [1.1.0].
std::string Describe(const KWT& store, std::initializer_list<int> keywords = {}, Side side = Side::Current);

// "26155", "26155[2]", "26155[2.3]" or "26155[2.3.1]".
std::string Describe(const KeywordDictionary& dictionary, const tagKwDataIdx_s& at);

}  // namespace korvan::test
