/*
 * Reads the rows of a keyword file into the topics of the model. KeywordFileReader picks a handler
 * by the first word of each row and remembers the current topic and the open group, so the order
 * of rows matters: a topic comes first, and a group lasts until its 'end'. Rows that start with no
 * known word go to a KeywordRowReader, which reads the type, then the attributes, and then checks
 * what depends on several of them. Faults are reported on the row, and reading mostly goes on, so
 * one run can report many.
 */
#include <fmt/format.h>

#include <algorithm>
#include <charconv>

#include "compiler/model.h"
#include "kernel/catalogue/stored_layout.h"
#include "kernel/text/strings.h"

namespace korvan::compiler {
namespace {

constexpr std::pair<std::string_view, DataType> kDataTypes[] = {
    {"text", DataType::Text},
    {"code", DataType::Code},
    {"amount", DataType::Amount},
    {"decimal", DataType::Decimal},
    {"percent", DataType::Percent},
    {"integer", DataType::Integer},
    {"digits", DataType::Digits},
    {"date", DataType::Date},
    {"sin", DataType::Sin},
    {"postal", DataType::PostalCode},
    {"label", DataType::Label},
    {"note", DataType::Note},
    {"date-text", DataType::DateText},
    {"phone", DataType::Phone},
    {"day-month", DataType::DayMonth},
    {"month-year", DataType::MonthYear},
};

constexpr std::pair<std::string_view, bool KeywordDefinition::*> kFlags[] = {
    {"keyed", &KeywordDefinition::keyed},
    {"unique", &KeywordDefinition::uniqueCodes},
    {"counted", &KeywordDefinition::countedOverAll},
    {"tracked", &KeywordDefinition::tracked},
};

constexpr NumberRange kSelectorCodes{1, 9999};
constexpr NumberRange kColumns{1, 255};
constexpr NumberRange kGroupIds{1, kLargestGroupId};
// Keywords stop at bit 23, while the entries of a list may use bits up to 31.
constexpr int kHighestJurisdictionBit = 23;
constexpr int kTextWidth = 30;
constexpr int kNoteWidth = 60;
constexpr double kLargestNumber = 99999999999.99;

// The stream of a client's keywords uses these numbers for its own records.
bool IsReservedNumber(int number) {
    return number == 9801 || (number >= 9900 && number <= 9999);
}

// The types that a row or a group names, which must be among those around it; all of those if it names none.
ReturnTypes Narrow(const Row& row, const ReturnTypes& named, const ReturnTypes& around) {
    // If every named type lies outside, the result is empty rather than all of those around,
    // because the fallback looks at what was named and not at what was kept.
    ReturnTypes types;
    for (const ReturnType type : named) {
        if (around.contains(type))
            types.insert(type);
        else
            row.Error(fmt::format("the enclosing topic or group is not for {}", ReturnTypeName(type)));
    }
    return named.empty() ? around : types;
}

// Reads a single row. Read() moves the finished keyword out, so each row needs a reader of its
// own.
class KeywordRowReader {
public:
    KeywordRowReader(const Row& row, bool startsGroup) : row_(row) {
        // These are the values that hold when the row has no years= or count=: all eight year
        // bits, and one occurrence, or no limit for a keyword that starts a group. They are set
        // first so that an attribute can replace them.
        definition().yearBits = 0xFF;
        definition().limits.count = startsGroup ? KeywordLimits::kNoLimit : 1;
    }

    KeywordSource Read(const ReturnTypes& around) {
        keyword_.place = row_.place();
        definition().number = row_.Number(row_.column(0), "a keyword number", kKeywordNumbers);
        if (IsReservedNumber(definition().number))
            row_.Error(fmt::format("keyword number {} is reserved", definition().number));

        const std::vector<std::string> words = Words(row_.column(1));
        ReadTypes(words.empty() ? "" : words.front());
        for (std::size_t i = 1; i < words.size(); ++i)
            ReadAttribute(words[i]);
        keyword_.types = Narrow(row_, keyword_.types, around);
        // Attributes may come in any order, so the limits and codes are settled only after the
        // last has been read. A check inside the loop could miss a max= or list= still to come.
        CompleteLimits();
        CheckCodes();
        ReadTexts();
        return std::move(keyword_);
    }

private:
    KeywordDefinition& definition() { return keyword_.definition; }
    bool HasColumnOf(DataType type) {
        return definition().dataType == type || definition().secondType == type;
    }

    DataType TypeNamed(std::string_view name) const {
        for (const auto& [word, type] : kDataTypes)
            if (word == name)
                return type;
        // Text stands in for an unknown type so that the rest of the row can still be read and
        // checked.
        row_.Error(fmt::format("unknown type '{}'", name));
        return DataType::Text;
    }

    void ReadTypes(std::string_view word) {
        // "text+amount" has its plus at 4 and gives Text and Amount. Without a plus, substr takes
        // the whole word and the second type is left alone.
        const std::size_t plus = word.find('+');
        definition().dataType = TypeNamed(word.substr(0, plus));
        if (plus != std::string_view::npos)
            definition().secondType = TypeNamed(word.substr(plus + 1));
    }

    void ReadAttribute(std::string_view word) {
        const Attribute attribute(word);
        // Each reader returns false for a word it does not know, which passes the word to the next
        // one. A reader that reports a bad value must still return true, or the word would also be
        // called unknown.
        if (!ReadSwitch(word) && !ReadLimit(attribute) && !ReadAvailability(attribute) &&
            !ReadRelation(attribute))
            row_.Error(fmt::format("unknown attribute '{}'", word));
    }

    bool ReadSwitch(std::string_view word) {
        for (const auto& [name, flag] : kFlags)
            if (word == name)
                return definition().*flag = true;
        if (word == "permanent")
            return keyword_.permanent = true;
        if (word == "header")
            return keyword_.header = true;
        // A return type is written as a bare word among the attributes. The types gather here, and
        // Read() later narrows them to those of the topic or group.
        const std::optional<ReturnType> type = ParseReturnType(word);
        if (type)
            keyword_.types.insert(*type);
        return type.has_value();
    }

    bool ReadLimit(const Attribute& attribute) {
        const auto& [name, value] = attribute;
        KeywordLimits& limits = definition().limits;
        // A written count stops one short of kNoLimit, so no number can be taken for "many". The
        // bounds go to optionals, because CompleteLimits must tell min=0 from no min at all.
        if (name == "count")
            limits.count = value == "many" ? KeywordLimits::kNoLimit
                                           : row_.Number(value, "a count", {0, KeywordLimits::kNoLimit - 1});
        else if (name == "width")
            limits.width = row_.Number(value, name, {1, 255});
        else if (name == "min")
            minimum_ = Decimal(value);
        else if (name == "max")
            maximum_ = Decimal(value);
        else if (name == "required")
            definition().requiredLevel = row_.Number(value, name, {0, stored::kRequiredLevelMask});
        else if (name == "kind")
            definition().kind = static_cast<KeywordKind>(row_.Number(value, name, {0, stored::kKindMask}));
        else
            return false;
        return true;
    }

    bool ReadAvailability(const Attribute& attribute) {
        // only= and split= fill the same field, so the later of the two on a row wins. split=
        // differs just in adding bit 0 to the bits named.
        const auto& [name, value] = attribute;
        if (name == "years")
            definition().yearBits = row_.YearBits(value);
        else if (name == "only")
            definition().jurisdictions = row_.Bits(value, kHighestJurisdictionBit);
        else if (name == "split")
            definition().jurisdictions = row_.Bits(value, kHighestJurisdictionBit) | 1U;
        else if (name == "for")
            ReadSelectorCodes(value);
        else if (name == "except")
            ReadExceptedCodes(value);
        else if (name == "columns")
            keyword_.columns = row_.Numbers(value, "a column", kColumns);
        else
            return false;
        return true;
    }

    bool ReadRelation(const Attribute& attribute) {
        // years-back=0 is a valid value, which is why the field is optional and not tested against
        // zero. codes= begins at 1, although the entries of a list may have code 0.
        const auto& [name, value] = attribute;
        if (name == "list")
            keyword_.list = value;
        else if (name == "years-back")
            keyword_.yearsBack =
                row_.Number(value, name, {0, stored::kLastYearRange - stored::kFirstYearRange});
        else if (name == "codes")
            keyword_.codes = row_.Numbers(value, "a code", {1, kCodes.most});
        else if (name == "owns")
            keyword_.ownedGroup = row_.Number(value, "a group id", kGroupIds);
        else if (name == "column")
            keyword_.column = row_.Number(value, "a column", kColumns);
        else if (name == "alias")
            ReadAlias(value);
        else
            return false;
        return true;
    }

    double Decimal(std::string_view text) const {
        double value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        // The whole text must be a number. For "12x" the parse succeeds with 12 but ends before
        // the x, so the second test reports it.
        if (error != std::errc{} || end != text.data() + text.size())
            row_.Error(fmt::format("'{}' is not a number", text));
        return value;
    }

    void ReadSelectorCodes(std::string_view text) {
        for (const std::string_view item : Split(text, ',')) {
            // In "12:B" the codes are "12" and the letter is "B". An item without a colon has no
            // letter, and its codes get 'Y', which lies beyond P and so cannot be mistaken for a
            // group of entries.
            const std::string_view codes = item.substr(0, item.find(':'));
            const std::string_view letter = Substring(item, codes.size() + 1);
            if (codes != item && (letter.size() != 1 || letter[0] < 'A' || letter[0] > 'P'))
                row_.Error(fmt::format("a group of entries is a letter from A to P, not '{}'", letter));
            for (const int code : row_.Numbers(codes, "a selector code", kSelectorCodes))
                keyword_.selector.named[code] = letter.empty() ? SelectorRule::kApplies : letter[0];
        }
    }

    void ReadExceptedCodes(std::string_view text) {
        // except= turns the default round: with except=5, code 5 is named with '\0' and all others
        // get 'Y'. for= leaves the default at '\0', so only the codes it names apply.
        keyword_.selector.others = SelectorRule::kApplies;
        for (const int code : row_.Numbers(text, "a selector code", kSelectorCodes))
            keyword_.selector.named[code] = '\0';
    }

    void ReadAlias(std::string_view text) {
        // "TIPS/POURB:7" splits into "TIPS", "POURB" and code 7. Without a colon the alias keeps
        // kNoCode. The attribute may be repeated, and each one adds an alias.
        const std::string_view names = text.substr(0, text.find(':'));
        const std::string_view english = names.substr(0, names.find('/'));
        AliasSource alias;
        alias.name = {row_.Text(english, "English alias", stored::kNameLength),
                      row_.Text(Substring(names, english.size() + 1), "French alias", stored::kNameLength)};
        if (names != text)
            alias.code = row_.Number(text.substr(names.size() + 1), "an alias's code", {1, 32767});
        keyword_.aliases.push_back(std::move(alias));
    }

    void CompleteLimits() {
        KeywordLimits& limits = definition().limits;
        const bool isPercent = definition().dataType == DataType::Percent;
        // One given bound is enough to set both. min=10 on an amount gives 10 to 99999999999.99,
        // and a percent with neither gives 0 to 100. max=-5 alone is an error, since the missing
        // minimum counts as 0. Other types without bounds keep their limits untouched.
        if (minimum_ || maximum_ || isPercent) {
            limits.minimum = minimum_.value_or(0);
            limits.maximum = maximum_.value_or(isPercent ? 100 : kLargestNumber);
            if (limits.maximum < limits.minimum)
                row_.Error("max is below min");
        }
        // width= accepts 1 to 255, so 0 can stand for a width that was not given.
        if (limits.width != 0)
            return;
        // Note is tested first, so a keyword of type text+note gets 60 and not 30. Types not named
        // here keep a width of 0.
        if (HasColumnOf(DataType::Note))
            limits.width = kNoteWidth;
        else if (HasColumnOf(DataType::Text) || HasColumnOf(DataType::Digits) ||
                 HasColumnOf(DataType::Phone) || HasColumnOf(DataType::DateText) ||
                 definition().kind == KeywordKind::CodeWidthFromLimits)
            limits.width = kTextWidth;
    }

    void CheckCodes() {
        // An empty list= counts as no source, whereas years-back=0 counts as one because only its
        // presence is asked.
        const int sources =
            int{!keyword_.list.empty()} + int{keyword_.yearsBack.has_value()} + int{!keyword_.codes.empty()};
        if (definition().isCoded() && sources != 1)
            row_.Error("a coded keyword needs exactly one of list=, codes= and years-back=");
        if (!definition().isCoded() && sources != 0)
            row_.Error("only a coded keyword has codes");
        if (keyword_.column != 0 && keyword_.ownedGroup == 0)
            row_.Error("column= needs owns=");
    }

    void ReadTexts() {
        // A row with no more than two columns has no texts, so they are made from the number: 123
        // becomes "K123" and "Keyword 123". The French description is converted because its
        // accented letter is not plain ASCII.
        keyword_.neutral = row_.size() <= 2;
        if (keyword_.neutral) {
            const std::string number = std::to_string(definition().number);
            keyword_.name = {"K" + number, "K" + number};
            keyword_.description = {"Keyword " + number, Utf8ToAnsi("Mot-clé ") + number};
            return;
        }
        keyword_.name = row_.Texts(2, "name", stored::kNameLength);
        keyword_.description = row_.Texts(4, "description", stored::kLongestDescription);
        if (row_.size() > 6)
            row_.Error("a keyword row has at most six columns");
    }

    const Row& row_;
    KeywordSource keyword_;
    std::optional<double> minimum_;
    std::optional<double> maximum_;
};

// Holds the place in the file between rows. Rows are kept by pointer while a group is open, so the
// vector given to Read() must outlive the call.
class KeywordFileReader {
public:
    explicit KeywordFileReader(Model& model) : model_(model) {}

    void Read(const std::vector<Row>& rows) {
        for (const Row& row : rows) {
            const std::vector<std::string> words = Words(row.column(0));
            const std::string_view lead = words.empty() ? std::string_view{} : words.front();
            if (lead == "topic")
                StartTopic(row, words);
            else if (topic_ == nullptr)
                return row.Error("a file of keywords starts with: topic ID TYPES | English | French");
            else if (lead == "group")
                StartGroup(row, words);
            else if (lead == "end")
                EndGroup(row);
            else if (lead == "when")
                AddDescription(row);
            else
                AddKeyword(row);
        }
        // The last group has no later topic or group row to reveal a missing 'end', so it is
        // checked here.
        RequireNoOpenGroup();
    }

private:
    void StartTopic(const Row& row, const std::vector<std::string>& words) {
        constexpr std::size_t kLongestName = 80;
        RequireNoOpenGroup();
        // Adding a topic may move the earlier ones in memory, so the pointer is replaced in the
        // same step and no older one is kept.
        topic_ = &model_.topics.emplace_back();
        topic_->place = row.place();
        topic_->id = row.Number(words.size() > 1 ? words[1] : "", "a topic id", {1, 99999});
        topic_->name = row.Texts(1, "topic name", kLongestName);
        for (std::size_t i = 2; i < words.size(); ++i) {
            if (const std::optional<ReturnType> type = ParseReturnType(words[i]))
                topic_->types.insert(*type);
            else
                row.Error(fmt::format("unknown return type '{}'", words[i]));
        }
        if (topic_->types.empty())
            row.Error("a topic names its return types");
    }

    void StartGroup(const Row& row, const std::vector<std::string>& words) {
        RequireNoOpenGroup();
        Block group{.place = row.place(), .isGroup = true};
        ReturnTypes named;
        // The first word is "group" itself. A word that is neither a switch nor a return type is
        // taken as the group id, and without one the id stays 0.
        for (const std::string& word : std::span(words).subspan(1)) {
            if (word == "linked")
                group.linked = true;
            else if (word == "permanent")
                group.permanent = true;
            else if (const std::optional<ReturnType> type = ParseReturnType(word))
                named.insert(*type);
            else
                group.groupId = row.Number(word, "a group id", kGroupIds);
        }
        groupTypes_ = Narrow(row, named, topic_->types);
        // The open group is now the last block of its topic, which is where AddKeyword looks for
        // it. No other block may be added until the group ends.
        topic_->blocks.push_back(std::move(group));
        groupRow_ = &row;
    }

    void EndGroup(const Row& row) {
        if (groupRow_ == nullptr)
            row.Error("'end' without a group");
        groupRow_ = nullptr;
    }

    void RequireNoOpenGroup() {
        if (groupRow_ != nullptr)
            groupRow_->Error("this group has no 'end'");
        groupRow_ = nullptr;
    }

    void AddKeyword(const Row& row) {
        if (groupRow_ == nullptr) {
            KeywordSource keyword = KeywordRowReader(row, false).Read(topic_->types);
            // The permanent mark is copied to the block before the keyword is moved away in the
            // next step.
            topic_->blocks.push_back({.place = row.place(), .permanent = keyword.permanent});
            topic_->blocks.back().keywords.push_back(std::move(keyword));
            return;
        }
        Block& group = topic_->blocks.back();
        // StartsGroup is answered before the keyword joins the group, otherwise the row would find
        // itself there and never be first.
        group.keywords.push_back(KeywordRowReader(row, StartsGroup(row, group)).Read(groupTypes_));
        if (group.keywords.back().header)
            row.Error("a header keyword stands alone");
        // The keywords of a linked group may be permanent one by one, so they are exempt.
        if (group.keywords.back().permanent && !group.permanent && !group.linked)
            row.Error("a group is permanent as a whole: say so on its 'group' line");
    }

    // Whether the row is the group's first keyword for a return type that it names, or for any if it names
    // none.
    bool StartsGroup(const Row& row, const Block& group) const {
        // The row has not been read yet, so its types are picked out here. In a group for types A
        // and B whose first keyword names only A, a second keyword that names none still starts
        // the group for B, and so has no count limit by default.
        ReturnTypes types;
        for (const std::string& word : Words(row.column(1)))
            if (const std::optional<ReturnType> type = ParseReturnType(word))
                types.insert(*type);
        return std::ranges::any_of(types.empty() ? groupTypes_ : types, [&](ReturnType type) {
            return std::ranges::none_of(
                group.keywords, [&](const KeywordSource& keyword) { return keyword.types.contains(type); });
        });
    }

    void AddDescription(const Row& row) {
        // A 'when' right after a 'group' row is refused, since the new block has no keyword yet.
        // After 'end' it still reaches the group's last keyword. A code given twice keeps the
        // later text.
        if (topic_->blocks.empty() || topic_->blocks.back().keywords.empty())
            return row.Error("'when' follows a keyword");
        const Bilingual text = row.Texts(1, "description", stored::kLongestDescription);
        for (const int code : row.Numbers(SkipFirstWord(row.column(0)), "a selector code", kSelectorCodes))
            topic_->blocks.back().keywords.back().descriptionsByCode[code] = text;
    }

    Model& model_;
    // Points into the model's topics and is null until the first topic row.
    TopicSource* topic_ = nullptr;
    const Row* groupRow_ = nullptr;  // while a group is open
    // Has meaning only while groupRow_ is set.
    ReturnTypes groupTypes_;
};

}  // namespace

void ParseKeywords(const std::vector<Row>& rows, Model& model) {
    KeywordFileReader(model).Read(rows);
}

}  // namespace korvan::compiler
