/*
 * Turns the parsed model into the catalogue of one return type: it numbers the code lists, puts
 * the keywords in their final order, and then replaces names and ids by numbers and catalogue
 * indexes. The passes share one catalogue and a few lookup maps, and each relies on the one
 * before: lists have numbers before keywords refer to them, keywords have places before links
 * point at them, and links exist before the selector and column strings are built. Mistakes go to
 * the diagnostics and the run continues, so one run can report many.
 */
#include "compiler/layout.h"

#include <fmt/format.h>

#include <algorithm>

#include "kernel/catalogue/box_reference.h"
#include "kernel/catalogue/message_text_table.h"
#include "kernel/catalogue/stored_layout.h"
#include "kernel/text/folding.h"

namespace korvan::compiler {
namespace {

// The numbers that the compiler hands out lie above all those that a rule names.
constexpr int kFirstFreeListNumber = 600;
constexpr int kFirstFreeGroupId = 260;

// The selector for keywords of the kind SelectedByParentRow, if the return type has it.
constexpr int kParentRowKeyword = 30110;

// Good for a single Run, which moves the catalogue out. The catalogue points into the model, so
// the model must outlive it.
class Layout {
public:
    Layout(const Model& model, ReturnType type, Diagnostics& diagnostics)
        : model_(model), diagnostics_(diagnostics) {
        catalogue_.type = type;
    }

    Catalogue Run() {
        // Static because the catalogue still points to it when this object is gone. It takes index
        // 0, so real keywords start at 1.
        static const KeywordSource kPlaceholder;
        catalogue_.keywords.push_back({.source = &kPlaceholder});
        NumberLists();
        PlaceKeywords();
        for (int index = 1; index < catalogue_.size(); ++index) {
            ResolveList(at(index));
            ResolveLink(index);
        }
        // A second pass, because a linked group stands before its owners: its selectors and
        // columns are known only when every link has been resolved.
        for (int index = 1; index < catalogue_.size(); ++index) {
            ResolveApplicability(index);
            ResolveColumns(at(index));
        }
        for (const Language language : kLanguages)
            CheckNames(language);
        return std::move(catalogue_);
    }

private:
    ReturnType type() const { return catalogue_.type; }
    PlacedKeyword& at(int index) { return catalogue_.keywords[static_cast<std::size_t>(index)]; }
    // Names the return type, because the same source may be right for one type and wrong for
    // another.
    void Error(const Place& place, std::string_view reason) const {
        diagnostics_.Error(place, fmt::format("{} ({})", reason, ReturnTypeName(type())));
    }
    // Except in business returns, numbers in this span stand for ranges of years: AddList reports
    // a list that takes one, and ResolveList accepts them without a list.
    bool IsYearRange(int number) const {
        return !IsBusiness(type()) && number >= stored::kFirstYearRange && number <= stored::kLastYearRange;
    }

    // Lists with their own number go first, so that the handed-out numbers can step around them:
    // if a list claims 600, the first unnumbered one gets 601.
    void NumberLists() {
        for (const bool numbered : {true, false})
            for (const ListSource& list : model_.lists)
                if (list.types.contains(type()) && (list.number != 0) == numbered)
                    NameList(list, AddList(list));
    }

    void NameList(const ListSource& list, int number) {
        if (const auto [other, isNew] = listsByName_.emplace(list.name, number); !isNew)
            Error(list.place, fmt::format("list '{}' is already at {}", list.name,
                                          catalogue_.lists[other->second].place.text()));
    }

    int AddList(const ListSource& list) {
        while (catalogue_.lists.contains(nextListNumber_))
            ++nextListNumber_;
        const int number = list.number != 0 ? list.number : nextListNumber_;
        if (IsYearRange(number))
            Error(list.place, fmt::format("list number {} belongs to a range of years", number));
        if (const auto [other, isNew] = catalogue_.lists.emplace(number, list); !isNew)
            Error(list.place,
                  fmt::format("list number {} is already at {}", number, other->second.place.text()));
        CheckEntries(list);
        return number;
    }

    void CheckEntries(const ListSource& list) const {
        std::set<int> codes;
        int freeTextCodes = 0;
        for (const EntrySource& entry : list.entries) {
            // Headings with code 0 may repeat; every other code must be new to the list.
            if (!(entry.heading && entry.code == 0) && !codes.insert(entry.code).second)
                diagnostics_.Error(entry.place, fmt::format("code {} is already in this list", entry.code));
            if (entry.freeText && (++freeTextCodes > 1 || entry.code < 1 || entry.code > UINT16_MAX))
                diagnostics_.Error(entry.place, "a list has one free-text code, from 1 to 65535");
            if (!IsBusiness(type()) && entry.yearBits == stored::kUniqueYearFlag)
                Error(entry.place, fmt::format("a code cannot start after {}", kProgramYear - 1));
        }
        const int most = list.open ? stored::kOpenListBias - 1 : MessageTextTable::kSpareSlots;
        if (std::ssize(list.entries) > most)
            diagnostics_.Error(list.place, fmt::format("{} list holds at most {} entries",
                                                       list.open ? "an open" : "a closed", most));
    }

    // Files that share a topic id add to the topic where it first appears.
    std::vector<std::vector<const TopicSource*>> TopicsInOrder() const {
        std::vector<std::vector<const TopicSource*>> topics;
        std::map<int, std::size_t> positions;
        for (const TopicSource& topic : model_.topics) {
            if (!topic.types.contains(type()))
                continue;
            // positions gives each id its place in topics: ids 5, 8, 5 give two groups, the first
            // with both parts of 5.
            const auto [position, isNew] = positions.emplace(topic.id, topics.size());
            if (isNew)
                topics.emplace_back();
            topics[position->second].push_back(&topic);
        }
        return topics;
    }

    void PlaceKeywords() {
        const auto topics = TopicsInOrder();
        // Every written group id is claimed before a block is placed, so GroupIdOf cannot hand out
        // an id that a later block names.
        for (const TopicSource& topic : model_.topics)
            for (const Block& block : topic.blocks)
                if (IsInType(block))
                    ClaimGroupId(block);

        // The linked blocks of all topics come first, so firstOwnIndex divides the catalogue: with
        // four linked keywords at 1 to 4 it is 5. A topic's range covers its other blocks and is
        // empty if it has none.
        for (const auto& parts : topics)
            PlaceBlocks(parts, true);
        catalogue_.firstOwnIndex = catalogue_.size();
        for (const auto& parts : topics) {
            const int first = catalogue_.size();
            PlaceBlocks(parts, false);
            catalogue_.topics.push_back({parts.front(), first, catalogue_.size()});
        }
    }

    bool IsInType(const Block& block) const {
        return std::ranges::any_of(
            block.keywords, [&](const KeywordSource& keyword) { return keyword.types.contains(type()); });
    }

    void ClaimGroupId(const Block& block) {
        if (block.groupId == 0)
            return;
        if (const auto [other, isNew] = groupsById_.emplace(block.groupId, &block); !isNew)
            Error(block.place,
                  fmt::format("group {} is already at {}", block.groupId, other->second->place.text()));
    }

    int GroupIdOf(const Block& block) {
        if (!block.isGroup || block.groupId != 0)
            return block.groupId;
        // groupsById_ holds the written ids; those handed out stay unique because the counter only
        // rises. Slip group ids are passed over.
        while (groupsById_.contains(nextGroupId_) || IsSlipGroup(type(), kProgramYear, nextGroupId_))
            ++nextGroupId_;
        if (nextGroupId_ > kLargestGroupId)
            Error(block.place, "no group id is left");
        return nextGroupId_++;
    }

    void PlaceBlocks(const std::vector<const TopicSource*>& parts, bool linked) {
        for (const TopicSource* part : parts)
            for (const Block& block : part->blocks)
                if (block.linked == linked && IsInType(block))
                    PlaceBlock(block);
    }

    void PlaceBlock(const Block& block) {
        const int groupId = GroupIdOf(block);
        // The index of the first keyword that is placed, even if earlier ones of the block are of
        // other types.
        const int start = catalogue_.size();
        if (block.linked)
            linkedGroupStarts_[groupId] = start;
        for (const KeywordSource& source : block.keywords) {
            if (!source.types.contains(type()))
                continue;
            // Works on a copy of the definition, so the model stays unchanged for the other return
            // types.
            PlacedKeyword keyword{.source = &source, .definition = source.definition, .groupStart = start};
            keyword.definition.groupId = groupId;
            // The first match wins: a header in a linked block is still Linked.
            keyword.definition.rowClass = block.linked      ? RowClass::Linked
                                          : source.header   ? RowClass::Header
                                          : block.permanent ? RowClass::Permanent
                                                            : RowClass::Year;
            const int number = source.definition.number;
            // On a duplicate the number keeps leading to the first keyword, while the second still
            // takes its index.
            if (const auto [other, isNew] = catalogue_.indexByNumber.emplace(number, catalogue_.size());
                !isNew)
                Error(source.place, fmt::format("keyword {} is already at {}", number,
                                                at(other->second).source->place.text()));
            catalogue_.keywords.push_back(std::move(keyword));
        }
    }

    void ResolveList(PlacedKeyword& keyword) {
        const KeywordSource& source = *keyword.source;
        int& enumeration = keyword.definition.enumeration;
        // At most one source is used, in this order: years, own codes, named list. With none, the
        // definition keeps its number.
        if (source.yearsBack) {
            enumeration = stored::kFirstYearRange + *source.yearsBack;
            if (IsBusiness(type()))
                Error(source.place, "this return type has no ranges of years");
        } else if (!source.codes.empty()) {
            enumeration = NeutralList(source);
        } else if (!source.list.empty()) {
            const auto named = listsByName_.find(source.list);
            // A name is tried before a number, so list= can give either; text that is neither
            // becomes 0.
            enumeration = named != listsByName_.end() ? named->second : ParseInt(source.list).value_or(0);
            if (!catalogue_.lists.contains(enumeration) && !IsYearRange(enumeration))
                Error(source.place, fmt::format("unknown list '{}'", source.list));
        }
    }

    int NeutralList(const KeywordSource& source) {
        // Keywords with the same codes in the same order share one list, numbered when first
        // needed.
        const auto [known, isNew] = neutralLists_.emplace(source.codes, 0);
        if (isNew) {
            ListSource list{.place = source.place};
            for (const int code : source.codes)
                list.entries.push_back(NeutralEntry(source.place, code));
            known->second = AddList(list);
        }
        return known->second;
    }

    // Needs all linked blocks placed, since the owner names the group by id but the link stores
    // the index where it starts.
    void ResolveLink(int index) {
        const KeywordSource& source = *at(index).source;
        if (source.ownedGroup == 0)
            return;
        const auto group = linkedGroupStarts_.find(source.ownedGroup);
        if (group == linkedGroupStarts_.end())
            return Error(source.place, fmt::format("there is no linked group {}", source.ownedGroup));
        at(index).definition.ownsLinkedRows = true;
        catalogue_.links.push_back({.owner = index, .groupStart = group->second, .column = source.column});
    }

    // The keywords whose code selects whether this one applies.
    std::vector<int> SelectorsOf(int index) {
        const PlacedKeyword& keyword = at(index);
        // Falls through to the usual rules when the return type lacks the parent keyword.
        if (keyword.definition.kind == KeywordKind::SelectedByParentRow) {
            const auto parent = catalogue_.indexByNumber.find(kParentRowKeyword);
            if (parent != catalogue_.indexByNumber.end())
                return {parent->second};
        }
        // In an unlinked group the first keyword selects for the others and has no selector
        // itself.
        if (!keyword.definition.isLinked())
            return keyword.groupStart == index ? std::vector<int>{} : std::vector{keyword.groupStart};
        std::vector<int> selectors;
        // Several owners may link to one group, so all count; an owner that selects by row key
        // hands the part to the first keyword of its own group.
        for (const KwLinkDefinition& link : catalogue_.links) {
            const PlacedKeyword& owner = at(link.owner);
            if (link.groupStart == keyword.groupStart)
                selectors.push_back(owner.definition.kind == KeywordKind::SelectsByRowKey ? owner.groupStart
                                                                                          : link.owner);
        }
        return selectors;
    }

    // Returns 0 when the keyword has no list, which ResolveApplicability takes for a missing
    // selector.
    int LargestCode(const KeywordDefinition& definition) const {
        if (IsYearRange(definition.enumeration))
            return kProgramYear + 1;
        int largest = 0;
        if (const auto list = catalogue_.lists.find(definition.enumeration); list != catalogue_.lists.end())
            for (const EntrySource& entry : list->second.entries)
                largest = std::max(largest, entry.code);
        return largest;
    }

    // The pool does not record where a string ends, so it must cover every code of the selector.
    void ResolveApplicability(int index) {
        const KeywordSource& source = *at(index).source;
        if (source.selector.named.empty())
            return;
        int largest = 0;
        for (const int selector : SelectorsOf(index))
            largest = std::max(largest, LargestCode(at(selector).definition));
        if (largest == 0)
            return Error(source.place,
                         "for= and except= need a coded selector: the group's first keyword, "
                         "or the owner of a linked group");
        if (largest > UINT16_MAX)
            return Error(source.place, "the selector's codes are too large for for= and except=");

        std::string& text = at(index).applicability;
        // One character for each code, at position code - 1. With codes up to 5, N for the others
        // and code 2 named as Y, the text is NYNNN. A named code above the largest extends it.
        text.assign(static_cast<std::size_t>(std::max(largest, source.selector.named.rbegin()->first)),
                    source.selector.others);
        for (const auto& [code, character] : source.selector.named)
            text[static_cast<std::size_t>(code) - 1] = character;
    }

    void ResolveColumns(PlacedKeyword& keyword) {
        const KeywordSource& source = *keyword.source;
        if (source.columns.empty())
            return;
        if (!keyword.definition.isLinked())
            return Error(source.place, "only a keyword of a linked group has columns=");
        int last = std::ranges::max(source.columns);
        for (const KwLinkDefinition& link : catalogue_.links)
            if (link.groupStart == keyword.groupStart)
                last = std::max(last, link.column);
        // The string reaches to the last column of the group's links, because the pool keeps no
        // lengths: columns 1 and 3 with links up to 4 give applies, 0, applies, 0.
        keyword.columns.assign(static_cast<std::size_t>(last), '\0');
        for (const int column : source.columns)
            keyword.columns[static_cast<std::size_t>(column) - 1] = SelectorRule::kApplies;
    }

    void CheckNames(Language language) {
        std::map<std::string, const KeywordSource*> owners;
        const auto claim = [&](const std::string& name, const KeywordSource& source) {
            const auto [other, isNew] = owners.emplace(FoldUpper(name), &source);
            // A keyword may repeat its own name as an alias, and empty names never clash.
            if (!isNew && !name.empty() && other->second->definition.number != source.definition.number)
                Error(source.place, fmt::format("the name '{}' is already at {}", AnsiToUtf8(name),
                                                other->second->place.text()));
        };
        for (int index = 1; index < catalogue_.size(); ++index) {
            const KeywordSource& source = *at(index).source;
            claim(source.name.in(language), source);
            for (const AliasSource& alias : source.aliases)
                claim(alias.name.in(language), source);
        }
    }

    const Model& model_;
    Diagnostics& diagnostics_;
    Catalogue catalogue_;
    std::map<std::string, int> listsByName_;
    std::map<std::vector<int>, int> neutralLists_;
    std::map<int, const Block*> groupsById_;
    std::map<int, int> linkedGroupStarts_;
    int nextListNumber_ = kFirstFreeListNumber;
    int nextGroupId_ = kFirstFreeGroupId;
};

}  // namespace

// Each call makes a new Layout, so the counters and maps start afresh for every return type.
Catalogue LayOut(const Model& model, ReturnType type, Diagnostics& diagnostics) {
    return Layout(model, type, diagnostics).Run();
}

}  // namespace korvan::compiler
