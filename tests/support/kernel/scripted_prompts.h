// Prompts without windows: records what was shown and answers from a queue.
#pragma once

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "kernel/catalogue/prompts.h"

namespace korvan::test {

class ScriptedPrompts : public Prompts {
public:
    // The texts, in UTF-8 so that tests can write them as literals. `shown` has them all, in order.
    std::vector<std::string> messages;
    std::vector<std::string> questions;
    std::vector<std::string> tips;
    std::vector<std::string> warnings;
    std::vector<std::string> shown;
    std::vector<Proposal> proposals;  // of each question, in order; OK counts as Yes

    // For questions and warnings alike: true is Yes, or "keep the value".
    std::deque<bool> answers;
    bool defaultAnswer = true;

    // What was shown since the last call.
    std::vector<std::string> TakeShown() {
        for (auto* list : {&messages, &questions, &tips, &warnings})
            list->clear();
        return std::exchange(shown, {});
    }

    void ShowMessage(std::string_view text) override { Record(messages, text); }
    void ShowTip(std::string_view text) override { Record(tips, text); }
    bool AskYesNo(std::string_view question, Proposal proposal) override {
        Record(questions, question);
        proposals.push_back(proposal);
        return NextAnswer();
    }
    bool AskOkCancel(std::string_view question) override { return AskYesNo(question, Proposal::Yes); }
    bool AcceptWarning(std::string_view warning) override {
        Record(warnings, warning);
        return NextAnswer();
    }

private:
    void Record(std::vector<std::string>& list, std::string_view text) {
        list.push_back(AnsiToUtf8(text));
        shown.push_back(list.back());
    }
    bool NextAnswer() {
        if (answers.empty())
            return defaultAnswer;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

}  // namespace korvan::test
