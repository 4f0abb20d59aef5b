// The document's dialogs without windows. Unless a test says otherwise they accept what is proposed.
#pragma once

#include <functional>

#include "editor/document/document_dialogs.h"

namespace korvan::test {

// Answers the document's questions from fields that a test sets beforehand, and notes what was
// asked so that the test can check it afterwards. The fields are read at the moment of the call,
// so a test may change an answer between two questions. Counters and confirmations add up over the
// life of the object, while the last keyword choice and member list replace the earlier ones.
class ScriptedDialogs : public DocumentDialogs {
public:
    bool saveWithErrors = true;
    SaveAnswer saveChanges = SaveAnswer::Save;
    bool confirm = true;
    std::optional<std::size_t> keywordLine = 0;
    MemberChoice memberChoice;
    InactiveChoice inactive = InactiveChoice::Edit;
    bool compareCarryForwards = false;
    std::optional<PlanSource> planSource = PlanSource{PlanSource::Kind::Return};
    // Empty by default, unlike planSource, so ChoosePlansToDelete returns no deletion until a test
    // fills this in.
    std::optional<PlanDeletion> planDeletion;

    // Each may change the form; false cancels.
    std::function<bool(NewFamilyHeadForm&)> onFamilyHead;
    std::function<bool(NewFamilyMemberForm&)> onFamilyMember;
    std::function<bool(NewClientForm&)> onNewClient;

    // What was shown; the texts in UTF-8.
    int errorQuestions = 0;
    int saveQuestions = 0;
    int planOffers = 0;
    std::vector<std::string> confirmations;  // "caption: question"
    KeywordChoice keywordChoice;
    std::vector<FamilyMemberLine> memberLines;

    std::optional<std::size_t> ChooseKeyword(const KeywordChoice& choice) override {
        // Kept as a copy, so a test can look at the choice after the document has finished with
        // it.
        keywordChoice = choice;
        return keywordLine;
    }
    bool AskSaveWithErrors() override {
        ++errorQuestions;
        return saveWithErrors;
    }
    SaveAnswer AskSaveChanges() override {
        ++saveQuestions;
        return saveChanges;
    }
    bool Confirm(std::string_view caption, std::string_view question) override {
        // Both texts come in the ANSI code page. Converted, a caption "Plans" with the question
        // "Copy?" is noted as "Plans: Copy?".
        confirmations.push_back(AnsiToUtf8(caption) + ": " + AnsiToUtf8(question));
        return confirm;
    }

    // The hook is tested first because calling an empty std::function throws. Without a hook the
    // form is accepted unchanged.
    bool AskNewFamilyHead(NewFamilyHeadForm& form) override { return !onFamilyHead || onFamilyHead(form); }
    bool AskNewFamilyMember(NewFamilyMemberForm& form) override {
        return !onFamilyMember || onFamilyMember(form);
    }
    bool AskNewClient(NewClientForm& form) override { return !onNewClient || onNewClient(form); }
    MemberChoice ChooseFamilyMember(const std::vector<FamilyMemberLine>& members, int) override {
        memberLines = members;
        return memberChoice;
    }

    InactiveChoice AskEditInactiveClient() override { return inactive; }
    bool AskCompareNewCarryForwards() override { return compareCarryForwards; }
    std::optional<PlanSource> ChoosePlanToCopy(const PlanSources&) override {
        ++planOffers;
        return planSource;
    }
    std::optional<PlanDeletion> ChoosePlansToDelete(PlanSet, bool) override { return planDeletion; }
    void ShowNoPlansToDelete() override {}
};

}  // namespace korvan::test
