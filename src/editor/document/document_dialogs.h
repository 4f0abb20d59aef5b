// The dialogs that the document opens. Each call is modal. A form holds a dialog's contents and rules;
// the window shows it and, on OK, leaves the preparer's choices in it and answers true.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/document/new_client_forms.h"
#include "editor/entry/keyword_choice.h"
#include "records/client/client_hooks.h"

namespace korvan {

enum class SaveAnswer { Save, Discard, Cancel };

struct FamilyMemberLine {
    int clientId = 0;
    std::string name;
    bool dependant = false;  // shown indented
};

struct MemberChoice {
    enum class Action { Cancel, Open, NewMember };

    Action action = Action::Cancel;
    int clientId = 0;
};

class DocumentDialogs : public ClientDialogs {
public:
    // CKwSelDlg: the chosen line, or nothing.
    virtual std::optional<std::size_t> ChooseKeyword(const KeywordChoice& choice) = 0;

    // Dialog 249: the return has errors. True for OK, which saves it all the same.
    virtual bool AskSaveWithErrors() = 0;
    // CSaveYesNoCancelDlg.
    virtual SaveAnswer AskSaveChanges() = 0;
    // A Yes/No warning whose default is No. True for Yes. An empty caption is the application's name.
    virtual bool Confirm(std::string_view caption, std::string_view question) = 0;

    // CNewFamilyHeadDlg, CNewClientT1Dlg and CNewClientT2_T3Dlg.
    virtual bool AskNewFamilyHead(NewFamilyHeadForm& form) = 0;
    virtual bool AskNewFamilyMember(NewFamilyMemberForm& form) = 0;
    virtual bool AskNewClient(NewClientForm& form) = 0;
    // COtherFamMemDlg: the active members, in the order in which they are listed.
    virtual MemberChoice ChooseFamilyMember(const std::vector<FamilyMemberLine>& members,
                                            int currentClient) = 0;
};

}  // namespace korvan
