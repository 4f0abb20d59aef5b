/*
 * Checks both ends of a transfer: reading a downloaded document from disk into one line of text,
 * and building the parameters that are sent. The tests work in a TestOffice, whose folder takes
 * the files they write and whose setup holds the slip limit, while a RecordsDesk on top of it
 * supplies the kernel. ReadDownloadedDocumentFile may use its output string for a message when it
 * fails, so the tests look at that string after each failed call.
 */
#include <gmock/gmock.h>

#include "exchange/cra/transfer_params.h"
#include "platform/files.h"
#include "support/records/stored_client.h"

namespace korvan::test {
namespace {

using testing::HasSubstr;

class TransferParams : public testing::Test {
protected:
    std::filesystem::path Write(std::string_view name, std::string_view text) {
        const std::filesystem::path path = office.folder() / name;
        EXPECT_TRUE(WriteWholeFile(path, AsBytes(text)));
        return path;
    }
    // Blanks are kept, because the expected texts can depend on them.
    std::string Compact(std::string text) {
        std::erase_if(text, [](char c) { return c == '\n' || c == '\r' || c == '\t'; });
        return text;
    }

    // The desk is built from the office, so the office must be declared first. Members are made in
    // this order and destroyed in reverse.
    TestOffice office;
    RecordsDesk desk{office};
};

TEST_F(TransferParams, ALocalDocumentIsReadFromItsFirstTagOnOneLine) {
    const std::filesystem::path file = Write("answer.xml", "\xEF\xBB\xBF junk <a>\r\n\t<b>x</b>\r\n</a>\n");
    std::string output;
    ASSERT_TRUE(ReadDownloadedDocumentFile(desk.kernel, 19, "\"" + PathText(file) + "\"", output, 200));
    // The byte order mark and the text before the first tag are gone, and one blank is left where
    // a line end and a tab stood. The path was also given in quotes, which are not taken as part
    // of the name.
    EXPECT_EQ(output, "<a> <b>x</b></a>");

    EXPECT_FALSE(
        ReadDownloadedDocumentFile(desk.kernel, 19, PathText(office.folder() / "none.xml"), output, 200));
    EXPECT_EQ(output, "File does not exist");

    output = "untouched";
    // The result would be only 16 characters long, yet a size of 100 is refused, and then not even
    // a message is written to the output.
    EXPECT_FALSE(ReadDownloadedDocumentFile(desk.kernel, 19, PathText(file), output, 100));
    EXPECT_EQ(output, "untouched");
}

TEST_F(TransferParams, ADocumentThatStillDoesNotFitFailsInsteadOfBeingCut) {
    // The document is 307 characters, against a size of 200.
    const std::filesystem::path file = Write("large.xml", "<a>" + std::string(300, 'x') + "</a>");
    std::string output;
    EXPECT_FALSE(ReadDownloadedDocumentFile(desk.kernel, 19, PathText(file), output, 200));
    EXPECT_EQ(output, "buff too short");
}

TEST_F(TransferParams, AStoredItemIsReducedUnderTheIdsOfItsOwnMember) {
    // The open file and client get other numbers than the item's member, so the 7 and 8 expected
    // below can come only from the arguments.
    office.context.currentFileId = 99;
    office.context.currentClientId = 98;
    EXPECT_EQ(
        Compact(BuildStoredItemParams(desk.kernel, 400000, {"Roy", "Anne"}, 7, 8)),
        "<Params><data-path>" + PathText(office.folder() / "T1" / "2025" / "afr-prd" / "") +
            "</data-path><GivenName>Anne</GivenName><LastName>Roy</LastName><FileId>7</FileId>"
            "<ClientId>8</ClientId><MaxBufferSize>393210</MaxBufferSize><DocumentSize>400000</DocumentSize>"
            "<MaxT5008>500</MaxT5008><LastName>Roy</LastName><GivenName>Anne</GivenName></Params>");
    EXPECT_THAT(BuildComparisonParams(desk.kernel, TransferSection::QuebecTaxData, "01", 12, std::nullopt),
                HasSubstr("<MaxReleve18>500</MaxReleve18>"));
    // The province is two characters, right-aligned, whatever the header held.
    for (const auto& [province, expected] :
         {std::pair<std::string_view, std::string_view>{"01", "<prov>01</prov>"},
          {"6", "<prov> 6</prov>"},
          {"123", "<prov>12</prov>"}})
        EXPECT_THAT(BuildComparisonParams(desk.kernel, TransferSection::AutoFill, province, 12, std::nullopt),
                    HasSubstr(std::string(expected)))
            << province;
}

TEST_F(TransferParams, TheSlipLimitIsTheSetupsFromItsFirstYear) {
    ASSERT_TRUE(office.setup.WriteNumber<std::int32_t>(2480, 120));
    EXPECT_EQ(TransferSlipLimit(desk.kernel, TransferSection::AutoFill), 120);
    EXPECT_EQ(TransferSlipLimit(desk.kernel, TransferSection::QuebecTaxData), 120);

    TestOffice earlier({.year = 2023});
    ASSERT_TRUE(earlier.setup.WriteNumber<std::int32_t>(2480, 120));
    RecordsDesk earlierDesk(earlier);
    EXPECT_EQ(TransferSlipLimit(earlierDesk.kernel, TransferSection::AutoFill), 120);
    // Both offices hold 120 in the same setup item. For 2023 the Quebec section does not take it
    // yet and stays at 500, while the other section already does.
    EXPECT_EQ(TransferSlipLimit(earlierDesk.kernel, TransferSection::QuebecTaxData), 500);
}

}  // namespace
}  // namespace korvan::test
