// The batch control file, by which the host hands a job over many clients to the editor: a magic, a
// fixed header that names the job, a chain of option records with its parameters, and the list of
// clients. The host writes it with CBatchCtrlWtr; the jobs read it with CBatchCtrlRdr.
//
// Both work on a plain file descriptor and never trust what they read: a damaged file gives a false
// result, never a read outside a buffer. "No more clients" and "the list is damaged from here on" look
// alike to the reader; both end the list.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/bytes.h"

namespace korvan {

// The jobs that the document dispatches.
enum class BatchCommand : std::int32_t {
    Renumber = 32926,
    AnonymisedExport = 32930,
    PrintKeywords = 32931,
    FixNoticeKeywords = 33446,
};

enum class BatchClientFormat : std::int32_t { Ids = 1, TypeAndIds = 2, Text = 3 };

// The header record, 72 bytes from file offset 8. The bytes that the host alone reads are kept as they
// came, so that a header read and written again is unchanged.
struct _tag_BatchCtrl_t {
    static constexpr std::uint32_t kSize = 72;
    static constexpr std::size_t kReserveValues = 6;

    std::uint32_t length = kSize;
    std::uint8_t moreFollows = 0;  // option records follow the header
    std::array<std::uint8_t, 5> hostBytes5{};
    std::int32_t command = 0;
    std::array<std::uint8_t, 8> hostBytes14{};
    // The host's progress window, by its number in the utility library's registry; 0 for none.
    std::uint32_t progressHandle = 0;
    std::array<std::uint8_t, 14> hostBytes26{};
    std::int32_t clientFormat = 0;
    std::int32_t clientCount = 0;
    // For the command's own use; batch printing reads the first as its print kind.
    std::array<std::int32_t, kReserveValues> reserve{};

    // Exactly kSize bytes.
    Bytes Pack() const;
    // Missing bytes read as 0.
    static _tag_BatchCtrl_t Unpack(ByteSpan bytes);

    bool operator==(const _tag_BatchCtrl_t&) const = default;
};

// One entry of the client list. The type letter and the text exist only in some formats.
struct BatchClient {
    int familyId = 0;
    int clientId = 0;
    char type = '\0';
    std::string text = {};

    bool operator==(const BatchClient&) const = default;
};

// The option records start with a length of four bytes and a continuation flag.
inline constexpr std::size_t kOptionPrefixSize = 5;
// A text record holds at most this many characters before its NUL.
inline constexpr std::size_t kLongestClientText = 99;

class CBatchCtrlRdr {
public:
    CBatchCtrlRdr() = default;
    // Closes the descriptor only when the reader opened it.
    ~CBatchCtrlRdr();
    // A copy reads through the same descriptor, and never closes it.
    CBatchCtrlRdr(const CBatchCtrlRdr& other);
    CBatchCtrlRdr& operator=(const CBatchCtrlRdr& other);

    static constexpr int kWrongMagic = 100;

    // Reads the magic and the header. `error` receives 0, kWrongMagic or a system error number.
    [[nodiscard]] bool Init(int fd, int* error = nullptr);
    [[nodiscard]] bool Init(const std::filesystem::path& path, int* error = nullptr);

    // Null until Init succeeded.
    const _tag_BatchCtrl_t* GetBatchCtrl() const { return state_ == State::New ? nullptr : &header_; }

    // Option record n, from 1, into `buffer`, which is cleared first. The buffer's first four bytes then
    // hold its own size, its fifth the record's continuation flag, and the rest the record's payload as
    // far as it fits. False when there is no such record. n = kWholeChain with an empty buffer walks
    // the chain, leaves the descriptor after it, and is false.
    static constexpr unsigned kWholeChain = 9999;
    [[nodiscard]] bool ReadOption(std::span<std::uint8_t> buffer, unsigned n);

    // Nothing at the end of the list, or where it is damaged.
    [[nodiscard]] std::optional<BatchClient> GetFirstClient();
    [[nodiscard]] std::optional<BatchClient> GetNextClient();

    // Where the client list starts; nothing when the option chain is damaged.
    [[nodiscard]] std::optional<std::int64_t> FindClientList();
    int descriptor() const { return fd_; }

protected:
    // One record whose length field counts itself. False for a record shorter than its own prefix.
    [[nodiscard]] bool ReadSized(std::span<std::uint8_t> buffer);
    [[nodiscard]] std::optional<BatchClient> ReadClient();

private:
    enum class State { New = 0, HeaderRead = 1, ClientsStarted = 3 };

    std::optional<BatchClient> ReadTextClient();
    void Close();

    _tag_BatchCtrl_t header_;
    bool ownsDescriptor_ = false;
    int fd_ = -1;
    std::int64_t nextClient_ = 0;
    std::int64_t firstOption_ = 0;
    std::int64_t firstClient_ = -1;
    State state_ = State::New;
};

class CBatchCtrlWtr {
public:
    CBatchCtrlWtr() = default;
    // Closes the descriptor only when the writer opened it and was asked to close it.
    ~CBatchCtrlWtr();
    CBatchCtrlWtr(const CBatchCtrlWtr&) = delete;
    CBatchCtrlWtr& operator=(const CBatchCtrlWtr&) = delete;

    // On a descriptor that the caller opened and closes.
    [[nodiscard]] bool Init(int fd, int* error = nullptr);
    // Creates or empties the file, readable and writable by its owner only.
    [[nodiscard]] bool Init(const std::filesystem::path& path, bool closeOnDestroy, int* error = nullptr);

    // The magic and the header, at the start of the file. The header is kept, with its length set.
    [[nodiscard]] bool WriteBatchCtrl(const _tag_BatchCtrl_t& header, bool moreFollows);
    // At the current position. `record` starts with room for the five bytes of the prefix, which this
    // fills in.
    [[nodiscard]] bool WriteOption(std::span<std::uint8_t> record, bool moreFollows);
    // In the header's client format. A text is cut so that the record keeps to its limit.
    [[nodiscard]] bool WriteClient(char type, int familyId, int clientId, std::string_view text = {});
    // Writes the header again, with the number of clients written.
    [[nodiscard]] bool EndClients();
    // Changes nothing for an index of 6 or more.
    void SetReserveValue(unsigned index, int value);

    // Takes up the header that the file holds.
    [[nodiscard]] bool ReadBatchCtrl();
    const _tag_BatchCtrl_t& GetBatchCtrl() const { return header_; }
    int GetFileHandle() const { return fd_; }

protected:
    [[nodiscard]] bool WriteSized(std::span<std::uint8_t> record, bool moreFollows);

private:
    bool TakeUpHeader();

    int fd_ = -1;
    bool ownsDescriptor_ = false;
    bool closeOnDestroy_ = false;
    bool headerPresent_ = false;
    _tag_BatchCtrl_t header_;
};

// The text of a format-3 client record, without its NUL.
std::string FormatBatchClientText(char type, int familyId, int clientId, std::string_view text);

// A whole job, as a host hands it over.
struct BatchRequest {
    BatchCommand command = BatchCommand::AnonymisedExport;
    std::uint32_t progressHandle = 0;
    std::array<std::int32_t, _tag_BatchCtrl_t::kReserveValues> reserve{};
    std::vector<Bytes> options = {};  // whole records; the writer fills in their prefixes
    std::vector<BatchClient> clients = {};
};

// Writes the request over whatever the descriptor held, its clients in the text format.
[[nodiscard]] bool WriteBatchRequest(int fd, const BatchRequest& request);

// A control file that lives only as long as this object and is never seen in a folder.
class BatchFile {
public:
    // Nothing when the system has no descriptor to spare.
    static std::optional<BatchFile> Create();
    ~BatchFile();
    BatchFile(BatchFile&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    BatchFile& operator=(BatchFile&&) = delete;

    int descriptor() const { return fd_; }

private:
    explicit BatchFile(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace korvan
