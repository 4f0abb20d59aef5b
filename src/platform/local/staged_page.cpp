#include "platform/local/staged_page.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/bytes.h"
#include "platform/files.h"

namespace korvan {
namespace fs = std::filesystem;
namespace {

// The parts of a record: the page's place within the type's folder, the page, then the member's records.
constexpr std::size_t kPlacePart = 0;
constexpr std::size_t kPagePart = 1;
constexpr std::size_t kFirstRecordPart = 2;

// A client's pages of two years can wait side by side.
std::string RecordName(int familyId, int taxYear, int clientId) {
    return fmt::format("page-{}-{}-{}", familyId, taxYear, clientId);
}

Bytes EncodeRecord(const RecordKey& key, const std::optional<Bytes>& bytes) {
    ByteWriter out;
    out.i32(key.type).i32(key.plan).u8(bytes.has_value());
    if (bytes)
        out.bytes(*bytes);
    return out.take();
}

bool HoldsRecords(FamilyStore& store, int clientId, std::span<const Bytes> records) {
    if (!store.exists())
        return false;
    return std::ranges::all_of(records, [&](const Bytes& record) {
        ByteReader in(record);
        const RecordKey key{.type = in.i32(), .plan = in.i32()};
        const bool present = in.u8() != 0;
        const ByteSpan bytes = in.bytes(in.remaining());
        const std::optional<Bytes> stored = store.ReadRecord(clientId, key);
        return in.ok() && stored.has_value() == present && (!stored || std::ranges::equal(*stored, bytes));
    });
}

// Nothing for a place outside the type's folder.
std::optional<fs::path> PlaceOf(const DataLayout& layout, std::string_view text) {
    const fs::path relative = ToPath(text);
    if (relative.empty() || relative.is_absolute() || std::ranges::count(relative, fs::path("..")) > 0)
        return std::nullopt;
    return layout.typeFolder() / relative;
}

}  // namespace

void FinishStagedPage(ClientDatabase& clients, UnfinishedRecords& records, const UnfinishedChange& change) {
    const std::vector<int>& numbers = change.numbers;
    if (numbers.size() != 3 || change.parts.size() < kFirstRecordPart)
        return;
    const std::optional<fs::path> place = PlaceOf(clients.layout(), AsText(change.parts[kPlacePart]));
    const int familyId = numbers[0];
    const int clientId = numbers[2];
    FamilyStore store(clients, familyId, numbers[1]);
    // A family renumbered since keeps its pages under its new number.
    if (!place || client_rows::FamilyOf(clients.connection(), clientId) != familyId ||
        !HoldsRecords(store, clientId, std::span(change.parts).subspan(kFirstRecordPart)))
        return;
    const fs::path prepared = records.folder() / place->filename();
    if (!WriteWholeFile(prepared, change.parts[kPagePart]) || !records.MoveOut(prepared, *place)) {
        RemoveFile(prepared);
        throw sql::Error{FlatError::WriteFailed};
    }
}

void FinishStagedPages(ClientDatabase& clients, UnfinishedRecords& records) {
    for (const auto& [name, change] : records.Records())
        if (change.kind == UnfinishedChange::Kind::Page &&
            sql::Succeeds([&] { FinishStagedPage(clients, records, change); }))
            records.Strike(name);
}

StagedPage::StagedPage(ClientDatabase& clients, int familyId, int taxYear, int clientId,
                       const fs::path& target)
    : clients_(clients),
      lock_(clients.station(), clients.layout()),
      records_(lock_),
      familyId_(familyId),
      taxYear_(taxYear),
      clientId_(clientId),
      target_(target),
      prepared_(records_.folder() /
                ToPath(RecordName(familyId, taxYear, clientId) + PathText(target.extension()))) {
    records_.Sweep();
    // Pages were once written in place, and a kill could leave a draft of one beside it.
    std::ignore = RemoveDrafts(target_);
    FinishStagedPages(clients_, records_);
}

StagedPage::~StagedPage() {
    if (written_ && sql::Succeeds([&] {
            FinishStagedPage(clients_, records_, *written_);
            records_.Strike(RecordName(familyId_, taxYear_, clientId_));
        }))
        written_.reset();
    RemoveFile(prepared_);
}

bool StagedPage::WriteDown(Records records) {
    // Whoever took the lock anew at its path may have swept the page away as a kill's leftover.
    if (lock_.isLost())
        throw sql::Error{FlatError::WriteFailed};
    if (!FileExists(prepared_))
        return false;
    const std::optional<Bytes> page = ReadWholeFile(prepared_);
    const fs::path place = target_.lexically_relative(clients_.layout().typeFolder());
    if (!page || !PlaceOf(clients_.layout(), PathText(place)))
        throw sql::Error{FlatError::WriteFailed};
    const std::string placeText = PathText(place);
    UnfinishedChange change{.kind = UnfinishedChange::Kind::Page,
                            .numbers = {familyId_, taxYear_, clientId_},
                            .parts = {Bytes(placeText.begin(), placeText.end()), *page}};
    for (const auto& [key, bytes] : records)
        change.parts.push_back(EncodeRecord(key, bytes));
    records_.Write(RecordName(familyId_, taxYear_, clientId_), change);
    written_ = std::move(change);
    return true;
}

void StagedPage::PutInPlace() {
    if (written_ && records_.MoveOut(prepared_, target_) &&
        sql::Succeeds([&] { records_.Strike(RecordName(familyId_, taxYear_, clientId_)); }))
        written_.reset();
}

}  // namespace korvan
