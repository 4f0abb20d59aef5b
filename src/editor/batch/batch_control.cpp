/*
 * Reads and writes the batch control file through a plain descriptor. The reader's Init checks the
 * magic and keeps the header; the option chain is then walked by its continuation flags, which is
 * the only way to learn where the clients begin. The writer must work in file order: header,
 * options, clients, and last EndClients, which puts the final count into the header. All of them
 * move the one file offset of the descriptor, so the reader remembers positions and seeks before
 * it reads an option or a client.
 */
#include "editor/batch/batch_control.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "kernel/text/strings.h"

namespace korvan {
namespace {

// The length is given because the NUL belongs to the magic; a view made from the literal alone
// would stop before it and shift the header offset from 8 to 7.
constexpr std::string_view kMagic{"BATCHPR\0", 8};
constexpr std::size_t kHeaderOffset = kMagic.size();
constexpr std::size_t kTextRecordRead = kLongestClientText + 1;
// "T 00000012 00000345," and the line end.
constexpr std::size_t kTextRecordFrame = 22;

// Refusing negative positions lets the -1 of a failed Position be passed on and fail here.
bool SeekTo(int fd, std::int64_t position) {
    return position >= 0 && ::lseek(fd, static_cast<off_t>(position), SEEK_SET) == position;
}

// lseek can move past the end of a file without an error, so a length that is too large shows only
// at the next read.
bool SkipBytes(int fd, std::int64_t count) {
    return count == 0 || ::lseek(fd, static_cast<off_t>(count), SEEK_CUR) >= 0;
}

std::int64_t Position(int fd) {
    return ::lseek(fd, 0, SEEK_CUR);
}

// As many as there are, up to the span's size.
std::size_t ReadUpTo(int fd, std::span<std::uint8_t> into) {
    // One read may return less than was asked, so it is repeated until the span is full. End of
    // file and a read error both end the loop; the caller sees only a smaller count.
    std::size_t done = 0;
    while (done < into.size()) {
        const ssize_t got = ::read(fd, into.data() + done, into.size() - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}

bool ReadExactly(int fd, std::span<std::uint8_t> into) {
    return ReadUpTo(fd, into) == into.size();
}

bool WriteAll(int fd, ByteSpan bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (put < 0 && errno == EINTR)
            continue;
        // A write that puts nothing counts as failure, since the loop would otherwise never end.
        if (put <= 0)
            return false;
        done += static_cast<std::size_t>(put);
    }
    return true;
}

// Reads eight bytes without checking, so the caller must supply that many. Only the file's side is
// raised to upper case, so "batchpr" is accepted as well.
bool IsMagic(ByteSpan bytes) {
    // Compared as the C library compares a text without case: up to the NUL of either.
    for (std::size_t i = 0; i < kMagic.size(); ++i) {
        const char c = static_cast<char>(bytes[i]);
        if (ToUpper(c) != kMagic[i])
            return false;
        if (c == '\0')
            break;
    }
    return true;
}

// The number at the start, with its sign, saturated to 32 bits; 0 when there is none.
int LeadingNumber(std::string_view text) {
    const bool negative = CharAt(text, 0) == '-';
    std::int64_t value = 0;
    // The cap at each step keeps the next multiplication far inside 64 bits. It is 2^31, one more
    // than the largest int, so that -2147483648 survives; the clamp below brings a positive 2^31
    // down to 2147483647.
    for (const char c : LeadingDigits(Substring(text, negative ? 1 : 0)))
        value = std::min<std::int64_t>(value * 10 + (c - '0'), std::int64_t{1} << 31);
    value = negative ? -value : value;
    return static_cast<int>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

std::size_t SkipWhile(std::string_view text, std::size_t at, std::string_view set) {
    while (at < text.size() && IsOneOf(text[at], set))
        ++at;
    return at;
}

// Setting -1 makes a second call do nothing.
void CloseDescriptor(int& fd) {
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

}  // namespace

// Field by field, because command lies at offset 10, where a compiler would not place it in the
// struct. The sizes add up to 72: 40 bytes before the client format, 8 for format and count, and
// 24 for the six reserve values. Unpack must follow the same order.
Bytes _tag_BatchCtrl_t::Pack() const {
    ByteWriter out;
    out.u32(length).u8(moreFollows).bytes(hostBytes5).i32(command).bytes(hostBytes14).u32(progressHandle);
    out.bytes(hostBytes26).i32(clientFormat).i32(clientCount);
    for (const std::int32_t value : reserve)
        out.i32(value);
    return out.take();
}

_tag_BatchCtrl_t _tag_BatchCtrl_t::Unpack(ByteSpan bytes) {
    ByteReader in(bytes);
    // Copying does not move the reader, so without the skip the next number would be read from the
    // bytes just copied.
    const auto copy = [&](auto& field) {
        std::ranges::copy(Slice(bytes, in.position(), field.size()), field.begin());
        in.skip(field.size());
    };
    _tag_BatchCtrl_t header;
    header.length = in.u32();
    header.moreFollows = in.u8();
    copy(header.hostBytes5);
    header.command = in.i32();
    copy(header.hostBytes14);
    header.progressHandle = in.u32();
    copy(header.hostBytes26);
    header.clientFormat = in.i32();
    header.clientCount = in.i32();
    for (std::int32_t& value : header.reserve)
        value = in.i32();
    return header;
}

// The width of eight pads but never cuts: 12 becomes 00000012, while a longer number makes the
// line longer, which WriteClient has to check.
std::string FormatBatchClientText(char type, int familyId, int clientId, std::string_view text) {
    return fmt::format("{} {:08} {:08},{}\r\n", type, familyId, clientId, text);
}

// --- CBatchCtrlRdr

CBatchCtrlRdr::~CBatchCtrlRdr() {
    Close();
}

CBatchCtrlRdr::CBatchCtrlRdr(const CBatchCtrlRdr& other) {
    *this = other;
}

// The place in the client list is copied too. Since GetNextClient seeks to its own place, a copy
// and its source can read in turn through the shared descriptor. A copy is usable only while the
// source keeps that descriptor open.
CBatchCtrlRdr& CBatchCtrlRdr::operator=(const CBatchCtrlRdr& other) {
    if (this == &other)
        return *this;
    Close();
    header_ = other.header_;
    fd_ = other.fd_;
    ownsDescriptor_ = false;  // closing it twice could close a file opened in between
    nextClient_ = other.nextClient_;
    firstOption_ = other.firstOption_;
    firstClient_ = other.firstClient_;
    state_ = other.state_;
    return *this;
}

void CBatchCtrlRdr::Close() {
    if (ownsDescriptor_)
        CloseDescriptor(fd_);
    ownsDescriptor_ = false;
}

bool CBatchCtrlRdr::Init(int fd, int* error) {
    int ignored = 0;
    int& code = error ? *error : ignored;
    code = 0;
    // The overload for a path has already stored this descriptor as its own; closing it here would
    // take away the file just opened.
    if (fd != fd_)
        Close();
    fd_ = fd;
    // Back to New until the header is read, so that after a failure below GetBatchCtrl gives null
    // and no option or client is read. The list position of an earlier file is forgotten as well.
    state_ = State::New;
    firstClient_ = -1;
    if (!SeekTo(fd, 0)) {
        code = errno;
        return false;
    }
    std::array<std::uint8_t, kMagic.size()> magic{};
    std::array<std::uint8_t, _tag_BatchCtrl_t::kSize> record{};
    // A header cut short is reported as kWrongMagic too, not as a system error.
    if (!ReadExactly(fd, magic) || !IsMagic(magic) || !ReadSized(record)) {
        code = kWrongMagic;
        return false;
    }
    header_ = _tag_BatchCtrl_t::Unpack(record);
    firstOption_ = Position(fd);
    state_ = State::HeaderRead;
    return true;
}

bool CBatchCtrlRdr::Init(const std::filesystem::path& path, int* error) {
    Close();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (error)
            *error = errno;
        return false;
    }
    fd_ = fd;
    ownsDescriptor_ = true;
    return Init(fd, error);
}

// Takes what fits and skips the rest, so the descriptor ends behind the record whatever the
// buffer's size. With a buffer of 72 bytes, a record of 80 gives 68 bytes after the length and
// skips 8; a record of 20 gives 16 and leaves the rest 0. The first four bytes receive the
// buffer's size, not the length in the file.
bool CBatchCtrlRdr::ReadSized(std::span<std::uint8_t> buffer) {
    std::ranges::fill(buffer, 0);
    if (buffer.size() >= 4)
        StoreAt<std::uint32_t>(buffer, 0, static_cast<std::uint32_t>(buffer.size()));
    std::array<std::uint8_t, 4> lengthField{};
    if (!ReadExactly(fd_, lengthField))
        return false;
    const std::uint32_t length = LoadAt<std::uint32_t>(lengthField, 0);
    // Shorter than its own prefix: no record, but a damaged file.
    if (length < kOptionPrefixSize)
        return false;
    if (buffer.size() < 4)
        return SkipBytes(fd_, length - 4);
    const std::size_t inside = std::min<std::size_t>(length, buffer.size()) - 4;
    if (!ReadExactly(fd_, buffer.subspan(4, inside)))
        return false;
    return SkipBytes(fd_, length - 4 - inside);
}

// Starts at the first option on each call, so records can be asked for in any order. For n = 3,
// records 1 and 2 are read only as prefixes, for their flags, and the third goes into the buffer.
// Whoever meets the flag 0 on the way also learns where the clients start.
bool CBatchCtrlRdr::ReadOption(std::span<std::uint8_t> buffer, unsigned n) {
    std::ranges::fill(buffer, 0);
    if (state_ == State::New || header_.moreFollows == 0 || n == 0 || !SeekTo(fd_, firstOption_))
        return false;
    std::array<std::uint8_t, kOptionPrefixSize> prefix{};
    // In this mode the loop has no upper bound; it ends at the last record, which sets
    // firstClient_, or at damage, which leaves it unset.
    const bool walksChain = n == kWholeChain && buffer.empty();
    for (unsigned i = 1; i < n || walksChain; ++i) {
        if (!ReadSized(prefix))
            return false;
        if (prefix[4] == 0) {
            firstClient_ = Position(fd_);
            return false;
        }
    }
    // Record n itself. Its flag is needed even when the caller's buffer has no room for it.
    std::array<std::uint8_t, kOptionPrefixSize> small{};
    const std::span<std::uint8_t> into = buffer.size() >= kOptionPrefixSize ? buffer : std::span(small);
    if (!ReadSized(into))
        return false;
    if (into[4] == 0)
        firstClient_ = Position(fd_);
    if (into.data() == small.data())
        std::ranges::copy(std::span(small).first(buffer.size()), buffer.begin());
    // When the small buffer was used, the copied length is 5; a caller's buffer of four bytes must
    // hold 4 instead.
    if (buffer.size() >= 4)
        StoreAt<std::uint32_t>(buffer, 0, static_cast<std::uint32_t>(buffer.size()));
    return true;
}

std::optional<std::int64_t> CBatchCtrlRdr::FindClientList() {
    if (state_ == State::New)
        return std::nullopt;
    // Without options the list follows the header directly, at 80 for a header of 72 bytes; one
    // option of 1354 bytes moves it to 1434. The walk always returns false, so its result is
    // ignored and firstClient_ tells whether it succeeded. The position found is kept for later
    // calls.
    if (firstClient_ < 0 && header_.moreFollows == 0)
        firstClient_ = firstOption_;
    else if (firstClient_ < 0)
        (void)ReadOption({}, kWholeChain);
    // Still unknown when the option chain is damaged.
    return firstClient_ >= 0 ? std::optional(firstClient_) : std::nullopt;
}

std::optional<BatchClient> CBatchCtrlRdr::GetFirstClient() {
    const std::optional<std::int64_t> first = FindClientList();
    if (!first)
        return std::nullopt;
    nextClient_ = *first;
    state_ = State::ClientsStarted;
    return GetNextClient();
}

std::optional<BatchClient> CBatchCtrlRdr::GetNextClient() {
    if (state_ != State::ClientsStarted || !SeekTo(fd_, nextClient_))
        return std::nullopt;
    std::optional<BatchClient> client = ReadClient();
    // The place moves on even when no client was read, so the caller must stop at the first empty
    // result.
    nextClient_ = Position(fd_);
    return client;
}

std::optional<BatchClient> CBatchCtrlRdr::ReadClient() {
    BatchClient client;
    // A format number outside the enumeration matches no case and gives an empty list. TypeAndIds
    // is the Ids record with one letter before it, nine bytes instead of eight, hence the fall
    // through.
    switch (static_cast<BatchClientFormat>(header_.clientFormat)) {
    case BatchClientFormat::TypeAndIds: {
        std::array<std::uint8_t, 1> type{};
        if (!ReadExactly(fd_, type))
            return std::nullopt;
        client.type = static_cast<char>(type[0]);
        [[fallthrough]];
    }
    case BatchClientFormat::Ids: {
        std::array<std::uint8_t, 8> ids{};
        if (!ReadExactly(fd_, ids))
            return std::nullopt;
        client.familyId = LoadAt<std::int32_t>(ids, 0);
        client.clientId = LoadAt<std::int32_t>(ids, 4);
        return client;
    }
    case BatchClientFormat::Text: return ReadTextClient();
    }
    return std::nullopt;
}

// Records vary in length, so up to 100 bytes are read, often into the next record, and the
// descriptor is set back behind the NUL. If the NUL is at index 25, the next record starts 26
// bytes after this one.
std::optional<BatchClient> CBatchCtrlRdr::ReadTextClient() {
    const std::int64_t start = Position(fd_);
    std::array<std::uint8_t, kTextRecordRead> bytes{};
    const std::string_view read = AsText(std::span(bytes).first(ReadUpTo(fd_, bytes)));
    const std::size_t end = read.find('\0');
    // A record without its NUL is cut or damaged: the text could not be told from the next record.
    if (start < 0 || end == std::string_view::npos ||
        !SeekTo(fd_, start + static_cast<std::int64_t>(end) + 1))
        return std::nullopt;
    const std::string_view record = read.substr(0, end);
    if (record.size() < 2)
        return std::nullopt;

    // In "T 00000012 00000345,Ann" the family number is read at index 2 and the client number at
    // 11, and the text starts at 20. Each number is read first and its sign and digits skipped
    // afterwards.
    BatchClient client;
    client.type = record[0];
    std::size_t at = SkipWhile(record, 1, " ");
    client.familyId = LeadingNumber(Substring(record, at));
    at = SkipWhile(record, at, " ,");
    at = SkipWhile(record, at, "-");
    at = SkipWhile(record, SkipWhile(record, at, kDigits), " ");
    client.clientId = LeadingNumber(Substring(record, at));
    at = SkipWhile(record, at, "-");
    at = SkipWhile(record, at, kDigits);
    at = SkipWhile(record, at, " ,");
    // The line end that the writer adds keeps a record with an empty text from being refused here.
    if (at >= record.size())
        return std::nullopt;
    const std::string_view text = record.substr(at);
    client.text = std::string(text.substr(0, text.find_first_of("\r\n")));
    return client;
}

// --- CBatchCtrlWtr

CBatchCtrlWtr::~CBatchCtrlWtr() {
    if (ownsDescriptor_ && closeOnDestroy_)
        CloseDescriptor(fd_);
}

bool CBatchCtrlWtr::Init(int fd, int* error) {
    if (error)
        *error = 0;
    fd_ = fd;
    return true;
}

bool CBatchCtrlWtr::Init(const std::filesystem::path& path, bool closeOnDestroy, int* error) {
    header_ = {};
    headerPresent_ = false;
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (error)
            *error = errno;
        return false;
    }
    ownsDescriptor_ = true;
    closeOnDestroy_ = closeOnDestroy;
    return Init(fd, error);
}

// Writes the prefix into the caller's own bytes before sending them. The header goes through here
// too, since its length and flag lie at the same offsets as an option's.
bool CBatchCtrlWtr::WriteSized(std::span<std::uint8_t> record, bool moreFollows) {
    if (record.size() < kOptionPrefixSize)
        return false;
    StoreAt<std::uint32_t>(record, 0, static_cast<std::uint32_t>(record.size()));
    record[4] = moreFollows ? 1 : 0;
    return WriteAll(fd_, record);
}

// The client count goes on from the value in the given header, because WriteClient only adds to
// it; a new list needs 0 there.
bool CBatchCtrlWtr::WriteBatchCtrl(const _tag_BatchCtrl_t& header, bool moreFollows) {
    header_ = header;
    header_.length = _tag_BatchCtrl_t::kSize;
    // EndClients writes the copy again, and must not drop the options.
    header_.moreFollows = moreFollows ? 1 : 0;
    Bytes record = header_.Pack();
    if (!SeekTo(fd_, 0) || !WriteAll(fd_, AsBytes(kMagic)) || !WriteSized(record, moreFollows))
        return false;
    headerPresent_ = true;
    return true;
}

// The flag must be false for the last option and true before it, or a reader takes clients for
// options or options for clients.
bool CBatchCtrlWtr::WriteOption(std::span<std::uint8_t> record, bool moreFollows) {
    return WriteSized(record, moreFollows);
}

// Lets a writer on a borrowed descriptor replace the client list of an existing file while its
// header and options stay. A file that the writer created itself was emptied on opening and needs
// WriteBatchCtrl first.
bool CBatchCtrlWtr::TakeUpHeader() {
    if (ownsDescriptor_ || !ReadBatchCtrl())
        return false;
    CBatchCtrlRdr reader;
    if (!reader.Init(fd_))
        return false;
    const std::optional<std::int64_t> clients = reader.FindClientList();
    // The old list goes, so that none of its clients is read behind the new one. Where it begins is
    // unknown in a damaged chain, and no client may then be written in the middle of the options.
    if (!clients || ::ftruncate(fd_, static_cast<off_t>(*clients)) != 0 || !SeekTo(fd_, *clients)) {
        // ReadBatchCtrl has just set this flag; left true, the next WriteClient would skip this
        // function and write at whatever position the descriptor has.
        headerPresent_ = false;
        return false;
    }
    headerPresent_ = true;
    header_.clientCount = 0;
    return true;
}

bool CBatchCtrlWtr::WriteClient(char type, int familyId, int clientId, std::string_view text) {
    if (!headerPresent_ && !TakeUpHeader())
        return false;
    ByteWriter record;
    switch (static_cast<BatchClientFormat>(header_.clientFormat)) {
    case BatchClientFormat::TypeAndIds: record.u8(type); [[fallthrough]];
    case BatchClientFormat::Ids: record.i32(familyId).i32(clientId); break;
    case BatchClientFormat::Text: {
        // 99 less 22 leaves 77 characters for the text. The frame counts numbers of eight digits;
        // two of ten digits with a full text make 103 characters, and the record is then refused
        // below before anything is written.
        const std::size_t room = kLongestClientText - std::min(kLongestClientText, kTextRecordFrame);
        // A text ends at a NUL, which would otherwise end the record there and start another inside it.
        const std::string_view kept = text.substr(0, std::min(room, text.find('\0')));
        const std::string line = FormatBatchClientText(type, familyId, clientId, kept);
        if (line.size() > kLongestClientText)
            return false;
        record.terminatedText(line);
        break;
    }
    default: return false;
    }
    if (!WriteAll(fd_, record.data()))
        return false;
    ++header_.clientCount;
    return true;
}

// Returns to where it was, so more clients can follow and the count be written again. The reader
// here goes by the end of the list and does not use the count.
bool CBatchCtrlWtr::EndClients() {
    const std::int64_t resume = Position(fd_);
    Bytes record = header_.Pack();
    return SeekTo(fd_, kHeaderOffset) && WriteSized(record, header_.moreFollows != 0) && SeekTo(fd_, resume);
}

// Changes only the kept header; a value set after WriteBatchCtrl reaches the file with EndClients.
void CBatchCtrlWtr::SetReserveValue(unsigned index, int value) {
    if (index < _tag_BatchCtrl_t::kReserveValues)
        header_.reserve[index] = value;
}

bool CBatchCtrlWtr::ReadBatchCtrl() {
    CBatchCtrlRdr reader;
    if (!reader.Init(fd_))
        return false;
    header_ = *reader.GetBatchCtrl();
    header_.length = _tag_BatchCtrl_t::kSize;
    headerPresent_ = true;
    return true;
}

// --- Whole requests

bool WriteBatchRequest(int fd, const BatchRequest& request) {
    if (!SeekTo(fd, 0) || ::ftruncate(fd, 0) != 0)
        return false;
    _tag_BatchCtrl_t header;
    header.command = static_cast<std::int32_t>(request.command);
    header.progressHandle = request.progressHandle;
    header.clientFormat = static_cast<std::int32_t>(BatchClientFormat::Text);
    header.reserve = request.reserve;
    CBatchCtrlWtr writer;
    if (!writer.Init(fd) || !writer.WriteBatchCtrl(header, !request.options.empty()))
        return false;
    for (std::size_t i = 0; i < request.options.size(); ++i) {
        // A copy, because WriteOption fills in the prefix and the request is const. Of three
        // options the first two get the flag 1 and the last 0.
        Bytes record = request.options[i];
        if (!writer.WriteOption(record, i + 1 < request.options.size()))
            return false;
    }
    for (const BatchClient& client : request.clients)
        if (!writer.WriteClient(client.type, client.familyId, client.clientId, client.text))
            return false;
    return writer.EndClients() && SeekTo(fd, 0);
}

// The file exists only in memory and has no path, so others reach it through the descriptor alone.
// A function rather than a public constructor, so that failure can be returned.
std::optional<BatchFile> BatchFile::Create() {
    const int fd = ::memfd_create("korvan-batch", MFD_CLOEXEC);
    return fd < 0 ? std::nullopt : std::optional(BatchFile(fd));
}

// An object that was moved from holds -1, so the descriptor is closed once, by its last owner.
BatchFile::~BatchFile() {
    CloseDescriptor(fd_);
}

}  // namespace korvan
