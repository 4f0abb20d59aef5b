/*
 * Finds the keyword meant by a typed text by trying looser and looser readings: the exact name,
 * then a whole alias, then an abbreviation matched letter by letter against names and aliases.
 * When several fit, one is picked by rule or the preparer picks from a list, which leaves out
 * keywords that the return does not require or that lie outside its jurisdiction. A linked keyword
 * found by name or alias is exchanged for one of its owners. Failures travel back inside the
 * NameMatch, and only the outermost step, ResolveKeywordName, turns them into messages.
 */
#include "editor/entry/name_resolution.h"

#include <algorithm>

#include "editor/entry/entry_line_state.h"
#include "editor/entry/keyword_choice.h"
#include "editor/navigation/entry_document.h"
#include "kernel/applicability/applicability.h"
#include "kernel/applicability/jurisdictions.h"
#include "kernel/setup/editor_kernel.h"
#include "kernel/store/tax_return.h"
#include "kernel/text/folding.h"
#include "kernel/text/strings.h"

namespace korvan {
namespace {

constexpr int kStringNoSuchKeyword = 90;
constexpr int kChooseOwnerCaption = 287;
constexpr int kChooseKeywordCaption = 719;
constexpr std::size_t kLongestCaption = 79;
constexpr std::size_t kLongestName = EntryLineState::kNameWidth;
// A keyword number, compared with the definition's number and not with its index in the
// dictionary.
constexpr int kNeverListed = 27127;

// One name that fits. A keyword and its aliases are separate candidates, so one kwIndex can stand
// in a list more than once. The alias is borrowed, and null for the keyword's own name.
struct Candidate {
    std::string name;
    int kwIndex = 0;
    const KeywordAlias* alias = nullptr;

    NameMatch match() const { return {kwIndex, alias ? alias->presetCode() : 0}; }
};

// Wildcard means that the name ran out at a '?', which asks for the list. A '?' in the middle that
// found its letter still counts as Letters.
enum class Fit { None, Letters, Wildcard };

// Both texts are folded, and `typed` is not empty.
Fit FitAbbreviation(std::string_view typed, std::string_view name) {
    if (CharAt(name, 0) != typed.front())
        return Fit::None;
    const auto whenNameEndsAt = [&](std::size_t i) { return typed[i] == '?' ? Fit::Wildcard : Fit::None; };
    // Index in the name of the last letter used. A typed letter takes its earliest place after
    // that, so "ACE" fits "ABCDE" at 0, 2 and 4, and nothing has to be retried.
    std::size_t matched = 0;
    for (std::size_t i = 1; i < typed.size(); ++i) {
        if (matched + 1 == name.size())
            return whenNameEndsAt(i - 1);
        // A '?' in the middle takes exactly the next letter. The last one is searched for as a
        // character, is not found in an ordinary name, and so ends as Wildcard.
        const bool anyLetter = typed[i] == '?' && i + 1 < typed.size();
        matched = anyLetter ? matched + 1 : name.find(typed[i], matched + 1);
        if (matched == std::string_view::npos)
            return whenNameEndsAt(i);
    }
    return Fit::Letters;
}

struct Candidates {
    std::vector<Candidate> list;
    bool choiceAskedFor = false;
};

Candidates CollectCandidates(const KeywordDictionary& dictionary, std::string_view typed) {
    Candidates found;
    const auto consider = [&](Candidate candidate) {
        const Fit fit = FitAbbreviation(typed, FoldUpper(Substring(candidate.name, 0, kLongestName)));
        // Noted before linked keywords are dropped, so a '?' that fits one of them still counts as
        // a request for the list.
        found.choiceAskedFor |= fit == Fit::Wildcard;
        if (fit != Fit::None && !dictionary[candidate.kwIndex].isLinked())
            found.list.push_back(std::move(candidate));
    };
    // Index 0 is passed over, since a NameMatch is true only above 0.
    for (int index = 1; index < dictionary.size(); ++index)
        consider({dictionary.GetKeywordName(index), index});
    for (const KeywordAlias& alias : dictionary.aliases())
        consider({alias.name, alias.index, &alias});
    return found;
}

// The only one that can start an entry or, failing that, the one whose name all the others extend.
const Candidate* ChooseAutomatically(const KeywordDictionary& dictionary,
                                     const std::vector<Candidate>& list) {
    const auto startsEntry = [&](const Candidate& candidate) {
        return !candidate.alias && dictionary.GetKeywordGroupStart(candidate.kwIndex) == candidate.kwIndex;
    };
    if (std::ranges::count_if(list, startsEntry) == 1)
        return &*std::ranges::find_if(list, startsEntry);

    // The caller has ruled out an empty list, which would leave nothing to dereference. Of AB, ABC
    // and ABD, AB is chosen; with AXB among them none is, nor when two names share the shortest
    // length.
    const Candidate& shortest =
        *std::ranges::min_element(list, {}, [](const Candidate& candidate) { return candidate.name.size(); });
    const bool extendedByAll = std::ranges::all_of(list, [&](const Candidate& other) {
        return &other == &shortest ||
               (other.name.size() > shortest.name.size() && other.name.starts_with(shortest.name));
    });
    return extendedByAll ? &shortest : nullptr;
}

std::string DescribeCandidate(const TaxReturn& taxReturn, const Candidate& candidate) {
    const EnumerationTable& enumerations = taxReturn.enumerations();
    // An alias with a preset code is described by that code's entry, which tells it from the
    // keyword's own line.
    if (const int code = candidate.match().presetCode; code != 0)
        if (const EnumEntry* entry = enumerations.FindEnumEntryOfKw(candidate.kwIndex, code))
            return enumerations.GetEnumEntryText(*entry);
    return taxReturn.dictionary().ReadKeywordDescription(candidate.kwIndex, 0,
                                                         KeepQuebecIf(taxReturn.IsQReturn()));
}

NameMatch ChooseKeywordFromList(const EditorKernel& kernel, EntryDocument& document,
                                std::vector<Candidate> candidates, std::string_view caption) {
    const TaxReturn& taxReturn = kernel.taxReturn();
    // Stable, so equal names keep the order in which they were collected, keywords before aliases.
    std::ranges::stable_sort(candidates, {},
                             [](const Candidate& candidate) { return FoldUpper(candidate.name); });

    // Used only when nothing is listed. The last refused candidate in name order decides it, and a
    // kNeverListed one leaves it as it was.
    NameFailure whyNone = NameFailure::NoMatch;
    KeywordChoice choice{.caption = std::string(caption.substr(0, kLongestCaption))};
    // Runs parallel to choice.lines: the dialog's answer is an index into both, so they must grow
    // together.
    std::vector<NameMatch> listed;
    for (const Candidate& candidate : candidates) {
        if (!IsRequiredKeyword(taxReturn, candidate.kwIndex)) {
            whyNone = NameFailure::NoMatch;
        } else if (!IsKwInJurisdiction(taxReturn, candidate.kwIndex)) {
            whyNone = NameFailure::OutOfJurisdiction;
        } else if (taxReturn.dictionary()[candidate.kwIndex].number != kNeverListed) {
            choice.lines.push_back({candidate.name, DescribeCandidate(taxReturn, candidate)});
            listed.push_back(candidate.match());
        }
    }
    if (listed.empty())
        return {.failure = whyNone};
    // A single listed line is taken without asking.
    const std::optional<std::size_t> line = listed.size() == 1 ? 0 : document.ChooseKeyword(choice);
    return line && *line < listed.size() ? listed[*line] : NameMatch{.failure = NameFailure::Cancelled};
}

// Two aliases of one name are no match.
NameMatch FindKeywordAlias(const KeywordDictionary& dictionary, std::string_view text) {
    const auto named = [folded = FoldUpper(text)](const KeywordAlias& alias) {
        return FoldUpper(alias.name) == folded;
    };
    // With two aliases of one name, the empty result sends FindByName on to the abbreviation,
    // where both can be listed.
    if (std::ranges::count_if(dictionary.aliases(), named) != 1)
        return {};
    const KeywordAlias& alias = *std::ranges::find_if(dictionary.aliases(), named);
    return {alias.index, alias.presetCode()};
}

NameMatch FindByName(const EditorKernel& kernel, EntryDocument& document, std::string_view text) {
    const KeywordDictionary& dictionary = kernel.dictionary();
    // Catalogues from before keyword 14431 recorded inactivity in keyword 1002.
    if ((EqualsIgnoringCase(text, "INACTIVE") || EqualsIgnoringCase(text, "INACTIF")) &&
        !dictionary.FindKeywordIndex(14431))
        if (const auto index = dictionary.FindKeywordIndex(1002))
            return {*index};
    // Whole names go before abbreviations, so a name that others extend is reached at once. The
    // result may be linked; ResolveKeywordName deals with that.
    if (const auto index = dictionary.FindKeywordByName(text))
        return {*index};
    if (const NameMatch alias = FindKeywordAlias(dictionary, text))
        return alias;
    return MatchKeywordAbbreviation(kernel, document, text);
}

NameMatch LeadToOwner(const EditorKernel& kernel, EntryDocument& document, const NameMatch& linked) {
    const KeywordDictionary& dictionary = kernel.dictionary();
    std::vector<Candidate> owners;
    // Owners are entered without an alias, so a preset code of the linked match is not handed on
    // to them.
    for (const int owner : dictionary.GetLinkOwnersOfKeyword(linked.kwIndex))
        owners.push_back({dictionary.GetKeywordName(owner), owner});
    if (owners.empty())
        return linked;
    return ChooseKeywordFromList(
        kernel, document, std::move(owners),
        kernel.messenger().GetMessageText(kChooseOwnerCaption, {dictionary.GetKeywordName(linked.kwIndex)}));
}

}  // namespace

NameMatch MatchKeywordAbbreviation(const EditorKernel& kernel, EntryDocument& document,
                                   std::string_view text) {
    if (text.empty())
        return {.failure = NameFailure::NoMatch};
    Candidates found = CollectCandidates(kernel.dictionary(), FoldUpper(text.substr(0, kLongestName)));
    if (found.list.empty())
        return {.failure = NameFailure::NoMatch};
    // Counted before the list drops what the return cannot use, so 151 fitting names are refused
    // even if few of them would be shown.
    if (found.list.size() > KeywordChoice::kMostLines)
        return {.failure = NameFailure::TooMany};
    // Taken even after a '?', and without the checks against the return that the list makes.
    if (found.list.size() == 1)
        return found.list.front().match();
    if (!found.choiceAskedFor)
        if (const Candidate* chosen = ChooseAutomatically(kernel.dictionary(), found.list))
            return chosen->match();
    return ChooseKeywordFromList(kernel, document, std::move(found.list),
                                 kernel.messenger().GetMessageText(kChooseKeywordCaption));
}

NameMatch ResolveKeywordName(const EditorKernel& kernel, EntryDocument& document, std::string_view text) {
    NameMatch match = FindByName(kernel, document, text);
    if (match && kernel.dictionary()[match.kwIndex].isLinked())
        match = LeadToOwner(kernel, document, match);

    const Messenger& messenger = kernel.messenger();
    // NoMatch is explained by a loaded string, the other failures by the message whose number they
    // carry. A cancelled choice needs no words.
    if (match.failure == NameFailure::NoMatch)
        messenger.ShowMessageText(messenger.LoadString(kStringNoSuchKeyword));
    else if (!match && match.failure != NameFailure::Cancelled)
        messenger.ShowMessageById(static_cast<int>(match.failure));
    return match;
}

}  // namespace korvan
