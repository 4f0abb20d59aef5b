// The part of the dictionary that reads descriptions.
#include "kernel/catalogue/keyword_dictionary.h"
#include "kernel/catalogue/stored_layout.h"
#include "kernel/setup/kernel_globals.h"
#include "platform/bytes.h"

namespace korvan {
namespace {

// Where the alternative for a selector code is, among those that may follow the description at `offset`.
std::optional<std::size_t> FindAlternative(ByteSpan texts, std::size_t offset, int selector) {
    // The alternatives follow the terminated description directly: a mark, a 16-bit count, then
    // rows of a 16-bit code and a 32-bit offset. A description without the mark has no
    // alternatives, and what follows it is not read as rows.
    ByteReader reader(texts, offset);
    reader.terminatedText();
    if (reader.u32() != stored::kAlternativesMark)
        return std::nullopt;
    for (int left = reader.u16(); left > 0; --left) {
        const int code = reader.u16();
        const std::size_t alternative = reader.u32();
        // The test of ok() keeps a row cut off by the end of the section from matching with a
        // made-up offset. The first row with the code wins.
        if (reader.ok() && code == selector)
            return alternative;
    }
    return std::nullopt;
}

std::string_view StoredDescription(const SysFileIn& file, int index, int selector) {
    const ByteSpan offsets = file.Section(SysSection::DescriptionOffsets).value_or(ByteSpan{});
    const ByteSpan texts = file.Section(SysSection::Descriptions).value_or(ByteSpan{});
    std::size_t offset =
        LoadAt<std::uint32_t>(offsets, static_cast<std::size_t>(index) * sizeof(std::uint32_t));
    // From version 2 on, offset 0 means that the keyword has no description. Older files treat 0
    // as an ordinary offset, so the text there is still read.
    if (offset == 0 && file.version() >= 2)
        return {};
    // Selector 0 asks for the general description, which is also the fallback when no alternative
    // carries the code.
    if (selector != 0)
        offset = FindAlternative(texts, offset, selector).value_or(offset);
    return LoadTextAt(texts, offset, stored::kLongestDescription);
}

}  // namespace

std::string KeywordDictionary::ReadKeywordDescription(int index, int selector, QuebecParts quebec) const {
    if (!contains(index))
        return {};
    return RenderDescription(StoredDescription(file_, index, selector), globals_.taxYear, quebec);
}

std::optional<BoxReference> KeywordDictionary::GetKeywordBoxReference(int index, int selector,
                                                                      BoxChoice choice,
                                                                      const DescriptionSource& source) const {
    const KeywordDefinition& keyword = definition(index);
    if (!IsSlipGroup(globals_.returnType, globals_.taxYear, keyword.groupId))
        return std::nullopt;

    // The cache key is the index and selector alone, so the first call for a pair decides the
    // texts, and later calls reuse them whatever source they pass.
    const auto [known, isNew] = slipBoxes_.try_emplace({index, selector});
    if (isNew)
        known->second = ParseBoxReferences(
            source ? source(keyword.number, selector) : ReadKeywordDescription(index, selector),
            globals_.language);

    const std::string& text = choice == BoxChoice::Second ? known->second.second : known->second.first;
    if (text.empty())
        return std::nullopt;
    constexpr std::uint32_t kEverywhere = 1;
    constexpr std::uint32_t kQuebec = 2;
    // Jurisdictions 2 gives true; 3 gives false, because bit 0 makes the keyword exist everywhere.
    const bool quebecOnly = (keyword.jurisdictions & (kEverywhere | kQuebec)) == kQuebec;
    return BoxReference{.text = text, .provincial = choice == BoxChoice::Second || quebecOnly};
}

std::optional<KeywordText> KeywordDictionary::GetKeywordInOtherLanguage(int index) const {
    std::string name = file_.fileName();
    if (name.empty() || !contains(index))
        return std::nullopt;
    // The two languages differ in the last letter of the file name: F becomes E, and anything else
    // becomes F.
    name.back() = name.back() == 'F' ? 'E' : 'F';

    const std::unique_ptr<SysFileIn> file = library_.Open(name);
    const std::unique_ptr<CKwList> list = file ? library_.ReadKeywordList(*file) : nullptr;
    // The keyword is matched by number, so the two catalogues need not hold it at the same index.
    const std::optional<int> other = list ? list->IsForId(definition(index).number) : std::nullopt;
    if (!other)
        return std::nullopt;
    return KeywordText{.name = list->KeyWord(*other),
                       .description = RenderDescription(StoredDescription(*file, *other, 0), globals_.taxYear,
                                                        QuebecParts::Keep)};
}

}  // namespace korvan
