// A transfer file: the keyword data of one family's members, as a web service delivered it.
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <vector>

#include "records/stream/keyword_stream.h"

namespace korvan {

struct KernelGlobals;

std::filesystem::path TransferFilePath(const KernelGlobals& globals, int familyHeadId);

class TransferFileReader {
public:
    // A file that is missing, or is no transfer file, has no members.
    explicit TransferFileReader(const std::filesystem::path& path);
    explicit TransferFileReader(Bytes content);

    // Counted from 1; 0 gives the first too. Nothing when the member, or one before it, is damaged, and
    // when it is larger than a year record.
    std::optional<KeywordStream> ReadMember(int number) const;
    // Up to the first that cannot be read.
    std::vector<KeywordStream> ReadMembers() const;

private:
    std::vector<ByteSpan> LocateMembers() const;

    Bytes content_;
};

// What the host's download service stores.
Bytes MakeTransferFile(std::span<const KeywordStream> members);

// The keyword's first value, with its percent escapes decoded.
std::optional<std::string> FindStreamValue(const KeywordStream& stream, int keyword);
// "Marie Tremblay (123456782)"
std::string FormatTransferMemberName(const KeywordStream& member);

}  // namespace korvan
