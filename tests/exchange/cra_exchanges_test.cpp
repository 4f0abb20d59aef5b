#include <gmock/gmock.h>

#include "editor/updates/keyword_updates.h"
#include "exchange/cra/cra_exchanges.h"
#include "exchange/cra/cra_storage.h"
#include "platform/batch_progress.h"
#include "platform/files.h"
#include "support/editor/preparer.h"
#include "support/records/stored_client.h"

namespace korvan::test {
namespace {

using testing::AllOf;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

constexpr int kDaniel = 1;
constexpr int kPriya = 2;
constexpr int kRivard = 1;
// The SIN 046-454-286 loses its leading zero as a number. Written with it, the literal would be
// octal, where 8 is not a digit.
const std::string kDanielKey = MakeTaxpayerKey(46454286);
const std::string kPriyaKey = MakeTaxpayerKey(46454294);

class Progress final : public CBatchProgressDlg {
public:
    // Lines arrive in the ANSI code page and are kept as UTF-8, so the tests can compare them with
    // their own literals.
    void PostToLog(std::string_view line) override { log.emplace_back(AnsiToUtf8(line)); }
    void CheckForMessages() override {}
    bool IsCancelled() const override { return cancelled; }
    void SetCancelled(bool value) override { cancelled = value; }
    void Reset(int) override {}
    void Init(std::string_view, int) override {}
    void NextBatchTransaction() override {}
    void InitAtomicProgressBar(int) override {}
    void AdvanceAtomicProgressBar() override {}
    void FillAtomicProgressBar() override {}
    void ClearStatusLines() override {}
    void TransactionStatusMessage(std::string_view, int) override {}

    std::vector<std::string> log;
    bool cancelled = false;
};

// The preparer checks the rows given and signs in.
class SignIn final : public CraServiceDialogs {
public:
    // The ids are copied because a span does not own them. The list is replaced at each call and
    // left alone when the window is not shown, so a test that expects no window must clear it
    // first.
    std::optional<CraIndividualsChoice> ChooseIndividuals(CraService, int,
                                                          std::span<const int> clientIds) override {
        offered.assign(clientIds.begin(), clientIds.end());
        return individuals;
    }
    std::optional<CraCorporationChoice> ChooseCorporation(CraCorporationKind, int) override {
        // Each answer is handed out once: the first call gets corporation, and later calls get
        // corporationAfter, which is empty by default and so acts as a cancelled sign-in. A test
        // that runs a second exchange must set corporation again.
        return std::exchange(corporation, corporationAfter);
    }
    // A deque keeps references to its elements valid when another is added at the end, so a window
    // handed out earlier survives the opening of the next one.
    CBatchProgressDlg& OpenProgressWindow() override { return windows.emplace_back(); }

    std::vector<int> offered;  // the listed clients that the sign-in window shows
    std::optional<CraIndividualsChoice> individuals;
    std::optional<CraCorporationChoice> corporation;
    std::optional<CraCorporationChoice> corporationAfter;
    std::deque<Progress> windows;
};

class Service final : public GovernmentServices {
public:
    int SendCraRequest(GovernmentMessageId, CraWebServiceRequest&) override { return kFailed; }
    // Notes what was sent before answering. The response is filled in even when result reports a
    // failure, so it is for the caller to go by the result.
    int SendCraDownload(GovernmentMessageId message, CraDownloadRequest& request) override {
        messages.push_back(message);
        keys.push_back(request.serviceKey);
        tokens.push_back(request.token);
        request.response = response;
        return result;
    }
    int SendRqTaxData(std::string&) override { return kFailed; }

    std::string response;
    int result = 0;
    std::vector<GovernmentMessageId> messages;
    std::vector<std::string> keys;
    std::vector<std::string> tokens;
};

// The element name is used for both the opening and the closing tag. Return code 20 marks the
// answers that the tests expect to be accepted; the refusal test swaps it for 58.
std::string Envelope(std::string_view element, std::string_view body) {
    return fmt::format(
        "<?xml version=\"1.0\" encoding=\"utf-8\"?><soapenv:Envelope xmlns:soapenv=\"s\">"
        "<soapenv:Body><ns2:{0} xmlns:ns2=\"urn:t\"><ns2:ReturnCode>20</ns2:ReturnCode>{1}"
        "</ns2:{0}></soapenv:Body></soapenv:Envelope>",
        element, body);
}

// One manifest line says whether the answer holds data for a client: DATA goes with an item
// further on, NO_DATA stands alone.
std::string Line(const std::string& key, std::string_view result) {
    return fmt::format(
        "<ns2:ManifestLine><ns2:ReferencedIndividualTaxpayerIdentifier>{}</"
        "ns2:ReferencedIndividualTaxpayerIdentifier><ns2:ResultCode>{}</ns2:ResultCode>"
        "</ns2:ManifestLine>",
        key, result);
}

// The summary is escaped XML, so a test can see it decoded in the log and escaped again in the
// page. The padding lands in the note and serves to make the item as long as a test needs.
std::string NoticeFor(const std::string& key, std::string_view padding = {}) {
    return "<ns2:NoticeOfAssessmentItem><ns2:IndividualTaxpayerIdentifier>" + key +
           "</ns2:IndividualTaxpayerIdentifier><ns2:AssessmentSummaryText xml:lang=\"en\">Assessed &lt;as "
           "filed&gt; &amp; refunded.</ns2:AssessmentSummaryText><ns2:AssessmentDate>2026-04-21</"
           "ns2:AssessmentDate><ns2:BalanceOwingAmount>-412.50</ns2:BalanceOwingAmount><ns2:Note>" +
           std::string(padding) + "</ns2:Note></ns2:NoticeOfAssessmentItem>";
}

// Daniel has a manifest line and an item, Priya only a NO_DATA line, so one answer covers both
// outcomes.
std::string Notices(std::string_view padding = {}) {
    return Envelope("GetNOAResponse", "<ns2:NoticeOfAssessment><ns2:Manifest>" + Line(kDanielKey, "DATA") +
                                          Line(kPriyaKey, "NO_DATA") +
                                          "</ns2:Manifest><ns2:NoticeOfAssessmentData>" +
                                          NoticeFor(kDanielKey, padding) +
                                          "</ns2:NoticeOfAssessmentData></ns2:NoticeOfAssessment>");
}

std::string TaxData() {
    return Envelope(
        "GetTDDEFileResponse",
        "<ns2:EFileTaxDataDelivery><ns2:Manifest>" + Line(kDanielKey, "DATA") + Line(kPriyaKey, "NO_DATA") +
            "</ns2:Manifest><ns2:EFileTaxData><ns2:EFileIndividualIncomeTaxDataItem>"
            "<ns2:IndividualTaxpayerIdentifier>" +
            kDanielKey +
            "</ns2:IndividualTaxpayerIdentifier><ns2:T4Slip><ns2:EmployerName>Clinic</ns2:EmployerName>"
            "<ns2:EmploymentIncomeAmount>68400.00</ns2:EmploymentIncomeAmount></ns2:T4Slip>"
            "</ns2:EFileIndividualIncomeTaxDataItem></ns2:EFileTaxData></ns2:EFileTaxDataDelivery>");
}

class CraExchange : public testing::Test {
protected:
    // Daniel is stored first because Priya joins his family as spouse, which puts both in the
    // family file numbered 1. The sign-in choice names them by SIN without the leading zero, as
    // 46454286 for 046-454-286.
    CraExchange() {
        StoreClient(pat.office, "102=Whitfield 103=Daniel 107=046-454-286 1016='12 Main St' 1017=Ottawa",
                    {.number = kDaniel});
        StoreClient(pat.office, "102=Whitfield 103=Priya 107=046-454-294",
                    {.number = kPriya, .kind = NewClientKind::Spouse, .familyId = kDaniel});
        pat.office.context.services = &service;
        dialogs.individuals =
            CraIndividualsChoice{{kDaniel, kPriya}, {"46454286", "46454294"}, "secret-token"};
    }

    // Both clients are read from Daniel's family file, so the client number only picks the member.
    RecordData Stored(int client, int record) const {
        return pat.office.flat.OpenFamFile(kDaniel, 2025)->GetClientRec(client, record);
    }
    // Keeps the two storing events in trail order and skips the rest, so that unrelated entries do
    // not disturb the expected counts.
    std::vector<AuditEvent> Events() const {
        std::vector<AuditEvent> events;
        for (const AuditEntry& entry : pat.office.flat.AuditTrail())
            if (entry.event == AuditEvent::NoticeStored || entry.event == AuditEvent::CraDataStored)
                events.push_back(entry.event);
        return events;
    }
    std::vector<std::filesystem::path> Pages() const {
        std::vector<std::filesystem::path> pages;
        const auto folder = pat.office.flat.FamilyFilePath(kDaniel, 2025).parent_path() / "noa-adc";
        std::error_code error;
        // The error code makes a folder that does not exist yield an empty list instead of an
        // exception, which is how a test sees that no page was made.
        for (const auto& entry : std::filesystem::directory_iterator(folder, error))
            pages.push_back(entry.path());
        return pages;
    }
    // Reads the newest window, so it needs an exchange that has opened one: back() on an empty
    // deque is undefined.
    const std::vector<std::string>& Log() const { return dialogs.windows.back().log; }

    Preparer pat;
    KeywordUpdates updates{pat.doc};
    SignIn dialogs;
    Service service;
    CraExchanges exchanges{pat.doc.kernel(), dialogs};
};

TEST_F(CraExchange, NoticesAreStoredRenderedAndBecomeKeywordsOnTheNextOpening) {
    service.response = Notices();
    ASSERT_TRUE(exchanges.ProcessNoaResponse(kDaniel, {}));

    EXPECT_EQ(service.messages, std::vector{WM_KWED_CRANOADOWNLOAD});
    EXPECT_EQ(service.keys, std::vector<std::string>{"SIM-NOA-PROD-0000000000000000000"});
    // Daniel's SIN is logged with hyphens and his summary decoded, while Priya, who has no notice,
    // is listed by her bare number.
    EXPECT_THAT(Log(), AllOf(Contains("SUCCESS"), Contains("Client: 046-454-286"),
                             Contains("Assessed <as filed> & refunded."), Contains("- 46454294")));
    EXPECT_THAT(Log(), Not(Contains(HasSubstr("secret-token"))));

    EXPECT_THAT(AsText(Stored(kDaniel, cra_rec::Notice).bytes), HasSubstr("<ns2:BalanceOwingAmount>-412.50"));
    // A client without data still gets a record, built around her key, and it counts as a stored
    // notice in the audit trail below.
    EXPECT_THAT(AsText(Stored(kPriya, cra_rec::Notice).bytes), HasSubstr(kPriyaKey));
    EXPECT_TRUE(Stored(kDaniel, cra_rec::NoticeForm).present());
    EXPECT_THAT(Events(), testing::ElementsAre(AuditEvent::NoticeStored, AuditEvent::NoticeStored));

    const std::vector<std::filesystem::path> pages = Pages();
    ASSERT_EQ(pages.size(), 1);
    // The name ends with the surname, the first name, the last three digits of the SIN and the tax
    // year: 046-454-286 in 2025 gives 286_2025. Priya has no notice to show, so there is one page.
    EXPECT_THAT(pages.front().filename().string(), testing::EndsWith("-Whitfield_Daniel_286_2025.htm"));
    const std::string page = std::string(AsText(*ReadWholeFile(pages.front())));
    // The text was decoded on the way in and must be escaped again for HTML, otherwise "<as
    // filed>" would be taken for a tag and vanish from the page.
    EXPECT_THAT(page,
                AllOf(HasSubstr("Assessed &lt;as filed&gt; &amp; refunded."), Not(HasSubstr("<as filed>"))));

    ASSERT_TRUE(pat.Open(kDaniel));
    // The service's date 2026-04-21 becomes 21-04-2026, day first, while the amount keeps its
    // sign.
    EXPECT_THAT(pat.Values({17601, 17602, 17605}),
                AllOf(HasSubstr("17601=21-04-2026"), HasSubstr("17602=-412.50"), HasSubstr("17605=")));
}

TEST_F(CraExchange, AMarkedClientTheUserMayNotSeeIsNeitherShownNorAskedFor) {
    constexpr int kHidden = 42;
    StoreClient(pat.office, "102=Stone 103=Ada 107=046-454-302 106=ZZ", {.number = kHidden});
    ASSERT_TRUE(pat.office.flat.database().SetRestricted(kHidden, true));
    service.response = Notices();
    // A mixed selection goes ahead with the visible client alone instead of being refused as a
    // whole.
    ASSERT_TRUE(exchanges.GetMarkedNOA(std::vector{kDaniel, kHidden}));
    EXPECT_THAT(dialogs.offered, ElementsAre(kDaniel));

    // The earlier list has to go, or the check below would find Daniel still in it.
    dialogs.offered.clear();
    EXPECT_FALSE(exchanges.GetMarkedNOA(std::vector{kHidden}));
    EXPECT_FALSE(exchanges.GetMarkedTDDData(std::vector{kHidden}));
    EXPECT_THAT(dialogs.offered, IsEmpty());
    // The one message belongs to the mixed selection; the two selections with nobody visible sent
    // none.
    EXPECT_EQ(service.messages.size(), 1U);
}

TEST_F(CraExchange, TheNoticeOfTheOpenClientReachesItWhenItIsOpenedAgain) {
    ASSERT_TRUE(pat.Open(kDaniel));
    // This value is typed before the download and must survive it, so both it and the notice are
    // looked for after reopening.
    ASSERT_TRUE(pat.Put(13150, "10.00"));
    service.response = Notices();
    ASSERT_TRUE(exchanges.ProcessNoaResponse(kDaniel, {}));
    // The open client does not change under the preparer's hands, although the notice is already
    // stored.
    EXPECT_EQ(pat.Values({17602}), "");

    ASSERT_TRUE(pat.Reopen());
    EXPECT_THAT(pat.Values({13150, 17602}), AllOf(HasSubstr("13150=10.00"), HasSubstr("17602=-412.50")));
    EXPECT_THAT(AsText(Stored(kDaniel, cra_rec::Notice).bytes), HasSubstr("-412.50"));
}

TEST_F(CraExchange, AResponseThatFailsStoresNothing) {
    // An empty answer and one cut off after its first tag both end as FAILED.
    for (const std::string& response : {std::string(), std::string("<soapenv:Envelope>")}) {
        service.response = response;
        EXPECT_FALSE(exchanges.ProcessNoaResponse(kDaniel, {}));
        EXPECT_EQ(Log().back(), "FAILED");
    }
    // A refusal names no client: the log says what it means and whose data it kept out.
    service.response = Notices().replace(Notices().find(">20<"), 4, ">58<");
    // The answer's code was changed from 20 to 58. Searching with the angle brackets finds the
    // code itself and not the 20 at the start of a year, and both strings have the same four
    // characters.
    EXPECT_FALSE(exchanges.ProcessNoaResponse(kDaniel, {}));
    const std::vector<std::string> log = Log();
    // Only the last six lines matter here. The iterators come from the local copy, so they belong
    // to the same vector.
    EXPECT_THAT(std::vector(log.end() - 6, log.end()),
                testing::ElementsAre(
                    "The service answered with the return code 58.",
                    "The CRA does not let this representative see the data of a client of the request.",
                    "FAILED", "Nothing was stored for the clients of the refused request:",
                    "   #1  Whitfield, Daniel  046-454-286", "   #2  Whitfield, Priya  046-454-294"));
    EXPECT_TRUE(Stored(kDaniel, cra_rec::Notice).absent());
    EXPECT_THAT(Events(), IsEmpty());
    EXPECT_THAT(Pages(), IsEmpty());
}

TEST_F(CraExchange, ANoticeThatCannotBeStoredLeavesNoPartOfIt) {
    pat.office.faults.commits = true;
    service.response = Notices();
    // The result is true although nothing was saved: it tells that an answer came and was handled,
    // and failures for single clients go to the prompts and the log.
    EXPECT_TRUE(exchanges.ProcessNoaResponse(kDaniel, {}));
    // The fault is lifted before the checks, which open the family file and the client again.
    pat.office.faults.commits = false;
    EXPECT_THAT(pat.prompts.messages, Contains(HasSubstr("client with SIN \"46454286\" could not be saved")));
    EXPECT_THAT(Log(), Contains(HasSubstr("client with SIN \"46454286\" could not be saved")));
    EXPECT_TRUE(Stored(kDaniel, cra_rec::Notice).absent());
    EXPECT_TRUE(Stored(kDaniel, cra_rec::NoticeForm).absent());
    EXPECT_THAT(Events(), IsEmpty());
    EXPECT_THAT(Pages(), IsEmpty());
    const auto unfinished = pat.office.folder() / "T1" / "unfinished";
    std::error_code error;
    // Either outcome will do, no folder or an empty one; what may not remain is a page prepared
    // for a notice that was dropped.
    EXPECT_TRUE(!std::filesystem::exists(unfinished, error) || std::filesystem::is_empty(unfinished, error));
    ASSERT_TRUE(pat.Open(kDaniel));
    EXPECT_EQ(pat.Values({17601, 17602}), "");
}

// The page is prepared in the type's unfinished folder. When it cannot be prepared there, or not written,
// no part of the notice is stored, and the preparer is told so; a file in the folder's place keeps every
// client of the type from everyone, and is named.
TEST_F(CraExchange, ANoticeWhosePageCannotBeStagedLeavesNoPartOfIt) {
    const std::filesystem::path unfinished = pat.office.folder() / "T1" / "unfinished";
    // Each row pairs a way to block the staging with the words the preparer must see. The first
    // puts a file where the folder belongs. The second makes a folder with the name of the page,
    // so the page alone cannot be written.
    const struct {
        std::function<void()> make;
        std::string told;
    } faults[] = {
        {[&] { ASSERT_TRUE(WriteWholeFile(unfinished, AsBytes("not a folder"))); },
         "The folder of unfinished changes " + unfinished.string() + " cannot be read"},
        {[&] { ASSERT_TRUE(WriteWholeFile(unfinished / "page-1-2025-1.htm" / "in the way", AsBytes("x"))); },
         "client with SIN \"46454286\" could not be saved"},
    };
    // With Daniel alone in the request, exactly one message can be expected in each round.
    dialogs.individuals = CraIndividualsChoice{{kDaniel}, {"46454286"}, "secret-token"};
    service.response = Notices();
    for (const auto& [fault, told] : faults) {
        SCOPED_TRACE(told);
        std::filesystem::remove_all(unfinished);
        fault();
        // Messages of the previous round are taken away, so the exact match below sees only this
        // one's.
        pat.prompts.TakeShown();
        EXPECT_TRUE(exchanges.ProcessNoaResponse(kDaniel, {}));
        EXPECT_THAT(pat.prompts.messages, ElementsAre(HasSubstr(told)));
        // The obstacle goes before the records are read, because a file in the folder's place
        // would keep the clients from being opened.
        std::filesystem::remove_all(unfinished);
        EXPECT_TRUE(Stored(kDaniel, cra_rec::Notice).absent());
        EXPECT_TRUE(Stored(kDaniel, cra_rec::NoticeForm).absent());
        EXPECT_THAT(Events(), IsEmpty());
        EXPECT_THAT(Pages(), IsEmpty());
    }
    std::filesystem::remove_all(unfinished);
    ASSERT_TRUE(pat.Open(kDaniel));
    EXPECT_EQ(pat.Values({17601, 17602}), "");
}

TEST_F(CraExchange, ACancelledSignInOrAFailedRequestSendsOrLogsNothing) {
    dialogs.individuals.reset();
    EXPECT_FALSE(exchanges.ProcessNoaResponse(kDaniel, {}));
    EXPECT_THAT(service.messages, IsEmpty());

    dialogs.individuals = CraIndividualsChoice{{kDaniel}, {"46454286"}, "secret-token"};
    service.result = GovernmentServices::kFailed;
    EXPECT_FALSE(exchanges.ProcessNoaResponse(kDaniel, {}));
    // The window was opened, but a request that failed in sending leaves no line in it, unlike a
    // bad answer, which logs FAILED.
    EXPECT_THAT(Log(), IsEmpty());
}

// What an earlier exchange left in the status bar, such as a sign-in that was cancelled, gives way to how
// the next one that was signed in to ended.
TEST_F(CraExchange, TheStatusBarSaysHowTheLastExchangeEnded) {
    const std::string cancelled = "The CRA sign-in was cancelled: nothing was downloaded.";
    std::string& shown = pat.office.host.statusText;
    shown = cancelled;
    // Copied before the reset, so the same sign-in can be given back for the next exchange.
    const CraIndividualsChoice signedIn = *dialogs.individuals;
    dialogs.individuals.reset();
    EXPECT_FALSE(exchanges.ProcessNoaResponse(kDaniel, {}));
    EXPECT_EQ(shown, cancelled) << "nobody signed in";

    dialogs.individuals = signedIn;
    service.response = TaxData();
    ASSERT_TRUE(exchanges.ProcessAutoFillResponse(kDaniel, {}));
    // An exchange that went through replaces the text planted above; the failed one below replaces
    // it in turn.
    EXPECT_EQ(shown, "The data was downloaded from the CRA.");

    service.result = GovernmentServices::kFailed;
    EXPECT_FALSE(exchanges.ProcessNoaResponse(kDaniel, {}));
    EXPECT_EQ(shown, "Nothing was downloaded from the CRA.");
}

TEST_F(CraExchange, ANoticeTooLargeToStoreIsRefusedAndTold) {
    // The note alone is as long as the longest item allowed, so the tags around it push the item
    // over the limit whatever that limit is.
    service.response = Notices(std::string(kLongestStoredItem, 'x'));
    EXPECT_TRUE(exchanges.ProcessNoaResponse(kDaniel, {}));
    EXPECT_THAT(pat.prompts.messages,
                Contains(HasSubstr("Unable to retrieve data from client with SIN \"46454286\"")));
    EXPECT_TRUE(Stored(kDaniel, cra_rec::Notice).absent());
    EXPECT_THAT(Events(), testing::ElementsAre(AuditEvent::NoticeStored));  // Priya's no-data item
}

TEST_F(CraExchange, TaxDataIsStoredWithItsDownloadDate) {
    service.response = TaxData();
    ASSERT_TRUE(exchanges.ProcessAutoFillResponse(kDaniel, {}));
    EXPECT_EQ(service.messages, std::vector{WM_KWED_CRADATADOWNLOAD});
    // The answer contains no DownloadDate, so the date was added while storing.
    EXPECT_THAT(AsText(Stored(kDaniel, cra_rec::TaxData).bytes),
                AllOf(HasSubstr("<ns2:DownloadDate>2026-03-15</ns2:DownloadDate>"), HasSubstr("68400.00")));
    EXPECT_THAT(AsText(Stored(kPriya, cra_rec::TaxData).bytes), HasSubstr(kPriyaKey));
    const auto family = pat.office.flat.OpenFamFile(kDaniel, 2025);
    // The same date is also kept as a variable named for the tax year, day first. It is checked on
    // Priya to show that a client without data gets it too.
    EXPECT_EQ(family->GetVarValue(kPriya, "cratdd2025"), "15-03-2026");
    EXPECT_THAT(Events(), testing::ElementsAre(AuditEvent::CraDataStored, AuditEvent::CraDataStored));
}

TEST_F(CraExchange, AStoreThatFailsIsToldAndNotAudited) {
    pat.office.faults.commits = true;
    service.response = TaxData();
    EXPECT_TRUE(exchanges.ProcessAutoFillResponse(kDaniel, {}));
    pat.office.faults.commits = false;
    // The failure on the first client does not end the work: the second is tried as well and has a
    // message of her own.
    EXPECT_THAT(pat.prompts.messages,
                AllOf(Contains(HasSubstr("client with SIN \"46454286\" could not be saved")),
                      Contains(HasSubstr("client with SIN \"46454294\" could not be saved"))));
    EXPECT_TRUE(Stored(kDaniel, cra_rec::TaxData).absent());
    EXPECT_THAT(Events(), IsEmpty());
}

TEST_F(CraExchange, TaxDataIsNotAskedForBeforeTheServiceOpens) {
    // One hour before the opening day begins, which tests the boundary closely. The refusal comes
    // before anything is sent.
    pat.office.clock.Set({.year = 2026, .month = 2, .day = 8, .hour = 23});
    EXPECT_FALSE(exchanges.ProcessAutoFillResponse(kDaniel, {}));
    EXPECT_THAT(pat.prompts.messages, Contains(HasSubstr("available for use as of Monday February 9, 2026")));
    EXPECT_THAT(service.messages, IsEmpty());
}

// One answer carries both the return lines and the assessment, so the tests can show that each
// kind of exchange stores its own part and leaves the other. The number is the nine digits without
// the RC0001 suffix.
std::string CorporationAnswer(std::string_view number) {
    return Envelope(
        "GetCorporationDataResponse",
        fmt::format("<ns2:Manifest><ns2:ReferencedIdentificationNumber>{}</"
                    "ns2:ReferencedIdentificationNumber><ns2:ResultCode>DATA</ns2:ResultCode>"
                    "</ns2:Manifest><ns2:T2ReturnData><ns2:ReturnLine><ns2:LineNumber>300"
                    "</ns2:LineNumber><ns2:Amount>125000.00</ns2:Amount></ns2:ReturnLine>"
                    "</ns2:T2ReturnData><ns2:CorrespondenceData><ns2:AssessmentDate>2026-06-02"
                    "</ns2:AssessmentDate><ns2:BalanceOwingAmount>1840.00</ns2:BalanceOwingAmount>"
                    "</ns2:CorrespondenceData>",
                    number));
}

class CorporationExchange : public testing::Test {
protected:
    CorporationExchange() {
        StoreClient(pat.office, "102='Rivard / Fils inc.' 20010=31-12-2025 20030=123456782RC0001",
                    {.number = kRivard});
        pat.office.context.services = &service;
        // SignIn hands this choice out once, which is enough for the tests that run a single
        // exchange.
        dialogs.corporation = CraCorporationChoice{"123456782RC0001", "secret-token"};
    }
    RecordData Stored(int record) const {
        return pat.office.flat.OpenFamFile(kRivard, 2025)->GetClientRec(kRivard, record);
    }

    Preparer pat{{.type = ReturnType::T2}};
    KeywordUpdates updates{pat.doc};
    SignIn dialogs;
    Service service;
    CraExchanges exchanges{pat.doc.kernel(), dialogs};
};

TEST_F(CorporationExchange, ANoticeIsStoredShownAndBecomesKeywords) {
    service.response = CorporationAnswer("123456782");
    ASSERT_TRUE(exchanges.GetMarkedNOA(std::vector{kRivard}));
    EXPECT_EQ(service.keys, std::vector<std::string>{"SIM-T2-PROD-00000000000000000000"});
    // A notice exchange keeps the correspondence and drops the return data, and the tax data
    // record stays untouched.
    EXPECT_THAT(AsText(Stored(cra_rec::Notice).bytes),
                AllOf(HasSubstr("<ns2:CorrespondenceData>"), Not(HasSubstr("T2ReturnData"))));
    EXPECT_TRUE(Stored(cra_rec::TaxData).absent());

    const auto folder = pat.office.flat.FamilyFilePath(kRivard, 2025).parent_path() / "noa-adc";
    // The empty braces become a default directory_iterator, which is the end of the walk. Without
    // an error code, a missing folder throws and fails the test.
    const std::vector<std::filesystem::directory_entry> pages{std::filesystem::directory_iterator(folder),
                                                              {}};
    ASSERT_EQ(pages.size(), 1);
    // The slash in the company's name cannot be part of a file name and turns into an underscore.
    // After the nine digits comes the year end, 31-12-2025, written as 31122025.
    EXPECT_THAT(pages.front().path().filename().string(),
                testing::EndsWith("-Rivard _ Fils inc._123456782_31122025.htm"));

    ASSERT_TRUE(pat.Open(kRivard));
    // From 2026-06-02 the keyword must read 02-06-2026: the second of June, day first.
    EXPECT_THAT(pat.Values({28901, 28902}), AllOf(HasSubstr("28901=02-06-2026"), HasSubstr("28902=1840.00")));
}

TEST_F(CorporationExchange, AStoreThatFailsIsToldAndShowsNoNotice) {
    pat.office.faults.commits = true;
    service.response = CorporationAnswer("123456782");
    EXPECT_TRUE(exchanges.GetMarkedNOA(std::vector{kRivard}));
    pat.office.faults.commits = false;
    EXPECT_THAT(pat.prompts.messages,
                Contains(HasSubstr("corporation with business number \"123456782\" could not be saved")));
    EXPECT_TRUE(Stored(cra_rec::Notice).absent());
    std::error_code error;
    // Not even the folder for pages may appear when the notice was not saved.
    EXPECT_FALSE(std::filesystem::exists(
        pat.office.flat.FamilyFilePath(kRivard, 2025).parent_path() / "noa-adc", error));
}

TEST_F(CorporationExchange, ANoticeWhosePageCannotBeStagedIsNotStored) {
    const std::filesystem::path unfinished = pat.office.folder() / "T2" / "unfinished";
    // Any existing folder has to go first, as a file cannot be written over a folder.
    std::filesystem::remove_all(unfinished);
    ASSERT_TRUE(WriteWholeFile(unfinished, AsBytes("not a folder")));
    service.response = CorporationAnswer("123456782");
    EXPECT_TRUE(exchanges.GetMarkedNOA(std::vector{kRivard}));
    // A file in the folder's place keeps every corporation from everyone, and is named.
    EXPECT_THAT(pat.prompts.messages,
                ElementsAre(HasSubstr("The folder of unfinished changes " + unfinished.string())));
    // The file is removed before the reads below, which need the corporation to open again.
    std::filesystem::remove(unfinished);
    EXPECT_TRUE(Stored(cra_rec::Notice).absent());
    ASSERT_TRUE(pat.Open(kRivard));
    EXPECT_EQ(pat.Values({28901, 28902}), "");
}

TEST_F(CorporationExchange, DataForAnotherCorporationIsNeverStored) {
    service.response = CorporationAnswer("999999998");
    // The sign-in was for 123456782 and the answer names 999999998. The mismatch fails the whole
    // exchange and is logged with the number received.
    EXPECT_FALSE(exchanges.GetMarkedTDDData(std::vector{kRivard}));
    EXPECT_THAT(dialogs.windows.back().log, Contains("Wrong client data received: 999999998"));
    EXPECT_TRUE(Stored(cra_rec::TaxData).absent());

    service.response = CorporationAnswer("123456782");
    // The refused exchange has used up the sign-in choice, so it is set again; otherwise this
    // second exchange would find the dialog cancelled.
    dialogs.corporation = CraCorporationChoice{"123456782RC0001", "secret-token"};
    ASSERT_TRUE(exchanges.GetMarkedTDDData(std::vector{kRivard}));
    // Here the selection runs the other way from a notice: the return data is kept and the
    // correspondence left out.
    EXPECT_THAT(AsText(Stored(cra_rec::TaxData).bytes),
                AllOf(HasSubstr("<ns2:T2ReturnData>"), Not(HasSubstr("CorrespondenceData"))));
}

}  // namespace
}  // namespace korvan::test
