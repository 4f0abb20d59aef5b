// Everything that the editor holds for as long as it runs: the settings, the tables of the system
// files and the open return.
//
// Construction reads the setup and loads the tables; destruction writes the user's choices back. A
// start-up that fails says so once and is remembered: no client may then be opened, and only the
// accessors above "Once started" may be used.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "kernel/catalogue/message_text_table.h"
#include "kernel/catalogue/prompts.h"
#include "kernel/setup/editor_settings.h"
#include "kernel/setup/kernel_globals.h"
#include "kernel/setup/plug_in_events.h"
#include "kernel/setup/preferences.h"
#include "platform/host.h"

namespace korvan {

class CParaAccess;
class EnumerationTable;
class KeywordDictionary;
class TaxReturn;
class TopicTable;

enum class StartupError {
    Setup = -1,
    KeywordFile = 41,
    Catalogue = 42,
    MessageFile = 43,
    Enumerations = 44,
    MessageTexts = 47,
    OutOfMemory = 999,
};

struct StartupFailure {
    StartupError error;
    std::string fileName;  // empty when no file is to blame
};

class EditorKernel {
public:
    EditorKernel(EditorHostContext_t& host, Prompts& prompts);
    ~EditorKernel();
    EditorKernel(const EditorKernel&) = delete;
    EditorKernel& operator=(const EditorKernel&) = delete;

    bool started() const { return !failure_; }
    const std::optional<StartupFailure>& failure() const { return failure_; }

    EditorHostContext_t& host() const { return host_; }
    KernelGlobals& globals() { return globals_; }
    const KernelGlobals& globals() const { return globals_; }
    EditorSettings& settings() { return settings_; }
    const EditorSettings& settings() const { return settings_; }
    SetupRecord& setup() const { return *host_.setup; }
    const Messenger& messenger() const { return messenger_; }
    const PlugInEvents& plugIn() const { return plugIn_; }
    // Whether the office's policy lets the editor keep a double-entry list.
    bool allowsDoubleEntry() const;

    // Once started.

    const SysFileIn& systemFile() const { return *systemFile_; }
    const KeywordDictionary& dictionary() const { return *dictionary_; }
    const EnumerationTable& enumerations() const { return *enumerations_; }
    TopicTable& topics() const { return *topics_; }
    TaxReturn& taxReturn() const { return *taxReturn_; }
    CParaAccess& notes() const { return *notes_; }

    // After the user changed the setup. The return type, year and language stay as they are.
    [[nodiscard]] bool RereadSetup();

private:
    std::optional<StartupFailure> EditorStartup();
    void EditorShutdown();
    std::string FindKeywordFile() const;
    std::optional<StartupFailure> LoadMessages();
    void CreateTaxReturn();
    void ApplySetup();
    void ReportFailure(const StartupFailure& failure) const;

    EditorHostContext_t& host_;
    KernelGlobals globals_;
    EditorSettings settings_;
    MessageTextTable messageTexts_;
    Messenger messenger_;
    PlugInEvents plugIn_;
    std::unique_ptr<SysFileIn> systemFile_;
    std::unique_ptr<KeywordDictionary> dictionary_;
    std::unique_ptr<TopicTable> topics_;
    std::unique_ptr<EnumerationTable> enumerations_;
    std::unique_ptr<CParaAccess> notes_;
    std::unique_ptr<TaxReturn> taxReturn_;
    bool setupRead_ = false;
    std::optional<StartupFailure> failure_;
};

}  // namespace korvan
