/*
 * Fits typed text to a fixed pattern and converts between the field's text and what the editor
 * shows. TextForMask fills the editor and TextFromMask reads it back. In between, a MaskedText
 * applies one edit at a time: Type sends a character to the tail or to the shape, where Judge
 * rules on it before anything changes. text_ must stay at least as long as the pattern, because
 * shape positions are indexed directly.
 */
#include "views/editors/input_mask.h"

#include <algorithm>

#include "kernel/text/strings.h"

namespace korvan {
namespace {

using enum EntryControlKind;

constexpr std::string_view kDescriptionPrompt = "<description>";
constexpr std::string_view kNoDay = "00-";

constexpr InputMask kMasks[] = {
    {Date, "00-00-0000", {"dd-mm-yyyy", "jj-mm-aaaa"}},
    {DateText, "00-00-0000 ", {"dd-mm-yyyy <description>", "jj-mm-aaaa <description>"}},
    {DayMonth, "00-00", {"dd-mm", "jj-mm"}},
    {MonthYear, "00-0000", {"mm-yyyy", "mm-aaaa"}},
    {Sin, "000-000-000", {"___-___-___", "___-___-___"}},
    {PostalCode, "L0L 0L0", {"___ ___", "___ ___"}},
};

bool IsDate(const InputMask& mask) {
    return mask.kind != Sin && mask.kind != PostalCode;
}

// Nothing but separators, and what is left of the prompt.
bool IsUnfilled(std::string_view shown, std::string_view prompt) {
    // Compared position by position: against "dd-mm-yyyy", "  -mm-yyyy" is still unfilled but
    // "1d-mm-yyyy" is not.
    for (std::size_t at = 0; at < shown.size(); ++at)
        if (!IsOneOf(shown[at], " -") && shown[at] != CharAt(prompt, at))
            return false;
    return true;
}

}  // namespace

const InputMask* FindInputMask(EntryControlKind kind) {
    const auto mask = std::ranges::find(kMasks, kind, &InputMask::kind);
    return mask == std::end(kMasks) ? nullptr : mask;
}

std::string TextForMask(const InputMask& mask, std::string_view field, Language language) {
    // The field's text holds a full date in both cases: "25-12-2023" is cut to "25-12" to fit its
    // pattern, and "00-03-2024" loses its "00-" to show "03-2024".
    if (mask.kind == DayMonth)
        field = field.substr(0, mask.pattern.size());
    else if (mask.kind == MonthYear && field.starts_with(kNoDay))
        field.remove_prefix(kNoDay.size());
    return field.empty() ? mask.prompt.in(language) : std::string(field);
}

std::string TextFromMask(const InputMask& mask, std::string_view shown, Language language, int taxYear) {
    const std::string prompt = mask.prompt.in(language);
    // This comes before a year or "00-" is added, or an untouched prompt would come back as a
    // value.
    if (IsUnfilled(shown, prompt))
        return {};
    if (mask.kind == DayMonth)
        return std::string(shown) + '-' + std::to_string(taxYear);
    if (mask.kind == MonthYear)
        return std::string(kNoDay).append(shown);
    // The prompt goes before the blanks are trimmed, so "01-02-2024 <description>" gives
    // "01-02-2024" without the pattern's closing space.
    if (mask.hasFreeTail() && shown.ends_with(kDescriptionPrompt))
        shown.remove_suffix(kDescriptionPrompt.size());
    return std::string(TrimTrailingBlanks(shown));
}

MaskedText::MaskedText(const InputMask& mask, std::string text, int selectionStart, int selectionEnd)
    : mask_(mask), text_(std::move(text)), start_(selectionStart), end_(selectionEnd) {
    const int filled = static_cast<int>(text_.size());
    if (filled < shapeSize()) {
        text_.resize(shapeSize());
        Blank(filled, shapeSize());
    }
}

bool MaskedText::isLiteral(int position) const {
    return position < shapeSize() && !IsOneOf(mask_.pattern[position], "0L");
}

// Positions past the pattern are erased, while those inside it turn blank and get their separators
// back, so the shape never shrinks.
void MaskedText::Blank(int from, int to) {
    if (const int tail = std::max(from, shapeSize()); to > tail)
        text_.erase(tail, to - tail);
    for (int at = from; at < std::min(to, shapeSize()); ++at)
        text_[at] = isLiteral(at) ? mask_.pattern[at] : ' ';
}

void MaskedText::SelectTail() {
    start_ = shapeSize();
    end_ = static_cast<int>(text_.size());
}

Keystroke MaskedText::Type(char character) {
    if (mask_.hasFreeTail() && start_ == 0 && !IsDigit(character))
        SelectTail();
    return isInTail() ? TypeInTail(character) : TypeInShape(character);
}

Keystroke MaskedText::TypeInTail(char character) {
    if (character == ' ' && start_ == shapeSize())
        return Keystroke::Ignored;
    text_.replace(start_, end_ - start_, 1, character);
    end_ = ++start_;
    return Keystroke::Taken;
}

Keystroke MaskedText::Judge(char character, int position) const {
    if (position >= shapeSize())
        return Keystroke::Refused;
    if (mask_.pattern[position] == 'L') {
        if (character == ' ' && position > 0 && isLiteral(position - 1))
            return Keystroke::Ignored;
        return IsLetter(character) ? Keystroke::Taken : Keystroke::Refused;
    }
    if (IsDigit(character))
        return Keystroke::Taken;
    if (!IsOneOf(character, mask_.kind == PostalCode ? " -" : " -/"))
        return Keystroke::Refused;
    // The separator has just been put in for the typist, who types it all the same.
    const bool startsGroup = position == 0 ? IsDate(mask_) : isLiteral(position - 1);
    // In a date, "-" or "/" at the start of a group is swallowed, while a space there is taken and
    // blanks the position. Inside a group a separator is taken, so that TypeInShape can complete
    // the pair.
    return startsGroup && !(IsDate(mask_) && character == ' ') ? Keystroke::Ignored : Keystroke::Taken;
}

Keystroke MaskedText::TypeInShape(char character) {
    int at = isLiteral(start_) ? start_ + 1 : start_;
    if (mask_.hasFreeTail() && at == shapeSize()) {
        SelectTail();
        return TypeInTail(character);
    }
    if (const Keystroke verdict = Judge(character, at); verdict != Keystroke::Taken)
        return verdict;

    Blank(start_, end_);
    // A separator after the single digit of a day or a month completes it: "1-" is "01-".
    const bool endsPair = IsDate(mask_) && at > 0 && IsDigit(text_[at - 1]) &&
                          (at == 1 || isLiteral(at - 2)) && (at + 1 == shapeSize() || isLiteral(at + 1));
    // For "1-" at is 1: the '1' moves to position 1 and '0' takes position 0. The second digit of
    // a year does not match, since another digit position follows it.
    text_[at] = !IsDigit(character) && endsPair ? std::exchange(text_[at - 1], '0') : character;

    if (isLiteral(++at)) {
        text_[at] = mask_.pattern[at];
        ++at;
    }
    start_ = end_ = at;
    if (isInTail())
        SelectTail();
    return Keystroke::Taken;
}

Keystroke MaskedText::Backspace() {
    if (start_ == end_) {
        if (start_ == 0)
            return Keystroke::Ignored;
        // From caret 3 in "01-" the step is two, so the digit at 1 is blanked and the caret lands
        // there. No pattern may begin with a separator, or start_ could drop below zero here.
        start_ -= isLiteral(start_ - 1) ? 2 : 1;
    }
    return Delete();
}

Keystroke MaskedText::Delete() {
    if (start_ >= std::ssize(text_))
        return Keystroke::Ignored;
    Blank(start_, std::max(end_, start_ + 1));
    end_ = start_;
    return Keystroke::Taken;
}

}  // namespace korvan
