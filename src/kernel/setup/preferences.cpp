#include "kernel/setup/preferences.h"

#include <fmt/format.h>

#include "platform/host.h"

namespace korvan {
namespace {

std::string PreferenceKey(ReturnType type, std::string_view name) {
    return fmt::format("T{}Use{}", static_cast<int>(type), name);
}

}  // namespace

int GetUserPreference(const EditorHostContext_t& host, ReturnType type, std::string_view name) {
    if (host.policy != nullptr && host.policy->GetPreferenceBit(cKorvanPolicy::kPreferenceAllOn))
        return 1;
    return host.application->GetProfileInt(kEditorSection, PreferenceKey(type, name), 1);
}

bool SetUserPreference(const EditorHostContext_t& host, ReturnType type, std::string_view name, int value) {
    return host.application->WriteProfileInt(kEditorSection, PreferenceKey(type, name), value);
}

}  // namespace korvan
