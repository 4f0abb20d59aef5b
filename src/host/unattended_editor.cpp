/*
 * Runs a document without a user interface. The application half keeps profile entries in memory
 * and passes string lookups to the platform; the editor half records each message and answers
 * questions, with Yes only for texts agreed to beforehand.
 */
#include "host/unattended_editor.h"

#include "kernel/text/numbers.h"
#include "platform/local/local_platform.h"

namespace korvan {

UnattendedApplication::UnattendedApplication(LocalPlatform& platform) : platform_(platform) {
    platform_.context.application = this;
}

UnattendedApplication::~UnattendedApplication() {
    platform_.context.application = nullptr;
}

int UnattendedApplication::GetProfileInt(std::string_view section, std::string_view key, int fallback) const {
    // The fallback travels as text too, so a stored entry and a missing one go through the same
    // conversion.
    return TextToInt(GetProfileString(section, key, std::to_string(fallback)));
}

std::string UnattendedApplication::GetProfileString(std::string_view section, std::string_view key,
                                                    std::string_view fallback) const {
    const auto found = profile_.find({std::string(section), std::string(key)});
    return found == profile_.end() ? std::string(fallback) : found->second;
}

bool UnattendedApplication::WriteProfileInt(std::string_view section, std::string_view key, int value) {
    return WriteProfileString(section, key, std::to_string(value));
}

bool UnattendedApplication::WriteProfileString(std::string_view section, std::string_view key,
                                               std::string_view value) {
    profile_[{std::string(section), std::string(key)}] = value;
    return true;
}

std::optional<std::string> UnattendedApplication::LoadString(int id) const {
    return platform_.LoadString(id);
}

// The application is declared before the document, so it is registered in the context when the
// document is built and still there when the document is destroyed. Swapping the two members would
// break both.
UnattendedEditor::UnattendedEditor(LocalPlatform& platform)
    : application_(platform), document_(platform.context, *this, *this) {
    document_.PreActivate(true);
    document_.Standby(false);
}

bool UnattendedEditor::AskYesNo(std::string_view question, Proposal /*proposal*/) {
    // The question is recorded whichever way it is answered. An agreed text stays in the set, so
    // the same question gets Yes again.
    if (agreed_.contains(question)) {
        ShowMessage(question);
        return true;
    }
    return Decline(question);
}

bool UnattendedEditor::Decline(std::string_view question) {
    ShowMessage(question);
    return false;
}

}  // namespace korvan
