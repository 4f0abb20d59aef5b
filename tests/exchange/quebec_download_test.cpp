/*
 * Drives QuebecTaxDataSource from the access code to the converted keyword stream, with a scripted
 * service and scripted dialogs. A load either reuses the stored document or asks for a code, sends
 * the request and stores the reply before converting it. The client starts with the code OLD999
 * and no stored document, while the service accepts RIGHT1. The tests can thus follow what changes
 * on success and what has to stay on a refusal, a cancel or a silent host.
 */
#include <gmock/gmock.h>

#include "exchange/quebec/quebec_download.h"
#include "platform/files.h"
#include "support/exchange/one_amount_transfer.h"
#include "support/platform/temporary_folder.h"
#include "support/records/stored_client.h"

namespace korvan::test {
namespace {

using testing::HasSubstr;
using testing::Not;

constexpr int kQuebecDataRecord = 18;
constexpr std::string_view kDocument =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?><s:Envelope><ns1:ObtenirDonneesFiscalesCitoyenPrepResult>"
    "<Releve1>1234.56</Releve1></ns1:ObtenirDonneesFiscalesCitoyenPrepResult></s:Envelope>";

// Revenu Québec answers the right code with the document, and any other with its refusal.
struct Service final : GovernmentServices {
    int SendCraRequest(GovernmentMessageId, CraWebServiceRequest&) override { return kFailed; }
    int SendCraDownload(GovernmentMessageId, CraDownloadRequest&) override { return kFailed; }
    // The buffer carries the request in and the reply out, so the request is copied before it is
    // overwritten. On failure it is left holding the request, access code included.
    int SendRqTaxData(std::string& buffer) override {
        requests.push_back(buffer);
        if (fails)
            return kFailed;
        buffer = buffer.find("<AccessCode>RIGHT1</AccessCode>") != std::string::npos
                     ? std::string(kDocument)
                     : "<CodeRetour>CombinaisonNasCodeTelechargementInvalide</CodeRetour>";
        return 0;
    }
    std::vector<std::string> requests;
    bool fails = false;
};

struct Answers final : DownloadDialogs {
    std::optional<DataSource> AskQuebecSource(DataSource preset) override {
        offered = preset;
        return source;
    }
    std::optional<DataSource> AskCraSource(ReturnType, DataSource) override { return std::nullopt; }
    // The number goes back as it was offered and the code alone is scripted; a code without a
    // value stands for a cancelled dialog.
    std::optional<QuebecAccess> AskQuebecAccess(const QuebecAccess& preset) override {
        asked = preset;
        if (!code)
            return std::nullopt;
        return QuebecAccess{preset.sin, *code};
    }
    std::optional<std::filesystem::path> ChooseDownloadedDocument() override { return std::nullopt; }

    std::optional<DataSource> source = DataSource::Stored;
    std::optional<std::string> code = "RIGHT1";
    std::optional<DataSource> offered;
    std::optional<QuebecAccess> asked;
};

class QuebecDownload : public testing::Test {
protected:
    QuebecDownload() {
        office.context.services = &service;
        office.context.transfer = &transfer;
        // Test mode lifts the opening date, which the last test brings back by erasing this entry.
        office.utility.internalConfig["EfileTestMode"] = 1;
        client = StoreClient(office, "102=Roy 103=Anne 107=046-454-286 15670=OLD999");
        desk.Open(client);
        // Load sets this back to None when it loads nothing, so it has to start from another value
        // for that to show.
        desk.kernel.globals().rhsMode = RhsMode::QuebecTaxData;
    }

    // Opens the family again on each call, so it sees what was written to the file and not what
    // the desk holds. Gives an empty string when nothing was stored.
    std::string Stored() {
        const RecordData record =
            office.flat.OpenFamFile(client, 2025)->GetClientRec(client, kQuebecDataRecord);
        return std::string(record.bytes.begin(), record.bytes.end());
    }
    int Events(AuditEvent event) {
        return static_cast<int>(std::ranges::count(office.flat.AuditTrail(), event, &AuditEntry::event));
    }

    TestOffice office;
    Service service;
    OneAmountTransfer transfer;
    int client = 0;
    RecordsDesk desk{office};
    Answers answers;
    QuebecTaxDataSource source{desk.records, answers};
};

TEST_F(QuebecDownload, AnAcceptedReplyIsStoredThenConverted) {
    const std::optional<KeywordStream> stream = source.Load(client, true);
    ASSERT_TRUE(stream);
    EXPECT_EQ(ReadStreamKeywordText(*stream, 13150), "1234.56");
    EXPECT_EQ(answers.asked->sin, "046-454-286");
    EXPECT_EQ(answers.asked->accessCode, "OLD999");
    ASSERT_EQ(service.requests.size(), 1U);
    // The stored 046-454-286 goes out without dashes and without its leading zero.
    EXPECT_EQ(service.requests[0],
              "<Sin>46454286</Sin><AccessCode>RIGHT1</AccessCode><NoCasDessai></NoCasDessai>");

    EXPECT_THAT(Stored(), HasSubstr("<Releve1>1234.56</Releve1>"));
    EXPECT_THAT(Stored(), Not(HasSubstr("<?xml")));
    // A zero byte ends the stored text, after the XML declaration was cut from its start.
    EXPECT_EQ(Stored().back(), '\0');
    EXPECT_EQ(desk.records.family().GetVarValue(client, "czqf"), "2025");
    EXPECT_EQ(Events(AuditEvent::QuebecDataStored), 1);
    EXPECT_EQ(desk.taxReturn().values(15670).text(), "RIGHT1");
    // The accepted code has replaced OLD999 in the return, so there is a change to save.
    EXPECT_TRUE(desk.client().modified);
}

TEST_F(QuebecDownload, AWrongCodeIsRefusedAndNothingIsStored) {
    answers.code = "WRONG1";
    EXPECT_EQ(source.Load(client, true), std::nullopt);
    EXPECT_THAT(desk.prompts.messages.back(), HasSubstr("social insurance number and this access code"));
    EXPECT_THAT(desk.prompts.messages.back(), HasSubstr("The sign-in failed"));
    EXPECT_EQ(Stored(), "");
    EXPECT_EQ(Events(AuditEvent::QuebecDataStored), 0);
    EXPECT_TRUE(transfer.converted.empty());
    // The code that was last accepted stays, and the next try offers it.
    EXPECT_EQ(desk.taxReturn().values(15670).text(), "OLD999");
    EXPECT_FALSE(desk.client().modified);

    answers.code = "RIGHT1";
    EXPECT_TRUE(source.Load(client, true));
    EXPECT_EQ(answers.asked->accessCode, "OLD999");
    EXPECT_EQ(desk.taxReturn().values(15670).text(), "RIGHT1");
}

// Only the debugging mode reads a file named in the code's place; otherwise what is typed goes to the
// service as the code it is.
TEST_F(QuebecDownload, APathInTheCodeIsReadOnlyWhenDebugging) {
    const TemporaryFolder folder;
    const std::filesystem::path reply = folder.path() / "reply.xml";
    ASSERT_TRUE(WriteWholeFile(
        reply, ByteSpan(reinterpret_cast<const std::uint8_t*>(kDocument.data()), kDocument.size())));
    answers.code = PathText(reply);
    // Without the setting the path is sent as a code and refused, which makes one request and no
    // stream. With it the file is read after a question, and nothing is sent. A single question
    // over both passes shows that the first asked none.
    for (const bool debugging : {false, true}) {
        SCOPED_TRACE(debugging);
        office.utility.internalConfig["DEBUG_TDD"] = debugging ? 1 : 0;
        service.requests.clear();
        const std::optional<KeywordStream> stream = source.Load(client, true);
        EXPECT_EQ(stream.has_value(), debugging);
        EXPECT_EQ(service.requests.size(), debugging ? 0U : 1U);
    }
    ASSERT_EQ(desk.prompts.questions.size(), 1U);
    EXPECT_EQ(desk.prompts.questions[0], "Use TDD Debug");
}

TEST_F(QuebecDownload, UsingTheStoredDocumentSendsAndStoresNothing) {
    // Nothing is stored yet, so this load goes to the service and sets up the ones below.
    ASSERT_TRUE(source.Load(client, true));
    service.requests.clear();

    EXPECT_TRUE(source.Load(client, true));
    EXPECT_EQ(answers.offered, DataSource::Stored);
    EXPECT_TRUE(source.Load(client, false));
    EXPECT_TRUE(service.requests.empty());
    EXPECT_EQ(Events(AuditEvent::QuebecDataStored), 1);
    // Three loads make three conversions, because what is kept is the document and not the stream
    // made from it.
    EXPECT_EQ(transfer.converted.size(), 3U);

    answers.source = std::nullopt;
    EXPECT_EQ(source.Load(client, true), std::nullopt);
    EXPECT_EQ(desk.kernel.globals().rhsMode, RhsMode::None);
}

TEST_F(QuebecDownload, WithoutStoredDataAReloadLoadsNothing) {
    // With false and nothing stored, the load ends without turning to the service.
    EXPECT_EQ(source.Load(client, false), std::nullopt);
    EXPECT_EQ(desk.kernel.globals().rhsMode, RhsMode::None);
    EXPECT_TRUE(service.requests.empty());
}

TEST_F(QuebecDownload, AHostThatGivesNoReplyNeverShowsTheRequest) {
    service.fails = true;
    EXPECT_EQ(source.Load(client, true), std::nullopt);
    ASSERT_FALSE(desk.prompts.messages.empty());
    // The buffer still holds the request here, so showing it as a reply would put the access code
    // on the screen.
    EXPECT_THAT(desk.prompts.messages.back(), Not(HasSubstr("RIGHT1")));
    EXPECT_EQ(Stored(), "");
}

TEST_F(QuebecDownload, MarkupInTheCodeIsNeverSent) {
    // Placed in the request as typed, this would close the code's element early and open a second
    // Sin.
    answers.code = "A</AccessCode><Sin>1";
    EXPECT_EQ(source.Load(client, true), std::nullopt);
    EXPECT_TRUE(service.requests.empty());
    EXPECT_EQ(desk.taxReturn().values(15670).text(), "OLD999");
}

TEST_F(QuebecDownload, TheServiceOpensOnItsDay) {
    office.utility.internalConfig.erase("EfileTestMode");
    office.clock.Set({2026, 2, 22, 23, 59, 0});
    EXPECT_EQ(source.Load(client, true), std::nullopt);
    EXPECT_THAT(desk.prompts.messages.back(), HasSubstr("February 23, 2026"));
    EXPECT_TRUE(service.requests.empty());
    // One minute later, at midnight, the same source goes through.
    office.clock.Set({2026, 2, 23, 0, 0, 0});
    EXPECT_TRUE(source.Load(client, true));
}

}  // namespace
}  // namespace korvan::test
