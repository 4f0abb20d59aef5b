// The two kinds of member record that hold keywords, each a fixed header followed by a keyword stream:
// the permanent record, which lasts from year to year, and a year record for the return and each plan.
//
// Other programs of the suite read and write these headers too; their bytes pass through unchanged.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "records/stream/keyword_stream.h"

namespace korvan {

// Texts keep their padding when read, and are cut or padded with blanks when written.
struct PermRecordHeader {
    static constexpr std::size_t kSize = 150;
    static constexpr std::size_t kNameSize = 60;
    static constexpr std::size_t kNamePartSize = 30;  // a T1 has the last name, then the first
    static constexpr int kCurrentLayout = 3;
    static constexpr int kStatusYearBase = 1980;

    // Bits of nameFlags.
    static constexpr std::uint8_t kNameIsKeyword103 = 0x02;
    static constexpr std::uint8_t kKeyword102InStream = 0x04;

    std::int32_t clientNumber = 0;
    std::string officeCode;
    std::string name;
    std::int32_t partnerOrYearEnd = 0;  // T1: the partner's id; otherwise month * 100 + day
    std::int32_t parentId = 0;
    std::int32_t memberStamp = 0;
    std::uint16_t writerVersion = 0;
    std::string idNumber;  // social insurance or business number
    std::uint8_t layoutMark = 0;
    std::string birthDate;
    std::string maritalStatus;
    std::string sex;
    std::string language;
    std::string province;
    std::string role;
    std::uint32_t summaryStatus = 0;
    std::int32_t saveTime = 0;
    std::int32_t saveCount = 0;
    std::string kw706;
    std::uint8_t statusRuleCode = 0;  // the status code, when a keyword other than 14431 implies it
    std::uint8_t nameFlags = 0;
    std::uint16_t acceptedFields = 0;  // bit n - 1: the value of field n bears the "=" mark
    std::uint8_t planningYear = 0;     // two digits
    std::uint8_t relationClass = 0;

    // These four share one word.
    int statusCode = 0;  // why the client is inactive
    int statusYear = 0;  // since when, counted from kStatusYearBase
    bool otherMaritalStatus = false;
    int otherStatusBits = 0;

    // Bytes that belong to other programs.
    std::array<std::uint8_t, 3> foreignAt130{};
    std::array<std::uint8_t, 14> foreignAt136{};
};

struct PermRecord {
    static constexpr std::size_t kMaxSize = 8000;

    PermRecordHeader header;
    KeywordStream stream;

    // Nothing for bytes too few to hold the header.
    static std::optional<PermRecord> Decode(ByteSpan stored);
    Bytes Encode() const;
    bool fits() const { return PermRecordHeader::kSize + stream.size() < kMaxSize; }
};

struct YearRecordHeader {
    static constexpr std::size_t kSize = 20;

    std::int32_t clientId = 0;  // a save leaves it 0
    std::uint16_t writerVersion = 0;
    std::int32_t memberStamp = 0;
    std::int32_t saveCount = 0;
    std::uint32_t statusWord = 0;
    int mergeState = 0;
};

// The header for a member who has no year record yet.
YearRecordHeader InitYearRecordHeader(const PermRecordHeader& permanent);

struct YearRecord {
    static constexpr std::size_t kMaxSize = 32020;
    static constexpr std::size_t kStreamCapacity = kMaxSize - YearRecordHeader::kSize;

    YearRecordHeader header;
    KeywordStream stream;

    static std::optional<YearRecord> Decode(ByteSpan stored);
    Bytes Encode() const;
    bool fits() const { return stream.size() < kStreamCapacity; }
};

}  // namespace korvan
