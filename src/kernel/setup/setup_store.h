// The editor's access to the host's setup store, and to its own switches in the host's profile.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/types.h"

namespace korvan {

struct EditorHostContext_t;
struct EditorSettings;
struct KernelGlobals;

// The profile section of the editor's values.
constexpr std::string_view kEditorSection = "Editor";

// Items are addressed by byte offset. A read that fails gives nothing.
class SetupStore {
public:
    explicit SetupStore(const EditorHostContext_t& host) : host_(host) {}

    std::optional<Bytes> ReadSetupBytes(int offset, std::size_t length) const;
    bool WriteSetupBytes(int offset, ByteSpan bytes) const;

    std::optional<char> ReadChar(int offset) const;
    std::optional<std::uint16_t> ReadWord(int offset) const;
    std::optional<std::int32_t> ReadLong(int offset) const;
    // Up to the item's first NUL.
    std::optional<std::string> ReadText(int offset, std::size_t width) const;
    bool WriteChar(int offset, char value) const;
    bool WriteLong(int offset, std::int32_t value) const;

    // A switch of the editor for one return type; on unless the profile says otherwise.
    int GetUserPreference(ReturnType type, std::string_view name) const;
    bool SetUserPreference(ReturnType type, std::string_view name, int value) const;

private:
    const EditorHostContext_t& host_;
};

}  // namespace korvan
