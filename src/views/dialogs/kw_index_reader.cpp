/*
 * Decodes the index records of the system file, whose layout depends on the file's version. The
 * reader keeps the raw spans of one index along with that version, and parses a record each time
 * it is asked for.
 */
#include "views/dialogs/kw_index_reader.h"

#include <algorithm>

#include "platform/bytes.h"
#include "platform/keyword.h"

namespace korvan {
namespace {

constexpr int kLastVersionWithShortRecords = 6;
constexpr std::size_t kTextWidth = 32;
constexpr std::size_t kDescriptionWidth = 80;
constexpr std::size_t kMostValues = 202;

std::vector<ByteSpan> RecordsOf(const SysFileIn& file, IndexKind kind) {
    switch (kind) {
    case IndexKind::Subject: return file.Records(SysSection::IndexBySubject);
    case IndexKind::FormLine: return file.Records(SysSection::IndexByFormLine);
    case IndexKind::Form: return file.Records(SysSection::IndexByForm);
    case IndexKind::Alphabetical: break;
    }
    return {};
}

}  // namespace

KwIndexRecord KwIndexRecord::Parse(ByteSpan bytes, int fileVersion) {
    const std::size_t descriptionAt = fileVersion > kLastVersionWithShortRecords ? 80 : 40;
    // In files after version 6 the description is at 80, the count at 162 and the first pair at
    // 164; in older ones they are at 40, 122 and 124.
    const std::size_t countAt = descriptionAt + kDescriptionWidth + 2;
    // The count is of 16-bit values, two to a keyword, so the cap of 202 allows at most 101
    // keywords whatever the record claims.
    const std::size_t count = std::min<std::size_t>(LoadAt<std::uint16_t>(bytes, countAt), kMostValues);

    KwIndexRecord record{OemToAnsi(LoadTextAt(bytes, 0, kTextWidth)),
                         OemToAnsi(LoadTextAt(bytes, descriptionAt, kDescriptionWidth)),
                         {}};
    for (std::size_t pair = 0; pair < count / 2; ++pair) {
        const std::size_t at = countAt + 2 + 4 * pair;
        const int number = LoadAt<std::int16_t>(bytes, at);
        // A zero number ends the list even if the count goes further.
        if (number == 0)
            break;
        // Only the sign of the second value is used: negative marks a secondary keyword.
        record.keywords.push_back({number, LoadAt<std::int16_t>(bytes, at + 2) < 0});
    }
    return record;
}

KwIndexReader::KwIndexReader(const SysFileIn& file, IndexKind kind)
    : records_(RecordsOf(file, kind)), version_(file.version()) {}

KwIndexRecord KwIndexReader::ReadRecord(std::size_t n) const {
    return n < size() ? KwIndexRecord::Parse(records_[n], version_) : KwIndexRecord{};
}

}  // namespace korvan
