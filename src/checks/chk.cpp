/*
 * Collects what the rules find into two bounded lists, one for errors and one for everything
 * milder. Run empties the lists, lets the rules report while the store is frozen, and then clears
 * the request for a recheck. The reporting helpers differ in how they build the place of a finding
 * and all end in AddMessage. There a finding is dropped if its entry is marked as accepted, if it
 * repeats a listed one or if its list is full.
 */
#include "checks/chk.h"

#include <fmt/core.h>

#include <algorithm>

#include "kernel/applicability/applicability.h"
#include "kernel/text/numbers.h"

namespace korvan {
namespace {

constexpr int kNeededForFiling = 850;
constexpr int kRequired = 851;
constexpr int kNeededForPartnershipFiling = 1049;

struct Presentation {
    DiagnosticKind kind;
    DiagnosticClass severity;
    // Set for the types that vanish once the entry is marked as accepted. FirmWarning is shown
    // just as Warning is but lacks this, so a mark does not hide it.
    bool silencedByMark = false;
};

constexpr Presentation PresentationOf(Report type) {
    using Kind = DiagnosticKind;
    using Class = DiagnosticClass;
    switch (type) {
    case Report::Error: return {Kind::Plain, Class::Error};
    case Report::Warning: return {Kind::Plain, Class::Warning, true};
    case Report::Problem: return {Kind::Problem, Class::Problem};
    case Report::NamedError: return {Kind::Named, Class::Error};
    case Report::NamedWarning: return {Kind::Named, Class::Warning, true};
    case Report::Missing: return {Kind::NamedProblem, Class::Problem};
    case Report::FirmWarning: return {Kind::Plain, Class::Warning};
    case Report::Alert: return {Kind::Alert, Class::Alert};
    case Report::NamedAlert: return {Kind::NamedAlert, Class::Alert};
    case Report::Note: break;
    }
    return {Kind::Named, Class::Note};
}

}  // namespace

Chk::Chk(TaxReturn& taxReturn, UtilityLibrary& utility)
    : ReturnQueries(taxReturn), writable_(taxReturn), utility_(utility) {}

void Chk::Run() {
    {
        // The rules read far more than they write, and ask about one occurrence at a time.
        const FrozenStore frozen(taxReturn().store);
        // The lists must be empty before the rules start, because findings of an earlier run would
        // make new ones count as repeats or leave them no room.
        ResetDiagnostics();
        RunRules();
    }
    // Cleared after the rules have finished, so a run ended by an exception leaves the request
    // standing.
    writable_.client.recheckNeeded = false;
}

void Chk::ResetDiagnostics() {
    errors_.clear();
    warnings_.clear();
    writable_.client.checksHaveRun = true;
    PrepareRun();
}

bool Chk::HasUnlistedDiagnostic() const {
    // Only warnings_ is searched, so errors do not count, and an empty list gives false.
    return !std::ranges::all_of(warnings_, [&](const ChkDiagnostic& finding) {
        return taxReturn().client.IsListedDiagnostic(finding.message);
    });
}

void Chk::AddMessage(Report type, const tagKwDataIdx_s& at, int message, std::string_view text) {
    const Presentation shown = PresentationOf(type);
    // The store is searched only for types that a mark can silence; a place without an entry gives
    // null, and its finding goes on.
    const KwDataItem* item = shown.silencedByMark ? taxReturn().store.FindKwDataItem(at) : nullptr;
    if (message <= 0 || (item && item->origin == Origin::Accepted))
        return;
    // Swapped before the comparison with listed findings, so that repeats are recognised under the
    // number that is shown.
    if (message == kNeededForFiling && isT5013())
        message = kNeededForPartnershipFiling;

    ChkDiagnostic finding{at, shown.kind, shown.severity, message, std::string(text)};
    finding.location.topicPos = 0;
    if (IsRepeated(finding))
        return;
    // A plain missing entry gives way only to a finding that is listed in its place: one that a full list
    // drops must not take the keyword's absence with it.
    const bool isError = shown.severity == DiagnosticClass::Error;
    std::vector<ChkDiagnostic>& into = isError ? errors_ : warnings_;
    // Removing a superseded entry first can free the slot that a full list needs for this finding.
    DropPlainMissingEntry(into, finding);
    if (!HasRoomFor(type))
        return;
    DropPlainMissingEntry(isError ? warnings_ : errors_, finding);
    into.push_back(std::move(finding));
}

namespace {

// Occurrence and line 0 stand for the first, as the window's "go to" reads them.
bool SamePlace(const tagKwDataIdx_s& one, const tagKwDataIdx_s& other) {
    const auto first = [](int number) { return std::max(number, 1); };
    return one.kwIndex == other.kwIndex && first(one.occurrence) == first(other.occurrence) &&
           first(one.line) == first(other.line) && one.part == other.part;
}

bool IsPlainMissingEntry(const ChkDiagnostic& finding) {
    // Added text, such as the name of an alternative keyword, makes the message specific, and it
    // is then not plain.
    return finding.message == kRequired && finding.text.empty();
}

}  // namespace

// The same finding twice, or a plain missing entry beside a rule's own words for that keyword, would tell the
// preparer of one fault as two, and fill the bounded lists with repeats.
bool Chk::IsRepeated(const ChkDiagnostic& finding) const {
    const auto repeats = [&](const ChkDiagnostic& listed) {
        if (!SamePlace(listed.location, finding.location))
            return false;
        // The same words count as a repeat only at the same severity, so an error and a warning
        // with one message can both be listed.
        if (listed.message == finding.message && listed.text == finding.text)
            return listed.severity == finding.severity;
        // A plain entry that arrives after a more specific finding is refused here; one that
        // arrived before it is erased by DropPlainMissingEntry.
        return IsPlainMissingEntry(finding) && !IsPlainMissingEntry(listed) &&
               listed.severity <= finding.severity;
    };
    return std::ranges::any_of(errors_, repeats) || std::ranges::any_of(warnings_, repeats);
}

void Chk::DropPlainMissingEntry(std::vector<ChkDiagnostic>& list, const ChkDiagnostic& finding) {
    if (IsPlainMissingEntry(finding))
        return;
    std::erase_if(list, [&](const ChkDiagnostic& listed) {
        return IsPlainMissingEntry(listed) && SamePlace(listed.location, finding.location) &&
               finding.severity <= listed.severity;
    });
}

bool Chk::HasRoomFor(Report type) const {
    const bool isError = PresentationOf(type).severity == DiagnosticClass::Error;
    // The lists have separate limits, so a full warnings_ does not keep an error out.
    return (isError ? errors_ : warnings_).size() < (isError ? kMostErrors : kMostWarnings);
}

void Chk::AddMessageKw(Report type, int keyword, int message, std::string_view text) {
    AddMessage(type, taxReturn().address(keyword), message, text);
}

void Chk::AddMessageAt(Report type, int keyword, int occurrence, int line, int message,
                       std::string_view text) {
    AddMessage(type, taxReturn().address(keyword, occurrence, line), message, text);
}

void Chk::AddMessageKwNode(Report type, int keyword, const KwDataItem& item, int message,
                           std::string_view text) {
    tagKwDataIdx_s at = item.address();
    // Keeps the item's occurrence, line and part but points at the other keyword; one that the
    // dictionary does not know leaves the item's own keyword in place.
    at.kwIndex = taxReturn().dictionary().FindKeywordIndex(keyword).value_or(item.kwIndex);
    AddMessage(type, at, message, text);
}

void Chk::AddMessageNode(Report type, const KwDataItem& item, int message, std::string_view text) {
    // Reads the mark from the item in hand, which settles an accepted entry without the search in
    // AddMessage.
    if (!PresentationOf(type).silencedByMark || item.origin != Origin::Accepted)
        AddMessage(type, item.address(), message, text);
}

std::string Chk::FormatAmountAndExpected(double entered, double expected) const {
    const NumberFormat format = taxReturn().settings().numberFormat();
    const Language language = taxReturn().globals().language;
    return fmt::format(" {}  ({})", FormatMoney(expected, format, language),
                       FormatMoney(entered, format, language));
}

std::string Chk::keywordName(int keyword) const {
    const std::optional index = taxReturn().dictionary().FindKeywordIndex(keyword);
    // A keyword that the dictionary does not know gives an empty name.
    return index ? taxReturn().dictionary().GetKeywordName(*index) : "";
}

bool Chk::applies(const tagKwDataIdx_s& at) const {
    return IsKwApplicable(taxReturn(), at, ShortForm::Strict);
}

}  // namespace korvan
