/*
 * Compares the SHA-256 and Base64 helpers with known results, then feeds them input at the edges:
 * lengths around a block boundary, files that cannot be read and malformed text. Failure shows in
 * the returned value, as an empty digest or as the bytes decoded so far.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "kernel/text/base64.h"
#include "kernel/text/sha256.h"

namespace korvan {
namespace {

// Padding needs at least nine bytes after the text. With 55 letters it just fills one 64-byte
// block; the 56-letter text and the 64 letters each need a second block.
TEST(Sha256, AgreesWithThePublishedVectorsAndPadsAtBlockEdges) {
    const std::pair<std::string, std::string_view> cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(55, 'a'), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
        {std::string(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
    };
    for (const auto& [text, digest] : cases)
        EXPECT_EQ(Sha256HexOfString(text), digest);
}

TEST(Sha256, DigestsOnlyAFileThatCanBeRead) {
    const std::filesystem::path folder = testing::TempDir();
    // The process number keeps test runs that share the temporary folder from using each other's
    // file.
    const std::filesystem::path path = folder / ("korvan-digest-" + std::to_string(getpid()));
    // The temporary stream is closed at the end of this statement, so the whole million bytes are
    // written before the digest is taken.
    std::ofstream(path) << std::string(1'000'000, 'a');
    EXPECT_EQ(Sha256HexOfFile(path), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
    std::filesystem::remove(path);
    // An unreadable file gives an empty string, not the digest of empty input, so a caller can
    // tell the two apart.
    EXPECT_EQ(Sha256HexOfFile(path), "");
    EXPECT_EQ(Sha256HexOfFile(folder), "");
}

// Blanks and line breaks are skipped. An unfinished group without padding is dropped, so "Zm9vYm"
// gives "foo", and surplus padding adds nothing. The zero bytes need a counted string, since a
// literal would end at the first one.
TEST(Base64, DecodesThePublishedVectorsAndSurvivesMalformedText) {
    const std::pair<std::string_view, std::string> cases[] = {
        {"", ""},
        {"Zg==", "f"},
        {"Zm8=", "fo"},
        {"Zm9v", "foo"},
        {"Zm9vYg==", "foob"},
        {"Zm9vYmE=", "fooba"},
        {"Zm9vYmFy", "foobar"},
        {"Zm\r\n9v Ym\r\nFy", "foobar"},
        {"+/+/", "\xFB\xFF\xBF"},
        {"Zm9vYm", "foo"},
        {"AAAA==", std::string(3, '\0')},
        {"==", ""},
    };
    for (const auto& [text, bytes] : cases)
        EXPECT_EQ(Base64Decode(text), bytes) << text;
}

}  // namespace
}  // namespace korvan
