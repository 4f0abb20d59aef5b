#include "platform/local/member_records.h"

#include <set>

#include "platform/bytes.h"

namespace korvan::member_records {
namespace {

// The header of the permanent record.
constexpr std::size_t kClientNumber = 0;
constexpr std::size_t kOfficeCode = 4;
constexpr std::size_t kName = 8;
constexpr std::size_t kPartnerOrYearEnd = 68;
constexpr std::size_t kParent = 72;
constexpr std::size_t kMemberStamp = 76;
constexpr std::size_t kSin = 82;
constexpr std::size_t kLayoutMark = 93;
constexpr std::size_t kBirthDate = 94;
constexpr std::size_t kMaritalStatus = 104;
constexpr std::size_t kKw702 = 106;
constexpr std::size_t kLanguage = 107;
constexpr std::size_t kProvince = 108;
constexpr std::size_t kSummaryStatus = 112;
constexpr std::size_t kRelationClass = 132;
constexpr std::size_t kInactiveWord = 134;
constexpr std::size_t kPermanentHeaderSize = 150;

constexpr std::size_t kNameLength = 60;
constexpr std::uint8_t kCurrentLayout = 3;
constexpr int kSummaryKw1002Bit = 1;

// The inactive word holds a kind and, above it, a year, in six bits each.
constexpr int kInactiveFieldBits = 6;
constexpr int kInactiveFieldMask = (1 << kInactiveFieldBits) - 1;
constexpr int kLastInactiveKind = 16;
constexpr int kInactiveBaseYear = 1980;

constexpr std::size_t kYearStatus = 14;
constexpr std::size_t kYearHeaderSize = 20;

// Calculation results longer than their header have print destinations.
constexpr std::size_t kResultsHeaderSize = 150;
constexpr std::size_t kEfileStates = 74;
constexpr std::size_t kEfileStatesSize = 2;

constexpr int kIndividualAccountKeyword = 12833;
constexpr int kOtherAccountKeyword = 135;
constexpr int kFirstControl = 9900;
constexpr int kFirstSubValue = 9951;
constexpr int kLastSubValue = 9970;
constexpr int kGroupStart = 9998;
constexpr int kGroupEnd = 9999;
constexpr char kOriginMark = '\xFB';
constexpr char kAnnotationMark = '\xF1';

struct StreamRecord {
    int number;
    std::string_view text;
    bool inGroup;

    bool isKeyword() const { return number < kFirstControl || number > kGroupEnd; }
    bool isSubValue() const { return number >= kFirstSubValue && number <= kLastSubValue; }
};

std::vector<StreamRecord> StreamOf(ByteSpan record, std::size_t headerSize) {
    std::vector<StreamRecord> stream;
    bool inGroup = false;
    for (ByteReader reader(record, headerSize); reader.remaining() >= sizeof(std::int16_t);) {
        const int number = reader.i16();
        if (number == kGroupStart || number == kGroupEnd)
            inGroup = number == kGroupStart;
        stream.push_back({number, reader.terminatedText(), inGroup});
    }
    return stream;
}

std::string Trimmed(std::string_view text) {
    text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
    return std::string(text.substr(0, text.find_last_not_of(' ') + 1));
}

// The number that the first nine digits of a field make, whatever stands between them.
int DigitsAt(ByteSpan record, std::size_t offset, std::size_t width) {
    int number = 0;
    int count = 0;
    for (const char c : LoadTextAt(record, offset, width))
        if (c >= '0' && c <= '9' && ++count <= 9)
            number = number * 10 + (c - '0');
    return number;
}

int BirthDateOf(ByteSpan permanent) {
    return DigitsAt(permanent, kBirthDate + 6, 4) * 10'000 + DigitsAt(permanent, kBirthDate + 3, 2) * 100 +
           DigitsAt(permanent, kBirthDate, 2);
}

std::optional<std::string> ValueOf(ByteSpan record, std::size_t headerSize, int keyword) {
    for (StreamRecord found : StreamOf(record, headerSize)) {
        if (static_cast<std::uint16_t>(found.number) != keyword)
            continue;
        if (found.text.starts_with(kOriginMark))
            found.text.remove_prefix(1);
        return Trimmed(found.text.substr(0, found.text.find(kAnnotationMark)));
    }
    return std::nullopt;
}

std::string AccountOf(ByteSpan permanent, ReturnType type) {
    const int keyword = type == ReturnType::T1 ? kIndividualAccountKeyword : kOtherAccountKeyword;
    return ValueOf(permanent, kPermanentHeaderSize, keyword).value_or("");
}

std::string HeaderKeywordText(ByteSpan permanent, ReturnType type, int keyword) {
    const auto field = [&](std::size_t at, std::size_t width) {
        return Trimmed(LoadTextAt(permanent, at, width));
    };
    if (type != ReturnType::T1)
        return keyword == 102 ? field(kName, kNameLength) : "";
    switch (keyword) {
    case 102: return field(kName, kNameLength / 2);
    case 103: return field(kName + kNameLength / 2, kNameLength / 2);
    case 107: return field(kSin, 11);
    case 108: return field(kBirthDate, 10);
    case 701: {
        const int code = DigitsAt(permanent, kMaritalStatus, 2);
        return code != 0 ? std::to_string(code) : "";
    }
    default: return {};
    }
}

}  // namespace

MemberIdentity IdentityOf(int clientId, ByteSpan permanent, ReturnType type) {
    MemberIdentity identity{
        .clientId = clientId,
        .name = std::string(LoadTextAt(permanent, kName, kNameLength)),
        .account = AccountOf(permanent, type),
        .officeCode = std::string(LoadTextAt(permanent, kOfficeCode, 4)),
        .sin = DigitsAt(permanent, kSin, 11),
        .province = DigitsAt(permanent, kProvince, 2),
        .language = LoadAt<char>(permanent, kLanguage) == '2' ? Language::French : Language::English,
        .summaryStatus = LoadAt<StatusWord>(permanent, kSummaryStatus),
    };
    identity.name.resize(kNameLength, ' ');
    identity.officeCode.erase(identity.officeCode.find_last_not_of(' ') + 1);
    if (type == ReturnType::T1) {
        identity.birthDate = BirthDateOf(permanent);
        identity.kw702Code = DigitsAt(permanent, kKw702, 1);
    } else {
        identity.yearEnd = LoadAt<std::int32_t>(permanent, kPartnerOrYearEnd);
    }
    const int inactive = LoadAt<std::uint16_t>(permanent, kInactiveWord);
    if (const int kind = inactive & kInactiveFieldMask; kind > 0 && kind <= kLastInactiveKind) {
        identity.inactiveKind = kind;
        identity.inactiveYear = kInactiveBaseYear + (inactive >> kInactiveFieldBits & kInactiveFieldMask);
    }
    return identity;
}

int MemberStampOf(ByteSpan permanent) {
    return LoadAt<std::int32_t>(permanent, kMemberStamp);
}

ClientType DeclaredTypeOf(ByteSpan permanent) {
    const auto type = static_cast<ClientType>(LoadAt<std::uint8_t>(permanent, kRelationClass));
    return type <= ClientType::SpouseDependant ? type : ClientType::None;
}

void Reactivate(Bytes& permanent) {
    auto summary = LoadAt<StatusWord>(permanent, kSummaryStatus);
    ClearStatusBit(summary, kSummaryInactiveBit);
    ClearStatusBit(summary, kSummaryKw1002Bit);
    StoreAt<StatusWord>(permanent, kSummaryStatus, summary);
    const int inactive = LoadAt<std::uint16_t>(permanent, kInactiveWord);
    StoreAt<std::uint16_t>(permanent, kInactiveWord,
                           static_cast<std::uint16_t>(inactive & ~kInactiveFieldMask));
}

// The earlier layouts have the same fields; their stream is upgraded by the editor as it reads.
void UpgradeLayout(Bytes& permanent) {
    StoreAt<std::uint8_t>(permanent, kLayoutMark, kCurrentLayout);
}

void Renumber(Bytes& permanent, ReturnType type, int oldId, int newId) {
    for (const std::size_t field : {kClientNumber, kPartnerOrYearEnd, kParent}) {
        const bool holdsClient = field == kClientNumber || type == ReturnType::T1;
        if (holdsClient && LoadAt<std::int32_t>(permanent, field) == oldId)
            StoreAt<std::int32_t>(permanent, field, newId);
    }
}

StatusWord StatusOf(ByteSpan year) {
    return LoadAt<StatusWord>(year, kYearStatus);
}

void SetStatus(Bytes& year, StatusWord word) {
    StoreAt<StatusWord>(year, kYearStatus, word);
}

Bytes WithoutPermanentKeywords(ByteSpan year, ByteSpan permanent) {
    std::set<int> held = {102, 103, 704, 706};  // by the header
    for (const StreamRecord& record : StreamOf(permanent, kPermanentHeaderSize))
        if (record.isKeyword() && !record.inGroup)
            held.insert(record.number);

    ByteWriter kept;
    kept.bytes(Slice(year, 0, kYearHeaderSize));
    bool dropping = false;
    for (const StreamRecord& record : StreamOf(year, kYearHeaderSize)) {
        if (!record.isSubValue())
            dropping = !record.inGroup && held.contains(record.number);
        if (!dropping)
            kept.i16(record.number).terminatedText(record.text);
    }
    return kept.take();
}

std::string KeywordText(ByteSpan permanent, ByteSpan year, ReturnType type, int keyword) {
    std::optional<std::string> text = ValueOf(permanent, kPermanentHeaderSize, keyword);
    if (!text)
        text = ValueOf(year, kYearHeaderSize, keyword);
    return text ? *text : HeaderKeywordText(permanent, type, keyword);
}

Bytes MakeCalculatedLines(const std::map<int, std::string>& amounts) {
    ByteWriter results;
    results.zeros(kResultsHeaderSize);
    for (const auto& [line, amount] : amounts)
        results.u16(line).terminatedText(amount);
    return results.take();
}

std::string CalculatedLine(ByteSpan results, int line) {
    return ValueOf(results, kResultsHeaderSize, line).value_or("");
}

void DropPrintResults(Bytes& results) {
    results.resize(std::min(results.size(), kResultsHeaderSize));
}

void DropEfileResults(Bytes& results) {
    StoreTextAt(results, kEfileStates, kEfileStatesSize, {}, '\0');
}

}  // namespace korvan::member_records
