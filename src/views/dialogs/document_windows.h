// The windows behind the document's questions.
#pragma once

#include "editor/document/document_dialogs.h"

namespace korvan {

struct DialogContext;

// Answers the document's questions with modal dialogs, so a call returns only once the user has
// answered.
class DocumentWindows final : public DocumentDialogs {
public:
    // The context is read at each use.
    explicit DocumentWindows(const DialogContext& context) : context_(context) {}

    // document_windows.cpp
    std::optional<std::size_t> ChooseKeyword(const KeywordChoice& choice) override;
    // True means save in spite of the errors.
    bool AskSaveWithErrors() override;
    SaveAnswer AskSaveChanges() override;
    // Only Yes gives true; Esc gives false.
    bool Confirm(std::string_view caption, std::string_view question) override;
    // currentClient only decides which line is selected at first.
    MemberChoice ChooseFamilyMember(const std::vector<FamilyMemberLine>& members, int currentClient) override;
    InactiveChoice AskEditInactiveClient() override;
    // True for Compare, false for declining or closing.
    bool AskCompareNewCarryForwards() override;

    // new_client_dialogs.cpp
    bool AskNewFamilyHead(NewFamilyHeadForm& form) override;
    bool AskNewFamilyMember(NewFamilyMemberForm& form) override;
    bool AskNewClient(NewClientForm& form) override;

    // plan_dialogs.cpp
    std::optional<PlanSource> ChoosePlanToCopy(const PlanSources& offered) override;
    std::optional<PlanDeletion> ChoosePlansToDelete(PlanSet present, bool offerWholeFamily) override;
    void ShowNoPlansToDelete() override;

private:
    // Held by reference and not copied, so the context must outlive this object.
    const DialogContext& context_;
};

}  // namespace korvan
