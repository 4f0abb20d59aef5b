/*
 * Builds the lines offered for a coded field and, in the other direction, turns typed text into
 * one of the allowed entries. FillEnumList runs a builder that adds years or entries, notes the
 * line matching the current or proposed text, and then settles which line is selected.
 * CompleteEnumText chooses a completion by the kind of list (open, year range or plain), and
 * either replaces the field's text or moves the cursor to the start and posts the refusal. Both
 * take the enumeration from the keyword's dictionary entry.
 */
#include "editor/entry/choice_list.h"

#include <algorithm>

#include "editor/entry/entry_field.h"
#include "editor/rules/choice_rules.h"
#include "kernel/setup/editor_kernel.h"
#include "kernel/store/tax_return.h"
#include "kernel/text/folding.h"
#include "kernel/text/numbers.h"
#include "kernel/text/strings.h"

namespace korvan {
namespace {

constexpr int kAboveMaximum = 37;
constexpr int kBelowMinimum = 38;
constexpr int kCodeNotInList = 416;
constexpr int kNoSingleChoice = 586;

// Limits the abbreviation matches that are kept. A full-length match is still found beyond the
// limit, because it is tested before the candidate is added.
constexpr std::size_t kMostCandidates = 31;

// Good for one Build, which moves the list out. The context and the request are held by reference
// and must outlive the builder.
class ListBuilder : ReturnQueries {
public:
    ListBuilder(const EntryContext& context, const ChoiceRequest& request)
        : ReturnQueries(context.kernel.taxReturn()),
          context_(context),
          request_(request),
          enumerations_(context.kernel.enumerations()),
          kwIndex_(context.target.kwIndex),
          enumeration_(context.kernel.dictionary()[kwIndex_].enumeration) {}

    ChoiceList Build() {
        // An open list, or a keyword without an enumeration, adds no lines, and SettleSelection
        // then leaves the selection empty.
        if (enumerations_.IsYearRangeEnum(enumeration_))
            AddYears();
        else if (enumeration_ != 0 && !enumerations_.IsOpenEnum(enumeration_))
            AddEntries();
        SettleSelection();
        return std::move(list_);
    }

private:
    bool startedBlank() const { return IsBlankText(request_.currentText); }

    std::string WantedText() const {
        if (!startedBlank())
            return std::string(TrimLeadingBlanks(request_.currentText));
        // A blank field gets a proposal: code 3 for enumeration 3 on a T1, whatever the preset,
        // and otherwise the preset code. Zero proposes nothing.
        const int proposed = isT1() && enumeration_ == 3 ? 3 : request_.presetCode;
        return proposed == 0 ? std::string() : enumerations_.GetEnumValueText(enumeration_, proposed);
    }

    void AddYears() {
        const YearRange years = enumerations_.GetEnumYearRange(kwIndex_, enumeration_);
        const int typed = TextToInt(WantedText());
        // Text that is not a year of the range selects the latest year. For a range of 2015 to
        // 2020 and "2018", the lines run 2020, 2019, 2018 and so on, and index 2 is selected.
        const int wanted = years.contains(typed) ? typed : years.last;
        for (int year = years.last; year >= years.first; --year) {
            if (year == wanted)
                list_.selected = list_.lines.size();
            list_.lines.push_back({year, std::to_string(year), IsEnumChoiceAvailable(context_, year)});
        }
    }

    void AddEntries() {
        const std::string wanted = WantedText();
        for (const EnumEntry* entry : enumerations_.EntriesForYear(enumeration_)) {
            if (!IsOffered(*entry))
                continue;
            ChoiceLine line{entry->code, enumerations_.GetEnumEntryText(*entry), IsAvailable(*entry)};
            // The size before the push is the index this line is about to get, so both indexes
            // must be set before push_back.
            if (EqualsIgnoringCase(line.text, wanted))
                list_.selected = list_.lines.size();
            if (entry->code != 0 && entry->code == enumerations_.GetEnumFreeTextCode(enumeration_))
                list_.freeTextLine = list_.lines.size();
            list_.lines.push_back(std::move(line));
        }
    }

    // Decides whether an entry appears at all; IsAvailable decides only whether a line that
    // appears is enabled.
    bool IsOffered(const EnumEntry& entry) const {
        if (!enumerations_.IsEnumEntryInJurisdiction(entry) ||
            !enumerations_.IsEntryAllowedForCode(entry, request_.groupCode, kwIndex_))
            return false;
        // Code 17 of enumeration 1 is left out of a T1 when 12174 holds a value other than 2 or 3.
        // While 12174 has no value, the entry stays.
        if (isT1() && enumeration_ == 1 && entry.code == 17 && values(12174).hasValue() &&
            !IsOneOf(values(12174).integer(), 2, 3))
            return false;
        return (request_.groupCode != 0 || enumerations_.IsEnumValueEverAllowed(entry.code, kwIndex_)) &&
               IsEnumChoiceAllowed(context_, entry.code);
    }

    bool IsAvailable(const EnumEntry& entry) const {
        const KeywordDictionary& dictionary = taxReturn().dictionary();
        // The earlier value restricts the entries only when its keyword belongs to the same group
        // as the one being listed.
        if (const auto& entered = request_.filterLocation;
            entered && dictionary[entered->kwIndex].groupId == dictionary[kwIndex_].groupId &&
            !dictionary.AppliesForCode(entered->kwIndex, entry.code))
            return false;
        return IsEnumChoiceAvailable(context_, entry.code, {.unique = enumerations_.IsEntryUnique(entry)});
    }

    // Runs after the lines are complete, since it looks at their availability and indexes. The
    // free text line is considered first, then the match already found, then the first available
    // line.
    void SettleSelection() {
        const auto hasUsableSelection = [&] {
            return list_.selected && list_.lines[*list_.selected].available;
        };
        // Typed text that matches no available line is taken as free text, if the list has a line
        // for it.
        if (list_.freeTextLine && (request_.freeTextActive || (!hasUsableSelection() && !startedBlank())))
            list_.selected = list_.freeTextLine;
        // Text already in the field keeps its line selected even if that line is disabled, whereas
        // a mere proposal must be available.
        if (list_.selected && (!startedBlank() || hasUsableSelection()))
            return;
        const auto first = std::ranges::find_if(list_.lines, &ChoiceLine::available);
        // The reset matters when every line is disabled: a proposal that cannot be chosen must not
        // stay selected.
        list_.selected.reset();
        if (first != list_.lines.end())
            list_.selected = first - list_.lines.begin();
    }

    const EntryContext& context_;
    const ChoiceRequest& request_;
    const EnumerationTable& enumerations_;
    // Must stay declared above enumeration_, whose initializer reads it.
    const int kwIndex_;
    const int enumeration_;
    ChoiceList list_;
};

// Both texts are folded.
bool Abbreviates(std::string_view typed, std::string_view text) {
    // The typed text must not be empty, because front() needs a character. CompleteEnumText
    // returns early for an empty field.
    if (CharAt(text, 0) != typed.front())
        return false;
    std::size_t at = 0;
    // Each letter is searched for after the previous hit, so the letters must occur in order but
    // need not be adjacent. "NS" fits "NOVA SCOTIA" with N at 0 and S at 5, but not "NUNAVUT".
    for (const char letter : typed.substr(1))
        if (at = text.find(letter, at + 1); at == std::string_view::npos)
            return false;
    return true;
}

// Of several entries, "NS" or "no sc" picks the first that has a later word beginning with S.
std::optional<std::string> PickByInitial(std::string_view typed, const std::vector<std::string>& candidates) {
    // For one or two letters, position 0 stands in for the blank, so "NS" looks for " S", just as
    // "NO SC" does with its blank at 2. A single letter, or longer text without a blank, picks
    // nothing.
    const std::size_t blank = typed.size() < 3 ? 0 : typed.find(' ');
    if (blank == std::string_view::npos || blank + 1 >= typed.size())
        return std::nullopt;
    // The braces make a string of two characters; parentheses would select the constructor that
    // repeats a character a number of times.
    const std::string wordStart{' ', typed[blank + 1]};
    const auto picked = std::ranges::find_if(
        candidates, [&](const std::string& text) { return Contains(FoldUpper(text), wordStart); });
    return picked == candidates.end() ? std::nullopt : std::optional(*picked);
}

std::optional<std::string> CompleteListedText(const EnumerationTable& enumerations, int enumeration,
                                              std::string_view text) {
    const std::string typed = FoldUpper(text);
    std::vector<std::string> candidates;
    for (const EnumEntry* entry : enumerations.EntriesForYear(enumeration)) {
        std::string entryText = enumerations.GetEnumEntryText(*entry);
        if (!Abbreviates(typed, FoldUpper(entryText)))
            continue;
        // With equal lengths, letters found in order must sit at the same positions, so this is
        // the whole text and wins over longer entries that also fit.
        if (entryText.size() == typed.size())
            return entryText;
        if (candidates.size() < kMostCandidates)
            candidates.push_back(std::move(entryText));
    }
    return candidates.size() == 1 ? candidates.front() : PickByInitial(typed, candidates);
}

// The entry's text, or the message that refuses what was typed.
struct Completion {
    std::optional<std::string> text;
    std::string refusal;
};

Completion CompleteYear(const EditorKernel& kernel, const EntryField& field, int enumeration) {
    const YearRange years = kernel.enumerations().GetEnumYearRange(field.format.keywordIndex, enumeration);
    int year = TextToInt(field.text());
    // A short year joins the century of the tax year: with tax year 2023, 19 becomes 2019 and 98
    // becomes 2098, which is then refused if the range ends earlier.
    if (year < 100)
        year += kernel.globals().taxYear / 100 * 100;
    if (years.contains(year))
        return {.text = std::to_string(year)};
    return {.refusal = kernel.messenger().GetMessageText(year < years.first ? kBelowMinimum : kAboveMaximum) +
                       " " + std::to_string(years.first) + " - " + std::to_string(years.last)};
}

// An open list takes any number: the codes it holds are only the ones it can name. A code that it holds
// shows its text, and is refused where the row's selector does not allow it.
Completion CompleteOpenCode(const EditorKernel& kernel, EntryField& field, int enumeration, int groupCode) {
    const EnumerationTable& enumerations = kernel.enumerations();
    const std::string text = field.text();
    const std::string_view typed = TrimTrailingBlanks(text);
    // Text with anything but digits counts as 0, which stands for no typed number.
    const int typedNumber = !typed.empty() && IsAllDigits(typed) ? TextToInt(typed) : 0;
    const int code = field.chosenCode != 0 ? field.chosenCode : typedNumber;
    const EnumEntry* entry = code == 0 ? nullptr : enumerations.GetEnumEntryByCode(enumeration, code);
    // A code the list does not hold is accepted only if it is the number in the field. If the
    // chosen code is 7 but the field reads 12, an unknown 7 is refused.
    if (!entry && code > 0 && code == typedNumber) {
        field.chosenCode = code;
        return {.text = std::to_string(code)};
    }
    if (!entry || !enumerations.IsEntryAllowedForCode(*entry, groupCode, field.format.keywordIndex))
        return {.refusal = kernel.messenger().GetMessageText(kCodeNotInList)};
    field.chosenCode = code;
    return {.text = enumerations.GetEnumEntryText(*entry)};
}

Completion Complete(const EditorKernel& kernel, EntryField& field, int enumeration) {
    const EnumerationTable& enumerations = kernel.enumerations();
    if (enumerations.IsOpenEnum(enumeration))
        return CompleteOpenCode(kernel, field, enumeration, field.format.groupCode);
    if (enumerations.IsYearRangeEnum(enumeration))
        return CompleteYear(kernel, field, enumeration);
    // The refusal is filled in even when a text was found; the caller reads it only when there is
    // none.
    return {CompleteListedText(enumerations, enumeration, field.text()),
            kernel.messenger().GetMessageText(kNoSingleChoice)};
}

}  // namespace

// Counts bytes, not displayed characters, and gives 0 for a list without lines.
std::size_t ChoiceList::widestText() const {
    std::size_t widest = 0;
    for (const ChoiceLine& line : lines)
        widest = std::max(widest, line.text.size());
    return widest;
}

ChoiceList FillEnumList(const EntryContext& context, const ChoiceRequest& request) {
    return ListBuilder(context, request).Build();
}

bool CompleteEnumText(const EditorKernel& kernel, EntryField& field, Messages messages) {
    const int enumeration = kernel.dictionary()[field.format.keywordIndex].enumeration;
    if (field.empty() || kernel.enumerations().GetEnumFreeTextCode(enumeration) != 0)
        return true;

    const Completion completion = Complete(kernel, field, enumeration);
    if (completion.text) {
        field.SetTextCut(*completion.text);
        return true;
    }
    // The cursor moves even when messages are silent, and the typed text stays for correction.
    field.SetCursor(0);
    if (messages == Messages::Shown)
        kernel.messenger().PostMessageText(completion.refusal);
    return false;
}

}  // namespace korvan
