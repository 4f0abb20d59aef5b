/*
 * Puts requests to the CRA download service answered from the sample folder, and reads the answers
 * back with the program's own response reader. A download goes through AnswerCraDownload, which
 * fills the response held in the request, and then through ReadCraResponse, which sorts it by
 * taxpayer key or reports in its log why it is not complete. The last test skips the reader and
 * looks only at the service's result code, for requests that lack something.
 */
#include <gmock/gmock.h>

#include "exchange/cra/cra_response.h"
#include "host/cra_service.h"
#include "platform/local/local_xml.h"
#include "support/folders.h"

namespace korvan::test {
namespace {

using testing::Contains;
using testing::HasSubstr;

// The amounts, names and return codes expected below come from the files in this folder, so a
// change to the sample data has to be matched here.
const std::filesystem::path kSample = SourceFolder() / "data" / "sample" / "services" / "cra";

struct Download {
    int result = 0;
    CraResponse read;
};

// The answer is read whatever the result was, so a refusal has to show in read.complete and
// read.log. The subject says who is asked for and the request says whom the reader expects;
// callers must keep the two in step.
Download Ask(GovernmentMessageId message, std::string_view subject, CraResponseRequest request) {
    CraDownloadRequest download{.softwareId = "015T", .serviceKey = "key", .token = "token"};
    Download answer{AnswerCraDownload(kSample, message, subject, download)};
    answer.read = ReadCraResponse(download.response, request, LocalXml());
    return answer;
}

// Each SIN is filed under its taxpayer key, the same key by which the tests look up items and
// manifest entries. A SIN given twice is entered once.
CraResponseRequest Individuals(CraResponseKind kind, std::initializer_list<int> sins) {
    CraResponseRequest request{.kind = kind};
    for (const int sin : sins)
        request.sinsByKey.emplace(MakeTaxpayerKey(sin), std::to_string(sin));
    return request;
}

TEST(CraService, TheSampleAnswersAsTheServicesWould) {
    const Download notices = Ask(WM_KWED_CRANOADOWNLOAD, "<Sin>130692544</Sin><Sin>193456787</Sin>",
                                 Individuals(CraResponseKind::Notices, {130692544, 193456787}));
    ASSERT_TRUE(notices.read.complete);
    EXPECT_THAT(notices.read.items.at(MakeTaxpayerKey(130692544)), HasSubstr("BalanceOwingAmount>-412.50"));
    EXPECT_THAT(notices.read.items.at(MakeTaxpayerKey(193456787)), HasSubstr("BalanceOwingAmount>0.00"));

    // The family's child has a SIN that the dialogs offer, and nothing at the CRA but a refused notice.
    const Download data = Ask(WM_KWED_CRADATADOWNLOAD, "<Sin>130692544</Sin><Sin>527048102</Sin>",
                              Individuals(CraResponseKind::TaxData, {130692544, 527048102}));
    // Having no data for one of the SINs does not make the download incomplete: the manifest says
    // so for that SIN, and the other's slips are still delivered.
    ASSERT_TRUE(data.read.complete);
    EXPECT_THAT(data.read.items.at(MakeTaxpayerKey(130692544)), HasSubstr("Lakeshore Dental Clinic"));
    EXPECT_EQ(data.read.manifest.at(MakeTaxpayerKey(527048102)), "NO_DATA");
    const Download refusedNotice = Ask(WM_KWED_CRANOADOWNLOAD, "<Sin>527048102</Sin>",
                                       Individuals(CraResponseKind::Notices, {527048102}));
    EXPECT_FALSE(refusedNotice.read.complete);
    EXPECT_THAT(refusedNotice.read.log, Contains("The service answered with the return code 58."));

    const Download refused = Ask(WM_KWED_CRADATADOWNLOAD, "<Sin>746454305</Sin>",
                                 Individuals(CraResponseKind::TaxData, {746454305}));
    EXPECT_FALSE(refused.read.complete);
    EXPECT_THAT(refused.read.log, Contains("The service answered with the return code 58."));

    const Download corporation = Ask(WM_KWED_CRADATADOWNLOAD, "123456782RC0001",
                                     {.kind = CraResponseKind::Corporation,
                                      .corporationKind = CraCorporationKind::Notice,
                                      .businessNumber = "123456782RC0001"});
    ASSERT_TRUE(corporation.read.complete);
    EXPECT_THAT(corporation.read.corporationItem, HasSubstr("<ns2:CorrespondenceData>"));

    // The answer to this number carries the data of 999999998. The reader holds it against the
    // business number in the request, so the download counts as incomplete and the log names the
    // number that came.
    const Download foreign = Ask(WM_KWED_CRADATADOWNLOAD, "864209135RC0001",
                                 {.kind = CraResponseKind::Corporation, .businessNumber = "864209135RC0001"});
    EXPECT_FALSE(foreign.read.complete);
    EXPECT_THAT(foreign.read.log, Contains("Wrong client data received: 999999998"));
}

TEST(CraService, ARequestWithoutAKeyATokenOrADigitsOnlyIdentifierFails) {
    const auto result = [](std::string_view subject, std::string key, std::string token) {
        CraDownloadRequest download{.serviceKey = std::move(key), .token = std::move(token)};
        return AnswerCraDownload(kSample, WM_KWED_CRANOADOWNLOAD, subject, download);
    };
    // The complete request, from which each case below departs in one point. Eight digits are
    // enough, so a SIN written without its leading zero is accepted, and the software ID can stay
    // at its default.
    EXPECT_EQ(result("<Sin>46454286</Sin>", "key", "token"), 0);
    EXPECT_EQ(result("<Sin>46454286</Sin>", "", "token"), GovernmentServices::kFailed);
    EXPECT_EQ(result("<Sin>46454286</Sin>", "key", ""), GovernmentServices::kFailed);
    EXPECT_EQ(result("<Sin>../../x</Sin>", "key", "token"), GovernmentServices::kFailed);
    // An empty subject holds no identifier at all, which fails like one that is not made of
    // digits.
    EXPECT_EQ(result("", "key", "token"), GovernmentServices::kFailed);
}

}  // namespace
}  // namespace korvan::test
