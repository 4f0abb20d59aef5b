/*
 * Feeds hand-built SOAP envelopes to ReadCraResponse and checks the items, summaries and log it
 * returns for notices, tax data slips and corporation data. Small builders nest into one another:
 * manifest lines and items go into a delivery, and Envelope wraps that with a return code. A
 * matching request says which clients, or which business number, the caller chose. Completed reads
 * close the log with a success line in the request's language, refused ones with FAILED.
 */
#include <gmock/gmock.h>

#include "exchange/cra/cra_response.h"
#include "platform/local/local_xml.h"

namespace korvan::test {
namespace {

using testing::AllOf;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

// The key is made from an integer, so the leading zero of 046454286 is already gone. It is 64
// hexadecimal characters long.
const std::string kAnne = MakeTaxpayerKey(46454286);
const std::string kLuc = MakeTaxpayerKey(527000145);
const std::string kStranger = MakeTaxpayerKey(111111118);

// The version and the ns2 declaration sit on the response element, outside the items; the notice
// and tax data tests look for both again on the root of an extracted item. Code 20 lets a read
// complete, 40 is refused.
std::string Envelope(std::string_view response, std::string_view body, std::string_view code = "20") {
    return fmt::format(
        "<?xml version=\"1.0\" encoding=\"utf-8\"?><soapenv:Envelope "
        "xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"><soapenv:Body><ns2:{0} "
        "xmlns:ns2=\"urn:korvan:test\" version=\"3\"><ns2:ReturnCode>{2}</ns2:ReturnCode>{1}</ns2:{0}>"
        "</soapenv:Body></soapenv:Envelope>",
        response, body, code);
}

std::string ManifestLine(const std::string& key, std::string_view result) {
    return fmt::format(
        "<ns2:ManifestLine><ns2:ReferencedIndividualTaxpayerIdentifier>{}</"
        "ns2:ReferencedIndividualTaxpayerIdentifier><ns2:ResultCode>{}</ns2:ResultCode></"
        "ns2:ManifestLine>",
        key, result);
}

// French is written before English although the parameters come the other way round, so a reader
// that took the first summary it met would fail the English check.
std::string NoticeItem(const std::string& key, std::string_view english, std::string_view french) {
    return fmt::format(
        "<ns2:NoticeOfAssessmentItem><ns2:IndividualTaxpayerIdentifier>{}</"
        "ns2:IndividualTaxpayerIdentifier><ns2:AssessmentSummaryText "
        "xml:lang=\"fr\">{}</ns2:AssessmentSummaryText><ns2:AssessmentSummaryText "
        "xml:lang=\"en\">{}</ns2:AssessmentSummaryText><ns2:BalanceOwing>12.50</"
        "ns2:BalanceOwing></ns2:NoticeOfAssessmentItem>",
        key, french, english);
}

// Covers three cases at once for ForAnneAndLuc: Anne is chosen and has data, Luc is chosen and has
// none, the stranger has data but was not chosen. Luc has a manifest line and no item, so his has
// to be made by the reader.
std::string Notices() {
    return Envelope("GetNOAResponse",
                    "<ns2:NoticeOfAssessment><ns2:Manifest>" + ManifestLine(kAnne, "DATA") +
                        ManifestLine(kLuc, "NO_DATA") + ManifestLine(kStranger, "DATA") +
                        "</ns2:Manifest><ns2:NoticeOfAssessmentData>" +
                        NoticeItem(kAnne, "Assessed as filed.", "Cotisation telle que produite.") +
                        NoticeItem(kStranger, "Not ours.", "Pas le n&#xF4;tre.") +
                        "</ns2:NoticeOfAssessmentData></ns2:NoticeOfAssessment>");
}

// The map leads from the hashed key in the delivery back to the number the log prints. Its keys
// are also the list of chosen clients.
CraResponseRequest ForAnneAndLuc(CraResponseKind kind, Language language = Language::English) {
    return {.kind = kind,
            .language = language,
            .sinsByKey = {{kAnne, "46454286"}, {kLuc, "527000145"}},
            .noDataHeading = "No data for:",
            .downloadDate = "2026-03-15"};
}

CraResponse Read(std::string_view text, const CraResponseRequest& request) {
    return ReadCraResponse(text, request, LocalXml());
}

TEST(CraResponse, NoticesGiveAnItemPerChosenClientAndLogWhatWasLeftOut) {
    const CraResponse response = Read(Notices(), ForAnneAndLuc(CraResponseKind::Notices));
    ASSERT_TRUE(response.complete);
    // The line is cut at 63 characters: the 27 of the English wording leave room for 36 of the
    // key's 64. Ignored clients come before the heading of those without data, and the outcome
    // comes last.
    EXPECT_THAT(response.log, ElementsAre("", ("Unselected client ignored: " + kStranger).substr(0, 63),
                                          "No data for:", "- 527000145", "", "SUCCESS"));
    EXPECT_EQ(response.items.size(), 2);
    // An item leaves the envelope, so it has to carry the version and the ns2 declaration from the
    // response element. Without the declaration its prefix would be unbound once it stands alone.
    EXPECT_THAT(
        response.items.at(kAnne),
        AllOf(testing::StartsWith(
                  "<ns2:NoticeOfAssessmentItem version=\"3\" xmlns:ns2=\"urn:korvan:test\"><ns2:Individual"),
              HasSubstr("<ns2:BalanceOwing>12.50</ns2:BalanceOwing>"),
              testing::EndsWith("</ns2:NoticeOfAssessmentItem>")));
    EXPECT_EQ(response.items.at(kLuc),
              "<ns2:NoticeOfAssessmentItem version=\"3\" xmlns:ns2=\"urn:korvan:test\">"
              "<ns2:IndividualTaxpayerIdentifier>" +
                  kLuc + "</ns2:IndividualTaxpayerIdentifier></ns2:NoticeOfAssessmentItem>");
    EXPECT_EQ(response.summaries.at(kAnne), "Assessed as filed.");
    // Every item parses on its own.
    for (const auto& [key, item] : response.items)
        EXPECT_TRUE(LocalXml().NewDocument()->SetDoc(item)) << item;

    // The French wording takes 31 characters, which leaves 32 of the key. This counts each
    // accented letter as one byte; in UTF-8 the cut would fall elsewhere.
    const CraResponse french = Read(Notices(), ForAnneAndLuc(CraResponseKind::Notices, Language::French));
    EXPECT_EQ(french.log.at(1), ("Client non-s\xE9lectionn\xE9 ignor\xE9: " + kStranger).substr(0, 63));
}

TEST(CraResponse, NoticesDecodeAccentedEntitiesAndSummariseInTheProgramsLanguage) {
    const CraResponse response = Read(Notices(), {.kind = CraResponseKind::Notices,
                                                  .language = Language::French,
                                                  .sinsByKey = {{kStranger, "111111118"}}});
    ASSERT_TRUE(response.complete);
    EXPECT_EQ(response.summaries.at(kStranger), "Pas le n\xF4tre.");
    EXPECT_EQ(response.log.back(), "SUCC\xC8S");
}

TEST(CraResponse, ANoticeManifestWithoutPrefixIsLoggedAndStillRead) {
    const std::string text = Envelope(
        "GetNOAResponse",
        "<ns2:NoticeOfAssessment><Manifest><ManifestLine><ReferencedIndividualTaxpayerIdentifier>" + kLuc +
            "</ReferencedIndividualTaxpayerIdentifier><ResultCode>NO_DATA</ResultCode>"
            "</ManifestLine></Manifest><ns2:NoticeOfAssessmentData>" +
            NoticeItem(kAnne, "Assessed as filed.", "Cotisation telle que produite.") +
            "</ns2:NoticeOfAssessmentData></ns2:NoticeOfAssessment>");
    const CraResponse response = Read(text, ForAnneAndLuc(CraResponseKind::Notices));
    ASSERT_TRUE(response.complete);
    // The format complaint does not end the read here, so those words can stand in the log of a
    // complete response. The complete flag and the last line tell the outcome.
    EXPECT_THAT(response.log,
                ElementsAre("", "Invalid XML format", "No data for:", "- 527000145", "", "SUCCESS"));
    // Anne is not in this manifest, yet her notice is taken from the data; the other item is
    // Luc's.
    EXPECT_EQ(response.items.size(), 2);
}

TEST(CraResponse, AResponseThatCannotBeReadEndsInFailureWithNoItems) {
    struct Case {
        std::string text;
        std::string firstLine;
    };
    // The last case is well formed and has the accepted return code, but its manifest is empty.
    // Its log opens with the same blank line as a good read, so the failure shows at the end.
    const Case cases[] = {
        {"", "Empty XML"},
        {"<soapenv:Envelope><soapenv:Body>", "Invalid XML format"},
        // Without a prefix the response element is not found.
        {"<soapenv:Envelope xmlns:soapenv=\"s\"><soapenv:Body><GetNOAResponse><ReturnCode>20</ReturnCode>"
         "</GetNOAResponse></soapenv:Body></soapenv:Envelope>",
         "Invalid XML format"},
        {Envelope("GetNOAResponse", "", "40"), "The service answered with the return code 40."},
        // No entity of a document type ever reaches a record.
        {"<!DOCTYPE e [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>" + Notices(), "Invalid XML format"},
        {Envelope("GetNOAResponse", "<ns2:NoticeOfAssessment><ns2:Manifest/></ns2:NoticeOfAssessment>"), ""},
    };
    for (const Case& c : cases) {
        const CraResponse response = Read(c.text, ForAnneAndLuc(CraResponseKind::Notices));
        EXPECT_FALSE(response.complete) << c.text;
        EXPECT_THAT(response.items, IsEmpty());
        ASSERT_FALSE(response.log.empty());
        EXPECT_EQ(response.log.front(), c.firstLine) << c.text;
        EXPECT_EQ(response.log.back(), "FAILED");
    }
}

// Mixes two prefixes in one item: the item and its slip use the given one, which the item itself
// declares, while the identifier inside keeps ns2.
std::string TaxData(std::string_view itemPrefix) {
    const std::string items = fmt::format(
        "<{0}:EFileIndividualIncomeTaxDataItem "
        "xmlns:{0}=\"urn:korvan:slips\"><ns2:IndividualTaxpayerIdentifier>{1}"
        "</ns2:IndividualTaxpayerIdentifier><{0}:T4Slip><{0}:EmploymentIncomeAmount>52000.00</"
        "{0}:EmploymentIncomeAmount></{0}:T4Slip></{0}:EFileIndividualIncomeTaxDataItem>",
        itemPrefix, kAnne);
    return Envelope("GetTDDEFileResponse",
                    "<ns2:EFileTaxDataDelivery delivery=\"7\"><ns2:Manifest count=\"2\">" +
                        ManifestLine(kAnne, "DATA") + ManifestLine(kLuc, "NO_DATA") +
                        "</ns2:Manifest><ns2:EFileTaxData>" + items +
                        "</ns2:EFileTaxData></ns2:EFileTaxDataDelivery>");
}

TEST(CraResponse, TaxDataItemsCarryTheDownloadDateAndFindTheIdentifierByItsOwnPrefix) {
    const CraResponse response = Read(TaxData("ns5"), ForAnneAndLuc(CraResponseKind::TaxData));
    ASSERT_TRUE(response.complete);
    // The root gathers count from the manifest, delivery from the delivery element and version
    // from the response. The date is the request's, since the delivery holds none.
    EXPECT_THAT(
        response.items.at(kAnne),
        AllOf(testing::StartsWith("<ns5:IndividualIncomeTaxDataItem count=\"2\" delivery=\"7\" version=\"3\" "
                                  "xmlns:ns2=\"urn:korvan:test\"><ns5:DownloadInfo><ns5:DownloadDate>"
                                  "2026-03-15</ns5:DownloadDate></ns5:DownloadInfo>"),
              HasSubstr("<ns5:EmploymentIncomeAmount>52000.00</ns5:EmploymentIncomeAmount>")));
    // Luc's made-up item takes ns5 as well, a prefix that enters this delivery through Anne's item
    // alone.
    EXPECT_THAT(response.items.at(kLuc), HasSubstr("<ns5:IndividualTaxpayerIdentifier>" + kLuc));
}

std::string Corporation(std::string_view number, std::string_view result, std::string_view sections) {
    return Envelope("GetCorporationDataResponse",
                    fmt::format("<ns2:Manifest><ns2:ReferencedIdentificationNumber>{}</"
                                "ns2:ReferencedIdentificationNumber><ns2:ResultCode>{}</ns2:ResultCode></"
                                "ns2:Manifest>{}",
                                number, result, sections));
}

// The business number has fifteen characters while the responses carry nine digits. 123456789 is
// accepted for 123456789RC0001, so the ending plays no part in the match.
CraResponseRequest ForCorporation(CraCorporationKind kind) {
    return {.kind = CraResponseKind::Corporation,
            .downloadDate = "2026-03-15",
            .corporationKind = kind,
            .businessNumber = "123456789RC0001"};
}

TEST(CraResponse, ACorporationItemHoldsTheSectionsOfItsKind) {
    const std::string sections =
        "<ns2:T2ReturnData><ns2:Line>1</ns2:Line></ns2:T2ReturnData>"
        "<ns2:CorporationBNData><ns2:Name>Acme</ns2:Name></ns2:CorporationBNData>"
        "<ns2:CorrespondenceData><ns2:Text>Assessed</ns2:Text></ns2:CorrespondenceData>";
    const CraResponse data =
        Read(Corporation("123456789", "DATA", sections), ForCorporation(CraCorporationKind::Data));
    ASSERT_TRUE(data.complete);
    EXPECT_THAT(data.log, ElementsAre("", "ResultCode: DATA", "SUCCESS"));
    // Compared whole, so an extra section or a changed order fails. CorrespondenceData was sent
    // too, but it belongs to the other kind.
    EXPECT_EQ(data.corporationItem,
              "<ns2:CorporationTaxDataItem xmlns:ns2=\"urn:korvan:test\" "
              "xmlns:soapenv=\"http://schemas.xmlsoap.org/"
              "soap/envelope/\"><ns2:DownloadInfo><ns2:DownloadDate>2026-03-15</ns2:DownloadDate></"
              "ns2:DownloadInfo>"
              "<ns2:T2ReturnData><ns2:Line>1</ns2:Line></ns2:T2ReturnData>"
              "<ns2:CorporationBNData><ns2:Name>Acme</ns2:Name></ns2:CorporationBNData></"
              "ns2:CorporationTaxDataItem>");

    const CraResponse notice =
        Read(Corporation("123456789", "DATA", sections), ForCorporation(CraCorporationKind::Notice));
    EXPECT_THAT(notice.corporationItem,
                AllOf(HasSubstr("<ns2:CorrespondenceData>"), Not(HasSubstr("T2ReturnData"))));

    const CraResponse none =
        Read(Corporation("123456789", "NO_DATA", ""), ForCorporation(CraCorporationKind::Data));
    EXPECT_THAT(none.corporationItem,
                HasSubstr("</ns2:DownloadInfo><ns2:ReferencedIdentificationNumber>123456789</"
                          "ns2:ReferencedIdentificationNumber></ns2:CorporationTaxDataItem>"));
}

TEST(CraResponse, DataForAnotherBusinessNumberIsRefused) {
    // The result is DATA and a section of the right kind is present, so the number is the sole
    // ground for refusal.
    const CraResponse response = Read(Corporation("987654321", "DATA", "<ns2:T2ReturnData/>"),
                                      ForCorporation(CraCorporationKind::Data));
    EXPECT_FALSE(response.complete);
    EXPECT_THAT(response.log, Contains("Wrong client data received: 987654321"));
    EXPECT_EQ(response.log.back(), "FAILED");
    EXPECT_THAT(response.corporationItem, IsEmpty());
}

}  // namespace
}  // namespace korvan::test
