// Upgrade rules as rows: the keywords, a gate on the versions and the tax year, perhaps a test of the
// record, and an action.
//
//     {{12174}, Before(1020), CodeIs({2}), Become(13881, "1")},
//
// The rows of a keyword run in order, and each sees the record as it was read.
#pragma once

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <limits>
#include <map>
#include <vector>

#include "records/upgrade/rule_reader.h"

namespace korvan::upgrade {

// All bounds are inclusive.
struct Gate {
    static constexpr int kNoLimit = std::numeric_limits<int>::max();

    int oldestData = -kNoLimit;
    int newestData = kNoLimit;
    int oldestProgram = 0;
    int firstYear = 0;
    int lastYear = kNoLimit;
    bool onlyIfNoneRan = false;

    constexpr Gate dataFrom(int version) const { return with(&Gate::oldestData, version); }
    constexpr Gate program(int version) const { return with(&Gate::oldestProgram, version); }
    constexpr Gate since(int year) const { return with(&Gate::firstYear, year); }
    constexpr Gate years(int first, int last) const { return since(first).with(&Gate::lastYear, last); }
    constexpr Gate year(int only) const { return years(only, only); }

    bool admits(const RuleReader& reader) const {
        return reader.dataVersion >= oldestData && reader.dataVersion <= newestData &&
               reader.programVersion() >= oldestProgram && reader.taxYear() >= firstYear &&
               reader.taxYear() <= lastYear;
    }

private:
    constexpr Gate with(int Gate::*bound, int value) const {
        Gate gate = *this;
        gate.*bound = value;
        return gate;
    }
};

inline constexpr Gate kAlways;

// Data written by this version or an earlier one.
constexpr Gate UpTo(int version) {
    return {.newestData = version};
}
// Data from before a version, read by that version or a later one.
constexpr Gate Before(int version) {
    return UpTo(version - 1).program(version);
}
constexpr Gate Since(int year) {
    return kAlways.since(year);
}
constexpr Gate Years(int first, int last) {
    return kAlways.years(first, last);
}
// For a row that gives way to the earlier rows of its keyword.
constexpr Gate Otherwise(Gate gate = kAlways) {
    gate.onlyIfNoneRan = true;
    return gate;
}

using Numbers = std::vector<int>;
using NumberMap = std::map<int, int>;

template <class Reader>
struct Rule {
    using Test = std::function<bool(const Reader&)>;
    using Action = std::function<void(Reader&)>;

    Rule(std::initializer_list<int> numbers, Gate when, Test condition, Action effect)
        : keywords(numbers), gate(when), test(std::move(condition)), action(std::move(effect)) {}
    Rule(std::initializer_list<int> numbers, Gate when, Action effect)
        : Rule(numbers, when, nullptr, std::move(effect)) {}

    Numbers keywords;
    Gate gate;
    Test test;
    Action action;
};

template <class Reader>
class RuleTable {
public:
    RuleTable(std::initializer_list<Rule<Reader>> rules) {
        for (const Rule<Reader>& rule : rules)
            for (const int keyword : rule.keywords) {
                byKeyword_.emplace(keyword, rule);
                if (keyword >= 0) {
                    covered_.resize(std::max(covered_.size(), static_cast<std::size_t>(keyword) + 1));
                    covered_[static_cast<std::size_t>(keyword)] = true;
                }
            }
    }

    bool Covers(int keyword) const {
        return keyword >= 0 ? static_cast<std::size_t>(keyword) < covered_.size() &&
                                  covered_[static_cast<std::size_t>(keyword)]
                            : byKeyword_.contains(keyword);
    }

    // To the record that the reader remembers.
    void Apply(Reader& reader) const {
        bool ran = false;
        for (auto [row, end] = byKeyword_.equal_range(reader.old.keyword); row != end; ++row) {
            const Rule<Reader>& rule = row->second;
            if ((ran && rule.gate.onlyIfNoneRan) || !rule.gate.admits(reader) ||
                (rule.test && !rule.test(reader)))
                continue;
            rule.action(reader);
            ran = true;
        }
    }

private:
    std::multimap<int, Rule<Reader>> byKeyword_;
    std::vector<bool> covered_;  // by keyword: those of byKeyword_, for a quick look
};

// Remembers the current record and applies the tables to it in turn. Most records have no rows in any of
// them, and are then left as they are without being read.
template <class Reader, class TableReader>
void ApplyRules(Reader& reader, std::initializer_list<const RuleTable<TableReader>*> tables) {
    const int keyword = reader.stream.KeywordAt(reader.position);
    if (std::ranges::none_of(tables, [&](const auto* table) { return table->Covers(keyword); }))
        return;
    reader.Remember();
    for (const RuleTable<TableReader>* table : tables)
        table->Apply(reader);
}

}  // namespace korvan::upgrade
