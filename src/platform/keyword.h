// The suite's keyword library: the system files, and the list of keywords that they hold.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"

namespace korvan {

constexpr std::string_view kSystemFileTag = "T1KW";

// The numbered sections of the system files.
enum class SysSection : std::uint16_t {
    Keywords = 4,
    Messages = 5,
    EnumIndex = 6,
    EnumEntries = 7,
    EnumTexts = 8,
    Strings = 9,
    Aliases = 16,
    Descriptions = 17,
    DescriptionOffsets = 18,
    IndexBySubject = 19,
    IndexByFormLine = 21,
    IndexByForm = 23,
    TopicIndex = 26,
    TopicRecords = 27,
};

// An open system file. The spans that it hands out live as long as it does.
class SysFileIn {
public:
    virtual ~SysFileIn() = default;

    // Without its folder.
    virtual const std::string& fileName() const = 0;
    virtual int version() const = 0;

    virtual std::optional<ByteSpan> Section(SysSection section) const = 0;
    // A section of variable-length records; none when it is absent. A record may stop short of its
    // layout, the rest of which then reads as zeros.
    virtual std::vector<ByteSpan> Records(SysSection section) const = 0;
};

// The tables of a file's keyword section, each known to lie whole inside it.
struct KeywordSection {
    static constexpr std::size_t kRowSize = 18;
    static constexpr std::size_t kLimitsSize = 18;
    static constexpr std::size_t kLinkSize = 6;

    // Nothing when the section is absent, cut short or without rows.
    static std::optional<KeywordSection> Locate(const SysFileIn& file);

    int catalogueYear = 0;
    int nameWidth = 0;
    ByteSpan rows;
    ByteSpan numberOrder;
    ByteSpan limits;
    ByteSpan applicabilityPool;
    ByteSpan jurisdictionPool;
    ByteSpan nameOrder;
    ByteSpan names;
    ByteSpan links;
    ByteSpan columnStrings;
};

// A row of the catalogue with its words still packed; the kernel knows what their bits mean.
struct KeywordRow {
    std::int16_t number = 0;
    std::uint16_t groupWord = 0;
    std::uint16_t enumeration = 0;
    std::uint16_t applicability = 0;
    std::uint8_t limitsIndex = 0;
    std::uint8_t yearBits = 0;
    std::uint8_t jurisdictionOffset = 0;
    std::uint16_t typeWord = 0;
    std::uint16_t flagWord = 0;
};

struct KeywordLimits {
    static constexpr int kNoLimit = 14;

    double minimum = 0;
    double maximum = 0;
    // The most values the keyword may hold (per occurrence in a group); 0 when it can hold none.
    int count = 0;
    // The entry width of a text.
    int width = 0;

    constexpr bool isUnlimited() const { return count >= kNoLimit; }
    constexpr bool repeats() const { return count > 1; }
};

// The keywords of one return type in one language, by catalogue index. Row 0 is a placeholder.
class CKwList {
public:
    virtual ~CKwList() = default;

    // As stored: two or four digits.
    virtual int catalogueYear() const = 0;
    virtual int nameWidth() const = 0;
    virtual std::span<const KeywordRow> rows() const = 0;
    virtual std::span<const KeywordLimits> limits() const = 0;
    // Every catalogue index, in the order of the names.
    virtual std::span<const int> nameOrder() const = 0;

    // The name, in the editor's encoding; empty for a bad index.
    virtual std::string KeyWord(int index) const = 0;
    virtual void SetUpperCase(bool upper) = 0;
    // The catalogue index of a keyword number.
    virtual std::optional<int> IsForId(int number) const = 0;
};

class KeywordLibrary {
public:
    virtual ~KeywordLibrary() = default;

    // Whether the system folder holds a file of that name.
    virtual bool Exists(std::string_view fileName) const = 0;
    // Null when the file is absent, damaged or carries another tag.
    virtual std::unique_ptr<SysFileIn> Open(std::string_view fileName,
                                            std::string_view tag = kSystemFileTag) const = 0;
    // Null when the file has no sound catalogue. The list does not depend on the file staying open.
    virtual std::unique_ptr<CKwList> ReadKeywordList(const SysFileIn& file) const = 0;
};

std::string KeywordFileName(ReturnType type, int programYear, Language language);
std::string MessageFileName(Language language);

}  // namespace korvan
