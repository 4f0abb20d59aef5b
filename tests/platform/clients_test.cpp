/*
 * Exercises client numbers, family files, the client database and family locks against a temporary
 * office. Most tests start from a stored family, numbered 10 with members 10, 11 and 12 in 2025,
 * change it through the flat-file layer, then look at the results by several routes: the database,
 * the files on disk, review tags and the vault. A second workstation on the same folder, called a
 * colleague here, stands for concurrent use. Order matters within a test, since later steps often
 * reuse numbers that earlier ones freed or occupied. The lock tests set up their own office, and
 * one of them forks a process.
 */
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "platform/files.h"
#include "platform/local/family_store.h"
#include "platform/local/unfinished_changes.h"
#include "stored_family.h"

namespace korvan::test {
namespace {

class Clients : public StoredFamily {
protected:
    // Reduces a listing to its client numbers in the order returned, so that one comparison checks
    // the selection, the order and the absence of repeated rows.
    std::vector<int> List(const ClientQuery& query) {
        const std::vector<ClientListRow> rows = clients.ListClients(query).value();
        std::vector<int> numbers;
        for (const ClientListRow& row : rows)
            numbers.push_back(row.client.clientId);
        return numbers;
    }
};

TEST_F(Clients, TheDatabaseFollowsTheLatestSavedRecord) {
    // The literal is split after \xFB because A, B, 1 and 2 are hex digits too: written in one
    // piece, they would be read as part of the escape.
    Bytes permanent = ByteWriter()
                          .bytes(Permanent(11, "Roy", "Luc"))
                          .i16(12833)
                          .bytes(AsBytes("\xFB"
                                         "AB12\xF1! "))
                          .take();
    // The fields are overwritten in place at fixed offsets and padded with spaces; the padding is
    // not part of the value, so the four bytes here are expected back as the two letters MT.
    StoreTextAt(permanent, 4, 4, "MT", ' ');
    StoreTextAt(permanent, 82, 11, "046-454-286", ' ');
    // The date is stored day first: 09-02-1971 is expected below as the number 1971'02'09, that is
    // 19710209.
    StoreTextAt(permanent, 94, 16, "09-02-19712 1212", ' ');
    // The restriction is set before the commit, so finding it still true afterwards shows that
    // saving a record does not clear it.
    ASSERT_TRUE(clients.SetRestricted(11, true));
    member(11).WriteRec(rec::Permanent, 0, permanent);
    // With its top bit set the status does not fit a signed 32-bit integer, which checks that it
    // passes through the database unchanged.
    member(11).WriteRec(rec::Year, 0, Year(0x80000002));
    ASSERT_EQ(family->Commit(), kOk);

    const MemberIdentity expected{.clientId = 11,
                                  .name = std::string(LoadTextAt(permanent, 8, 60)),
                                  .account = "AB12",
                                  .officeCode = "MT",
                                  .restricted = true,
                                  .sin = 46'454'286,
                                  .birthDate = 1971'02'09,
                                  .province = 12,
                                  .kw702Code = 1,
                                  .language = Language::French};
    // The same identity must come out of the member's own record and out of the database row, or
    // the two would disagree on who the client is.
    EXPECT_EQ(member(11).identity(), expected);
    EXPECT_EQ(MemberIdentity(clients.GetZqDbRec(11).value()), expected);
    EXPECT_EQ(clients.GetSumRec(11, 2025)->yearStatus, 0x80000002);
    EXPECT_EQ(clients.FindSinDuplicates(46'454'286, 2), std::vector{11});
    // Zero must match nobody; otherwise clients stored without a number would all count as
    // duplicates of one another.
    EXPECT_EQ(clients.FindSinDuplicates(0, 2), std::vector<int>{});
    EXPECT_EQ(clients.FindClientIDsMatchingSinAndClientcode(46'454'286, "AB12", 10), std::vector{11});
    EXPECT_EQ(List({.search = "046-454-286"}), std::vector{11});
    // A search matches the leading digits of the number whatever separators are typed: "046 45" is
    // compared as 04645. The leading zero counts although the stored integer has lost it, so "046"
    // matches and "46" does not.
    for (const char* firstDigits : {"046", "0464", "046 45", "046-454-28"})
        EXPECT_EQ(List({.search = firstDigits}), std::vector{11}) << firstDigits;
    // "0464542860" has the right nine digits and one more, so a search longer than the number must
    // not match its beginning.
    for (const char* otherDigits : {"46", "0465", "0464542860"})
        EXPECT_EQ(List({.search = otherDigits}), std::vector<int>{}) << otherDigits;

    // A save for 2020 comes later in time but belongs to an older year than 2025, so the name in
    // the database stays that of the 2025 record.
    AddHead(10, "Maiden", "Anne", 2020);
    EXPECT_THAT(clients.GetZqDbRec(10)->name, testing::StartsWith("Roy"));
}

TEST_F(Clients, AreListedAndFoundWithoutRegardToCaseOrAccents) {
    AddHead(5, "\xC9mond", "Guy");
    AddHead(6, "de Villers", "Ann", 2024);
    // In plain byte order the lower-case d (0x64) and the accented capital (0xC9) would both sort
    // after R (0x52), and clients 6 and 5 would come last instead of first.
    EXPECT_EQ(List({}), (std::vector{6, 5, 10, 11, 12}));
    // By number the clients are 5, 6, 10, 11, 12; skipping one and taking two leaves 6 and 10.
    EXPECT_EQ(List({.order = ClientQuery::Order::Number, .offset = 1, .limit = 2}), (std::vector{6, 10}));
    EXPECT_EQ(List({.search = "emo"}), std::vector{5});
    EXPECT_EQ(List({.search = "roy, zoe"}), std::vector{12});
    EXPECT_EQ(List({.search = "11"}), std::vector{11});

    // Asking for a year does not filter the clients. Client 6 has a 2024 return only, so its row
    // is still there with a tax year of 0, while client 5 has its 2025 return filled in.
    const auto rows = clients.ListClients({.taxYear = 2025, .limit = 2}).value();
    EXPECT_EQ(rows.at(0).year.taxYear, 0);
    EXPECT_EQ(rows.at(1).year.taxYear, 2025);
}

TEST_F(Clients, NewNumbersFollowTheHighestThenFillGaps) {
    // The highest number in use is 12, so 13 is proposed although 1 to 9 are free.
    EXPECT_EQ(clients.GetNewClientNum(1, 99).number, 13);
    EXPECT_EQ(clients.GetNewClientNum(50, 99).number, 50);
    // Here 12 is also the end of the range, so nothing follows it and the search turns to the
    // gaps, the first of which is 8.
    EXPECT_EQ(clients.GetNewClientNum(8, 12).number, 8);
    EXPECT_EQ(clients.GetNewClientNum(10, 12).error, NewClientNumber::kRangeFull);
    EXPECT_EQ(clients.GetNewClientNum(9, 8).error, NewClientNumber::kBadRange);
    EXPECT_FALSE(clients.MakeNewZqDbRec(11, 11, ClientType::Head, ""));
}

TEST_F(Clients, AFamilyOutlivesItsHeadAndKeepsTheNumber) {
    AddHead(10, "Roy", "Anne", 2024);
    ASSERT_EQ(office.flat.DeleteClient(10), kOk);
    // The head was alone in the 2024 file, so that file goes with her; the 2025 file still has
    // members and stays under number 10.
    EXPECT_FALSE(clients.GetZqDbRec(10) || office.flat.OpenFamFile(10, 2024));
    EXPECT_EQ(office.flat.OpenFamFile(10, 2025)->GetFamilyHeadId(), 11);
    // No client has number 10 any more, but the family file does, so a new client given it would
    // collide with that file.
    EXPECT_EQ(clients.GetNewClientNum(10, 12).error, NewClientNumber::kRangeFull);

    ASSERT_EQ(office.flat.DeleteFamily(10), kOk);
    EXPECT_EQ(List({}), std::vector<int>{});
    // The family object was loaded before the deletion and still has its members in memory. Its
    // commit must report that the family is gone and must not bring the file back.
    member(11).WriteRec(rec::Year, 0, Year(2));
    EXPECT_EQ(family->Commit(), FlatError::NotFound);
    EXPECT_FALSE(FileExists(office.flat.FamilyFilePath(10, 2025)));
    // SQLite names a rollback journal by adding "-journal" to the database's file name, hence +=
    // on the path and not /, which would look inside a folder.
    EXPECT_FALSE(FileExists(office.flat.FamilyFilePath(10, 2025) += "-journal"));
}

TEST_F(Clients, DiscardingTouchesOneYear) {
    AddHead(10, "Roy", "Anne", 2026);
    ASSERT_EQ(office.flat.DiscardClient(10, 2026), kOk);
    ASSERT_EQ(office.flat.DiscardClient(12, 2025), kOk);
    // Client 12 leaves the list with its 2025 return, whereas client 10 loses 2026 only and is
    // still listed for 2025.
    EXPECT_EQ(List({}), (std::vector{10, 11}));
    EXPECT_FALSE(clients.GetSumRec(10, 2026));
    EXPECT_TRUE(stored(10, rec::Permanent).present());
}

TEST_F(Clients, RenumberingAHeadMovesEveryYearItsReferencesAndTheLock) {
    AddHead(10, "Roy", "Anne", 2024);
    Bytes spouse = Permanent(11, "Roy", "Luc");
    // Offset 68 of this record refers to another client by number. It has to follow when 10
    // becomes 500, or the record would point to nobody, or later to a stranger.
    StoreAt<std::int32_t>(spouse, 68, 10);
    member(11).WriteRec(rec::Permanent, 0, spouse);
    ASSERT_EQ(family->Commit(), kOk);
    ASSERT_TRUE(family->SetVarValue(10, "czqf", "2025"));
    // The lock belongs to the workstation that renumbers, so it does not stand in the way; it has
    // to move to 500 with the family, or the family would be left open to others under its new
    // number.
    const auto lock = office.flat.NewLockMgr();
    ASSERT_TRUE(lock->Lock(10));

    ASSERT_EQ(office.flat.RenumberClient(10, 500), kOk);
    ASSERT_EQ(office.flat.RenumberClient(12, 502), kOk);
    EXPECT_EQ(lock->lockedFamily(), 500);
    EXPECT_FALSE(office.flat.OpenFamFile(10, 2024) || office.flat.OpenFamFile(10, 2025));
    EXPECT_EQ(office.flat.OpenFamFile(500, 2024)->GetFamilyHeadId(), 500);
    // The object in memory was loaded as family 10, whose files are gone, so it is loaded again
    // under the new number.
    ASSERT_EQ(family->Load(500, 2025), kOk);
    // Comparing with a record made afresh for 502 shows that the client's number inside the record
    // was rewritten and that its other bytes stayed as they were.
    EXPECT_EQ(member(502).ReadRec(rec::Permanent).bytes, Permanent(502, "Roy", "Zo\xE9"));
    EXPECT_EQ(LoadAt<std::int32_t>(member(11).ReadRec(rec::Permanent).bytes, 68), 500);
    EXPECT_EQ(family->GetVarValue(500, "czqf"), "2025");
    // Client 11 was not renumbered itself, but its family was, so the file number kept for it has
    // to change too.
    EXPECT_EQ(clients.GetFileId(11), 500);
    EXPECT_TRUE(clients.GetSumRec(500, 2024));
}

// What is kept under a number beside the family files goes with it, so that whoever is given the number
// next finds none of it; what another client left under the new number refuses the change.
TEST_F(Clients, RenumberingTakesAlongWhatIsKeptUnderTheNumber) {
    const std::filesystem::path year = office.flat.FamilyFilePath(10, 2025).parent_path();
    // An ASSERT failing in here leaves only the lambda, not the test, and it needs a function that
    // returns nothing, which is why put gives no result.
    const auto put = [&](const std::filesystem::path& path, std::string_view text) {
        std::filesystem::create_directories(path.parent_path());
        ASSERT_TRUE(WriteWholeFile(path, AsBytes(text)));
    };
    // A file that is not there gives "(none)", so it cannot be mistaken for one that is there but
    // empty.
    const auto text = [](const std::filesystem::path& path) {
        const std::optional<Bytes> bytes = ReadWholeFile(path);
        return bytes ? std::string(AsText(*bytes)) : "(none)";
    };
    put(year / "webdata" / "10", "Roy family");
    put(year / "noa-adc" / "10-Roy_Anne_286_2025.htm", "notice");
    // The name starts with the digits 10 as well; only a match on the whole number up to the dash
    // leaves this file alone.
    put(year / "cor-file" / "100-Other_2025.cor", "another family's");
    // A year whose return was discarded has no family file, and keeps what was stored for it all the same.
    const std::filesystem::path discarded = year.parent_path() / "2023";
    put(discarded / "webdata" / "10", "Roy family in 2023");
    put(discarded / "noa-adc" / "10-Roy_Anne_286_2023.htm", "notice of 2023");
    const ReviewTagInfo anne{.clientId = 10, .familyId = 10, .taxYear = 2025};
    const ReviewTagInfo zoe{.clientId = 12, .familyId = 10, .taxYear = 2025};
    ASSERT_TRUE(office.platform.review.ReviewTags_Add(anne, {.text = "Anne"}) &&
                office.platform.review.ReviewTags_Add(zoe, {.text = "Zoe"}));
    LocalVault& vault = office.utility.vault();
    ASSERT_TRUE(vault.AddClientToDocVault(10, "Roy, Anne", vault.GetDocVaultDataDirectory()));

    ASSERT_EQ(office.flat.RenumberClient(10, 500), kOk);
    ASSERT_EQ(office.flat.RenumberClient(12, 502), kOk);
    AddHead(20, "Belanger", "Marc");
    // Number 10 is given out again at once, so anything left under it would now appear to belong
    // to this client.
    ASSERT_EQ(office.flat.RenumberClient(20, 10), kOk);
    EXPECT_EQ(text(year / "webdata" / "10"), "(none)");
    EXPECT_EQ(text(year / "webdata" / "500"), "Roy family");
    EXPECT_EQ(text(year / "noa-adc" / "500-Roy_Anne_286_2025.htm"), "notice");
    EXPECT_EQ(text(year / "cor-file" / "100-Other_2025.cor"), "another family's");
    EXPECT_EQ(text(discarded / "webdata" / "10"), "(none)");
    EXPECT_EQ(text(discarded / "webdata" / "500"), "Roy family in 2023");
    EXPECT_EQ(text(discarded / "noa-adc" / "500-Roy_Anne_286_2023.htm"), "notice of 2023");
    EXPECT_TRUE(office.platform.review.ReviewTags_ListForInfo(anne).empty());
    EXPECT_FALSE(vault.Find(10));
    EXPECT_EQ(vault.Find(500)->name, "Roy, Anne");
    EXPECT_EQ(
        office.platform.review.ReviewTags_ListForInfo({.clientId = 500, .familyId = 500, .taxYear = 2025})
            .at(0)
            .text,
        "Anne");
    // This tag changes twice: its family number goes from 10 to 500 with the head, then its client
    // number from 12 to 502. Missing either step would leave it where neither number leads.
    EXPECT_EQ(
        office.platform.review.ReviewTags_ListForInfo({.clientId = 502, .familyId = 500, .taxYear = 2025})
            .at(0)
            .text,
        "Zoe");

    // Each number from 600 to 604 is occupied by just one kind of leftover: a page, a notice, a
    // review tag, a vault entry, and a page in a year without a family file. Each kind must
    // therefore be enough on its own to refuse the change.
    put(year / "webdata" / "600", "left behind");
    EXPECT_EQ(office.flat.RenumberClient(500, 600), FlatError::NumberTaken);
    put(year / "noa-adc" / "601-Left_2025.htm", "left behind");
    EXPECT_EQ(office.flat.RenumberClient(500, 601), FlatError::NumberTaken);
    ASSERT_TRUE(office.platform.review.ReviewTags_Add({.clientId = 602, .taxYear = 2025}, {.text = "left"}));
    EXPECT_EQ(office.flat.RenumberClient(11, 602), FlatError::NumberTaken);
    ASSERT_TRUE(vault.AddClientToDocVault(603, "Left", vault.GetDocVaultDataDirectory()));
    EXPECT_EQ(office.flat.RenumberClient(11, 603), FlatError::NumberTaken);
    put(discarded / "webdata" / "604", "left behind in 2023");
    EXPECT_EQ(office.flat.RenumberClient(500, 604), FlatError::NumberTaken);
    // What refused the change stays with its own number.
    EXPECT_EQ(office.platform.review.ReviewTags_ListForInfo({.clientId = 602, .taxYear = 2025}).size(), 1U);
    // Client 11 must not have picked up the tag found under 602, which would happen if tags were
    // moved before the check or merged.
    EXPECT_TRUE(office.platform.review.ReviewTags_ListForInfo({.clientId = 11, .taxYear = 2025}).empty());
    EXPECT_EQ(vault.Find(603)->name, "Left");
    EXPECT_FALSE(vault.Find(11));
    EXPECT_EQ(clients.GetFileId(11), 500);
    EXPECT_EQ(text(year / "webdata" / "500"), "Roy family");
    EXPECT_TRUE(FileExists(office.flat.FamilyFilePath(500, 2025)));
    EXPECT_FALSE(FileExists(office.flat.FamilyFilePath(600, 2025)));
}

// A deletion takes along what is kept under the numbers it frees, so that nobody given one of them next finds
// another's; what is still kept under a number keeps it from a new client.
TEST_F(Clients, ADeletionTakesAlongWhatIsKeptUnderTheNumbersItFrees) {
    const std::filesystem::path year = office.flat.FamilyFilePath(10, 2025).parent_path();
    const auto put = [&](const std::filesystem::path& path) {
        std::filesystem::create_directories(path.parent_path());
        ASSERT_TRUE(WriteWholeFile(path, AsBytes("kept")));
    };
    const std::filesystem::path discarded = year.parent_path() / "2023";
    // In this test the page is kept in a folder named after the number, in 2023 it is a plain file
    // of that name; the deletion has to remove both forms.
    put(year / "webdata" / "10" / "page.json");
    put(discarded / "webdata" / "10");
    put(year / "noa-adc" / "10-Roy_Anne_286_2025.htm");
    put(discarded / "cor-file" / "10-Roy_Luc_2023.cor");
    put(year / "noa-adc" / "100-Other_2025.htm");
    const ReviewTagInfo anne{.clientId = 10, .familyId = 10, .taxYear = 2025};
    const ReviewTagInfo zoe{.clientId = 12, .familyId = 10, .taxYear = 2025};
    ASSERT_TRUE(office.platform.review.ReviewTags_Add(anne, {.text = "Anne"}) &&
                office.platform.review.ReviewTags_Add(zoe, {.text = "Zoe"}));
    LocalVault& vault = office.utility.vault();
    ASSERT_TRUE(vault.AddClientToDocVault(12, "Roy, Zoe", vault.GetDocVaultDataDirectory()));

    // Client 12 is not the last member: its own tag and vault entry go, but what is kept under the
    // family's number 10 has to stay.
    ASSERT_EQ(office.flat.DeleteClient(12), kOk);
    EXPECT_TRUE(office.platform.review.ReviewTags_ListForInfo(zoe).empty());
    EXPECT_FALSE(vault.Find(12));
    EXPECT_EQ(office.platform.review.ReviewTags_ListForInfo(anne).size(), 1U);  // the family stays
    EXPECT_TRUE(FileExists(year / "noa-adc" / "10-Roy_Anne_286_2025.htm"));

    ASSERT_EQ(office.flat.DeleteFamily(10), kOk);
    EXPECT_FALSE(std::filesystem::exists(year / "webdata" / "10"));
    EXPECT_FALSE(std::filesystem::exists(discarded / "webdata" / "10"));
    EXPECT_FALSE(FileExists(year / "noa-adc" / "10-Roy_Anne_286_2025.htm"));
    EXPECT_FALSE(FileExists(discarded / "cor-file" / "10-Roy_Luc_2023.cor"));
    EXPECT_TRUE(FileExists(year / "noa-adc" / "100-Other_2025.htm"));
    EXPECT_TRUE(office.platform.review.ReviewTags_ListForInfo(anne).empty());
    // With the family deleted and nothing left behind, 10 can be given out again. This also sets
    // up the next step, which occupies the numbers once more without any client.
    EXPECT_EQ(clients.GetNewClientNum(10, 20).number, 10);

    put(year / "webdata" / "10");
    ASSERT_TRUE(office.platform.review.ReviewTags_Add({.clientId = 11, .taxYear = 2025}, {.text = "left"}));
    ASSERT_TRUE(vault.AddClientToDocVault(12, "Left", vault.GetDocVaultDataDirectory()));
    // 10 has a page, 11 a tag and 12 a vault entry, so 13 is the first number with nothing under
    // it.
    EXPECT_EQ(clients.GetNewClientNum(10, 20).number, 13);
    EXPECT_FALSE(clients.MakeNewZqDbRec(10, 10, ClientType::Head, ""));
    EXPECT_EQ(clients.GetNewClientNum(100, 200).number, 101);  // 100 has a page
}

// A tags or vault file that cannot be read is named at once by what needs to know the numbers it holds, and
// nothing is changed; a search for a free number passes over what is kept under numbers in one reading.
TEST_F(Clients, ADamagedTagsOrVaultFileIsNamedAndTakesNoNumber) {
    family.reset();
    const std::filesystem::path tags = office.folder() / "review" / "tags.db";
    const std::filesystem::path vault = office.folder() / "vault" / "vault.db";
    // The path is held by reference, so a case must be made from a variable that outlives the
    // loop, as tags and vault do, and not from a temporary path.
    struct Case {
        const std::filesystem::path& file;
        FlatError named;
    };
    for (const auto& [file, named] :
         {Case{tags, FlatError::ReviewTagsDamaged}, Case{vault, FlatError::VaultDamaged}}) {
        std::filesystem::create_directories(file.parent_path());
        ASSERT_TRUE(WriteWholeFile(file, AsBytes("This is a note, not a database; it was saved over it.\n")));
        const auto started = std::chrono::steady_clock::now();
        // The error field carries either one of the number search's own codes or a FlatError
        // converted to int, hence the cast.
        EXPECT_EQ(clients.GetNewClientNum(1, 20'000).error, static_cast<int>(named)) << file;
        // Testing each number up to 99'999'999 against the damaged file could not finish within
        // the second allowed below; the damage has to end the search straight away.
        EXPECT_EQ(clients.GetNewClientNum(1, 99'999'999).error, static_cast<int>(named)) << file;
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1)) << file;
        EXPECT_EQ(clients.MakeNewZqDbRec(500, 500, ClientType::Head, "").refusal, named) << file;
        EXPECT_EQ(office.flat.RenumberClient(11, 500), named) << file;
        EXPECT_EQ(office.flat.DeleteClient(12), named) << file;
        EXPECT_EQ(List({}), (std::vector{10, 11, 12})) << file;
        // A refusal must come before the change is written down as unfinished, or these numbers
        // would stay blocked by a change that never began.
        EXPECT_TRUE(WaitingNumbers(clients.layout()).numbers.empty()) << file;
        // Without this the second round would have two damaged files, and the error could name the
        // wrong one.
        RemoveFile(file);
    }

    const ReviewTagInfo left{.clientId = 13, .familyId = 13, .taxYear = 2025};
    // One tag for each number from 13 to 3012 puts a solid block right after the highest client,
    // 12. The next free number is 3013, and the range from 11 to 3012 is full although only two
    // clients are in it.
    for (int tag = 0; tag < 3000; ++tag)
        ASSERT_TRUE(office.platform.review.ReviewTags_Add({.clientId = 13 + tag, .taxYear = 2025}, {}));
    ASSERT_TRUE(office.platform.review.ReviewTags_Add(left, {}));
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(clients.GetNewClientNum(1, 99'999'999).number, 3013);
    EXPECT_EQ(clients.GetNewClientNum(11, 3012).error, NewClientNumber::kRangeFull);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
}

// A first save cut short can leave a family file without members under a number that nobody has: the
// family renumbered to it takes its own file's place.
TEST_F(Clients, RenumberingAFamilyOverAFileWithoutMembersKeepsItsReturn) {
    family.reset();
    const std::filesystem::path left = office.flat.FamilyFilePath(500, 2025);
    // The rounds depend on each other: the first moves the family from 10 to 500 over a file of
    // zero bytes, the second moves it back to 10 over a file that has its tables but no members.
    // That is why the file at 500 must be gone after the loop.
    for (const bool formatted : {false, true}) {
        const int from = formatted ? 500 : 10;
        const int to = formatted ? 10 : 500;
        const std::filesystem::path target = office.flat.FamilyFilePath(to, 2025);
        if (formatted)
            std::ignore = FamilyStore(clients, to, 2025).file();
        else
            ASSERT_TRUE(WriteWholeFile(target, {}));
        ASSERT_EQ(office.flat.RenumberClient(from, to), kOk) << formatted;
        const auto moved = office.flat.OpenFamFile(to, 2025);
        ASSERT_TRUE(moved) << formatted;
        EXPECT_EQ(moved->GetFamilyHeadId(), to) << formatted;
        EXPECT_TRUE(moved->GetClientRec(11, rec::Permanent, 0).present()) << formatted;
    }
    EXPECT_FALSE(FileExists(left));
}

TEST_F(Clients, ARefusedOrFailedChangeLeavesEverythingAsItWas) {
    EXPECT_EQ(office.flat.RenumberClient(10, 11), FlatError::NumberTaken);
    EXPECT_EQ(office.flat.RenumberClient(99, 100), FlatError::NotFound);
    // While this is set, commits fail. The head, a member and a whole family are each tried, and
    // all three must leave the files and the database as they were.
    office.faults.commits = true;
    EXPECT_EQ(office.flat.RenumberClient(10, 500), FlatError::WriteFailed);
    EXPECT_EQ(office.flat.RenumberClient(11, 501), FlatError::WriteFailed);
    EXPECT_EQ(office.flat.DeleteFamily(10), FlatError::WriteFailed);
    office.faults.commits = false;

    const auto colleague = office.Colleague();
    const auto lock = colleague->flat.NewLockMgr();
    ASSERT_TRUE(lock->Lock(10));
    // The colleague locked family 10, not clients 11 or 12; a lock covers all the members of its
    // family.
    EXPECT_EQ(office.flat.RenumberClient(11, 501), FlatError::Locked);
    EXPECT_EQ(office.flat.DeleteClient(12), FlatError::Locked);

    EXPECT_EQ(List({}), (std::vector{10, 11, 12}));
    EXPECT_TRUE(stored(11, rec::Permanent).present());
    EXPECT_FALSE(FileExists(office.flat.FamilyFilePath(500, 2025)));
}

// A renumbering to 500 that a killed workstation left waits while its family is open elsewhere. A workstation
// that opened the office before the kill renumbers another client meanwhile: 500 is refused to it, and a
// record that finds 501 given all the same takes neither the family's files nor its number.
TEST_F(Clients, AWaitingRenumberingKeepsItsNumberAndNeverTakesOneGivenSince) {
    AddHead(20, "Belanger", "Marc");
    AddHead(30, "Tremblay", "Ines");
    family.reset();  // so that nothing here holds the Roys' lock
    // Writes only the record of a renumbering and moves nothing, which is what a process killed at
    // the start would leave. The change lock lasts until the lambda returns, so the workstations
    // used afterwards can take it.
    const auto leave = [&](int from, int to) {
        const ChangeLock lock(office.platform.station, clients.layout());
        UnfinishedRecords(lock).Write(
            fmt::format("renumber-{}-{}", from, to),
            {.kind = UnfinishedChange::Kind::Renumbering, .numbers = {from, from, to}});
    };
    {
        // These workstations live until the end of the block. Destroying them releases the lock on
        // family 10, and only then can the next workstation settle the records.
        const auto early = office.Colleague();
        std::ignore = early->flat.Settle();
        const auto elsewhere = office.Colleague();
        const auto roys = elsewhere->flat.NewLockMgr();
        ASSERT_TRUE(roys->Lock(10));
        leave(10, 500);
        EXPECT_EQ(early->flat.RenumberClient(20, 500), FlatError::Waiting);
        ASSERT_EQ(early->flat.RenumberClient(20, 501), kOk);
        // Written after 501 was given to the former client 20, so this record now names a target
        // that belongs to someone else.
        leave(10, 501);
    }

    const auto late = office.Colleague();
    ASSERT_EQ(late->flat.RenumberClient(30, 502), kOk);  // the Roys are free: the records are played back
    // The record for 500 is settled without moving the family, which still has 10, 11 and 12; 501
    // and 502 are the two clients renumbered since.
    EXPECT_THAT(List({}), testing::UnorderedElementsAre(10, 11, 12, 501, 502));
    EXPECT_THAT(FamilyStore(clients, 501, 2025).ReadMembers(),
                testing::ElementsAre(testing::Field(&MemberRow::clientId, 501)));
    // The one that found its number given is kept, and said, and both families wait for it, untouched.
    const ChangeLock lock(office.platform.station, clients.layout());
    EXPECT_EQ(UnfinishedRecords(lock).Records().size(), 1);
    EXPECT_THAT(late->flat.settlement().stuck,
                testing::ElementsAre(clients.layout().unfinishedFolder() / "renumber-10-501.change"));
    // Loading the family is refused while its record is stuck, so no new work is saved into files
    // that may still have to move. The store underneath can still read its three members.
    EXPECT_EQ(office.flat.NewFamFile()->Load(10, 2025), FlatError::Waiting);
    EXPECT_EQ(FamilyStore(clients, 10, 2025).ReadMembers().size(), 3U);
}

TEST_F(Clients, AnEmptiedDatabaseIsDamagedAndNeverMadeAnew) {
    const std::filesystem::path path = clients.layout().clientDatabase();
    // SQLite takes a file of zero bytes for a new, empty database. Opened without a check, it
    // would give an office with no clients instead of an error.
    ASSERT_TRUE(WriteWholeFile(path, {}));
    // A fresh workstation is used because it has to open the database from the path as it is now.
    const auto colleague = office.Colleague();
    EXPECT_FALSE(colleague->flat.database().ListClients({}));
    EXPECT_FALSE(colleague->flat.database().GetZqDbRec(10));
    EXPECT_EQ(FileSize(path), 0U);
}

TEST_F(Clients, TheAuditTrailIsSharedAndInOrder) {
    const AuditEntry saved{AuditEvent::ClientSaved, 10, 11, 'A', 0x80000000, "OK"};
    const AuditEntry removed{.event = AuditEvent::SystemClientRemoved, .clientId = 12};
    // The entries come from two workstations, and the first one reads both back, so the trail has
    // to be in the shared folder and not in either one's memory.
    ASSERT_TRUE(office.flat.RecordEvent(saved) && office.Colleague()->flat.RecordEvent(removed));
    EXPECT_EQ(office.flat.AuditTrail(), (std::vector{saved, removed}));
}

TEST(ClientLocks, NameTheirHolderAndMoveWithIt) {
    TestOffice office;
    const auto colleague = office.Colleague();
    const auto mine = office.flat.NewLockMgr();
    const auto theirs = colleague->flat.NewLockMgr();
    // Locking the same family again through the same manager succeeds, so a caller need not ask
    // first whether it already has the lock.
    ASSERT_TRUE(mine->Lock(10) && mine->Lock(10));

    const LockResult refusal = theirs->Lock(10);
    EXPECT_FALSE(refusal);
    EXPECT_EQ(refusal.holder, "Pat");
    EXPECT_EQ(refusal.details, "desk, 2026-03-15 10:30:00");

    // A manager holds one family at a time: taking 20 gives up 10, which the colleague can then
    // lock.
    ASSERT_TRUE(mine->Lock(20));
    EXPECT_TRUE(theirs->Lock(10));
}

// A lock file that someone removes, or replaces, no longer excludes anybody: its holder learns that it lost
// the lock, and whoever locks the family next, this workstation included, locks the file then at the path.
TEST(ClientLocks, AreLostWithTheirFile) {
    TestOffice office;
    const auto colleague = office.Colleague();
    const auto mine = office.flat.NewLockMgr();
    const auto theirs = colleague->flat.NewLockMgr();
    const std::filesystem::path file = DataLayout{office.folder(), ReturnType::T1}.lockFile(10);
    // The first round deletes the lock file, the second puts another in its place. An operating
    // system lock belongs to the opened file and not to its path, so in both cases the old lock no
    // longer keeps anyone out.
    for (const bool replaced : {false, true}) {
        ASSERT_TRUE(mine->Lock(10));
        EXPECT_FALSE(mine->isLost());
        if (replaced)
            ASSERT_TRUE(WriteWholeFile(file, ToBytes("copy from a backup")));
        else
            ASSERT_TRUE(std::filesystem::remove(file));
        EXPECT_TRUE(mine->isLost());
        // The manager still names family 10 after the loss, so lockedFamily() alone does not prove
        // that the lock is held; isLost() has to be asked as well.
        EXPECT_EQ(mine->lockedFamily(), 10);

        ASSERT_TRUE(theirs->Lock(10));
        // The manager must not answer from memory that it already has 10. It has to try the file
        // now at the path, which the colleague holds.
        const LockResult refusal = mine->Lock(10);
        EXPECT_FALSE(refusal);
        EXPECT_EQ(refusal.holder, "Sam");
        // Released so that the next round can begin by locking 10 again.
        theirs->UnLock();
    }
}

TEST(ClientLocks, DieWithTheirProcess) {
    TestOffice office;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // Created after the fork, so parent and child each have a manager of their own and share no
    // open lock file.
    const auto lock = office.flat.NewLockMgr();
    if (child == 0) {
        // The child stops itself while holding the lock. If it cannot get the lock it exits
        // instead, and the parent sees that it was not stopped. _exit skips destructors, so the
        // child does not clean up the office that the parent is still using.
        if (lock->Lock(10))
            ::raise(SIGSTOP);
        ::_exit(1);
    }
    // WUNTRACED makes waitpid return for a stopped child too; without it the parent would wait for
    // an exit that never comes.
    int status = 0;
    ::waitpid(child, &status, WUNTRACED);
    ASSERT_TRUE(WIFSTOPPED(status));
    EXPECT_FALSE(lock->Lock(10));
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    // SIGKILL gives the child no chance to unlock, so the release comes from the operating system.
    // The second waitpid makes sure that the child has ended before the lock is tried again.
    EXPECT_TRUE(lock->Lock(10));
}

}  // namespace
}  // namespace korvan::test
