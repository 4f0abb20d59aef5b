/*
 * Checks the text helpers behind the CRA exchange, from finding a namespace prefix and decoding
 * entities to building update packages and document paths. The string helpers are tested on plain
 * text. The stream and path tests need a TestOffice and its desk, and the stream test puts
 * CapturedUpdates where the update library would be, so that the package can be inspected after
 * the commit.
 */
#include <gmock/gmock.h>

#include "exchange/cra/cra_text.h"
#include "kernel/catalogue/keywords.h"
#include "kernel/text/sha256.h"
#include "platform/files.h"
#include "platform/update.h"
#include "support/records/stored_client.h"

namespace korvan::test {
namespace {

using testing::Each;
using testing::ElementsAre;
using testing::SizeIs;

TEST(CraText, PrefixesAreFoundOnlyInTheFormTheServicesWrite) {
    struct Case {
        std::string_view text;
        std::string_view prefix;
    };
    // The prefix has to be ns and one or two digits, and the name must end at a bracket or a
    // blank: ns123 and xs fail the first rule, ManifestLine the second.
    constexpr Case kCases[] = {
        {"<a><ns2:Manifest>", "ns2:"},
        {"<a><ns12:Manifest>", "ns12:"},
        {"<a><ns2:Manifest count=\"1\">", "ns2:"},
        {"<a><Manifest>", ""},
        {"<a><xs:Manifest>", ""},
        {"<a><ns123:Manifest>", ""},
        {"<a><ns2:ManifestLine>", ""},
    };
    for (const Case& c : kCases) {
        LogLines log;
        EXPECT_EQ(FindNamespacePrefix(c.text, "Manifest", &log, Language::English), c.prefix) << c.text;
        EXPECT_EQ(log.size(), c.prefix.empty() ? 1 : 0);
    }
    LogLines french;
    std::ignore = FindNamespacePrefix("<a/>", "Manifest", &french, Language::French);
    EXPECT_THAT(french, ElementsAre("Format XML invalide"));
}

TEST(CraText, OnlyTheUpperCaseEntitiesOfTheTableAreDecoded) {
    // The expected text is split after E9 because a hexadecimal escape takes in all the
    // hexadecimal digits that follow, and the next letter is an e. Entity 92 comes out as a plain
    // apostrophe.
    EXPECT_EQ(DecodeCharacterEntities("Ren&#xE9;e&#xC9;&#x92;s"),
              "Ren\xE9"
              "e\xC9's");
    EXPECT_EQ(DecodeCharacterEntities("&#xe9; &#233; &#xE4; &#x;"), "&#xe9; &#233; &#xE4; &#x;");
    // An unfinished entity is copied as it is and must not swallow the valid one right behind it.
    EXPECT_EQ(DecodeCharacterEntities("&#x&#xE8;"), "&#x\xE8");
}

TEST(CraText, TheTaxpayerKeyHashesTheNumberWithoutLeadingZeros) {
    std::string expected = Sha256HexOfString("46454286");
    for (char& c : expected)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(MakeTaxpayerKey(46454286), expected);
    // Differs from the first number by one trailing zero, so dropping zeros at the wrong end would
    // make the two keys equal.
    EXPECT_NE(MakeTaxpayerKey(46454286), MakeTaxpayerKey(464542860));
}

TEST(CraText, LogLinesBreakAfterABlankOrElseAtTheWidth) {
    std::string words;
    while (words.size() < 200)
        words += "word ";
    const LogLines lines = WrapForLog(words, kLogWidth);
    EXPECT_THAT(lines, Each(SizeIs(testing::Le(kLogWidth))));
    for (std::size_t i = 0; i + 1 < lines.size(); ++i)
        EXPECT_TRUE(lines[i].ends_with(' ')) << lines[i];
    EXPECT_EQ(fmt::to_string(fmt::join(lines, "")), words);
    // Without a blank the cut falls at the full width: 160 becomes 78, 78 and 4.
    EXPECT_THAT(WrapForLog(std::string(160, 'x'), kLogWidth), ElementsAre(SizeIs(78), SizeIs(78), SizeIs(4)));
}

class CapturedUpdates final : public UpdateLibrary {
public:
    std::optional<std::vector<UpdatePackage>> ReadUpdateBuffer(ByteSpan) const override { return {}; }
    Bytes WriteUpdateBuffer(std::span<const UpdatePackage>) const override { return {}; }
    bool DeliverClientUpdate(const UpdatePackage& package) override {
        delivered.push_back(package);
        return true;
    }
    std::optional<std::string> GetMappingVariable_FileLevel(std::string_view,
                                                            std::string_view) const override {
        return {};
    }
    std::vector<UpdatePackage> delivered;
};

TEST(CraText, AKeywordStreamBecomesOnePackageWithAGroupPerOccurrenceMarker) {
    TestOffice office;
    RecordsDesk desk(office);
    // The limit stands before any marker and so lands in a package group of its own. The second
    // marker, with the value 0, opens no new one: T4 joins the dividends under the slip. What
    // follows the end marker is dropped.
    const KeywordStream stream{{kw::RrspLimit, "6000.00 1"},
                               {kGroupStart, "1"},
                               {kw::Slip, "2 Bank"},
                               {kw::OtherDividends, "12.00"},
                               {kGroupStart, "0"},
                               {kw::T4, "100.00 Shop"},
                               {kGroupEnd, ""},
                               {0, "ignored"}};
    CapturedUpdates updates;
    kwUpdater updater(updates);
    ASSERT_TRUE(updater.StartClientUpdate(2025, 1, 1));
    ApplyKeywordStream(updater, stream.bytes(), desk.kernel.dictionary());
    ASSERT_TRUE(updater.CommitClientUpdate());

    ASSERT_THAT(updates.delivered, SizeIs(1));
    const std::vector<UpdateGroup>& groups = updates.delivered.front().groups;
    ASSERT_THAT(groups, SizeIs(2));
    EXPECT_THAT(groups[0].keywords,
                ElementsAre(UpdateKeyword{kw::RrspLimit, "6000.00 1", 0, UpdateMode::First}));
    // The slip's value is split at the blank: 2 becomes the code and Bank the key text.
    EXPECT_EQ(groups[1].groupKeyword, kw::Slip);
    EXPECT_EQ(groups[1].code, 2);
    EXPECT_EQ(groups[1].keyText, "Bank");
    EXPECT_EQ(groups[1].mode, UpdateMode::ByCode);
    EXPECT_THAT(groups[1].keywords,
                ElementsAre(UpdateKeyword{kw::OtherDividends, "12.00", 0, UpdateMode::First},
                            UpdateKeyword{kw::T4, "100.00 Shop", 0, UpdateMode::First}));
}

TEST(CraText, ADocumentPathLiesBesideTheFamilyFileAndNeverLeavesItsFolder) {
    TestOffice office;
    const int jane = StoreClient(office, "102=Doe 103=Jane 107=046-454-007");
    const int slash = StoreClient(office, "102=../../etc 103=a/b 107=046-454-286");
    const int longName = StoreClient(office, "102=" + std::string(30, 'L') + " 103=" + std::string(30, 'G'));
    RecordsDesk desk(office);
    // The client whose family is opened and the client the document is for are passed apart, so
    // that a test can make them disagree. When they do, there is no path.
    const auto pathOf = [&](int client, std::string_view folder, int asClient) {
        const std::unique_ptr<CFamFile> family = office.flat.OpenFamFile(client, 2025);
        return BuildClientDocumentPath(desk.kernel, client, *family->GetMemberById(client), asClient, folder,
                                       ".cor");
    };
    const std::filesystem::path family = office.flat.FamilyFilePath(jane, 2025);
    EXPECT_EQ(pathOf(jane, "cor-file", jane),
              family.parent_path() / "cor-file" / (family.stem().string() + "-Doe_Jane_007_2025.cor"));
    EXPECT_EQ(pathOf(jane, "cor-file", slash), std::nullopt);

    const std::optional<std::filesystem::path> safe = pathOf(slash, "noa-adc", slash);
    ASSERT_TRUE(safe);
    // Slashes in the names turn into underscores, so the dots no longer climb folders and the file
    // stays directly under noa-adc.
    EXPECT_EQ(safe->parent_path(), office.flat.FamilyFilePath(slash, 2025).parent_path() / "noa-adc");
    EXPECT_THAT(safe->filename().string(), testing::EndsWith("-.._.._etc_a_b_286_2025.cor"));

    // A folder of 200 characters and two names of 30 make the path too long, which gives no path
    // rather than a shortened one.
    const std::string deep = std::string(200, 'd');
    EXPECT_EQ(pathOf(longName, deep, longName), std::nullopt);
}

}  // namespace
}  // namespace korvan::test
