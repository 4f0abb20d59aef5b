// What the index dialogs and the interview setup list: the entries of an index, and the keywords of an
// entry or a topic that the open return can take.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "views/dialogs/kw_index_reader.h"

namespace korvan {

class EditorKernel;
struct Topic;

struct KeywordLine {
    int kwIndex = 0;
    std::string name;
    std::string description;
    bool isMain = false;  // stands alone, or starts its group
};

struct IndexEntry {
    std::string text;
    std::size_t record = 0;
    bool isHeading = false;
};

// The drill-down index also has the hidden entries, and the search words before an entry's last '~'.
enum class IndexUse { Browse, Drill };

// "kind^visible^secondary^search text": what the host asks the drill-down index for.
struct DrillRequest {
    static DrillRequest Parse(std::string_view parameters);
    bool Matches(std::string_view entry) const;

    IndexKind kind = IndexKind::Subject;
    bool visible = true;
    std::optional<bool> showSecondary;
    std::string search;
};

// An entry too long for its record's text is stored shortened to "...", and a continued one adds " (2)";
// the wider description then holds the same words whole, and gives them back.
std::string WholeEntryText(const KwIndexRecord& record);

// Nothing for an entry that this use leaves out.
std::optional<IndexEntry> ListedEntry(std::string_view text, IndexKind kind, IndexUse use, ReturnType type);

class KeywordIndex {
public:
    // The kernel has started, and outlives the index.
    explicit KeywordIndex(const EditorKernel& kernel);

    // Whether the further keywords of a group are listed, or only its first. Starts as the profile has it.
    bool showSecondary;
    void RememberShowSecondary(bool show);

    // The alphabetical index has the letters A to Z.
    std::vector<IndexEntry> Entries(IndexKind kind, IndexUse use = IndexUse::Browse) const;
    KwIndexRecord Record(IndexKind kind, const IndexEntry& entry) const;

    std::vector<KeywordLine> KeywordsOf(const KwIndexRecord& record) const;
    std::vector<KeywordLine> KeywordsOf(const Topic& topic) const;
    std::vector<KeywordLine> AllKeywords() const;
    KeywordLine LineOf(int kwIndex) const;

    // A linked keyword is on its owner's page: that of `ownerIndex`, or else of its first owner.
    std::optional<std::string> HelpPage(int kwIndex, int ownerIndex = 0) const;

private:
    bool IsMain(int kwIndex) const;
    bool IsListed(int kwIndex) const;

    const EditorKernel& kernel_;
};

}  // namespace korvan
