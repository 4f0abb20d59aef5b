#include "editor/document/row_table.h"

#include <algorithm>
#include <utility>

#include "editor/navigation/field_navigation.h"
#include "kernel/catalogue/topic_table.h"
#include "kernel/store/positions.h"
#include "kernel/store/tax_return.h"

namespace korvan {
namespace {

using Rows = std::vector<tagKwDataIdx_s>;

tagKwDataIdx_s HeaderOf(int topic) {
    return {.topicPos = static_cast<std::uint16_t>(topic)};
}

// Each layout is told the fields in order, apart from linked rows, which follow their owner. It adds the
// headers that go before a field and says whether the field gets a row.

struct PlainLayout {
    bool Admit(int /*kwIndex*/) { return true; }
    void Finish() {}
};

// The interview: a header for every selected topic and every topic with fields, rows under the expanded.
class InterviewLayout {
public:
    InterviewLayout(Rows& rows, const TopicTable& topics) : rows_(rows), topics_(topics) {}

    bool Admit(int kwIndex) {
        for (; next_ < topics_.size() && topics_.GetItem(next_)->firstIndex <= kwIndex; ++next_) {
            current_ = topics_.GetItem(next_);
            if (current_->selected || current_->contains(kwIndex))
                rows_.push_back(HeaderOf(next_));
        }
        return current_ && current_->contains(kwIndex) && current_->marked;
    }

    void Finish() {
        for (; next_ < topics_.size(); ++next_)
            if (topics_.IsSelected(next_))
                rows_.push_back(HeaderOf(next_));
    }

private:
    Rows& rows_;
    const TopicTable& topics_;
    const Topic* current_ = nullptr;
    int next_ = 1;
};

// Outside the interview only the last topic has a header, and its rows are shown on request.
class LastTopicLayout {
public:
    LastTopicLayout(Rows& rows, const TopicTable& topics, const TaxReturn& taxReturn)
        : rows_(rows), return_(taxReturn), position_(topics.size() - 1), topic_(*topics.GetItem(position_)) {}

    bool Admit(int kwIndex) {
        if (!topic_.contains(kwIndex))
            return true;
        if (topic_.marked && !std::exchange(hasHeader_, true))
            rows_.push_back(HeaderOf(position_));
        return topic_.marked;
    }

    void Finish() {
        if (!topic_.marked && return_.TopicHasData(position_, Sides::Both))
            rows_.push_back(HeaderOf(position_));
    }

private:
    Rows& rows_;
    const TaxReturn& return_;
    int position_;
    const Topic& topic_;
    bool hasHeader_ = false;
};

void AddRows(Rows& rows, const FieldNavigation& navigation, auto layout) {
    const KeywordDictionary& dictionary = navigation.taxReturn().dictionary();
    bool admitted = true;
    for (auto field = navigation.GetFirstShownField(); field; field = navigation.GetNextShownField(*field)) {
        if (!dictionary[field->kwIndex].isLinked())
            admitted = layout.Admit(field->kwIndex);
        if (admitted)
            rows.push_back(*field);
    }
    layout.Finish();
}

// A header has no order against a keyword, nor, for a search, against another header.
bool AreComparable(const tagKwDataIdx_s& a, const tagKwDataIdx_s& b) {
    return (!a.isTopic() && !b.isTopic()) || a.topicPos == b.topicPos;
}

}  // namespace

void RowTable::Rebuild(const FieldNavigation& navigation) {
    const TaxReturn& taxReturn = navigation.taxReturn();
    const TopicTable& topics = taxReturn.topics();
    const int mode = topics.size() > 1 ? taxReturn.globals().darurOravuMode : 0;
    const FrozenStore frozen(taxReturn.store);

    rows_.clear();
    if (mode > 0)
        AddRows(rows_, navigation, InterviewLayout(rows_, topics));
    else if (mode < 0)
        AddRows(rows_, navigation, LastTopicLayout(rows_, topics, taxReturn));
    else
        AddRows(rows_, navigation, PlainLayout());
}

std::optional<tagKwDataIdx_s> RowTable::at(int row) const {
    if (row < 0 || row >= size())
        return std::nullopt;
    return rows_[static_cast<std::size_t>(row)];
}

int RowTable::Find(const KWT& store, const tagKwDataIdx_s& position, RowSearch search) const {
    if (position.kwIndex < 0 || empty())
        return 0;
    const int step = search == RowSearch::Forward ? 1 : -1;
    const int last = search == RowSearch::Forward ? lastRow() : 0;
    for (int row = lastRow() - last; row != last; row += step) {
        const tagKwDataIdx_s& candidate = rows_[static_cast<std::size_t>(row)];
        if (AreComparable(candidate, position) && CompareKwDataIdx(store, candidate, position) * step >= 0)
            return row;
    }
    return last;
}

std::optional<int> RowTable::FindFirstOfKeyword(int kwIndex) const {
    const auto found = std::ranges::find(rows_, kwIndex, &tagKwDataIdx_s::kwIndex);
    return found == rows_.end() ? std::nullopt : std::optional(static_cast<int>(found - rows_.begin()));
}

}  // namespace korvan
