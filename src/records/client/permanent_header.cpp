/*
 * Moves the values that identify a client between the open return's store and the fixed fields of
 * the permanent header. HeaderReader fills the store at load; HeaderWriter rebuilds the fields at
 * save, on top of the previous header, so a field it skips keeps its old content. Both depend on
 * the same Field bit numbers, name layout and name flags. WhereStored has to agree with them,
 * because it says whether a keyword belongs to the header or to a stream.
 */
#include "records/client/permanent_header.h"

#include <algorithm>

#include "kernel/setup/editor_kernel.h"
#include "kernel/store/tax_return.h"
#include "kernel/store/value_queries.h"
#include "kernel/text/dates.h"
#include "kernel/text/folding.h"
#include "kernel/text/numbers.h"
#include "kernel/text/strings.h"
#include "platform/host.h"
#include "platform/utility.h"
#include "records/client/status_words.h"

namespace korvan {
namespace {

constexpr int kOfficeCode = 106;
constexpr std::size_t kOfficeCodeSize = 4;
constexpr std::size_t kTrustStatusRuleItem = 890;
constexpr int kHeaderValueRefused = 950;

constexpr int kCommonLaw = 7;  // of the marital status
constexpr int kHeadRole = 1;
constexpr int kSpouseRole = 2;
constexpr int kCommonLawRole = 15;

// The fields whose "=" mark the header keeps, by bit.
enum class Field {
    // The enumerators are bit numbers in the stored acceptedFields, so their order is part of the
    // file format: Sin is bit 2, mask 4. Unmarked must be ruled out before any shift.
    Unmarked = -1,
    Name,
    FirstName,
    Sin,
    BirthDate,
    MaritalStatus,
    Sex,
    Language,
    Province,
    Role
};

bool IsPartnerRole(int code) {
    return IsOneOf(code, kSpouseRole, kCommonLawRole);
}

// A head without a spouse is the head, whatever the keyword says.
int DeclaredRole(const TaxReturn& taxReturn) {
    const CurrentClient_t& client = taxReturn.client;
    return client.clientId == client.headId && client.spouseId == 0 ? kHeadRole
                                                                    : GetMemberRoleCode(taxReturn);
}

// For a business this sends LastName to the permanent stream. WriteBusiness records the answer in
// a header flag and WhereStored acts on it, so both have to ask here.
bool StoresLongNames(const TaxReturn& taxReturn) {
    return taxReturn.taxYear() >= 2003 && taxReturn.programVersion() > 1721;
}

class HeaderReader {
public:
    HeaderReader(EditorKernel& kernel, const PermRecordHeader& header) : kernel_(kernel), header_(header) {}

    void LoadIndividual() {
        constexpr std::size_t kHalf = PermRecordHeader::kNamePartSize;
        const int marital = TextToInt(header_.maritalStatus);
        // Role 15 makes up for a missing marital status, and up to tax year 2000 also overrides
        // status 1; both load as 07. From 2001 on a stored 1 stays 1.
        const bool commonLaw = TextToInt(header_.role) == kCommonLawRole &&
                               (marital == 0 || (marital == 1 && kernel_.globals().taxYear <= 2000));
        const int relative = header_.partnerOrYearEnd != 0 ? header_.partnerOrYearEnd : header_.parentId;

        HeaderFieldToKeyword(kw::LastName, Substring(header_.name, 0, kHalf), Field::Name);
        HeaderFieldToKeyword(kw::FirstName, Substring(header_.name, kHalf), Field::FirstName);
        HeaderFieldToKeyword(kw::Sin, header_.idNumber, Field::Sin);
        HeaderFieldToKeyword(kw::BirthDate, header_.birthDate, Field::BirthDate);
        LoadCode(kw::MaritalStatus, commonLaw ? "07" : header_.maritalStatus, Field::MaritalStatus);
        LoadCode(kw::Sex, header_.sex, Field::Sex);
        LoadCode(kw::Province, header_.province, Field::Province);
        LoadCode(kw::Role, header_.role, Field::Role, relative != 0 ? std::to_string(relative) : "");
    }

    void LoadBusiness() {
        // Keyword 103 is tested first: when it owns the header name, WhereStored has sent LastName
        // to the stream. With the second flag alone nothing is loaded, as the stream holds the
        // name itself.
        if (header_.nameFlags & PermRecordHeader::kNameIsKeyword103)
            HeaderFieldToKeyword(103, header_.name, Field::Name);
        else if (!(header_.nameFlags & PermRecordHeader::kKeyword102InStream))
            HeaderFieldToKeyword(kw::LastName, header_.name, Field::Name);
    }

    void LoadTrust() { HeaderFieldToKeyword(kw::LastName, header_.name, Field::Name); }

    void LoadCommon() {
        LoadCode(kw::ClientLanguage, header_.language, Field::Language);
        if (header_.kw706 == "1" || header_.kw706 == "2")
            LoadCode(706, header_.kw706, Field::Unmarked);
    }

private:
    // The header writes code 0 for a question that was left unanswered.
    void LoadCode(int keyword, std::string_view field, Field mark, std::string_view secondText = {}) {
        HeaderFieldToKeyword(keyword, TextToInt(field) != 0 ? field : "", mark, secondText);
    }

    void HeaderFieldToKeyword(int keyword, std::string_view field, Field mark,
                              std::string_view secondText = {}) {
        constexpr int kFirstVersionWithMarks = 910;
        // Acceptance bits count from writer version 910 on; values from older headers get origin
        // Loaded. Ruling out Unmarked first avoids a shift by -1.
        const bool accepted = mark != Field::Unmarked && header_.writerVersion >= kFirstVersionWithMarks &&
                              (header_.acceptedFields >> static_cast<int>(mark) & 1) != 0;
        // The text ends at the first NUL; without one, find gives npos and substr takes the whole
        // field. The blanks that WriteIndividual pads with go too.
        const std::string_view text = TrimTrailingBlanks(field.substr(0, field.find('\0')));
        if (!kernel_.taxReturn().store.AddKeywordValueIfAbsent(keyword, {text, secondText},
                                                               accepted ? Origin::Accepted : Origin::Loaded))
            kernel_.messenger().ReportError(kHeaderValueRefused, ErrorObject::Logic, keyword);
    }

    EditorKernel& kernel_;
    const PermRecordHeader& header_;
};

class HeaderWriter : ReturnQueries {
public:
    HeaderWriter(EditorKernel& kernel, PermRecord& record)
        : ReturnQueries(kernel.taxReturn()),
          kernel_(kernel),
          utility_(*kernel.host().utility),
          client_(kernel.taxReturn().client),
          header_(record.header),
          stream_(record.stream) {}

    void Build() {
        // These are set further down in certain cases only. Without the reset, a client who no
        // longer has a partner would keep the partner's number, and an old "=" mark would never go
        // away.
        header_.statusCode = header_.statusRuleCode = 0;
        header_.partnerOrYearEnd = header_.parentId = 0;
        header_.acceptedFields = 0;
        if (taxYear() > 1999 && utility_.GetPriorCurrentPlanning(returnType(), taxYear()) > 0)
            header_.planningYear = static_cast<std::uint8_t>(taxYear() % 100);

        if (isT1())
            WriteIndividual();
        else if (isT3())
            WriteTrust();
        else
            WriteBusiness();
        header_.language = CodeField(kw::ClientLanguage, Field::Language);
        header_.kw706 = CodeField(706, Field::Unmarked);
        header_.officeCode = OfficeCode();

        header_.clientNumber = client_.clientId;
        header_.saveTime = static_cast<std::int32_t>(utility_.clock().now());
        header_.writerVersion = static_cast<std::uint16_t>(programVersion());
        header_.layoutMark = PermRecordHeader::kCurrentLayout;
        // Has to follow the branches above: a value in keyword 14431 overrides the statusCode that
        // ImplyStatus set, while statusRuleCode keeps the implied one.
        ComputeSummaryStatusWord(taxReturn(), header_);
    }

private:
    void WriteIndividual() {
        constexpr std::size_t kHalf = PermRecordHeader::kNamePartSize;
        // LoadIndividual splits the name at this offset. Without the padding, the first name would
        // slide into the half read as the last name.
        header_.name = PadWithBlanks(HeaderFieldFromKeyword(kw::LastName, Field::Name), kHalf);
        header_.name += HeaderFieldFromKeyword(kw::FirstName, Field::FirstName);
        header_.idNumber = HeaderFieldFromKeyword(kw::Sin, Field::Sin);
        header_.birthDate = HeaderFieldFromKeyword(kw::BirthDate, Field::BirthDate);
        header_.maritalStatus = CodeField(kw::MaritalStatus, Field::MaritalStatus);
        header_.sex = CodeField(kw::Sex, Field::Sex);
        if (client_.plan == 0 && taxReturn().dictionary().FindKeywordIndex(kw::Province))
            header_.province = CodeField(kw::Province, Field::Province);
        // Needs the marital status already in the header, where it looks for a common-law partner.
        WriteRole();

        header_.otherMaritalStatus = !IsOneOf(TextToInt(header_.maritalStatus), 0, 2, kCommonLaw);
        header_.otherStatusBits &= ~1;
        // Code 4 implies status 1 unless 14551 of the same occurrence holds 5. Among several such
        // changes, the last with a full date sets the year.
        for (const KwDataItem& change : values(kw::MaritalChange).withCode(4))
            if (!values(14551).in(change.occurrence).holds(5))
                ImplyStatus(1, YearOfDate(kw::MaritalChangeDate, change.occurrence));
    }

    void WriteRole() {
        KeepMarks(kw::Role, Field::Role);
        int code = DeclaredRole(taxReturn());
        MemberRole role = client_.role;
        if (IsPartnerRole(code)) {
            role = MemberRole::Spouse;
            // With head 100 and spouse 200, client 100 stores 200 and client 200 stores 100. A
            // client who is neither stores no partner.
            if (IsOneOf(client_.clientId, client_.headId, client_.spouseId))
                header_.partnerOrYearEnd =
                    client_.clientId == client_.headId ? client_.spouseId : client_.headId;
        } else if (code != 0) {
            header_.parentId = GetMemberRoleReference(taxReturn());
            // The test for zero matters in a family without a spouse: spouseId is 0 there, and a
            // dependant without a reference would match it.
            const bool underSpouse = header_.parentId != 0 && header_.parentId == client_.spouseId;
            role = code == kHeadRole ? MemberRole::Head
                   : underSpouse     ? MemberRole::SpousesDependant
                                     : MemberRole::HeadsDependant;
        }
        // Role 2 with marital status 7 is stored as 15, the code LoadIndividual looks for. A
        // head's or dependant's code stays, because partnerOrYearEnd is set for partners only.
        if (header_.partnerOrYearEnd != 0 && TextToInt(header_.maritalStatus) == kCommonLaw)
            code = kCommonLawRole;
        header_.role = std::to_string(code);
        header_.relationClass = static_cast<std::uint8_t>(role);
    }

    void WriteBusiness() {
        const bool has103 = values(103).hasValue();
        header_.nameFlags &= ~(PermRecordHeader::kNameIsKeyword103 | PermRecordHeader::kKeyword102InStream);
        if (has103)
            header_.nameFlags |= PermRecordHeader::kNameIsKeyword103;
        if (StoresLongNames(taxReturn()))
            header_.nameFlags |= PermRecordHeader::kKeyword102InStream;
        header_.name = HeaderFieldFromKeyword(has103 ? 103 : kw::LastName, Field::Name);

        // Copies for the rest of the suite; the streams hold the values themselves.
        if (values(kw::BusinessNumber))
            header_.idNumber = values(kw::BusinessNumber).text();
        header_.partnerOrYearEnd = MonthAndDay(kw::YearEnd);
    }

    void WriteTrust() {
        header_.name = HeaderFieldFromKeyword(kw::LastName, Field::Name);
        if (client_.plan == 0 && values(kw::TrustProvince))
            header_.province = values(kw::TrustProvince).text();
        header_.partnerOrYearEnd = MonthAndDay(kw::TrustYearEnd);

        // Takes the first item with code 2. The rule is off when setup item 890 is 0 or not set.
        // Without a full date in 30009, the tax year is used.
        const KwDataItem* last = values(30069).withCode(2).first();
        if (last && kernel_.setup().ReadChar(kTrustStatusRuleItem).value_or(0) != 0)
            ImplyStatus(12, YearOfDate(30009, last->occurrence).value_or(taxYear()));
    }

    // The code goes into both fields, so the implied one can still be read after statusCode is
    // replaced. The year is an offset from kStatusYearBase, at least 0; without a year the field
    // keeps its earlier value.
    void ImplyStatus(int code, std::optional<int> year) {
        client_.statusRuleFlag = true;
        header_.statusCode = header_.statusRuleCode = static_cast<std::uint8_t>(code);
        if (year)
            header_.statusYear = std::max(0, *year - PermRecordHeader::kStatusYearBase);
    }

    std::optional<int> YearOfDate(int keyword, int occurrence) const {
        const Values date = values(keyword).in(occurrence);
        return date.text().size() >= 10 ? std::optional(date.year()) : std::nullopt;
    }

    // 30 June gives 630.
    int MonthAndDay(int keyword) const {
        const Date date = SplitDateText(values(keyword).text());
        return date.month * 100 + date.day;
    }

    // One edition numbers its offices, with more digits than the field has room for.
    std::string OfficeCode() const {
        // A typed code goes before the client's stored one, and a blank result falls back to the
        // office setting. In customEdition6 an empty typed value does not replace the client's
        // code.
        const KernelGlobals& globals = kernel_.globals();
        std::string code = client_.officeCode;
        if (const KwDataItem* typed = values(kOfficeCode).first()) {
            if (globals.customEdition8)
                code = utility_.Base10ToBase32(typed->value, kOfficeCodeSize).value_or(typed->value);
            else if (!globals.customEdition6 || !typed->value.empty())
                code = typed->value;
            code = FoldUpper(code);
        }
        return IsBlankText(code) ? kernel_.settings().officeCode : code;
    }

    // Going through a number gives each code one spelling: "02" is stored as "2", and an
    // unanswered question as "0", which LoadCode turns back into empty text.
    std::string CodeField(int keyword, Field mark) {
        return std::to_string(TextToInt(HeaderFieldFromKeyword(keyword, mark)));
    }

    std::string_view HeaderFieldFromKeyword(int keyword, Field mark) {
        KeepMarks(keyword, mark);
        return values(keyword).text();
    }

    // Looks at the keyword's first value. Notes and query marks have no header field and go to the
    // stream, note 12 of keyword 706 as "706 12". A second call for the same keyword would append
    // them twice.
    void KeepMarks(int keyword, Field mark) {
        const KwDataItem* item = values(keyword).first();
        if (!item)
            return;
        if (item->origin == Origin::Accepted && mark != Field::Unmarked)
            header_.acceptedFields |= 1U << static_cast<int>(mark);
        if (item->noteNumber != 0)
            stream_.Append(kHeaderNote, std::to_string(keyword) + ' ' + std::to_string(item->noteNumber));
        if (item->queryMark)
            stream_.Append(kHeaderQueryMark, std::to_string(keyword));
    }

    EditorKernel& kernel_;
    UtilityLibrary& utility_;
    CurrentClient_t& client_;
    PermRecordHeader& header_;
    KeywordStream& stream_;
};

// Must match what HeaderReader and HeaderWriter handle: WhereStored answers Header for a keyword
// listed here, so one without a field would be kept nowhere.
bool IsHeldInHeader(ReturnType type, int keyword) {
    if (IsOneOf(keyword, kw::LastName, kw::ClientLanguage, 706))
        return true;
    if (type == ReturnType::T1)
        return IsOneOf(keyword, kw::FirstName, kw::Sin, kw::BirthDate, kw::MaritalStatus, kw::Sex, kw::Role);
    return IsBusiness(type) && keyword == 103;
}

}  // namespace

StoredIn WhereStored(const TaxReturn& taxReturn, int kwIndex) {
    const KeywordDefinition& keyword = taxReturn.dictionary()[kwIndex];
    // Comes before IsHeldInHeader, which lists LastName for any return type. A business name moves
    // to the stream when 103 occupies the header field or long names are stored.
    if (keyword.number == kw::LastName && IsBusiness(taxReturn.returnType()) &&
        (taxReturn.values(103).hasValue() || StoresLongNames(taxReturn)))
        return StoredIn::PermanentStream;
    if (IsHeldInHeader(taxReturn.returnType(), keyword.number))
        return StoredIn::Header;
    if (keyword.isLinked() || keyword.number == 10026)  // an instruction to the save, not data
        return StoredIn::Nowhere;
    return keyword.isPermanent() ? StoredIn::PermanentStream : StoredIn::YearStream;
}

void LoadHeaderKeywords(EditorKernel& kernel, const PermRecordHeader& header) {
    HeaderReader reader(kernel, header);
    switch (kernel.globals().returnType) {
    case ReturnType::T1: reader.LoadIndividual(); break;
    case ReturnType::T3: reader.LoadTrust(); break;
    case ReturnType::T2:
    case ReturnType::T5013: reader.LoadBusiness(); break;
    }
    reader.LoadCommon();
}

void BuildPermanentHeader(EditorKernel& kernel, PermRecord& record) {
    HeaderWriter(kernel, record).Build();
}

bool TradesPlacesWithPartner(const TaxReturn& taxReturn) {
    const CurrentClient_t& client = taxReturn.client;
    const int code = DeclaredRole(taxReturn);
    // With head 100 and spouse 200 this holds when 100 declares 2 or 15, or when 200 declares 1. A
    // head without a spouse never qualifies, as DeclaredRole gives 1.
    return taxReturn.returnType() == ReturnType::T1 &&
           ((client.clientId == client.headId && IsPartnerRole(code)) ||
            (client.clientId == client.spouseId && code == kHeadRole));
}

}  // namespace korvan
