// A corporation stored by an older version opens in today's form, and keeps it through saves.
#include <gmock/gmock.h>

#include "host/command_line.h"
#include "platform/family_file.h"
#include "records/stream/record_headers.h"
#include "support/host/desk.h"

namespace korvan::test {
namespace {

constexpr int kCorporation = 1;

// What version 3800 stored: a business number without its account, and the answer that now has a section.
void StoreAsVersion3800(LocalPlatform& platform) {
    const int familyId = platform.flat.database().GetFileId(kCorporation).value();
    const auto family = platform.flat.NewFamFile();
    ASSERT_EQ(family->LoadWithCreate(familyId, 2024), FlatError::None);
    CFamMemAllData* member = family->GetMemberById(kCorporation);
    ASSERT_NE(member, nullptr);
    std::optional<PermRecord> permanent =
        PermRecord::Decode(family->GetClientRec(kCorporation, rec::Permanent).bytes);
    ASSERT_TRUE(permanent);
    permanent->header.writerVersion = 3800;
    permanent->header.idNumber = "046454286";
    KeywordStream stream;
    for (const KeywordStream::Entry record : permanent->stream)
        stream.Append(record.keyword, record.keyword == 20030 ? "046454286" : record.text);
    stream.Append(27024, "1");
    permanent->stream = stream;
    member->WriteRec(rec::Permanent, 0, permanent->Encode());
    ASSERT_EQ(family->Commit(), FlatError::None);
}

TEST(Journey, AnOldCorporationFileOpensInTodaysFormAndConvertsOnce) {
    Desk desk({.type = ReturnType::T2, .year = 2024});
    StoreAsVersion3800(desk.platform());
    desk.Open(kCorporation);
    EXPECT_EQ(desk.Values({20030, 29078}), "20030=046454286RC0001 29078=1");

    const std::string name =
        "Ebenisterie Rivard et Filles, fabricants des meubles sur mesure, d'escaliers et de boiseries "
        "architecturales pour les residences et les commerces inc.";
    ASSERT_EQ(name.size(), 150U);
    // The number is complete, but the checks warn about it; this preparer wants only errors shown on a save.
    desk.doc().diagWarnMode = DiagWarnMode::ErrorsOnly;
    desk.Type("<Ctrl+F>Name<Return>" + name + "<Ctrl+S>");
    EXPECT_EQ(desk.Values({102}), "102='" + name + "'");
    EXPECT_FALSE(desk.doc().isModified());

    for (int reopening = 0; reopening < 2; ++reopening) {
        desk.Restart();
        desk.Open(kCorporation);
        EXPECT_EQ(desk.Values({102, 20030, 29078}), "102='" + name + "' 20030=046454286RC0001 29078=1");
        desk.doc().diagWarnMode = DiagWarnMode::ErrorsOnly;
        desk.Type("<Ctrl+S>");
        EXPECT_FALSE(desk.doc().isModified());
    }
}

}  // namespace
}  // namespace korvan::test
