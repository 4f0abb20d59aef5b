/*
 * Passes AnswerQuebecTaxData a request in a string that the call overwrites with its answer, and
 * checks that string against the document and code files put in a temporary folder.
 */
#include <gmock/gmock.h>

#include "host/quebec_service.h"
#include "platform/files.h"
#include "support/platform/temporary_folder.h"

namespace korvan::test {
namespace {

using testing::HasSubstr;

void Write(const std::filesystem::path& path, std::string_view text) {
    ASSERT_TRUE(
        WriteWholeFile(path, ByteSpan(reinterpret_cast<const std::uint8_t*>(text.data()), text.size())));
}

TEST(QuebecService, OnlyTheRightPairGetsTheDocument) {
    TemporaryFolder folder;
    Write(folder.path() / "046454286.xml", "<Document/>");
    // The stored code ends in a newline and the request's does not, yet the two must match.
    Write(folder.path() / "046454286.code", "QC7H2M\n");

    // The files are named 046454286 and the first request says 46454286, so a number without its
    // leading zero must still find them.
    const struct {
        std::string request;
        bool delivered;
    } cases[] = {
        {"<Sin>46454286</Sin><AccessCode>QC7H2M</AccessCode><NoCasDessai></NoCasDessai>", true},
        {"<Sin>46454286</Sin><AccessCode>QC7H2X</AccessCode><NoCasDessai></NoCasDessai>", false},
        {"<Sin>46454286</Sin><AccessCode></AccessCode><NoCasDessai></NoCasDessai>", false},
        {"<Sin>193456787</Sin><AccessCode>QC7H2M</AccessCode>", false},
        {"<Sin>../046454286</Sin><AccessCode>QC7H2M</AccessCode>", false},
        {"no request", false},
    };
    for (const auto& [request, delivered] : cases) {
        std::string buffer = request;
        // A refusal also returns 0, so only the buffer tells it from a delivery.
        EXPECT_EQ(AnswerQuebecTaxData(folder.path(), buffer), 0) << request;
        if (delivered)
            EXPECT_EQ(buffer, "<Document/>") << request;
        else
            EXPECT_THAT(buffer, HasSubstr("CombinaisonNasCodeTelechargementInvalide</CodeRetour>"))
                << request;
    }
}

TEST(QuebecService, AnUnreadableAnswerLeavesTheRequest) {
    TemporaryFolder folder;
    // With no .code file beside the document, the call must fail and keep the request.
    Write(folder.path() / "046454286.xml", "<Document/>");
    std::string buffer = "<Sin>46454286</Sin><AccessCode>QC7H2M</AccessCode>";
    EXPECT_NE(AnswerQuebecTaxData(folder.path(), buffer), 0);
    EXPECT_EQ(buffer, "<Sin>46454286</Sin><AccessCode>QC7H2M</AccessCode>");
}

}  // namespace
}  // namespace korvan::test
