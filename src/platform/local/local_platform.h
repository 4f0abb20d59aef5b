// Everything that a host needs to run the editor over one data folder: the libraries, and a context
// record that points to them. The host adds only itself, as `context.application`.
#pragma once

#include "platform/host.h"
#include "platform/local/local_compression.h"
#include "platform/local/local_flat.h"
#include "platform/local/local_keyword.h"
#include "platform/local/local_keyword_export.h"
#include "platform/local/local_review.h"
#include "platform/local/local_transfer.h"
#include "platform/local/local_update.h"
#include "platform/local/local_utility.h"
#include "platform/local/local_xml.h"

namespace korvan {

struct PlatformOptions {
    std::filesystem::path dataFolder;  // created when missing
    std::filesystem::path systemFolder;
    // The setup holds one user's return type, year and rights, so workstations that share a data
    // folder each name their own. By default it lies in the data folder.
    std::filesystem::path setupFile = {};
    bool durable = true;
};

class LocalPlatform {
    // First, because the libraries below refer to it.
    ReturnType type_ = ReturnType::T1;
    mutable std::optional<StringTable> strings_;

public:
    explicit LocalPlatform(const PlatformOptions& options);
    LocalPlatform(const LocalPlatform&) = delete;
    LocalPlatform& operator=(const LocalPlatform&) = delete;

    // The editor reads these three when it starts: change them while it is not running.
    bool SetReturnType(ReturnType type);
    bool SetTaxYear(int year);
    bool SetLanguage(Language language);
    ReturnType returnType() const { return type_; }

    // What the host answers to HostApplication::LoadString.
    std::optional<std::string> LoadString(int id) const;

    Workstation station;
    LocalSetup setup;
    LocalUtility utility;
    LocalFlat flat;
    LocalKeywordLibrary keyword;
    LocalXml xml;
    LocalCompression compression;
    LocalUpdateLibrary update;
    LocalTransferLibrary transfer;
    LocalKeywordExport keywordExport{flat, type_};
    LocalReview review{station};
    cKorvanPolicy policy;  // starts with double entry off
    EditorHostContext_t context;
};

}  // namespace korvan
