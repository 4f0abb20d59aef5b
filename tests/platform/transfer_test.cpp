/*
 * Runs downloaded tax documents through the transfer library and checks what comes out: keyword
 * streams, single values, CSV files and HTML pages. Records turns a keyword stream into readable
 * text, so that the tests can compare it record by record. The slip tests share kAutoFill, which
 * they copy wherever the library rewrites the document in place. Limits are tested from both
 * sides: what fits is converted, and what does not is refused or moved to a file.
 */
#include <gmock/gmock.h>

#include "platform/files.h"
#include "support/platform/test_office.h"

namespace korvan::test {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

// "keyword=text" for each record of a keyword stream.
std::vector<std::string> Records(ByteSpan stream) {
    std::vector<std::string> records;
    // A record is a two-byte keyword, its text and a zero byte, so fewer than three remaining
    // bytes cannot hold one and end the loop.
    for (std::size_t at = 0; at + 2 < stream.size();) {
        // The low byte comes first: 0x0E then 0x27 gives 14 + 39 * 256 = 9998.
        const int keyword = stream[at] | (stream[at + 1] << 8);
        // Without a closing zero the text runs to the end of the stream, and the next position
        // lies past it, which ends the loop.
        const std::size_t end = std::find(stream.begin() + at + 2, stream.end(), 0) - stream.begin();
        records.push_back(fmt::format("{}={}", keyword, AsText(stream.subspan(at + 2, end - at - 2))));
        at = end + 1;
    }
    return records;
}

// One T4 slip, one T5 slip, three T5008 slips and an amount outside any slip. The proceeds 1.00,
// 2.00 and 3.00 differ so that a test can tell which T5008 slips stayed in the document and which
// were moved out.
constexpr std::string_view kAutoFill =
    "<ns2:IndividualIncomeTaxDataItem xmlns:ns2=\"urn:t\"><ns2:IndividualTaxpayerIdentifier>K"
    "</ns2:IndividualTaxpayerIdentifier><ns2:T4Slip><ns2:EmployerName>Lakeshore Clinic</ns2:EmployerName>"
    "<ns2:EmploymentIncomeAmount>68400.00</ns2:EmploymentIncomeAmount><ns2:CppContributionAmount>3754.45"
    "</ns2:CppContributionAmount></ns2:T4Slip><ns2:T5Slip><ns2:PayerName>Savings &amp; Loan</ns2:PayerName>"
    "<ns2:InterestAmount>184.22</ns2:InterestAmount></ns2:T5Slip><ns2:T5008Slip><ns2:Proceeds>1.00"
    "</ns2:Proceeds></ns2:T5008Slip><ns2:T5008Slip><ns2:Proceeds>2.00</ns2:Proceeds></ns2:T5008Slip>"
    "<ns2:T5008Slip><ns2:Proceeds>3.00</ns2:Proceeds></ns2:T5008Slip>"
    "<ns2:RrspDeductionLimitAmount>18450.00</ns2:RrspDeductionLimitAmount></ns2:IndividualIncomeTaxDataItem>";

// A new office is made for each test, so files written by one are not seen by another. transfer
// refers into office, which therefore has to be declared before it.
class Transfer : public testing::Test {
protected:
    TestOffice office;
    TransferLibrary& transfer = office.platform.transfer;
};

TEST_F(Transfer, SlipsBecomeOccurrencesOfTheirGroups) {
    const TransferStream converted =
        transfer.XferT1_ImportPartial("[AFRT1]", kAutoFill, 2025, Language::English, {}, 32000);
    EXPECT_EQ(converted.status, 0);
    // The records of a slip stand between 9998 and 9999, while the deduction limit, which belongs
    // to no slip, follows without them. The employer's name shares a record with the employment
    // income, and the T5008 slips add nothing here.
    EXPECT_THAT(Records(converted.stream),
                ElementsAre("9998=1", "15079=68400.00 Lakeshore Clinic", "13908=3754.45", "9999=", "9998=1",
                            "12461=2", "12458=Savings & Loan", "17322=184.22", "9999=", "17606=18450.00"));
    // A stream that would not fit is refused, never cut.
    EXPECT_NE(transfer.XferT1_ImportPartial("[AFRT1]", kAutoFill, 2025, Language::English, {}, 40).status, 0);
}

TEST_F(Transfer, ADocumentNestedBeyondReasonIsRefusedAsDamaged) {
    // Amount lies one level below the innermost a element, so nested(99) is 100 levels deep and
    // nested(100) is 101.
    const auto nested = [](int depth) {
        std::string document;
        for (int level = 0; level < depth; ++level)
            document += "<a>";
        document += "<Amount>5</Amount>";
        for (int level = 0; level < depth; ++level)
            document += "</a>";
        return document;
    };
    constexpr std::string_view kParams = "<Params><JSONPATH>$.Amount</JSONPATH></Params>";
    // The deepest document still accepted. The path gives just the element's name, yet finds it
    // below 99 others.
    EXPECT_EQ(transfer.XferT2_GetRawXMLValue(nested(99), 2025, Language::English, kParams, 100), "5");
    // The first depth is one level past the limit; the second is far beyond it and must be refused
    // in the same way, not exhaust the stack.
    for (const int depth : {100, 50'000}) {
        EXPECT_EQ(transfer.XferT2_GetRawXMLValue(nested(depth), 2025, Language::English, kParams, 100),
                  std::nullopt);
        EXPECT_EQ(transfer.XferT1_ImportPartial("[AFRT1]", nested(depth), 2025, Language::English, {}, 32000)
                      .status,
                  -1);
    }
}

TEST_F(Transfer, SlipsBeyondTheLimitGoToACsvFile) {
    const std::filesystem::path folder = office.folder() / "T1" / "2025" / "afr-prd";
    const std::string params =
        "<Params><data-path>" + PathText(folder) +
        "/</data-path><FileId>4</FileId><ClientId>7</ClientId><MaxT5008>1</MaxT5008></Params>";
    // PrepareBuffer rewrites the document it is given, so it works on a copy of the constant.
    std::string document(kAutoFill);
    int result = 0;
    ASSERT_TRUE(
        transfer.XferT1_PrepareBuffer("[AFRT1]", 2025, Language::English, document, 393210, params, result));
    EXPECT_EQ(result, TransferLibrary::kSlipsSpilled);
    // With MaxT5008 at 1 the first slip stays in the document, and the other two leave it for the
    // CSV file.
    EXPECT_THAT(document, AllOf(HasSubstr("1.00"), Not(HasSubstr("2.00")), Not(HasSubstr("3.00"))));
    const std::optional<Bytes> csv = ReadWholeFile(folder / "T5008-4-7.csv");
    ASSERT_TRUE(csv);
    // A slip becomes one row, with its fields as quoted name=value pairs and a carriage return and
    // newline at the end.
    EXPECT_EQ(AsText(*csv), "\"Proceeds=2.00\"\r\n\"Proceeds=3.00\"\r\n");

    // Another family's client whose ids run together the same way keeps its own file, as does one
    // of a large id.
    for (const auto& [fileId, clientId] :
         {std::pair{"47", "1"}, std::pair{"4", "71"}, std::pair{"3", "12345678"}}) {
        std::string other(kAutoFill);
        // A limit of 2 still moves the third slip out, so a file is written for these clients too.
        // Run together, 47 with 1 and 4 with 71 would both read 471; the hyphen in the file name
        // keeps them apart.
        const std::string otherParams = "<Params><data-path>" + PathText(folder) + "/</data-path><FileId>" +
                                        fileId + "</FileId><ClientId>" + clientId +
                                        "</ClientId><MaxT5008>2</MaxT5008></Params>";
        ASSERT_TRUE(transfer.XferT1_PrepareBuffer("[AFRT1]", 2025, Language::English, other, 393210,
                                                  otherParams, result));
        EXPECT_TRUE(FileExists(folder / fmt::format("T5008-{}-{}.csv", fileId, clientId)))
            << fileId << clientId;
    }
    // Read again after the other clients' files were written, to show that none of them replaced
    // this one.
    EXPECT_EQ(AsText(*ReadWholeFile(folder / "T5008-4-7.csv")), "\"Proceeds=2.00\"\r\n\"Proceeds=3.00\"\r\n");

    // The document is longer than the 100 given as its limit. The call fails and leaves the text
    // as it was, with no slips taken out.
    std::string tooLarge(kAutoFill);
    EXPECT_FALSE(
        transfer.XferT1_PrepareBuffer("[AFRT1]", 2025, Language::English, tooLarge, 100, params, result));
    EXPECT_EQ(tooLarge, kAutoFill);
}

TEST_F(Transfer, RevenuQuebecSlipsBeyondTheirLimitGoToTheirOwnCsvFile) {
    const std::filesystem::path folder = office.folder() / "T1" / "2025";
    const std::string params =
        "<Params><data-path>" + PathText(folder) +
        "/</data-path><FileId>4</FileId><ClientId>7</ClientId><MaxReleve18>1</MaxReleve18>"
        "</Params>";
    // The T5008 amounts differ from those of the Releve18 slips, so that a search for 2.00 or 9.00
    // can match one kind of slip only.
    std::string document =
        "<Releves><Releve18><CaseA>1.00</CaseA></Releve18><Releve18><CaseA>2.00</CaseA></Releve18>"
        "<T5008Slip><Proceeds>9.00</Proceeds></T5008Slip><T5008Slip><Proceeds>8.00</Proceeds></T5008Slip>"
        "</Releves>";
    int result = 0;
    ASSERT_TRUE(
        transfer.XferT1_PrepareBuffer("[TDFT1]", 2025, Language::English, document, 393210, params, result));
    EXPECT_EQ(result, TransferLibrary::kSlipsSpilled);
    // Only the limit of the section given applies.
    EXPECT_THAT(document,
                AllOf(HasSubstr("1.00"), Not(HasSubstr("2.00")), HasSubstr("9.00"), HasSubstr("8.00")));
    const std::optional<Bytes> csv = ReadWholeFile(folder / "RL18-4-7.csv");
    ASSERT_TRUE(csv);
    EXPECT_EQ(AsText(*csv), "\"CaseA=2.00\"\r\n");
}

TEST_F(Transfer, ANoticePageShowsEveryTextEscaped) {
    const std::filesystem::path page = office.folder() / "noa-adc" / "notice.htm";
    // The summary text reads as a script tag once the XML is decoded, so it has to be escaped
    // again for the page. The given name comes in as the single byte E9 and must go out as the
    // UTF-8 pair C3 A9. The label Balance Owing Amount is the element's name split into words.
    ASSERT_EQ(transfer.XferT1_GenerateNOA(
                  "<ns2:NoticeOfAssessmentItem xmlns:ns2=\"u\"><ns2:AssessmentSummaryText "
                  "xml:lang=\"en\">&lt;script&gt;"
                  "</ns2:AssessmentSummaryText><ns2:BalanceOwingAmount>1 &amp; 2</ns2:BalanceOwingAmount>"
                  "</ns2:NoticeOfAssessmentItem>",
                  "<account><GivenName>Zo\xE9</GivenName><LastName>O'Neil</LastName><Mask>XXX-XX0-286</"
                  "Mask></account>",
                  2025, 0, page),
              RenderedPage::Written);
    const std::string html(AsText(*ReadWholeFile(page)));
    EXPECT_THAT(html, AllOf(HasSubstr("&lt;script&gt;"), Not(HasSubstr("<script>")), HasSubstr("1 &amp; 2"),
                            HasSubstr("Zo\xC3\xA9 O&#39;Neil"), HasSubstr("Balance Owing Amount")));
    // A client for whom the service had no notice gets no page, and a page that cannot be written is told
    // apart from it.
    EXPECT_EQ(transfer.XferT1_GenerateNOA(
                  "<ns2:NoticeOfAssessmentItem xmlns:ns2=\"u\"><ns2:IndividualTaxpayerIdentifier>K"
                  "</ns2:IndividualTaxpayerIdentifier></ns2:NoticeOfAssessmentItem>",
                  "<account/>", 2025, 0, office.folder() / "noa-adc" / "none.htm"),
              RenderedPage::NotRendered);
    // A plain file takes the name that the page's folder would need, so the page cannot be written
    // although its notice has an amount to show.
    ASSERT_TRUE(WriteWholeFile(office.folder() / "taken", AsBytes("a file")));
    EXPECT_EQ(
        transfer.XferT1_GenerateNOA(
            "<ns2:NoticeOfAssessmentItem xmlns:ns2=\"u\"><ns2:BalanceOwingAmount>1</ns2:BalanceOwingAmount>"
            "</ns2:NoticeOfAssessmentItem>",
            "<account/>", 2025, 0, office.folder() / "taken" / "notice.htm"),
        RenderedPage::NotWritten);
}

TEST_F(Transfer, CorporationDataGivesItsLinesTheCorFileAndAPage) {
    constexpr std::string_view kData =
        "<ns2:CorporationTaxDataItem xmlns:ns2=\"u\"><ns2:T2ReturnData><ns2:ReturnLine><ns2:LineNumber>300"
        "</ns2:LineNumber><ns2:Amount>125000.00</ns2:Amount></ns2:ReturnLine><ns2:DOTCORBASE64>QUJD"
        "</ns2:DOTCORBASE64></ns2:T2ReturnData></ns2:CorporationTaxDataItem>";
    const std::optional<Bytes> stream =
        transfer.XferT2_GenerateAFRKeywords(kData, 2025, Language::English, "<Params/>", 32000);
    ASSERT_TRUE(stream);
    EXPECT_THAT(Records(*stream), ElementsAre("9998=1", "22050=125000.00", "9999="));
    // The embedded file is returned as it stands in the document, still in base64.
    EXPECT_EQ(transfer.XferT2_GetRawXMLValue(kData, 2025, Language::English,
                                             "<Params><JSONPATH>$.DOTCORBASE64</JSONPATH></Params>", 393210),
              "QUJD");
    const TransferPage page = transfer.XferT2_CorXml2Html(
        "<KorvanDotCorT2Data><Sch><SchId>100</SchId><SchLoopId>A</SchLoopId><Line><LineID>001</LineID>"
        "<LineValue>a&lt;b</LineValue></Line></Sch></KorvanDotCorT2Data>",
        "CORtoHtml2025-fr.xsl");
    EXPECT_EQ(page.status, 0);
    // The French stylesheet name gives the heading Annexe, followed by the schedule number and its
    // loop letter in parentheses. The line's value was decoded on reading and is escaped again in
    // the page.
    EXPECT_THAT(page.html, AllOf(HasSubstr("Annexe 100 (A)"), HasSubstr("a&lt;b")));
}

}  // namespace
}  // namespace korvan::test
