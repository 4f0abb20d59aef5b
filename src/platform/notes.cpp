/*
 * Keeps notes in a map ordered by keyword and then note number, and converts them to and from one
 * flat record. Parse fills the map without marking a change; SetText and MarkForDelete mark it,
 * and AddParaRec does so through SetText. Serialize leaves the mark as it is.
 */
#include "platform/notes.h"

#include "platform/bytes.h"

namespace korvan {
namespace {

constexpr std::string_view kLineEnds = "\r\n";

}  // namespace

std::string CPara::title() const {
    std::string title = text.substr(0, kTitleLength);
    std::ranges::replace_if(
        title, [](char c) { return c == '\r' || c == '\n' || c == '\t'; }, ' ');
    // In a title of nothing but blanks the search gives npos, and npos + 1 is 0, so everything is
    // erased.
    title.erase(title.find_last_not_of(' ') + 1);
    return title;
}

std::vector<std::string> CPara::lines(std::size_t longest) const {
    std::vector<std::string> lines;
    for (std::string_view rest = text; !rest.empty();) {
        const std::size_t end = rest.find_first_of(kLineEnds);
        // At least one character is taken unless a break comes first; with a width of 0 the loop
        // would never end.
        const std::size_t length = std::min({end, rest.size(), std::max<std::size_t>(longest, 1)});
        lines.emplace_back(rest.substr(0, length));
        // A break right after the piece goes with it: at width 4, "abcd\nef" gives "abcd" and
        // "ef", with no empty line between. CR followed by LF counts as two breaks.
        rest.remove_prefix(length == end ? length + 1 : length);
    }
    return lines;
}

std::optional<CMemRecParaMgr> CMemRecParaMgr::Parse(ByteSpan record) {
    CMemRecParaMgr notes;
    ByteReader reader(record);
    while (!reader.atEnd()) {
        const int keyword = reader.i32();
        const int note = reader.i32();
        CPara& paragraph = notes.paragraphs_[{keyword, note}];
        paragraph.wrapWidth = reader.i32();
        paragraph.text = AsText(reader.bytes(reader.u32()));
    }
    if (!reader.ok())
        return std::nullopt;
    return notes;
}

Bytes CMemRecParaMgr::Serialize() const {
    ByteWriter writer;
    for (const auto& [key, paragraph] : paragraphs_) {
        writer.i32(key.first).i32(key.second).i32(paragraph.wrapWidth);
        writer.u32(paragraph.text.size()).bytes(AsBytes(paragraph.text));
    }
    return writer.take();
}

const CPara* CMemRecParaMgr::GetPara(int keyword, int note) const {
    const auto found = paragraphs_.find({keyword, note});
    return found == paragraphs_.end() ? nullptr : &found->second;
}

int CMemRecParaMgr::GetFreeInstance(int keyword) const {
    int note = 1;
    // Gaps are filled first: with notes 1, 2 and 4 present, the result is 3.
    while (GetPara(keyword, note))
        ++note;
    return note;
}

void CMemRecParaMgr::SetText(int keyword, int note, std::string text, int wrapWidth) {
    paragraphs_[{keyword, note}] = {std::move(text), wrapWidth};
    changed_ = true;
}

int CMemRecParaMgr::AddParaRec(int keyword, CPara paragraph) {
    const int note = GetFreeInstance(keyword);
    SetText(keyword, note, std::move(paragraph.text), paragraph.wrapWidth);
    return note;
}

bool CMemRecParaMgr::MarkForDelete(int keyword, int note) {
    if (paragraphs_.erase({keyword, note}) == 0)
        return false;
    changed_ = true;
    return true;
}

}  // namespace korvan
