// The topics of the catalogue: consecutive stretches of keywords with an id and a name.
//
// Topics are addressed by position, from 1 to size() - 1; position 0 stands for "no topic". A topic is
// *selected* when the preparer chose to work with it, and *marked* when it is flagged for the open client.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"

namespace korvan {

class SysFileIn;
struct EditorHostContext_t;
enum class MemberRole;

struct Topic {
    int id = 0;  // also names the help page of its keywords
    int firstIndex = 0;
    int endIndex = 0;  // not included
    bool selected = false;
    bool marked = false;
    std::string name;

    constexpr bool contains(int index) const { return index >= firstIndex && index < endIndex; }
};

class TopicTable {
public:
    TopicTable(const EditorHostContext_t& host, ReturnType returnType);

    // A file without sound topics leaves the table empty.
    void LoadFromSystemFile(const SysFileIn& file);

    int size() const { return static_cast<int>(topics_.size()); }
    const Topic* GetItem(int position) const;
    std::string_view GetTopicName(int position) const;
    std::optional<int> FindById(int id) const;
    // 0 when the catalogue index lies in no topic.
    int FindTopicOfKeyword(int index) const;

    bool IsMarked(int position) const;
    bool IsKeywordTopicMarked(int index) const { return IsMarked(FindTopicOfKeyword(index)); }
    void SetMarked(int position, bool marked);
    void ClearMarks();

    bool IsSelected(int position) const;
    void SetSelected(int position, bool selected);
    void ClearSelection();
    // Whether anything was selected or deselected since the selection was last cleared.
    bool selectionChanged() const { return selectionChanged_; }

    enum class Walk { All, OnlySelected };
    // The next topic that starts at or before catalogue index `limit`: after the topic of a catalogue
    // index, or after a position.
    std::optional<int> StartTopicWalk(int index, int limit, Walk walk) const;
    std::optional<int> NextTopicInRange(int position, int limit, Walk walk) const;

    // The office's choice of topics, from the profile. In T1 it depends on the member's family role.
    std::vector<int> LoadSelectedTopics(MemberRole role) const;
    bool IsTopicIdSelected(int id, MemberRole role) const;
    // Selects those topics and the first, and no other.
    void ApplySavedSelection(MemberRole role);
    std::string ProfileKey(MemberRole role) const;

private:
    const EditorHostContext_t& host_;
    ReturnType returnType_;
    std::vector<Topic> topics_;
    bool selectionChanged_ = false;
};

}  // namespace korvan
