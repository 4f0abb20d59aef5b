/*
 * Turns the index records of the system file into list entries, and the keywords of an entry or a
 * topic into lines for the dialogs. Entries widens each record's text, filters it and keeps the
 * record's number, with which Record later fetches the same record for KeywordsOf. The keyword
 * lists leave out what the open return does not require, and showSecondary decides whether the
 * further keywords of a group appear. Lists are built anew on each call, so a change to
 * showSecondary shows in the next one. HelpPage goes from a keyword through its topic to the
 * address of a help page.
 */
#include "views/dialogs/keyword_index.h"

#include <fmt/format.h>

#include <algorithm>

#include "kernel/applicability/applicability.h"
#include "kernel/catalogue/topic_table.h"
#include "kernel/setup/editor_kernel.h"
#include "kernel/store/tax_return.h"
#include "kernel/text/numbers.h"
#include "kernel/text/strings.h"

namespace korvan {
namespace {

constexpr std::string_view kShowSecondaryKey = "F8ShowSecondaryKW";
constexpr std::string_view kHeadingMarker = "#H";

// "S123 ..."
bool IsScheduleLine(std::string_view text) {
    // "S123 Line" passes; "S12 Line" does not, because its three characters after the S include
    // the space.
    return CharAt(text, 0) == 'S' && IsAllDigits(Substring(text, 1, 3)) && CharAt(text, 4) == ' ';
}

// The marks go wherever they stand in the text, not just at its end. Upper case comes first, so
// "-v" goes as well.
std::string WithoutFormSuffix(std::string_view text) {
    return ReplaceAll(ReplaceAll(ToUpper(text), "-V", ""), "-W", "");
}

std::string WithoutSeparators(std::string_view text) {
    std::string kept = ToUpper(text);
    std::erase_if(kept, [](char c) { return IsOneOf(c, "\t -."); });
    return kept;
}

}  // namespace

DrillRequest DrillRequest::Parse(std::string_view parameters) {
    std::vector<std::string_view> parts = Split(parameters, '^');
    // Brings the list to exactly four parts: those the host left out become empty, and further
    // ones are dropped. The indexing below relies on this.
    parts.resize(4);

    DrillRequest request;
    // The cast can give a value that is no IndexKind, so the range is checked before it is kept.
    // 21 to 23 replace the default; 20 and any other number leave Subject.
    if (const IndexKind kind{TextToInt(parts[0])};
        kind > IndexKind::Subject && kind <= IndexKind::Alphabetical)
        request.kind = kind;
    if (!parts[1].empty())
        request.visible = TextToInt(parts[1]) != 0;
    // An empty part leaves showSecondary unset, which a caller can tell from an explicit 0.
    if (!parts[2].empty())
        request.showSecondary = TextToInt(parts[2]) != 0;
    // Blanks go first, and then an underscore becomes a blank. "S1 00_12" gives "S100_12" and then
    // "S100 12"; in the other order the wanted blank would be lost too.
    request.search = ReplaceAll(parts[3], " ", "");
    if (request.kind == IndexKind::FormLine)
        request.search = ReplaceChars(request.search, "_", ' ');
    return request;
}

bool DrillRequest::Matches(std::string_view entry) const {
    if (kind == IndexKind::FormLine) {
        const std::string wanted = WithoutFormSuffix(search);
        const std::string whole = WithoutFormSuffix(entry);
        const std::string words = ReplaceChars(whole, "~\t", ' ');
        // A form line matches as a whole or by one full word: "14" finds "T4~BOX 14", but "1" does
        // not. A search that itself holds a blank can match only the whole entry.
        return !wanted.empty() && (whole == wanted || std::ranges::count(Split(words, ' '), wanted) > 0);
    }
    const std::string wanted = WithoutSeparators(search);
    const std::string text = WithoutSeparators(entry);
    // Either text may be the beginning of the other, so "RRSP-L" finds both "R.R.S.P. limit" and
    // plain "RRSP". Both must be non-empty, since an empty text begins every other one.
    return !wanted.empty() && !text.empty() && (text.starts_with(wanted) || wanted.starts_with(text));
}

std::string WholeEntryText(const KwIndexRecord& record) {
    constexpr std::string_view kEllipsis = "...";
    std::string_view text = record.text;
    // With the text "Medical exp... (2)" and the description "Medical expenses", " (2)" is set
    // aside, the dots are dropped, "Medical exp" is found to begin the description, and the result
    // is "Medical expenses (2)".
    std::string_view part;
    if (text.ends_with(')'))
        if (const std::size_t open = text.rfind(" (");
            open != text.npos && IsAllDigits(text.substr(open + 2, text.size() - open - 3))) {
            part = text.substr(open);
            text.remove_suffix(part.size());
        }
    if (!text.ends_with(kEllipsis))
        return record.text;
    text.remove_suffix(kEllipsis.size());
    // The description is used only if it goes on from the very words that were kept. Otherwise the
    // stored text returns untouched, with its dots and number, since only the view was shortened.
    if (text.empty() || !record.description.starts_with(text) || record.description.size() <= text.size())
        return record.text;
    return record.description + std::string(part);
}

std::optional<IndexEntry> ListedEntry(std::string_view text, IndexKind kind, IndexUse use, ReturnType type) {
    if (kind == IndexKind::FormLine && type == ReturnType::T2 && IsScheduleLine(text))
        return std::nullopt;
    if (use == IndexUse::Browse) {
        // For browsing, "~~" hides an entry, and "pension~Income" is listed as "Income". A '~' at
        // the very end cuts nothing, as the entry would be left empty. Drill keeps the whole text,
        // so that DrillRequest::Matches can find the search words.
        if (text.starts_with("~~"))
            return std::nullopt;
        if (const std::size_t tilde = text.rfind('~'); tilde != text.npos && tilde + 1 < text.size())
            text.remove_prefix(tilde + 1);
    }
    return IndexEntry{.text = ReplaceAll(text, kHeadingMarker, ""),
                      .isHeading = Contains(text, kHeadingMarker)};
}

// showSecondary is declared before kernel_ and so is initialized first; it must read the
// parameter, not the member.
KeywordIndex::KeywordIndex(const EditorKernel& kernel)
    : showSecondary(kernel.host().application->GetProfileInt(kEditorSection, kShowSecondaryKey, 0) != 0),
      kernel_(kernel) {}

void KeywordIndex::RememberShowSecondary(bool show) {
    showSecondary = show;
    kernel_.host().application->WriteProfileInt(kEditorSection, kShowSecondaryKey, show);
}

std::vector<IndexEntry> KeywordIndex::Entries(IndexKind kind, IndexUse use) const {
    std::vector<IndexEntry> entries;
    // The letters keep record 0. This index has no records, so the loop below adds nothing and
    // Record gives an empty one.
    if (kind == IndexKind::Alphabetical)
        for (char letter = 'A'; letter <= 'Z'; ++letter)
            entries.push_back({std::string(1, letter)});

    const KwIndexReader reader(kernel_.systemFile(), kind);
    for (std::size_t n = 0; n < reader.size(); ++n) {
        if (auto entry =
                ListedEntry(WholeEntryText(reader.ReadRecord(n)), kind, use, kernel_.globals().returnType)) {
            // The number in the file, not the row in the list: the two differ once an entry has
            // been left out.
            entry->record = n;
            entries.push_back(std::move(*entry));
        }
    }
    return entries;
}

KwIndexRecord KeywordIndex::Record(IndexKind kind, const IndexEntry& entry) const {
    return KwIndexReader(kernel_.systemFile(), kind).ReadRecord(entry.record);
}

std::vector<KeywordLine> KeywordIndex::KeywordsOf(const KwIndexRecord& record) const {
    const KeywordDictionary& dictionary = kernel_.dictionary();
    std::vector<KeywordLine> lines;
    for (const KwIndexRecord::Keyword& keyword : record.keywords) {
        std::optional<int> index = dictionary.FindKeywordIndex(keyword.number);
        if (!index || !IsRequiredKeyword(kernel_.taxReturn(), *index))
            continue;
        // With secondary keywords off, a linked one is dropped and another is replaced by the
        // start of its group. The requirement was checked on the keyword that the record names,
        // not on that start.
        if (!showSecondary && !IsMain(*index)) {
            if (dictionary[*index].isLinked())
                continue;
            index = dictionary.GetKeywordGroupStart(*index);
        }
        // Several keywords of one group can lead to the same start, which is listed once, at the
        // place of the first.
        if (std::ranges::count(lines, *index, &KeywordLine::kwIndex) == 0)
            lines.push_back(LineOf(*index));
    }
    return lines;
}

std::vector<KeywordLine> KeywordIndex::KeywordsOf(const Topic& topic) const {
    std::vector<KeywordLine> lines;
    // A topic can begin before the first own index; those keywords are passed over. endIndex
    // itself is not part of the topic.
    for (int index = std::max(topic.firstIndex, kernel_.dictionary().firstOwnIndex()); index < topic.endIndex;
         ++index)
        if (IsListed(index))
            lines.push_back(LineOf(index));
    return lines;
}

std::vector<KeywordLine> KeywordIndex::AllKeywords() const {
    std::vector<KeywordLine> lines;
    for (const int index : kernel_.dictionary().nameOrder())
        if (kernel_.dictionary()[index].number > 0 && IsListed(index))
            lines.push_back(LineOf(index));
    return lines;
}

KeywordLine KeywordIndex::LineOf(int kwIndex) const {
    const KeywordDictionary& dictionary = kernel_.dictionary();
    return {kwIndex, dictionary.GetKeywordName(kwIndex),
            dictionary.ReadKeywordDescription(kwIndex, 0, KeepQuebecIf(kernel_.taxReturn().IsQReturn())),
            IsMain(kwIndex)};
}

std::optional<std::string> KeywordIndex::HelpPage(int kwIndex, int ownerIndex) const {
    const KeywordDictionary& dictionary = kernel_.dictionary();
    int pageKeyword = kwIndex;
    if (dictionary[kwIndex].isLinked()) {
        const std::vector<int> owners = dictionary.GetLinkOwnersOfKeyword(kwIndex);
        // An ownerIndex of 0 means that the caller named no owner. The check also keeps front()
        // from being called on an empty list.
        if (ownerIndex == 0 && owners.empty())
            return std::nullopt;
        pageKeyword = ownerIndex != 0 ? ownerIndex : owners.front();
    }
    const int position = kernel_.topics().FindTopicOfKeyword(pageKeyword);
    // Position 0 stands for no topic, and so no page.
    if (position == 0)
        return std::nullopt;

    const KernelGlobals& globals = kernel_.globals();
    // The page is that of the owner's topic, but the anchor after '#' is the keyword's own name,
    // with punctuation made into underscores: "a.b" becomes "A_B".
    return fmt::format("/{}/T{}/g{}.htm#{}", Phrase{"Keywords", "Mots-clés"}.in(globals.language),
                       static_cast<int>(globals.returnType), kernel_.topics().GetItem(position)->id,
                       ReplaceChars(ToUpper(dictionary.GetKeywordName(kwIndex)), ".+-#%&*()>@?/", '_'));
}

bool KeywordIndex::IsMain(int kwIndex) const {
    return !kernel_.dictionary()[kwIndex].inGroup() || kernel_.dictionary().IsRepeatingGroupStart(kwIndex);
}

bool KeywordIndex::IsListed(int kwIndex) const {
    return IsRequiredKeyword(kernel_.taxReturn(), kwIndex) && (showSecondary || IsMain(kwIndex));
}

}  // namespace korvan
