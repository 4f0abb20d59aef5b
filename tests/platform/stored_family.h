// An office with the Roy family in 2025: Anne (10), Luc (11) and their child Zoé (12).
#pragma once

#include <gmock/gmock.h>

#include "support/platform/test_office.h"

namespace korvan::test {

// The constructor commits the family and leaves it loaded in family, so a test can change it
// through member() and compare with stored(), which opens the file anew and sees what was
// committed.
class StoredFamily : public testing::Test {
protected:
    static constexpr FlatError kOk = FlatError::None;

    StoredFamily() {
        EXPECT_EQ(family->LoadWithCreate(10, 2025), kOk);
        Add(*family, 10, ClientType::Head, "Roy", "Anne");
        Add(*family, 11, ClientType::Spouse, "Roy", "Luc");
        Add(*family, 12, ClientType::HeadDependant, "Roy", "Zo\xE9");
        EXPECT_EQ(family->Commit(), kOk);
    }

    // The record is 150 bytes: 4 for the number, 4 spaces, two names padded with spaces to 30
    // each, and 82 zeros.
    static Bytes Permanent(int clientId, std::string_view last, std::string_view first) {
        return ByteWriter()
            .i32(clientId)
            .text("", 4, ' ')
            .text(last, 30, ' ')
            .text(first, 30, ' ')
            .zeros(82)
            .take();
    }
    // The status starts at offset 14 and the stream at offset 20, after 14 + 4 + 2 bytes.
    static Bytes Year(StatusWord status, std::string_view stream = {}) {
        return ByteWriter().zeros(14).u32(status).zeros(2).bytes(AsBytes(stream)).take();
    }
    static void Add(CFamFile& file, int clientId, ClientType type, std::string_view last,
                    std::string_view first) {
        file.AddMember(clientId, type).WriteRec(rec::Permanent, 0, Permanent(clientId, last, first));
    }

    // A family of one, or the first member of a family in another year.
    void AddHead(int clientId, std::string_view last, std::string_view first, int year = 2025) {
        const auto file = office.flat.NewFamFile();
        EXPECT_EQ(file->LoadWithCreate(clientId, year), kOk);
        Add(*file, clientId, ClientType::Head, last, first);
        EXPECT_EQ(file->Commit(), kOk);
    }

    // clientId must be a member of the loaded family: the pointer that GetMemberById gives is
    // followed here at once.
    CFamMemAllData& member(int clientId) { return *family->GetMemberById(clientId); }
    // What someone who opens the file now would read.
    RecordData stored(int clientId, int type, int plan = 0) {
        return office.flat.OpenFamFile(10, 2025)->GetClientRec(clientId, type, plan);
    }

    // Declared first because clients and family are made from it; being destroyed last, it
    // outlives both.
    TestOffice office;
    ClientDatabase& clients = office.flat.database();
    std::unique_ptr<CFamFile> family = office.flat.NewFamFile();
};

}  // namespace korvan::test
