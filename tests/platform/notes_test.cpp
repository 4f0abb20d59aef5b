/*
 * Checks how notes are numbered within a keyword, stored as bytes and read back, and broken into
 * lines and a title.
 */
#include "platform/notes.h"

#include <gmock/gmock.h>

namespace korvan {
namespace {

TEST(Notes, AreNumberedPerKeywordFromTheLowestGap) {
    CMemRecParaMgr notes;
    notes.SetText(100, 1, "one");
    notes.SetText(100, 3, "three");
    EXPECT_EQ(notes.GetFreeInstance(200), 1);
    // 1 and 3 are taken, so the new note fills 2 and the next free number becomes 4.
    EXPECT_EQ(notes.AddParaRec(100, {"two"}), 2);
    EXPECT_EQ(notes.GetFreeInstance(100), 4);
    EXPECT_TRUE(notes.MarkForDelete(100, 1));
    EXPECT_FALSE(notes.MarkForDelete(100, 1));
    EXPECT_EQ(notes.GetFreeInstance(100), 1);
}

TEST(Notes, SurviveStorageAndRefuseACutRecord) {
    CMemRecParaMgr notes;
    notes.SetText(100, 2, "text", 70);
    Bytes record = notes.Serialize();

    const auto read = CMemRecParaMgr::Parse(record);
    ASSERT_TRUE(read && read->GetPara(100, 2));
    EXPECT_EQ(*read->GetPara(100, 2), (CPara{"text", 70}));
    EXPECT_FALSE(read->isChanged());

    // One byte missing at the end is enough for Parse to give nothing.
    record.pop_back();
    EXPECT_FALSE(CMemRecParaMgr::Parse(record));
}

TEST(Notes, GiveLinesAndATitle) {
    const CPara note{"abcd\refghij\n\nk"};
    // The width of 4 splits efghij in two, while the doubled newline leaves an empty line.
    EXPECT_THAT(note.lines(4), testing::ElementsAre("abcd", "efgh", "ij", "", "k"));
    EXPECT_EQ(note.title(), "abcd efghij  k");
    EXPECT_EQ(CPara{std::string(70, 'x')}.title(), std::string(60, 'x'));
}

}  // namespace
}  // namespace korvan
