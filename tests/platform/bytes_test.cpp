/*
 * Checks that records are written and read back in little-endian order, and that access outside
 * the bytes fails and changes nothing.
 */
#include "platform/bytes.h"

#include <gmock/gmock.h>

namespace korvan {
namespace {

TEST(Bytes, FieldsAreLittleEndianAndReadBack) {
    const Bytes record =
        ByteWriter().i16(-2).u32(0x01020304).text("ABCD", 3).text("E", 2, ' ').f64(1.5).take();
    EXPECT_EQ(AsText(Slice(record, 0, 11)), "\xFE\xFF\4\3\2\1ABCE ");

    ByteReader reader(record);
    EXPECT_EQ(reader.i16(), -2);
    EXPECT_EQ(reader.u32(), 0x01020304U);
    EXPECT_EQ(reader.text(5), "ABCE ");
    EXPECT_EQ(reader.f64(), 1.5);
    EXPECT_TRUE(reader.ok() && reader.atEnd());
}

TEST(Bytes, NothingOutsideTheBytesIsReadOrWritten) {
    Bytes record = {1, 2, 3};
    EXPECT_EQ(LoadAt<std::int16_t>(record, 2), 0);
    // SIZE_MAX - 1 plus four bytes wraps round to 2, which a plain comparison of that sum with the
    // size 3 would let through.
    EXPECT_EQ(LoadAt<std::int32_t>(record, SIZE_MAX - 1), 0);
    EXPECT_FALSE(StoreAt<std::int16_t>(record, 2, 9));
    EXPECT_FALSE(StoreTextAt(record, 1, 3, "x", ' '));
    EXPECT_EQ(record, (Bytes{1, 2, 3}));

    ByteReader reader(record);
    EXPECT_EQ(reader.u32(), 0U);
    // Going back to a valid position does not clear the failure, so one ok() at the end covers all
    // the reads before it.
    reader.seek(0);
    EXPECT_FALSE(reader.ok());
}

TEST(Bytes, TheEndClosesAnUnterminatedText) {
    const Bytes record = {'a', 0, 'b', 'c'};
    ByteReader reader(record);
    EXPECT_EQ(reader.terminatedText(), "a");
    EXPECT_EQ(reader.terminatedText(), "bc");
    EXPECT_TRUE(reader.ok() && reader.atEnd());
}

}  // namespace
}  // namespace korvan
