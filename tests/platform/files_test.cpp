/*
 * Checks how paths in Windows or native form are split and resolved, and how whole files are
 * written, read and removed, using a temporary folder.
 */
#include "platform/files.h"

#include <gmock/gmock.h>

#include "platform/bytes.h"
#include "support/platform/temporary_folder.h"

namespace korvan::test {
namespace {

TEST(Files, SplitsPathsOfEitherKind) {
    const struct {
        std::string_view text;
        std::string_view parts;
        bool hasFolder;
    } cases[] = {
        {"C:\\tax\\slip.v2.pdf", "C:|\\tax\\|slip.v2|.pdf", true},
        {"/tax.d/slip", "|/tax.d/|slip|", true},
        {"d:slip.pdf", "d:||slip|.pdf", true},
        {"slip.pdf", "||slip|.pdf", false},
        {"", "|||", false},
    };
    for (const auto& [text, expected, hasFolder] : cases) {
        const PathParts parts = SplitPath(text);
        // The bars keep empty parts visible. For "d:slip.pdf" the folder part is empty, yet
        // HasFolder is true because the drive is enough.
        EXPECT_EQ(parts.drive + '|' + parts.folder + '|' + parts.name + '|' + parts.extension, expected);
        EXPECT_EQ(HasFolder(text), hasFolder) << text;
    }
}

TEST(Files, EditorTextBecomesANativePath) {
    EXPECT_EQ(ResolvePath("/data", ".\\T1\\re\xE7u.pdf"), "/data/T1/reçu.pdf");
    EXPECT_EQ(ResolvePath("/data", "/elsewhere/"), "/elsewhere/");
    EXPECT_EQ(PathText("/data/reçu.pdf"), "/data/re\xE7u.pdf");
}

TEST(Files, AWholeFileIsReplacedAndAFolderIsNoFile) {
    const TemporaryFolder folder;
    const auto file = folder.path() / "a" / "b" / "file";
    // The folders a and b do not exist yet and are created. The first text is longer, so a tail
    // left by the second write would show.
    ASSERT_TRUE(WriteWholeFile(file, AsBytes("the first, longer text")));
    ASSERT_TRUE(WriteWholeFile(file, AsBytes("second")));
    EXPECT_EQ(ReadWholeFile(file), ToBytes("second"));

    EXPECT_FALSE(WriteWholeFile(file / "below", AsBytes("x")));
    EXPECT_FALSE(ReadWholeFile(file.parent_path()));
    EXPECT_TRUE(RemoveFile(file));
    // The folder is empty by now, so only its being a folder can be the reason for the refusal.
    EXPECT_FALSE(RemoveFile(file.parent_path()));
}

}  // namespace
}  // namespace korvan::test
