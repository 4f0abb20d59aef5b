/*
 * Loads the catalogue's topics and answers by position, id or keyword index. Loading lays the
 * topics end to end in ascending order, on which both the binary search for a keyword's topic and
 * the early stop of the topic walk rely. Selection and marks are separate flags on each topic; the
 * selection can be filled from a profile list, which depends on the return type and, in some
 * types, on the member's role.
 */
#include "kernel/catalogue/topic_table.h"

#include <fmt/format.h>

#include <algorithm>

#include "kernel/setup/preferences.h"
#include "kernel/store/current_client.h"
#include "kernel/text/numbers.h"
#include "kernel/text/strings.h"
#include "platform/bytes.h"
#include "platform/host.h"
#include "platform/keyword.h"

namespace korvan {
namespace {

// The suffix completes the profile key, and the built-in ids serve when the profile has no list of
// its own.
struct RoleTopics {
    std::string_view keySuffix;
    std::string_view builtIn;
};

// T2 and T5013 are settled before the role is looked at, so their lists hold for every role. T3
// and members without a role get no suffix and an empty list. Any role other than Head and Spouse
// takes the last list.
RoleTopics TopicsFor(ReturnType type, MemberRole role) {
    if (type == ReturnType::T2)
        return {"", "528 504 506 556 522 516 530 533 510 508 529"};
    if (type == ReturnType::T5013)
        return {"", "528 504 506 556 522 516 530 533 510 508 529 548 512 527"};
    if (type == ReturnType::T3 || role == MemberRole::None)
        return {};
    if (role == MemberRole::Head)
        return {"_HH", "435 410 441 432 417 428 404 450"};
    if (role == MemberRole::Spouse)
        return {"_SPS", "435 410 441 432 417 404"};
    return {"_DEP", "435 405 446 447 417 477"};
}

Topic ReadTopic(ByteSpan record) {
    constexpr std::size_t kLongestId = 80;
    ByteReader reader(record);
    const std::string_view id = reader.terminatedText();
    // An overlong id gives an empty topic. The loader still adds it, so the positions of later
    // topics do not shift.
    if (id.size() > kLongestId)
        return {};
    return {.id = TextToInt(id), .name = OemToAnsi(reader.terminatedText())};
}

}  // namespace

TopicTable::TopicTable(const EditorHostContext_t& host, ReturnType returnType)
    : host_(host), returnType_(returnType) {}

void TopicTable::LoadFromSystemFile(const SysFileIn& file) {
    constexpr std::size_t kLongestRecord = 441;
    struct IndexEntry {
        std::size_t recordPosition;
        int rangeStart;
    };

    // Cleared first, so that an index that cannot be read leaves the table empty instead of
    // keeping old topics.
    topics_.clear();
    ByteReader reader(file.Section(SysSection::TopicIndex).value_or(ByteSpan{}));
    std::vector<IndexEntry> index(reader.u16());
    const int lastEnd = reader.u16();
    // A braced list is evaluated from left to right, so the record position is read before the
    // range start, as they are stored.
    for (IndexEntry& entry : index)
        entry = {reader.u32(), reader.u16()};
    if (!reader.ok() || index.empty())
        return;

    const ByteSpan records = file.Section(SysSection::TopicRecords).value_or(ByteSpan{});
    // The placeholder for position 0. Its endIndex of 0 also gives the first topic something to
    // follow.
    topics_.emplace_back();
    for (std::size_t position = 1; position < index.size(); ++position) {
        Topic topic = ReadTopic(Slice(records, index[position].recordPosition, kLongestRecord));
        // A topic starts where the one before it ends, and ends where the next index entry starts.
        // With starts 1, 5 and 9 for topics 1 to 3 and a lastEnd of 12, they cover 1-4, 5-8 and
        // 9-11. The maximum turns a range that would run backwards into an empty one, so endIndex
        // never decreases.
        topic.firstIndex = std::max(topics_.back().endIndex, 1);
        topic.endIndex = std::max(topic.firstIndex,
                                  position + 1 < index.size() ? index[position + 1].rangeStart : lastEnd);
        topics_.push_back(std::move(topic));
    }
}

// Position 0 gives null like any position outside the table. The pointer is valid until the topics
// are loaded again.
const Topic* TopicTable::GetItem(int position) const {
    return position > 0 && position < size() ? &topics_[static_cast<std::size_t>(position)] : nullptr;
}

std::string_view TopicTable::GetTopicName(int position) const {
    const Topic* topic = GetItem(position);
    return topic != nullptr ? std::string_view(topic->name) : std::string_view{};
}

std::optional<int> TopicTable::FindById(int id) const {
    for (int position = 1; position < size(); ++position)
        if (GetItem(position)->id == id)
            return position;
    return std::nullopt;
}

int TopicTable::FindTopicOfKeyword(int index) const {
    // Finds the first topic that ends after the index, which skips empty topics. The contains test
    // is still needed: index 0 finds the first real topic, which starts at 1 or later, and so
    // gives 0.
    const auto found = std::ranges::upper_bound(topics_, index, {}, &Topic::endIndex);
    return found != topics_.end() && found->contains(index) ? static_cast<int>(found - topics_.begin()) : 0;
}

bool TopicTable::IsMarked(int position) const {
    return GetItem(position) != nullptr && GetItem(position)->marked;
}

void TopicTable::SetMarked(int position, bool marked) {
    if (GetItem(position) != nullptr)
        topics_[static_cast<std::size_t>(position)].marked = marked;
}

void TopicTable::ClearMarks() {
    for (Topic& topic : topics_)
        topic.marked = false;
}

bool TopicTable::IsSelected(int position) const {
    return GetItem(position) != nullptr && GetItem(position)->selected;
}

void TopicTable::SetSelected(int position, bool selected) {
    // Set even when the position is not valid or the topic already had this state.
    selectionChanged_ = true;
    if (GetItem(position) != nullptr)
        topics_[static_cast<std::size_t>(position)].selected = selected;
}

void TopicTable::ClearSelection() {
    for (Topic& topic : topics_)
        topic.selected = false;
    selectionChanged_ = false;
}

// When the index lies in no topic the search yields 0, so the walk begins with the first topic.
std::optional<int> TopicTable::StartTopicWalk(int index, int limit, Walk walk) const {
    return NextTopicInRange(FindTopicOfKeyword(index), limit, walk);
}

std::optional<int> TopicTable::NextTopicInRange(int position, int limit, Walk walk) const {
    // Topics ascend by firstIndex, so the first one beyond the limit ends the walk. Passing the
    // returned position back in continues it.
    for (const Topic* topic = GetItem(++position); topic != nullptr && topic->firstIndex <= limit;
         topic = GetItem(++position))
        if (walk == Walk::All || topic->selected)
            return position;
    return std::nullopt;
}

std::string TopicTable::ProfileKey(MemberRole role) const {
    return fmt::format("T{}Topics{}", static_cast<int>(returnType_), TopicsFor(returnType_, role).keySuffix);
}

// The default "*" tells a missing entry from an empty one: the first takes the built-in list, the
// second selects no ids. Commas count as blanks, so "435, 410" splits into "435", "" and "410",
// and the empty word is skipped.
std::vector<int> TopicTable::LoadSelectedTopics(MemberRole role) const {
    constexpr std::string_view kBuiltIn = "*";
    std::string list = host_.application->GetProfileString(kEditorSection, ProfileKey(role), kBuiltIn);
    if (list == kBuiltIn)
        list = TopicsFor(returnType_, role).builtIn;
    list = ReplaceChars(list, ",", ' ');

    std::vector<int> ids;
    for (const std::string_view word : Split(list, ' '))
        if (!word.empty())
            ids.push_back(TextToInt(word));
    return ids;
}

bool TopicTable::IsTopicIdSelected(int id, MemberRole role) const {
    return std::ranges::count(LoadSelectedTopics(role), id) != 0;
}

// Ids that the catalogue lacks are passed over. The first topic is selected by position, whatever
// its id, and that last call leaves selectionChanged() true.
void TopicTable::ApplySavedSelection(MemberRole role) {
    ClearSelection();
    for (const int id : LoadSelectedTopics(role))
        if (const std::optional<int> position = FindById(id))
            SetSelected(*position, true);
    SetSelected(1, true);
}

}  // namespace korvan
