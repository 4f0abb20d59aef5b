// A typed text before its keyword's rule, and what the rule makes of it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "editor/rules/entry_rule.h"
#include "editor/rules/value_rules.h"

namespace korvan::entry_rules {

// Shows a sample of the form that is wanted.
inline constexpr int kExpectedForm = 473;

struct Ruling {
    enum class Kind {
        Accept,
        Expect,  // a text that does not fit the sample is doubtful, and the preparer is asked
        Demand,  // such a text is refused
        Refuse,
        Withdrawn,  // refused by the preparer, who needs no further message
    };

    Kind kind = Kind::Accept;
    int message = 0;
    std::string sample;               // a mask, and the argument of the message
    std::optional<std::string> text;  // in place of the typed one
};

inline Ruling Accept() {
    return {};
}
inline Ruling Write(std::string text) {
    return {.text = std::move(text)};
}
inline Ruling Expect(int message, std::string sample, std::optional<std::string> text = {}) {
    return {Ruling::Kind::Expect, message, std::move(sample), std::move(text)};
}
inline Ruling Expect(std::string sample) {
    return Expect(kExpectedForm, std::move(sample));
}
inline Ruling Demand(int message, std::string sample, std::optional<std::string> text = {}) {
    return {Ruling::Kind::Demand, message, std::move(sample), std::move(text)};
}
inline Ruling Refuse(int message, std::string argument = {}) {
    return {Ruling::Kind::Refuse, message, std::move(argument)};
}
inline Ruling Withdrawn(int message) {
    return {Ruling::Kind::Withdrawn, message};
}
inline Ruling RefuseIf(bool wrong, int message) {
    return wrong ? Refuse(message) : Accept();
}

class TypedEntry : public Entry {
public:
    TypedEntry(const EntryContext& context, const TypedValue& typed, Messages messages)
        : Entry(context), typed(typed), text(typed.text()), messages(messages) {}

    const TypedValue& typed;
    const std::string& text;  // of the field being judged
    const Messages messages;

    bool onThirdField() const { return typed.field == FieldId::Third; }
    // The code that the coded column shows.
    int typedCode() const;

    // The message as a sentence, with the argument where it has a place for one.
    std::string Sentence(int message, std::string_view argument) const;
    // Asks a warning. True when the preparer keeps the text.
    [[nodiscard]] bool Keeps(int message, std::string_view sample = {}) const;
    // Accepts the text as it stands when the preparer keeps it, and refuses it otherwise.
    [[nodiscard]] Ruling Warn(int message, std::string sample = {}) const;
};

struct FormatRule {
    Numbers keywords;
    When when;
    Ruling (*judge)(const TypedEntry&);
};

// For the keywords of KeywordKind::FormatRule. The first gives nothing for a keyword that is not its own.
std::optional<Ruling> JudgeIdentificationNumber(const TypedEntry& entry);
Ruling JudgeKeywordFormat(const TypedEntry& entry);
// For all other kinds.
Ruling JudgeByKind(const TypedEntry& entry, KeywordKind kind);

}  // namespace korvan::entry_rules
