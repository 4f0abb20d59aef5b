/*
 * Writes batch control files with CBatchCtrlWtr and reads them back with CBatchCtrlRdr, both on
 * one descriptor of a file in memory. The file starts with eight bytes of magic and a packed
 * header, then come the option records, if the header announces any, and then the clients. The
 * writer is called in that order and finishes with EndClients. Other tests lay the bytes out by
 * hand to show how damage is met.
 */
#include "editor/batch/batch_control.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

namespace korvan {
namespace {

// A control file in memory, which the test can fill with any bytes.
class MemoryFile {
public:
    // The object owns the descriptor and closes it at its end. Writers and readers only borrow it,
    // so it must be declared before them.
    MemoryFile() : fd_(::memfd_create("batch-test", MFD_CLOEXEC)) {}
    ~MemoryFile() { ::close(fd_); }
    int fd() const { return fd_; }

    // Must return void, because a failing ASSERT leaves the function with a plain return.
    // Truncating first keeps the tail of a longer former content from surviving.
    void Replace(ByteSpan bytes) const {
        ASSERT_EQ(::ftruncate(fd_, 0), 0);
        ASSERT_EQ(::pwrite(fd_, bytes.data(), bytes.size(), 0), static_cast<ssize_t>(bytes.size()));
    }
    Bytes Contents() const {
        // The size comes from seeking to the end, which also moves the file offset; pread then
        // reads from 0 regardless of it.
        Bytes bytes(static_cast<std::size_t>(::lseek(fd_, 0, SEEK_END)));
        EXPECT_EQ(::pread(fd_, bytes.data(), bytes.size(), 0), static_cast<ssize_t>(bytes.size()));
        return bytes;
    }

private:
    int fd_;
};

// GetFirstClient starts the list anew and GetNextClient goes on from there until there is none. An
// unreadable first record therefore gives an empty list, not an error.
std::vector<BatchClient> ReadClients(CBatchCtrlRdr& reader) {
    std::vector<BatchClient> clients;
    for (auto client = reader.GetFirstClient(); client; client = reader.GetNextClient())
        clients.push_back(*client);
    return clients;
}

_tag_BatchCtrl_t Header(BatchClientFormat format) {
    _tag_BatchCtrl_t header;
    header.command = static_cast<std::int32_t>(BatchCommand::AnonymisedExport);
    header.clientFormat = static_cast<std::int32_t>(format);
    return header;
}

// All formats are given the same two clients, but each stores only what it has room for: Ids drops
// both the type letter and the text, TypeAndIds drops the text. Dropped parts read back as NUL and
// as an empty text.
TEST(BatchControl, EveryClientFormatReadsBackWhatWasWritten) {
    for (const BatchClientFormat format :
         {BatchClientFormat::Ids, BatchClientFormat::TypeAndIds, BatchClientFormat::Text}) {
        SCOPED_TRACE(static_cast<int>(format));
        const MemoryFile file;
        CBatchCtrlWtr writer;
        ASSERT_TRUE(writer.Init(file.fd()));
        ASSERT_TRUE(writer.WriteBatchCtrl(Header(format), true));
        Bytes first(9, 0xAB);
        Bytes second(20, 0xCD);
        ASSERT_TRUE(writer.WriteOption(first, true));
        ASSERT_TRUE(writer.WriteOption(second, false));
        ASSERT_TRUE(writer.WriteClient('T', 12, 345, "first"));
        ASSERT_TRUE(writer.WriteClient('S', 12, 346, ""));
        ASSERT_TRUE(writer.EndClients());

        CBatchCtrlRdr reader;
        ASSERT_TRUE(reader.Init(file.fd()));
        EXPECT_EQ(reader.GetBatchCtrl()->clientCount, 2);
        const bool typed = format != BatchClientFormat::Ids;
        const bool texts = format == BatchClientFormat::Text;
        const std::vector<BatchClient> expected = {
            {12, 345, typed ? 'T' : '\0', texts ? "first" : ""},
            {12, 346, typed ? 'S' : '\0', ""},
        };
        EXPECT_EQ(ReadClients(reader), expected);

        // The buffer starts with its own size and the record's flag, then the payload.
        Bytes option(12);
        // Options are numbered from 1. The buffer of 12 bytes is smaller than the option written,
        // so it gets the beginning only, and its size field says 12.
        ASSERT_TRUE(reader.ReadOption(option, 2));
        EXPECT_EQ(LoadAt<std::uint32_t>(option, 0), 12U);
        EXPECT_EQ(option[4], 0);
        EXPECT_EQ(option[5], 0xCD);
        EXPECT_FALSE(reader.ReadOption(option, 3));
        // A failed read clears the whole buffer, so nothing of option 2 is left in it.
        EXPECT_EQ(option, Bytes(12, 0));
    }
}

TEST(BatchControl, MagicInSmallLettersIsAcceptedAndAnyOtherIsNot) {
    const MemoryFile file;
    CBatchCtrlWtr writer;
    ASSERT_TRUE(writer.Init(file.fd()));
    ASSERT_TRUE(writer.WriteBatchCtrl(Header(BatchClientFormat::Ids), false));
    ASSERT_TRUE(writer.WriteClient('T', 1, 2));
    ASSERT_TRUE(writer.EndClients());

    Bytes bytes = file.Contents();
    // Copies seven letters and leaves the NUL in the eighth byte as it was.
    std::ranges::copy(std::string_view("batchpr"), bytes.begin());
    file.Replace(bytes);
    CBatchCtrlRdr reader;
    ASSERT_TRUE(reader.Init(file.fd()));
    EXPECT_EQ(ReadClients(reader), (std::vector<BatchClient>{{1, 2}}));
    // No options: every option is absent, and the clients follow the header at once.
    Bytes option(8);
    EXPECT_FALSE(reader.ReadOption(option, 1));

    bytes[3] = 'X';
    file.Replace(bytes);
    int error = 0;
    EXPECT_FALSE(reader.Init(file.fd(), &error));
    EXPECT_EQ(error, CBatchCtrlRdr::kWrongMagic);
    // A failed Init also drops the header that the same reader had loaded before.
    EXPECT_EQ(reader.GetBatchCtrl(), nullptr);
}

// A record's length counts its own five bytes; anything shorter is damage, never a negative count.
TEST(BatchControl, RecordShorterThanItsPrefixIsRefused) {
    for (const std::uint32_t length : {0U, 1U, 3U, 4U}) {
        SCOPED_TRACE(length);
        ByteWriter bytes;
        // The length is given so that the view includes the NUL written in the literal.
        bytes.bytes(AsBytes(std::string_view("BATCHPR\0", 8)));
        bytes.bytes(Header(BatchClientFormat::Ids).Pack());
        // The zeros give the reader enough bytes to go on with, so the refusal comes from the
        // length and not from the end of the file.
        bytes.u32(length).u8(1).zeros(64);
        Bytes file = bytes.take();
        StoreAt<std::uint8_t>(file, 8 + 4, 1);  // options follow
        const MemoryFile memory;
        memory.Replace(file);
        CBatchCtrlRdr reader;
        // Init reads no further than the header, so it succeeds; the damage shows only when an
        // option is asked for. Clients are refused too, since they begin where the options end.
        ASSERT_TRUE(reader.Init(memory.fd()));
        Bytes option(16);
        EXPECT_FALSE(reader.ReadOption(option, 1));
        EXPECT_FALSE(reader.GetFirstClient());
    }
}

// A record is a letter, two numbers of eight digits and a comma, then the text and a line end. The
// comma is required even when the text is empty: without it the third record is refused although
// both numbers are complete.
TEST(BatchControl, TextRecordsThatStopShortAreRefused) {
    const struct {
        std::string_view record;
        std::optional<BatchClient> read;
    } cases[] = {
        {"T 00000012 00000345,\r\n", BatchClient{12, 345, 'T', ""}},
        {"T 00000012 00000345,Note\r\n", BatchClient{12, 345, 'T', "Note"}},
        {"T 00000012 00000345", std::nullopt},
        {"T", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [record, read] : cases) {
        SCOPED_TRACE(record);
        ByteWriter bytes;
        bytes.bytes(AsBytes(std::string_view("BATCHPR\0", 8)));
        bytes.bytes(Header(BatchClientFormat::Text).Pack());
        bytes.terminatedText(record);
        const MemoryFile memory;
        memory.Replace(bytes.data());
        CBatchCtrlRdr reader;
        ASSERT_TRUE(reader.Init(memory.fd()));
        EXPECT_EQ(reader.GetFirstClient(), read);
    }
}

// The reserve values are set after the header has been written and still reach the file. Index 6
// is ignored without an error, as the expected header differs from the one written in reserve[0]
// alone.
TEST(BatchControl, HeaderKeepsTheBytesOfTheHostAndTheReserveValues) {
    const MemoryFile file;
    CBatchCtrlWtr writer;
    ASSERT_TRUE(writer.Init(file.fd()));
    _tag_BatchCtrl_t header = Header(BatchClientFormat::Ids);
    header.hostBytes14 = {1, 2, 3, 4, 5, 6, 7, 8};
    header.progressHandle = 77;
    ASSERT_TRUE(writer.WriteBatchCtrl(header, false));
    writer.SetReserveValue(0, 58544);
    writer.SetReserveValue(6, 99);
    ASSERT_TRUE(writer.EndClients());

    CBatchCtrlRdr reader;
    ASSERT_TRUE(reader.Init(file.fd()));
    header.reserve[0] = 58544;
    EXPECT_EQ(*reader.GetBatchCtrl(), header);
}

// A writer on the caller's descriptor takes up the header that is there, and its clients replace the old
// ones.
TEST(BatchControl, WriterOnAnOpenFileReplacesTheClientList) {
    const MemoryFile file;
    {
        CBatchCtrlWtr writer;
        ASSERT_TRUE(writer.Init(file.fd()));
        ASSERT_TRUE(writer.WriteBatchCtrl(Header(BatchClientFormat::Text), true));
        Bytes option(10, 7);
        ASSERT_TRUE(writer.WriteOption(option, false));
        for (int client = 1; client <= 3; ++client)
            ASSERT_TRUE(writer.WriteClient('T', client, client));
        ASSERT_TRUE(writer.EndClients());
    }
    CBatchCtrlWtr again;
    ASSERT_TRUE(again.Init(file.fd()));
    // No header is written here: the format Text and the option come from the file, and the count
    // goes from 3 to 1.
    ASSERT_TRUE(again.WriteClient('S', 9, 10, "new"));
    ASSERT_TRUE(again.EndClients());

    CBatchCtrlRdr reader;
    ASSERT_TRUE(reader.Init(file.fd()));
    EXPECT_EQ(reader.GetBatchCtrl()->clientCount, 1);
    EXPECT_EQ(ReadClients(reader), (std::vector<BatchClient>{{9, 10, 'S', "new"}}));
    Bytes option(10);
    ASSERT_TRUE(reader.ReadOption(option, 1));
    EXPECT_EQ(option[5], 7);
}

// Where the old list begins is unknown when the option chain is cut short, so nothing is written, however
// often the writer is asked.
TEST(BatchControl, WriterOnAFileWithADamagedChainWritesNoClient) {
    const MemoryFile file;
    {
        CBatchCtrlWtr writer;
        ASSERT_TRUE(writer.Init(file.fd()));
        ASSERT_TRUE(writer.WriteBatchCtrl(Header(BatchClientFormat::Text), true));
        Bytes option(10, 7);
        ASSERT_TRUE(writer.WriteOption(option, true));  // says that a record follows, but none does
    }
    // The content is compared as a whole, so a header or count changed by a refused call would
    // show as well.
    const Bytes before = file.Contents();
    CBatchCtrlWtr again;
    ASSERT_TRUE(again.Init(file.fd()));
    EXPECT_FALSE(again.WriteClient('S', 9, 10, "new"));
    EXPECT_FALSE(again.WriteClient('S', 11, 12, "newer"));
    EXPECT_EQ(file.Contents(), before);
}

// The part up to the comma takes 20 characters, so 77 of text and the line end make 99, or 100
// with the closing NUL. The client after the long one must still be found. In the last text the
// length 26 is needed to carry the view past its inner NUL.
TEST(BatchControl, LongTextIsCutToFitItsRecord) {
    const MemoryFile file;
    CBatchCtrlWtr writer;
    ASSERT_TRUE(writer.Init(file.fd()));
    ASSERT_TRUE(writer.WriteBatchCtrl(Header(BatchClientFormat::Text), false));
    ASSERT_TRUE(writer.WriteClient('T', 1, 2, std::string(300, 'x')));
    ASSERT_TRUE(writer.WriteClient('T', 3, 4, "after"));
    // A NUL ends the text; what follows it cannot become a client of its own.
    ASSERT_TRUE(writer.WriteClient('T', 5, 6, std::string_view("cut\0T 00000099 00000099,x", 26)));
    ASSERT_TRUE(writer.EndClients());

    CBatchCtrlRdr reader;
    ASSERT_TRUE(reader.Init(file.fd()));
    const std::vector<BatchClient> clients = ReadClients(reader);
    ASSERT_EQ(clients.size(), 3U);
    EXPECT_EQ(clients[0].text, std::string(77, 'x'));
    EXPECT_EQ(clients[1], (BatchClient{3, 4, 'T', "after"}));
    EXPECT_EQ(clients[2], (BatchClient{5, 6, 'T', "cut"}));
}

}  // namespace
}  // namespace korvan
