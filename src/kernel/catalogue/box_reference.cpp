#include "kernel/catalogue/box_reference.h"

#include <algorithm>

#include "kernel/text/strings.h"

namespace korvan {
namespace {

constexpr Phrase kBox{"BOX", "CASE"};
constexpr Phrase kColumn{"COLUMN", "COLONNE"};
constexpr Phrase kPortion{"PORTION OF ", "PORTION DE LA "};
constexpr Phrase kPortions{"PORTIONS OF ", "PORTIONS DE LA "};
constexpr std::size_t kLongestReference = 5;

std::string_view SkipAny(std::string_view text, std::string_view set) {
    return Substring(text, text.find_first_not_of(set));
}

// The reference that follows the word "box"; empty when something else does.
std::string ReadReference(std::string_view text) {
    text = SkipAny(SkipAny(text, "ES"), " ");
    if (!IsDigit(CharAt(text, IsLetter(CharAt(text, 0)) ? 1 : 0)))
        return {};
    std::string reference(text.substr(0, std::min(text.find_first_of(" ),<>{"), kLongestReference)));
    const std::string_view after = text.substr(reference.size());
    if (IsOneOf(CharAt(after, 0), " ,") && IsDigit(CharAt(SkipAny(after, " ,"), 0)))
        reference += '+';
    return reference;
}

}  // namespace

bool IsSlipGroup(ReturnType type, int taxYear, int groupId) {
    const int id = groupId % 256;
    if (type == ReturnType::T1)
        return taxYear >= 2003 && (id == 1 || id == 7 || id == 23 || id == 92 || id == 171);
    return type == ReturnType::T3 && taxYear >= 2011 && (id == 38 || id == 51);
}

SlipBoxes ParseBoxReferences(std::string_view description, Language language) {
    const std::string text = ToUpper(description);
    SlipBoxes boxes;
    std::size_t from = 0;
    for (std::string* reference : {&boxes.first, &boxes.second}) {
        std::string_view word = kBox.utf8(language);
        if (reference == &boxes.first && !Contains(text, word))
            word = kColumn.utf8(language);
        const std::size_t found = text.find(word, from);
        if (found == std::string::npos)
            break;
        from = found + word.size();

        const std::string_view before = Substring(text, 0, found);
        if (word == kBox.utf8(language) &&
            (before.ends_with(kPortion.utf8(language)) || before.ends_with(kPortions.utf8(language))))
            continue;
        *reference = ReadReference(Substring(text, from));
        if (reference->empty())
            break;
    }
    return boxes;
}

}  // namespace korvan
