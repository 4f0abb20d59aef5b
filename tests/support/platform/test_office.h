// An empty office in a temporary folder: the real local platform, a host that records what it is
// told, and a clock that stands at 10:30 on 15 March of the year after the tax year.
//
//     TestOffice office({.type = ReturnType::T2, .year = 2024});
//     office.faults.commits = true;
//     EditorKernel kernel(office.context, prompts);
#pragma once

#include "platform/local/local_platform.h"
#include "support/folders.h"
#include "support/platform/recording_host.h"
#include "support/platform/temporary_folder.h"

namespace korvan::test {

struct OfficeOptions {
    ReturnType type = ReturnType::T1;
    int year = 2025;
    Language language = Language::English;
    int programVersion = 0;  // 0 keeps the current one
    std::filesystem::path systemFolder = SystemFolder();
    // Another office's folder, to be a second workstation of it.
    std::filesystem::path sharedFolder = {};
    std::string user = "Pat";
    // Whether a commit waits for the disk, as the program's do. Tests are quicker without.
    bool durable = false;
};

class TestOffice {
    TemporaryFolder temporary_;

public:
    explicit TestOffice(const OfficeOptions& options = {});

    const std::filesystem::path& folder() const { return context.dataRoot; }
    // The same data, type, year and language, seen by a user named Sam.
    std::unique_ptr<TestOffice> Colleague() const;

    // Gives the host, or takes from it, the policy under which amounts are keyed twice.
    void SetDoubleEntry(bool on);

    LocalPlatform platform;
    RecordingHost host;

    EditorHostContext_t& context = platform.context;
    LocalSetup& setup = platform.setup;
    LocalUtility& utility = platform.utility;
    LocalFlat& flat = platform.flat;
    cKorvanPolicy& policy = platform.policy;
    LocalClock& clock = platform.station.clock;
    Faults& faults = platform.station.faults;
};

}  // namespace korvan::test
