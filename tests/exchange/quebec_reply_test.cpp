/*
 * Checks the text of a tax data request and the judging of its reply: how the request is built,
 * which access codes and paths are recognised, when a document counts as whole for its year, and
 * which warning a reply earns. The two constants at the top tie the tests together. The request is
 * the builder's expected output and also the judge's input, and the document is the sample that
 * counts as complete for 2025.
 */
#include <gmock/gmock.h>

#include "exchange/comparison/member_document.h"
#include "exchange/quebec/quebec_reply.h"

namespace korvan::test {
namespace {

// The empty last element matches the empty third argument of the builder: the tag pair is written
// even when there is nothing to put in it.
constexpr std::string_view kRequest =
    "<Sin>46454286</Sin><AccessCode>A1B2C3</AccessCode><NoCasDessai></NoCasDessai>";
constexpr std::string_view kDocument2025 =
    "<s:Envelope><ns1:ObtenirDonneesFiscalesCitoyenPrepResult>...</"
    "ns1:ObtenirDonneesFiscalesCitoyenPrepResult>"
    "</s:Envelope>";

TEST(QuebecReply, TheRequestNamesTheNumberWithoutSeparators) {
    EXPECT_EQ(BuildRqTaxDataRequest(46454286, "A1B2C3", ""), kRequest);
    // The code is placed between tags as it stands. Markup in it would end its element early and
    // add a second number, and an ampersand would start an entity.
    EXPECT_FALSE(IsSendableAccessCode("A1</AccessCode><Sin>1"));
    EXPECT_FALSE(IsSendableAccessCode("A&amp;"));
    EXPECT_TRUE(IsSendableAccessCode("A1B2C3"));
    EXPECT_TRUE(IsLocalDocumentPath("C:\\tdd\\reply.xml"));
    EXPECT_TRUE(IsLocalDocumentPath("/home/pat/reply.xml"));
    EXPECT_FALSE(IsLocalDocumentPath("A1B2C3"));
}

// The year picks the element name that is looked for: ObtenirDonneesFiscalesCitoyenPrepResult in
// the rows for 2019 and 2025, DonneesFiscalesCitoyen for 2018, DossierFiscal for 2017. An opening
// tag without its closing one is not enough.
TEST(QuebecReply, ADocumentIsCompleteByTheNamesOfItsYear) {
    const struct {
        int year;
        std::string_view document;
        bool complete;
    } cases[] = {
        {2025, kDocument2025, true},
        {2019, "<ObtenirDonneesFiscalesCitoyenPrepResult></ObtenirDonneesFiscalesCitoyenPrepResult>", true},
        {2025, "<ns1:ObtenirDonneesFiscalesCitoyenPrepResult>cut", false},
        {2018, "<a:DonneesFiscalesCitoyen/></a:DonneesFiscalesCitoyen>", true},
        // Up to 2017 only the prefixed form can be recognised.
        {2017, "<DossierFiscal></DossierFiscal>", false},
        {2017, "<x:<DossierFiscal></x:</DossierFiscal>", true},
        {2025, "", false},
    };
    for (const auto& [year, document, complete] : cases)
        EXPECT_EQ(IsCompleteQuebecDocument(document, year), complete) << year << " " << document;
}

// The reply text is weighed before the result number. Message 60544 gives 59443 although a whole
// document follows it, and 60174 gives 59447 although the result is 1. With the bare document the
// result decides: 0 is accepted, 1 gives 907.
TEST(QuebecReply, TheFirstRefusalDecides) {
    const struct {
        std::string reply;
        int result;
        int warning;
    } cases[] = {
        {"<CodeRetour>DeclarationDejaTransmise</CodeRetour><CodeMessage>60541</CodeMessage>", 0, 910},
        {"<CodeRetour>CombinaisonNasCodeTelechargementInvalide</CodeRetour>", 0, 911},
        {"<CodeMessage>60544</CodeMessage>" + std::string(kDocument2025), 0, 59443},
        {"<CodeMessage>60174</CodeMessage>", 1, 59447},
        {std::string(kDocument2025), 0, 0},
        {std::string(kDocument2025), 1, 907},
    };
    for (const auto& [reply, result, warning] : cases) {
        const QuebecReplyVerdict verdict = JudgeQuebecReply(kRequest, reply, result, 2025);
        EXPECT_EQ(verdict.warning, warning) << reply;
        EXPECT_EQ(verdict.accepted, warning == 0) << reply;
    }
}

TEST(QuebecReply, AnUnacceptedReplyIsShownCutAndTheRequestNever) {
    const std::string longReply = "<Erreur>" + std::string(2000, 'x');
    // The opening tag takes 8 characters, so the 1024 that are shown are the tag and 1016 of the
    // 2000 letters.
    EXPECT_EQ(JudgeQuebecReply(kRequest, longReply, 0, 2025).shownReply, longReply.substr(0, 1024));
    EXPECT_EQ(JudgeQuebecReply(kRequest, "File does not exist", 0, 2025).shownReply, "File does not exist");

    // A reply equal to the request holds the number and the access code, so nothing of it is
    // shown, though warning 907 is still given.
    const QuebecReplyVerdict untouched = JudgeQuebecReply(kRequest, kRequest, -1, 2025);
    EXPECT_EQ(untouched.warning, 907);
    EXPECT_EQ(untouched.shownReply, "");
    EXPECT_EQ(JudgeQuebecReply(kRequest, "", 0, 2025).shownReply, "");
}

TEST(QuebecReply, DeclarationsBecomeBlanksOfTheirLength) {
    std::string document =
        R"(<?xml version="1.0" encoding="utf-8"?><a/><?xml version="1.0" encoding="utf-8"?>)";
    BlankXmlDeclarations(document);
    // Each declaration is 38 characters long, and the second one is blanked as well as the first.
    // Keeping the length leaves the element between them at its old offset.
    EXPECT_EQ(document, std::string(38, ' ') + "<a/>" + std::string(38, ' '));
}

}  // namespace
}  // namespace korvan::test
