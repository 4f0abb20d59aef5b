/*
 * Supplies the new-client dialogs with the stored profile preference, the kinds of member that can
 * be chosen and the help topic.
 */
#include "editor/document/new_client_forms.h"

#include "kernel/setup/preferences.h"

namespace korvan {

bool ClientProfileSwitch::isOn() const {
    return GetUserPreference(*host_, returnType_, kClientProfilePreference) != 0;
}

void ClientProfileSwitch::Set(bool on) const {
    SetUserPreference(*host_, returnType_, kClientProfilePreference, on ? 1 : 0);
}

// Without a head only HeadsDependant is open, which is why proposedKind can always fall back on
// it.
bool NewFamilyMemberForm::isEnabled(Kind choice) const {
    switch (choice) {
    case Kind::Spouse:
    case Kind::CommonLawSpouse: return headName && !spouseName;
    case Kind::SpousesDependant: return headName && spouseName;
    case Kind::HeadsDependant: return true;
    }
    return false;
}

int NewClientForm::helpTopic() const {
    switch (returnType) {
    case ReturnType::T3: return 405;
    case ReturnType::T5013: return 2036;
    default: return 252;
    }
}

}  // namespace korvan
