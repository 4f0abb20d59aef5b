// Between the host's setup store and the kernel's state.
//
// An item that cannot be read keeps its value. Only the return type, the residence and the data folder
// are indispensable; what was read before one of them failed stays set.
#pragma once

namespace korvan {

struct EditorHostContext_t;
struct EditorSettings;
struct KernelGlobals;

// A later reading leaves alone what the loaded tables depend on: return type, year, language, version.
enum class SetupReading { First, Again };

[[nodiscard]] bool ReadSetup(const EditorHostContext_t& host, SetupReading reading, KernelGlobals& globals,
                             EditorSettings& settings);

// Stores the choices that the user made in the editor.
void WriteSetupOnClose(const EditorHostContext_t& host, const KernelGlobals& globals,
                       const EditorSettings& settings);

}  // namespace korvan
