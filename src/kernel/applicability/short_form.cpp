// What remains of a corporation's return on the short form.
#include "kernel/applicability/applicability.h"
#include "kernel/store/tax_return.h"

namespace korvan {
namespace {

// By their first keyword.
constexpr int kKeptGroups[] = {27424, 27640, 20120, 20170, 20500, 20340, 20530, 704,   22873,
                               20010, 27654, 102,   116,   12907, 14581, 1002,  706,   20001,
                               20002, 20003, 27280, 28411, 28412, 28413, 28414, 106,   130,
                               134,   135,   12212, 21500, 235,   12502, 23200, 15181, 20290};

// Matters only inside a kept group; in other groups this list is not consulted.
constexpr int kLeftOutOfKeptGroups[] = {
    20115, 20031, 20020, 28310, 28110, 27123, 27777, 20503, 27171, 27240, 27241, 20516, 27242, 27591, 27397,
    20504, 20517, 28115, 27399, 27059, 20130, 20135, 20140, 20141, 20142, 20145, 20146, 20147, 20149, 20150,
    27124, 28180, 27521, 27032, 27034, 27035, 20560, 27036, 27364, 20570, 20550, 20531, 20532, 20590, 20600,
    27661, 20601, 20602, 27030, 27027, 20627, 20225, 27500, 20608, 20255, 20260, 26611, 27662, 27085, 20505,
    28397, 20510, 20520, 27990, 28396, 28567, 28568, 28569, 28570, 27024, 27965, 20354, 20357, 20356, 20360,
    20370, 20380, 20382, 20390, 20400, 20402, 20401, 20410, 20420, 20430, 20450, 20470, 20480, 20320, 20321};

}  // namespace

bool IsShortFormKw(const TaxReturn& taxReturn, int kwIndex, ShortForm shortForm) {
    const KeywordDictionary& dictionary = taxReturn.dictionary();
    // Comes first, so a linked keyword stays even if its number is on the list of those left out.
    if (dictionary[kwIndex].isLinked())
        return true;
    // A group is known by its first keyword, so kwIndex may stand anywhere in it and still find
    // the group's entry in kKeptGroups.
    const int start = dictionary.GetKeywordGroupStart(kwIndex);
    if (IsInIntList(dictionary[start].number, kKeptGroups))
        return !IsInIntList(dictionary[kwIndex].number, kLeftOutOfKeptGroups);
    // In a group that is not kept, the lenient form still keeps all but the keyword that starts
    // it. If 40 starts such a group, 41 stays and 40 does not; on any other form both go.
    return shortForm == ShortForm::Lenient && kwIndex != start;
}

}  // namespace korvan
