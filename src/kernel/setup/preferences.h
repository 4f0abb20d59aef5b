// The editor's switches in the host's profile, one set for each return type.
#pragma once

#include <string_view>

#include "platform/types.h"

namespace korvan {

struct EditorHostContext_t;

// The profile section of the editor's values.
inline constexpr std::string_view kEditorSection = "Editor";

inline constexpr std::string_view kDarurOravuPreference = "DarurOravu";
inline constexpr std::string_view kClientProfilePreference = "ClientProfile";

// 1 unless the profile says otherwise, and always 1 when the office's policy forces the switches on.
int GetUserPreference(const EditorHostContext_t& host, ReturnType type, std::string_view name);
bool SetUserPreference(const EditorHostContext_t& host, ReturnType type, std::string_view name, int value);

}  // namespace korvan
