// The contents and rules of the three dialogs that start a new client.
#pragma once

#include <optional>
#include <string>

#include "platform/types.h"

namespace korvan {

struct EditorHostContext_t;

// The check box that all three dialogs share. It takes effect at once, whatever ends the dialog.
class ClientProfileSwitch {
public:
    ClientProfileSwitch(const EditorHostContext_t& host, ReturnType returnType)
        : host_(&host), returnType_(returnType) {}

    bool isOn() const;
    void Set(bool on) const;

private:
    const EditorHostContext_t* host_;
    ReturnType returnType_;
};

inline constexpr int kLastClientNumber = 99999999;  // 0 asks for the next free one

// T1: a new family, or a member of the open one?
struct NewFamilyHeadForm {
    static constexpr int kHelpTopic = 252;

    ClientProfileSwitch clientProfile;
    int clientNumber = 0;
    bool joinsOpenFamily = false;

    bool isNumberEnabled() const { return !joinsOpenFamily; }
};

// T1: a further member of the open family.
struct NewFamilyMemberForm {
    static constexpr int kHelpTopic = 251;

    enum class Kind { Spouse, CommonLawSpouse, HeadsDependant, SpousesDependant };

    ClientProfileSwitch clientProfile;
    int clientNumber = 0;
    std::optional<std::string> headName = {};  // nothing when the family has none
    std::optional<std::string> spouseName = {};
    Kind kind = proposedKind();

    bool isEnabled(Kind choice) const;
    Kind proposedKind() const { return isEnabled(Kind::Spouse) ? Kind::Spouse : Kind::HeadsDependant; }
};

// A corporation, a trust or a partnership.
struct NewClientForm {
    ClientProfileSwitch clientProfile;
    ReturnType returnType = ReturnType::T2;
    int taxYear = 0;
    int clientNumber = 0;
    bool shortForm = false;

    bool hasShortForm() const { return returnType == ReturnType::T2; }
    bool isShortFormEnabled() const { return hasShortForm() && taxYear >= 2009; }
    int helpTopic() const;
};

}  // namespace korvan
