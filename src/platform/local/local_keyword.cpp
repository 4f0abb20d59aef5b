/*
 * Reads keyword lists and string tables from the system files of one folder and serves them from
 * memory. LocalKeywordLibrary opens and decodes a file, KeywordSection::Locate finds the parts of
 * a keyword list in it, and LocalKwList::Init turns them into rows, limits, names and two orders
 * of row indexes. Lookups then need no further reading. StringTable loads its texts through the
 * same library when it is constructed.
 */
#include "platform/local/local_keyword.h"

#include <algorithm>

#include "platform/bytes.h"
#include "platform/files.h"
#include "platform/local/system_file.h"

namespace korvan {
namespace {

// Takes the fields from fixed offsets. The last one ends at byte 17, so a row must have at least
// 18 bytes; bytes 8, 10 and 13 are not used.
KeywordRow ReadRow(ByteSpan row) {
    return {.number = LoadAt<std::int16_t>(row, 0),
            .groupWord = LoadAt<std::uint16_t>(row, 2),
            .enumeration = LoadAt<std::uint16_t>(row, 4),
            .applicability = LoadAt<std::uint16_t>(row, 6),
            .limitsIndex = LoadAt<std::uint8_t>(row, 9),
            .yearBits = LoadAt<std::uint8_t>(row, 11),
            .jurisdictionOffset = LoadAt<std::uint8_t>(row, 12),
            .typeWord = LoadAt<std::uint16_t>(row, 14),
            .flagWord = LoadAt<std::uint16_t>(row, 16)};
}

// Of Windows-1252, whose accented small letters lie 32 above their capitals like the plain ones.
char Capital(char c) {
    // Where char is signed, accented letters are negative and would fail the range tests below
    // without this cast.
    const auto byte = static_cast<unsigned char>(c);
    // 0xE9 becomes 0xC9, for example. 0xF7 is the division sign, and 0xFF has its capital outside
    // this pattern, so both stay as they are.
    const bool isSmall = (byte >= 'a' && byte <= 'z') || (byte >= 0xE0 && byte <= 0xFE && byte != 0xF7);
    return isSmall ? static_cast<char>(byte - 32) : c;
}

class LocalKwList final : public CKwList {
public:
    // To be called once, since it appends to the lists. The rows come before the orders because
    // ReadOrder checks each index against their count.
    bool Init(const KeywordSection& section) {
        catalogueYear_ = section.catalogueYear;
        nameWidth_ = section.nameWidth;
        for (ByteReader reader(section.rows); !reader.atEnd();)
            rows_.push_back(ReadRow(reader.bytes(KeywordSection::kRowSize)));
        // The braces make the four reads run from left to right; as plain function arguments their
        // order would be open.
        for (ByteReader reader(section.limits); !reader.atEnd();)
            limits_.push_back({reader.f64(), reader.f64(), reader.u8(), reader.u8()});
        for (ByteReader reader(section.names); !reader.atEnd();)
            names_.push_back(OemToAnsi(reader.text(static_cast<std::size_t>(nameWidth_) + 1)));
        // The names, by contrast, are not checked against the rows; KeyWord tests its index
        // itself.
        return ReadOrder(section.numberOrder, numberOrder_) && ReadOrder(section.nameOrder, nameOrder_);
    }

    int catalogueYear() const override { return catalogueYear_; }
    int nameWidth() const override { return nameWidth_; }
    std::span<const KeywordRow> rows() const override { return rows_; }
    std::span<const KeywordLimits> limits() const override { return limits_; }
    std::span<const int> nameOrder() const override { return nameOrder_; }
    void SetUpperCase(bool upper) override { upperCase_ = upper; }

    std::string KeyWord(int index) const override {
        if (index < 0 || index >= std::ssize(names_))
            return {};
        // A copy is changed, so the stored name keeps its case and SetUpperCase can be turned off
        // again.
        std::string name = names_[static_cast<std::size_t>(index)];
        if (upperCase_)
            std::ranges::transform(name, name.begin(), Capital);
        return name;
    }

    // Searches by halves, so numberOrder_ must list the rows by rising number. If it holds 2, 1, 3
    // and those rows have the numbers 10, 20 and 30, then 20 gives row 1, while 25 stops at 30 and
    // gives nullopt. A match on row 0 counts as none.
    std::optional<int> IsForId(int number) const override {
        const auto numberAt = [this](int index) -> int {
            return rows_[static_cast<std::size_t>(index)].number;
        };
        const auto found = std::ranges::lower_bound(numberOrder_, number, {}, numberAt);
        if (found == numberOrder_.end() || *found == 0 || numberAt(*found) != number)
            return std::nullopt;
        return *found;
    }

private:
    bool ReadOrder(ByteSpan bytes, std::vector<int>& order) const {
        for (ByteReader reader(bytes); !reader.atEnd();)
            order.push_back(reader.u16());
        // Lets IsForId use the indexes on rows_ without a check of its own.
        return std::ranges::all_of(order, [this](int index) { return index < std::ssize(rows_); });
    }

    int catalogueYear_ = 0;
    int nameWidth_ = 0;
    bool upperCase_ = false;
    std::vector<KeywordRow> rows_;
    std::vector<KeywordLimits> limits_;
    std::vector<std::string> names_;
    std::vector<int> numberOrder_;
    std::vector<int> nameOrder_;
};

}  // namespace

bool LocalKeywordLibrary::Exists(std::string_view fileName) const {
    return FileExists(folder_ / ToPath(fileName));
}

std::unique_ptr<SysFileIn> LocalKeywordLibrary::Open(std::string_view fileName, std::string_view tag) const {
    const std::optional<Bytes> bytes = ReadWholeFile(folder_ / ToPath(fileName));
    std::optional<SystemFileContent> content = bytes ? DecodeSystemFile(*bytes) : std::nullopt;
    // A file that cannot be read, cannot be decoded or bears another tag gives the same null
    // pointer.
    if (!content || content->tag != tag)
        return nullptr;
    return std::make_unique<LocalSysFile>(std::string(fileName), std::move(*content));
}

std::unique_ptr<CKwList> LocalKeywordLibrary::ReadKeywordList(const SysFileIn& file) const {
    const std::optional<KeywordSection> section = KeywordSection::Locate(file);
    auto list = std::make_unique<LocalKwList>();
    if (!section || !list->Init(*section))
        return nullptr;
    return list;
}

std::string StringFileName(Language language) {
    // The value of the language is itself the last character of the file name.
    return std::string("ZQWSTR.ZQ") + static_cast<char>(language);
}

StringTable::StringTable(const std::filesystem::path& systemFolder, Language language) {
    const std::unique_ptr<SysFileIn> file = LocalKeywordLibrary(systemFolder).Open(StringFileName(language));
    // Without the file the table stays empty, and each Find gives nullopt.
    if (!file)
        return;
    // A record is a four-byte number followed by its text.
    for (const ByteSpan record : file->Records(SysSection::Strings))
        texts_.emplace(LoadAt<std::int32_t>(record, 0), AsText(Slice(record, sizeof(std::int32_t))));
}

std::optional<std::string> StringTable::Find(int id) const {
    const auto found = texts_.find(id);
    return found == texts_.end() ? std::nullopt : std::optional(found->second);
}

}  // namespace korvan
