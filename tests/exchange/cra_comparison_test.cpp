/*
 * Exercises the loading of CRA tax data for comparison, with scripted dialogs and a transfer that
 * records what it is given. Each test puts a document in the client's CRA record or in a file on
 * disk, calls Load, then compares the result with what the transfer, the prompts and the stored
 * record show. With true, Load may first ask where the data should come from; with false it goes
 * on with what is stored. The corporation tests also look at the cor-file folder and its page.
 */
#include <gmock/gmock.h>

#include "exchange/comparison/member_document.h"
#include "exchange/cra/cra_comparison.h"
#include "exchange/cra/cra_exchanges.h"
#include "platform/files.h"
#include "support/exchange/one_amount_transfer.h"
#include "support/records/stored_client.h"

namespace korvan::test {
namespace {

using testing::HasSubstr;

constexpr int kCraDataRecord = 19;

// The preparer cancels every CRA dialog.
struct Cancelling final : CraServiceDialogs {
    // Counting before refusing lets a test tell a sign-in that was cancelled from one that was
    // never opened.
    std::optional<CraIndividualsChoice> ChooseIndividuals(CraService, int, std::span<const int>) override {
        ++asked;
        return std::nullopt;
    }
    std::optional<CraCorporationChoice> ChooseCorporation(CraCorporationKind, int) override {
        ++asked;
        return std::nullopt;
    }
    // There is no window to return by reference, so an exchange that went on after a cancelled
    // sign-in would fail its test here.
    CBatchProgressDlg& OpenProgressWindow() override { throw std::logic_error("no exchange gets this far"); }
    int asked = 0;
};

struct Answers final : DownloadDialogs {
    std::optional<DataSource> AskQuebecSource(DataSource) override { return std::nullopt; }
    std::optional<DataSource> AskCraSource(ReturnType, DataSource preset) override {
        offered = preset;
        return source;
    }
    std::optional<QuebecAccess> AskQuebecAccess(const QuebecAccess&) override { return std::nullopt; }
    std::optional<std::filesystem::path> ChooseDownloadedDocument() override { return file; }

    std::optional<DataSource> source = DataSource::Stored;
    // Stays empty until AskCraSource runs, so an empty value shows that the question was not put.
    std::optional<DataSource> offered;
    std::optional<std::filesystem::path> file;
};

class CraComparison : public testing::Test {
protected:
    explicit CraComparison(ReturnType type = ReturnType::T1,
                           std::string_view values = "102=Roy 103=Anne 107=146-454-286")
        : office({.type = type}) {
        office.context.transfer = &transfer;
        client = StoreClient(office, values);
        desk.Open(client);
        // A load that gives nothing is expected to turn this mode to None, which could not be seen
        // if the mode were not set first.
        desk.kernel.globals().rhsMode = RhsMode::CraTaxData;
    }

    // Reads through a newly opened family file instead of the desk's. The client must exist in the
    // 2025 file, since the member found is dereferenced at once. The opened file is a temporary
    // that lasts until ReadMemberDocument has returned.
    std::string Stored() {
        return ReadMemberDocument(*office.flat.OpenFamFile(client, 2025)->GetMemberById(client),
                                  kCraDataRecord);
    }
    // ASSERT_TRUE leaves only this helper: after a failed store the calling test still runs on,
    // with the failure recorded.
    void Store(std::string_view document) {
        ASSERT_TRUE(
            StoreMemberDocument(office.flat, desk.records.family(), client, kCraDataRecord, document));
    }

    // Members are initialised in this order and later ones are built from earlier ones: desk needs
    // office, exchanges needs desk and sign_in, and source needs all of desk, exchanges and
    // answers.
    TestOffice office;
    OneAmountTransfer transfer;
    int client = 0;
    RecordsDesk desk{office};
    Cancelling sign_in;
    CraExchanges exchanges{desk.kernel, sign_in};
    Answers answers;
    CraTaxDataSource source{desk.records, exchanges, answers};
};

TEST_F(CraComparison, TheStoredAnswerIsConvertedWithoutARequest) {
    Store(
        "<?xml version=\"1.0\" "
        "encoding=\"utf-8\"?><IndividualIncomeTaxDataItem>T4</IndividualIncomeTaxDataItem>");
    const std::optional<KeywordStream> stream = source.Load(client, true);
    ASSERT_TRUE(stream);
    EXPECT_EQ(ReadStreamKeywordText(*stream, 13150), "1234.56");
    EXPECT_EQ(answers.offered, DataSource::Stored);
    EXPECT_EQ(sign_in.asked, 0);
    ASSERT_EQ(transfer.converted.size(), 1U);
    // The stored text began with an XML declaration; it has to be gone by the time the document is
    // converted.
    EXPECT_THAT(transfer.converted[0], testing::Not(HasSubstr("<?xml")));

    EXPECT_TRUE(source.Load(client, false));
    EXPECT_EQ(sign_in.asked, 0);
}

TEST_F(CraComparison, ACancelledSignInLoadsNothingAndKeepsTheStoredAnswer) {
    const std::string item = "<IndividualIncomeTaxDataItem>old</IndividualIncomeTaxDataItem>";
    Store(item);
    answers.source = DataSource::FetchAgain;
    EXPECT_EQ(source.Load(client, true), std::nullopt);
    EXPECT_EQ(sign_in.asked, 1);
    EXPECT_EQ(desk.kernel.globals().rhsMode, RhsMode::None);
    EXPECT_EQ(Stored(), item);
    // A cancelled fetch does not fall back on the old answer, even though that is still stored.
    EXPECT_TRUE(transfer.converted.empty());
}

// A corporation's answer has no size limit, so neither has what is read back.
TEST_F(CraComparison, AStoredAnswerIsReadWhateverItsSize) {
    const std::string item =
        "<IndividualIncomeTaxDataItem>" + std::string(400'000, 'x') + "</IndividualIncomeTaxDataItem>";
    Store(item);
    EXPECT_TRUE(source.Load(client, false));
    // The tags take 29 and 30 characters, so one preparation of 400,059 bytes is expected; a cut
    // at some buffer size would show here.
    EXPECT_THAT(transfer.prepared, testing::ElementsAre(item.size()));
    ASSERT_EQ(transfer.converted.size(), 1U);
    // Only an interactive load tells of the slips that went to a file.
    EXPECT_TRUE(desk.prompts.messages.empty());
    EXPECT_TRUE(source.Load(client, true));
    EXPECT_THAT(desk.prompts.messages.back(), HasSubstr("T5008 slip data must be entered manually"));
}

TEST_F(CraComparison, WithoutAnAnswerOfItsKindAReloadLoadsNothing) {
    Store("<CorporationTaxDataItem>a corporation's</CorporationTaxDataItem>");
    // The client is an individual and the stored root element is a corporation's, so the document
    // counts as no answer.
    EXPECT_EQ(source.Load(client, false), std::nullopt);
    EXPECT_EQ(desk.kernel.globals().rhsMode, RhsMode::None);
    EXPECT_EQ(answers.offered, std::nullopt);
}

TEST_F(CraComparison, ADocumentOnThisComputerTakesThePlaceOfADownload) {
    office.utility.internalConfig["DEBUG_TDD"] = 1;
    answers.file = office.folder() / "answer.xml";
    const std::string document = "<IndividualIncomeTaxDataItem>file</IndividualIncomeTaxDataItem>";
    ASSERT_TRUE(WriteWholeFile(*answers.file, Bytes(document.begin(), document.end())));
    EXPECT_TRUE(source.Load(client, true));
    EXPECT_EQ(sign_in.asked, 0);
    // Nothing was stored beforehand, so this text can only have come from the file, which the load
    // also saved.
    EXPECT_EQ(Stored(), document);
}

class CraCorporationComparison : public CraComparison {
protected:
    // The single quotes hold together values that contain spaces.
    CraCorporationComparison()
        : CraComparison(ReturnType::T2, "102='Bois Franc' 20030='123456789 RC 0001'") {}
};

TEST_F(CraCorporationComparison, EachLoadWritesTheCorFileAndItsPage) {
    Store("<CorporationTaxDataItem>data</CorporationTaxDataItem>");
    const std::optional<KeywordStream> stream = source.Load(client, false);
    ASSERT_TRUE(stream);
    ASSERT_EQ(transfer.pages.size(), 1U);
    EXPECT_THAT(transfer.pages[0], HasSubstr("<SchId>100</SchId>"));
    EXPECT_THAT(transfer.pages[0], HasSubstr("<LineID>0010</LineID>"));
    EXPECT_THAT(transfer.parameters[0], HasSubstr("<K28856>"));
    EXPECT_THAT(transfer.parameters[1], HasSubstr("<JSONPATH>$.DOTCORBASE64</JSONPATH>"));

    std::vector<std::filesystem::path> written;
    // Only entries directly inside cor-file count. Their order on disk is unspecified, hence the
    // unordered match below.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(office.folder()))
        if (entry.path().parent_path().filename() == "cor-file")
            written.push_back(entry.path().extension());
    EXPECT_THAT(written, testing::UnorderedElementsAre(".cor", ".htm"));
}

TEST_F(CraCorporationComparison, ACorFileThatCannotBeWrittenIsSaidAndTheKeywordsStillCome) {
    Store("<CorporationTaxDataItem>data</CorporationTaxDataItem>");
    ASSERT_TRUE(source.Load(client, false));
    std::optional<std::filesystem::path> folder;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(office.folder()))
        if (entry.path().filename() == "cor-file")
            folder = entry.path();
    ASSERT_TRUE(folder);
    // Removal waits until the walk is over, so the iterator never steps through a folder that is
    // gone. A plain file then takes the folder's name, and nothing can be created beneath it.
    std::filesystem::remove_all(*folder);
    ASSERT_TRUE(WriteWholeFile(*folder, Bytes{'x'}));

    EXPECT_TRUE(source.Load(client, false));
    EXPECT_THAT(desk.prompts.messages, testing::Contains("File Open Failed."));
    // The one page is from the first load; the second made none and still returned its keywords.
    EXPECT_EQ(transfer.pages.size(), 1U);
}

TEST_F(CraCorporationComparison, OnlyAFailedPageFailsTheLoad) {
    Store("<CorporationTaxDataItem>data</CorporationTaxDataItem>");
    transfer.corValue = std::nullopt;
    EXPECT_TRUE(source.Load(client, false));
    // With a value present again, the page status is the only thing left to fail the load.
    transfer.corValue = "MTAwHUExCjAwMTAxMjMuNDUdMgpFT0QK";
    transfer.pageStatus = 3;
    EXPECT_EQ(source.Load(client, false), std::nullopt);
}

}  // namespace
}  // namespace korvan::test
