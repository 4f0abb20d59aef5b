#include "platform/local/mapping_file.h"

#include <fstream>

namespace korvan {
namespace {

std::string_view Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

std::vector<std::string> Fields(std::string_view text) {
    std::vector<std::string> fields;
    for (std::size_t bar; (bar = text.find('|')) != std::string_view::npos; text.remove_prefix(bar + 1))
        fields.emplace_back(Trimmed(text.substr(0, bar)));
    fields.emplace_back(Trimmed(text));
    return fields;
}

}  // namespace

std::optional<MappingFile> MappingFile::Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    MappingFile file;
    for (std::string line; std::getline(in, line);) {
        const std::string_view text = Trimmed(line);
        if (text.empty() || text.starts_with('#'))
            continue;
        const std::size_t blank = text.find_first_of(" \t");
        const std::string_view kind = text.substr(0, blank);
        std::string_view rest =
            blank == std::string_view::npos ? std::string_view() : Trimmed(text.substr(blank));
        if (rest.starts_with('|'))
            rest.remove_prefix(1);
        std::vector<std::string> fields = Fields(rest);
        if (kind == "value" && fields.size() == 2)
            file.values.insert_or_assign(fields[0], fields[1]);
        else
            file.rows.push_back({std::string(kind), std::move(fields)});
    }
    if (in.bad())
        return std::nullopt;
    return file;
}

}  // namespace korvan
