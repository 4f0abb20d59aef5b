/*
 * Turns source tables into the system files: a keyword file for each return type and language, and
 * a message file and a string file for each language. ReadSources collects the tables, Compile
 * parses them into one Model and lays that out for each type, and WriteTo encodes the files to
 * disk. Problems gather in one Diagnostics, and if there are any, Compile returns them without
 * files.
 */
#include "compiler/compiler.h"

#include <algorithm>
#include <fstream>

#include "compiler/sections.h"
#include "compiler/texts.h"
#include "platform/bytes.h"
#include "platform/files.h"
#include "platform/local/local_keyword.h"

namespace korvan::compiler {
namespace {

struct Folder {
    std::string_view prefix;
    void (*parse)(const std::vector<Row>&, Model&);
};

constexpr Folder kFolders[] = {
    {"keywords/", ParseKeywords}, {"lists/", ParseLists},     {"index/", ParseIndex},
    {"messages/", ParseMessages}, {"strings/", ParseStrings},
};

// The prefixes end in a slash, so "lists/a" belongs to a folder and "lists2/a" does not. Paths
// must be relative to the data folder, with forward slashes.
const Folder* FolderOf(std::string_view path) {
    const auto* folder =
        std::ranges::find_if(kFolders, [&](const Folder& f) { return path.starts_with(f.prefix); });
    return folder == std::end(kFolders) ? nullptr : folder;
}

SystemFileContent BuildKeywordFile(const Model& model, const Catalogue& catalogue, Language language,
                                   Diagnostics& diagnostics) {
    KeywordFileWriter writer{catalogue, language, diagnostics};
    writer.WriteKeywords();
    writer.WriteAliases();
    writer.WriteDescriptions();
    writer.WriteTopics();
    writer.WriteLists();
    writer.WriteIndex(model.index);
    // A member is not moved from on return by itself, so without std::move the file would be
    // copied.
    return std::move(writer.file);
}

}  // namespace

Compilation Compile(std::vector<SourceFile> sources) {
    // Sorting makes the output and the order of the errors independent of the order in which the
    // sources were found.
    std::ranges::sort(sources, {}, &SourceFile::path);
    Diagnostics diagnostics;
    Model model;
    for (const SourceFile& source : sources) {
        if (const Folder* folder = FolderOf(source.path))
            folder->parse(ReadRows(source, diagnostics), model);
        else
            diagnostics.Error({source.path, 1}, "this file is in no known folder");
    }

    Compilation result;
    for (const ReturnType type : kReturnTypes) {
        const Catalogue catalogue = LayOut(model, type, diagnostics);
        for (const Language language : kLanguages)
            result.files[KeywordFileName(type, kProgramYear, language)] =
                BuildKeywordFile(model, catalogue, language, diagnostics);
    }
    for (const Language language : kLanguages) {
        result.files[MessageFileName(language)] = BuildMessageFile(model.messages, language, diagnostics);
        result.files[StringFileName(language)] = BuildStringFile(model.strings, language);
    }
    if (!diagnostics.empty())
        return {.errors = diagnostics.lines()};
    return result;
}

// Unlike client data, the system files are for every user of the machine to read.
bool Compilation::WriteTo(const std::filesystem::path& folder) const {
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    // Stops at the first file that fails, and those written before it stay.
    return std::ranges::all_of(files, [&](const auto& file) {
        std::ofstream stream(folder / file.first, std::ios::binary);
        stream << AsText(EncodeSystemFile(file.second));
        // Closing writes out what is still buffered, so a full disk shows in the check that
        // follows.
        stream.close();
        return stream.good();
    });
}

std::optional<std::vector<SourceFile>> ReadSources(const std::filesystem::path& dataFolder) {
    std::vector<SourceFile> sources;
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dataFolder, error)) {
        const std::string path = entry.path().lexically_relative(dataFolder).generic_string();
        // Skips hidden files and editor backups such as "lists/a~".
        const bool isLeftOver = entry.path().filename().string().starts_with('.') || path.ends_with('~');
        if (!entry.is_regular_file() || FolderOf(path) == nullptr || isLeftOver)
            continue;
        const std::optional<Bytes> bytes = ReadWholeFile(entry.path());
        if (!bytes)
            return std::nullopt;
        sources.push_back({path, std::string(AsText(*bytes))});
    }
    // A folder that cannot be opened yields no entries, and the error tells it from an empty one.
    if (error)
        return std::nullopt;
    return sources;
}

}  // namespace korvan::compiler
