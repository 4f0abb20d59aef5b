// The reader's walk and its editing tools, driven by rules of the test's own.
#include <functional>

#include "records/upgrade/kw_rdr.h"
#include "support/records/record_probes.h"

namespace korvan::test {
namespace {

// Lets a test steer the walk with lambdas. The using declarations make the editing tools of the
// base public, so that a rule can call them on the reader it is handed.
struct ScriptedReader : KwRdr {
    using KwRdr::KwRdr;
    using Rule = std::function<void(ScriptedReader&)>;

    using KwRdr::current, KwRdr::DeleteCurrent, KwRdr::groupStore, KwRdr::InsertAfterCurrent,
        KwRdr::InsertBeforeCurrent, KwRdr::MergeKeywordOccurrences, KwRdr::MoveCurrentToGroup,
        KwRdr::recordActions, KwRdr::Scope, KwRdr::sectionActions;

    void ScanOther() override { Run(scan); }
    void ReadOther() override { Run(read); }
    void BeginSection(int) override { Run(begin); }
    bool EndSection() override { return Run(end); }
    // A rule that is not set does nothing and gives false. One that is set runs and gives true,
    // which EndSection passes on to the walk.
    bool Run(const Rule& rule) { return rule && (rule(*this), true); }

    // The scan has to finish before the first record is asked for, because its rules may move or
    // delete records anywhere in the stream. Records marked as deleted still come out of
    // NextRecord and are left out here.
    std::string ReadAll() {
        PreScan();
        KeywordStream delivered;
        while (const auto record = NextRecord())
            if (record->keyword != kDeletedRecord)
                delivered.Append(record->keyword, record->text);
        return Records(delivered);
    }

    Rule scan, read, begin, end;
};

class Reader : public testing::Test {
protected:
    ScriptedReader Over(KeywordStream stream) {
        return {{small.kernel().taxReturn(), small.office.utility, 4000, 2025}, std::move(stream)};
    }

    SmallCatalogue small{kShapes};
    // 9998 and 9999 frame the section, 9951 is a sub-value of the 80 before it, and 81 stands
    // outside.
    const KeywordStream section{{9998, "5"}, {80, "a"}, {9951, "b"}, {9989, ""}, {9999, ""}, {81, "c"}};
};

TEST_F(Reader, SectionsCanLoseTheirFrameOrEverything) {
    ScriptedReader unframed = Over(section);
    unframed.begin = [](auto& r) { r.sectionActions = {.skipStart = true, .skipEnd = true}; };
    EXPECT_EQ(unframed.ReadAll(), "80=a 9951=b 9989= 81=c");

    // Skipping the section takes its frame, the 80 and the sub-value, but 9989 is still delivered
    // although it stands inside.
    ScriptedReader dropped = Over(section);
    dropped.begin = [](auto& r) { r.sectionActions.skipSection = true; };
    EXPECT_EQ(dropped.ReadAll(), "9989= 81=c");
}

TEST_F(Reader, RecordsInsertedAtASectionsEndAreReadBeforeItOnce) {
    ScriptedReader reader = Over(section);
    reader.end = [](auto& r) { r.InsertBeforeCurrent(82, "new"); };
    // The flag is set anew at each record, so only the 80 is skipped; its sub-value 9951 is still
    // delivered.
    reader.read = [](auto& r) { r.recordActions.skip = r.current().keyword == 80; };
    EXPECT_EQ(reader.ReadAll(), "9998=5 9951=b 9989= 82=new 9999= 81=c");
}

TEST_F(Reader, MovedRecordsTakeTheirSubValuesAndComeBackHighestBufferFirst) {
    ScriptedReader reader =
        Over({{80, "1"}, {9953, "2"}, {9951, "3"}, {81, "x"}, {80, "4"}, {9951, "5"}, {10, "stays"}});
    reader.scan = [](auto& r) {
        r.MoveCurrentToGroup(r.current().keyword == 80 ? 7 : 20, GroupMode::AddAmount);
        r.DeleteCurrent();
    };
    // Group 20 comes out before group 7. In group 7 the two 80s add up to 1 + 4 = 5.00 and their
    // 9951s to 3 + 5 = 8.00, while 9953 occurs once and keeps its text as it was.
    EXPECT_EQ(reader.ReadAll(), "10=stays 9998=132 14139=2 81=x 80=5.00 9951=8.00 9953=2");
}

TEST_F(Reader, GrowsRatherThanDropAnEdit) {
    KeywordStream full;
    // The loop ends at or past the capacity, so already the first insertion has to go beyond it.
    while (full.size() < YearRecord::kStreamCapacity)
        full.Append(80, std::string(97, 'x'));
    ScriptedReader reader = Over(full);
    reader.read = [](auto& r) { r.InsertAfterCurrent(10, "added"); };
    EXPECT_THAT(reader.ReadAll(), testing::EndsWith("10=added"));
}

TEST_F(Reader, MergesAmountsAndCountsAMissingSubValueAsTheMainOne) {
    ScriptedReader reader =
        Over({{10, "0"}, {80, "10"}, {81, "x"}, {80, "5"}, {9951, "1"}, {9999, ""}, {80, "100"}});
    // The merge starts at the 80 whose text is 10. It adds 10 + 5 = 15 under 90. The first 80 has
    // no 9951, so its main amount stands in for it: 10 + 1 = 11. The 80 after 9999 is outside the
    // section and keeps its 100.
    reader.read = [](auto& r) {
        if (r.current().text == "10")
            r.MergeKeywordOccurrences(80, 90, ScriptedReader::Scope::Section);
    };
    // The merged sub-value is gone from where it stood, or it would join the record before it as well.
    EXPECT_EQ(reader.ReadAll(), "10=0 90=15 9951=11 81=x 9999= 80=100");
}

TEST(GroupStore, KeepsEarlierBuffersReachableByTag) {
    KwGroupStore store(ReturnType::T3);
    KeywordStream out;
    for (const int tag : {4, 5}) {
        // The second pass opens another buffer for group 7 while the one with tag 4 is still
        // waiting, so both have to be found by their tags.
        store.StartBuffer(7, tag == 5)->tag = tag;
        store.AddRecord(7, {80, "5 3 x"});
        // Amounts are added only where the codes agree. For tag 4 the text is "10 3", which meets
        // code 3 and gives 15.00, losing the x. For tag 5 it is "10 4", which finds no partner and
        // stays a record of its own.
        store.AddRecord(7, {80, "10 " + std::to_string(tag - 1)}, GroupMode::AddAmountByCode);
    }
    EXPECT_TRUE(store.WriteBuffer(7, 4, out, 0));
    EXPECT_FALSE(store.HasBuffer(7, 4));
    EXPECT_TRUE(store.WriteBuffer(7, 5, out, out.size()));
    // The newest buffer still exists after it is written, but it is empty: FlushAll adds nothing
    // more to the output.
    EXPECT_TRUE(store.HasBuffer(7, 5));
    store.FlushAll(out, 0);
    EXPECT_EQ(Records(out), "80=15.00 3 80=5 3 x 80=10 4");
    EXPECT_FALSE(store.AddRecord(81, {80, "1"}));
}

TEST(ValueWords, AreEditedAroundTheAnnotations) {
    EXPECT_EQ(InsertWordAfterFirst(" 12 ", "3", 80), " 12 3");
    EXPECT_EQ(InsertWordAfterFirst("12\xF1! ", "3", 80), "12 3 \xF1! ");
    // "12 3" is four characters long and a limit of 4 already refuses it, so the result has to
    // stay shorter than the limit.
    EXPECT_EQ(InsertWordAfterFirst("12", "3", 4), std::nullopt);
    EXPECT_EQ(KeepFirstWord(" 12 34\xF1! "), " 12\xF1! ");
}

}  // namespace
}  // namespace korvan::test
