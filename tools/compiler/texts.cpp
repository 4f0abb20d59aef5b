#include "compiler/texts.h"

#include <fmt/format.h>

#include "kernel/catalogue/message_text_table.h"
#include "kernel/catalogue/prompts.h"
#include "platform/bytes.h"

namespace korvan::compiler {
namespace {

struct TextRules {
    std::string_view what;
    NumberRange numbers;
    std::size_t longest;
    Encoding encoding;
};

void ParseTexts(const std::vector<Row>& rows, const TextRules& rules, NumberedTexts& texts) {
    for (const Row& row : rows) {
        if (!row.HasColumns({2, 3}, "number | English | French"))
            continue;
        const int number = row.Number(row.column(0), fmt::format("a {}'s number", rules.what), rules.numbers);
        const NumberedText text{row.place(), row.Texts(1, rules.what, rules.longest, rules.encoding)};
        if (const auto [other, isNew] = texts.emplace(number, text); !isNew)
            row.Error(fmt::format("{} {} is already at {}", rules.what, number, other->second.place.text()));
    }
}

}  // namespace

void ParseMessages(const std::vector<Row>& rows, Model& model) {
    constexpr NumberRange kNumbers{1, Messenger::kFirstResourceMessage - 1};
    ParseTexts(rows, {"message", kNumbers, MessageTextTable::kLongestText, Encoding::Oem}, model.messages);
}

void ParseStrings(const std::vector<Row>& rows, Model& model) {
    ParseTexts(rows, {"string", {1, 65535}, 4096, Encoding::Ansi}, model.strings);
}

SystemFileContent BuildMessageFile(const NumberedTexts& messages, Language language,
                                   Diagnostics& diagnostics) {
    ByteWriter pool;
    pool.u8(0);  // position 0 stands for "no text"
    std::vector<std::size_t> positions(
        messages.empty() ? 0 : static_cast<std::size_t>(messages.rbegin()->first) + 1);
    std::map<std::string, std::size_t> shared;
    for (const auto& [number, message] : messages) {
        const auto [text, isNew] = shared.emplace(message.text.in(language), pool.size());
        if (isNew)
            pool.terminatedText(AnsiToOem(text->first));
        if (pool.size() > UINT16_MAX) {
            diagnostics.Error(message.place, "the messages overflow their pool of 65,535 bytes");
            break;
        }
        positions[static_cast<std::size_t>(number)] = text->second;
    }

    ByteWriter section;
    section.u16(pool.size()).u16(positions.size()).bytes(pool.data());
    for (const std::size_t position : positions)
        section.u16(position);
    return {.sections = {{SysSection::Messages, section.take()}}};
}

SystemFileContent BuildStringFile(const NumberedTexts& strings, Language language) {
    SystemFileContent file;
    for (const auto& [id, string] : strings)
        file.AddRecord(SysSection::Strings,
                       ByteWriter().i32(id).bytes(AsBytes(string.text.in(language))).data());
    return file;
}

}  // namespace korvan::compiler
