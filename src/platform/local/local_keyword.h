// The keyword library over a folder of system files, and the host's string resources in the same folder.
#pragma once

#include <filesystem>
#include <unordered_map>

#include "platform/keyword.h"

namespace korvan {

class LocalKeywordLibrary final : public KeywordLibrary {
public:
    explicit LocalKeywordLibrary(std::filesystem::path systemFolder) : folder_(std::move(systemFolder)) {}

    bool Exists(std::string_view fileName) const override;
    std::unique_ptr<SysFileIn> Open(std::string_view fileName,
                                    std::string_view tag = kSystemFileTag) const override;
    std::unique_ptr<CKwList> ReadKeywordList(const SysFileIn& file) const override;

private:
    std::filesystem::path folder_;
};

// Each record of the file is a u32 id and a text in the editor's encoding.
std::string StringFileName(Language language);

class StringTable {
public:
    // Empty when the folder has no sound file for the language.
    StringTable(const std::filesystem::path& systemFolder, Language language);

    std::optional<std::string> Find(int id) const;

private:
    std::unordered_map<int, std::string> texts_;
};

}  // namespace korvan
