// An editor with no window and nobody at the keyboard. Whatever it would have said is kept, and a question
// gets the answer that changes least.
#pragma once

#include <map>
#include <set>

#include "editor/document/ckw_doc.h"
#include "editor/document/document_dialogs.h"

namespace korvan {

class LocalPlatform;

// The profile lasts only as long as the object.
class UnattendedApplication final : public HostApplication {
public:
    // It is the platform's application for as long as it lives.
    explicit UnattendedApplication(LocalPlatform& platform);
    ~UnattendedApplication() override;

    void Send(const HostMessage&) override {}
    void Post(const HostMessage&) override {}
    int GetProfileInt(std::string_view section, std::string_view key, int fallback) const override;
    std::string GetProfileString(std::string_view section, std::string_view key,
                                 std::string_view fallback) const override;
    bool WriteProfileInt(std::string_view section, std::string_view key, int value) override;
    bool WriteProfileString(std::string_view section, std::string_view key, std::string_view value) override;
    std::optional<std::string> LoadString(int id) const override;
    void SetStatusText(std::string_view) override {}
    void Beep() override {}
    void BeginWaitCursor() override {}
    void EndWaitCursor() override {}

private:
    LocalPlatform& platform_;
    std::map<std::pair<std::string, std::string>, std::string> profile_;
};

class UnattendedEditor final : private Prompts, private DocumentDialogs {
public:
    // Active, with no client, for the platform's return type and year.
    explicit UnattendedEditor(LocalPlatform& platform);

    CCkwDoc& document() { return document_; }
    // A Yes/No question with exactly this text is answered Yes: the user agreed to it beforehand.
    void AgreeTo(std::string question) { agreed_.insert(std::move(question)); }
    // The latest message, in UTF-8.
    const std::string& lastMessage() const { return lastMessage_; }

private:
    void ShowMessage(std::string_view text) override { lastMessage_ = AnsiToUtf8(text); }
    void ShowTip(std::string_view text) override { ShowMessage(text); }
    bool AskYesNo(std::string_view question, Proposal proposal) override;
    bool AskOkCancel(std::string_view question) override { return Decline(question); }
    bool AcceptWarning(std::string_view warning) override { return Decline(warning); }
    bool Confirm(std::string_view, std::string_view question) override { return Decline(question); }
    bool Decline(std::string_view question);

    InactiveChoice AskEditInactiveClient() override { return InactiveChoice::Cancel; }
    bool AskCompareNewCarryForwards() override { return false; }
    std::optional<PlanSource> ChoosePlanToCopy(const PlanSources&) override { return {}; }
    std::optional<PlanDeletion> ChoosePlansToDelete(PlanSet, bool) override { return {}; }
    void ShowNoPlansToDelete() override {}
    std::optional<std::size_t> ChooseKeyword(const KeywordChoice&) override { return {}; }
    bool AskSaveWithErrors() override { return false; }
    SaveAnswer AskSaveChanges() override { return SaveAnswer::Cancel; }
    bool AskNewFamilyHead(NewFamilyHeadForm&) override { return false; }
    bool AskNewFamilyMember(NewFamilyMemberForm&) override { return false; }
    bool AskNewClient(NewClientForm&) override { return false; }
    MemberChoice ChooseFamilyMember(const std::vector<FamilyMemberLine>&, int) override { return {}; }

    std::string lastMessage_;
    std::set<std::string, std::less<>> agreed_;
    UnattendedApplication application_;
    CCkwDoc document_;
};

}  // namespace korvan
