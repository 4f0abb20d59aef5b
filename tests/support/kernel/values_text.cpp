/*
 * Reads and writes the short notation for values. Filler walks through the text once, from left to
 * right: it works out an address, inserts the value at once, and calls itself for the rows in
 * braces. Because implied addresses depend on what the store already holds, the order of the
 * values matters, and values read before a mistake stay in the store. The Describe functions go
 * the other way, from stored items to text.
 */
#include "support/kernel/values_text.h"

#include <fmt/core.h>

#include <stdexcept>

#include "kernel/catalogue/keyword_dictionary.h"
#include "kernel/store/linked_rows.h"
#include "kernel/store/positions.h"
#include "kernel/text/numbers.h"
#include "kernel/text/strings.h"

namespace korvan::test {
namespace {

class Filler {
public:
    // text_ owns the converted text and rest_ is a view of what is still unread, so text_ must
    // stay declared first.
    Filler(KWT& store, std::string_view text, Side side)
        : store_(store), side_(side), text_(Utf8ToAnsi(text)), rest_(text_) {}

    void FillAll() {
        // Link 0 stands for the top level. Reading stops at a closing brace, so one without an
        // owner is left over and reported below.
        FillValues(0);
        if (!rest_.empty())
            Fail("unexpected text");
    }

private:
    [[noreturn]] void Fail(std::string_view reason) const {
        // The unread rest shows where in the text the reading stopped.
        throw std::invalid_argument(fmt::format("{} before \"{}\"", reason, AnsiToUtf8(rest_)));
    }

    bool Take(char c) {
        const bool found = rest_.starts_with(c);
        rest_.remove_prefix(found ? 1 : 0);
        return found;
    }

    std::string_view TakeUntil(std::string_view ends) {
        // When no end character follows, the search gives npos and the whole rest is taken, which
        // ends the last value of a text.
        const std::string_view taken = rest_.substr(0, rest_.find_first_of(ends));
        rest_.remove_prefix(taken.size());
        return taken;
    }

    std::string_view TakeText() {
        // Quotes let a value hold blanks and marks, but not a quote, as there is no escape. With
        // nothing before the next end character, as in "26901= ", the value is empty.
        if (!Take('\''))
            return TakeUntil(" \n:{}*?");
        const std::string_view quoted = TakeUntil("'");
        if (!Take('\''))
            Fail("unclosed quote");
        return quoted;
    }

    void FillValues(int linkId) {
        while (!rest_.empty() && !rest_.starts_with('}'))
            if (!Take(' ') && !Take('\n'))
                FillValue(linkId);
    }

    void FillValue(int linkId) {
        const tagKwDataIdx_s at = TakeAddress(linkId);
        if (!Take('='))
            Fail("= expected");
        // The parts are read in a fixed order: value, second column, "*", "?", rows. "5:3*?" gives
        // value 5, second text 3, the origin Accepted and the query mark.
        NewValue value{.value = TakeText()};
        if (Take(':'))
            value.secondText = TakeText();
        value.origin = Take('*') ? Origin::Accepted : Origin::Entered;
        value.queryMark = Take('?');

        const KwDataItem* item = store_.InsertKwDataItem(at, value, side_);
        if (!item)
            Fail("the store refused the value");
        if (!Take('{'))
            return;
        if (!store_.dictionary()[at.kwIndex].ownsLinkedRows)
            Fail("the keyword owns no rows");
        // The link comes from the item just inserted. In "28781=1{26778=5 28772=1}" the owner is
        // stored first, then both inner keywords find their row through its link.
        FillValues(item->linkId);
        if (!Take('}'))
            Fail("} expected");
    }

    tagKwDataIdx_s TakeAddress(int linkId) {
        const std::string_view number = TakeUntil("[= ");
        const std::optional index = store_.dictionary().FindKeywordIndex(TextToInt(number));
        if (!index)
            Fail(fmt::format("no keyword {} in the catalogue", number));

        // The implied address comes first; an explicit one then replaces its parts from the left.
        tagKwDataIdx_s at = linkId != 0 ? NextRow(*index, linkId) : NextOccurrence(*index);
        std::vector<std::string_view> given;
        if (Take('[')) {
            given = Split(TakeUntil("]"), '.');
            Take(']');
            at.occurrence = TextToInt(given[0]);
        }
        at.line = given.size() > 1 ? TextToInt(given[1])
                                   : GetMaxSubIndex(store_, *index, at.occurrence, Only(side_)) + 1;
        at.part = static_cast<std::uint16_t>(given.size() > 2 ? TextToInt(given[2]) : 0);
        return at;
    }

    tagKwDataIdx_s NextOccurrence(int index) const {
        const int start = store_.dictionary().GetKeywordGroupStart(index);
        // In "12461=1 15079=500 12461=1" the first 12461 opens occurrence 1, 15079 joins it below,
        // and the second 12461 opens occurrence 2.
        if (index == start)
            return InitKwDataIdx(index, store_.valuesAt(index, side_).maxOccurrence() + 1);
        // At least 1, so a keyword may come before the first one of its group.
        return InitKwDataIdx(index, std::max(1, GetMaxGroupOccurrence(store_, index, Only(side_))));
    }

    tagKwDataIdx_s NextRow(int index, int linkId) const {
        // The owner's first row gives the occurrence, and the keyword is then swapped in. That
        // makes sense just within the row's own group, hence the check.
        tagKwDataIdx_s at = *GetKwLinkFirstRow(store_, linkId);
        if (store_.dictionary().GetKeywordGroupStart(index) != at.kwIndex)
            Fail("the keyword is not in the owner's group");
        at.kwIndex = index;
        return at;
    }

    KWT& store_;
    Side side_;
    std::string text_;
    std::string_view rest_;
};

std::string Quoted(const std::string& text) {
    // Blanks and marks would end an unquoted value when read back, so Marie Eve is written 'Marie
    // Eve' while Tremblay stays bare.
    const bool plain = text.find_first_of(" :{}*?") == std::string::npos;
    return AnsiToUtf8(plain ? text : "'" + text + "'");
}

void DescribeKeyword(std::string& text, const KWT& store, int index, Side side) {
    for (const KwDataItem& item : store.list(index, side)) {
        // The text is shared by the calls for several keywords, so the blank is left out before
        // the very first item alone.
        text += fmt::format("{}{}={}", text.empty() ? "" : " ", Describe(store.dictionary(), item.address()),
                            Quoted(item.value));
        if (!item.secondText.empty())
            text += ":" + Quoted(item.secondText);
        text += item.origin == Origin::Accepted ? "*" : "";
        text += item.queryMark ? "?" : "";
    }
}

}  // namespace

void FillStore(KWT& store, std::string_view text, Side side) {
    Filler(store, text, side).FillAll();
}

std::string Describe(const KWT& store, std::initializer_list<int> keywords, Side side) {
    std::string text;
    for (const int keyword : keywords)
        DescribeKeyword(text, store, store.dictionary().FindKeywordIndex(keyword).value_or(-1), side);
    // Runs just when no keywords were named, and then goes through the whole catalogue.
    for (int index = 0; index < store.keywordCount() && keywords.size() == 0; ++index)
        DescribeKeyword(text, store, index, side);
    return text;
}

std::string Describe(const KeywordDictionary& dictionary, const tagKwDataIdx_s& at) {
    const int number = dictionary[at.kwIndex].number;
    if (at.part != 0)
        return fmt::format("{}[{}.{}.{}]", number, at.occurrence, at.line, at.part);
    if (at.line != 1)
        return fmt::format("{}[{}.{}]", number, at.occurrence, at.line);
    return at.occurrence != 1 ? fmt::format("{}[{}]", number, at.occurrence) : std::to_string(number);
}

}  // namespace korvan::test
