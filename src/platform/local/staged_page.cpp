/*
 * Settles a page against the family file by comparing what its record says the commit stores with
 * what the store now holds. The constructor clears leftovers and settles older pages, the caller
 * writes its page to the prepared path, WriteDown records it before the commit, and PutInPlace
 * moves it afterwards. The state that links these steps is written_: while it is set, the
 * destructor still has a page to settle, through the same FinishStagedPage that handles pages left
 * by a kill.
 */
#include "platform/local/staged_page.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/bytes.h"
#include "platform/files.h"

namespace korvan {
namespace fs = std::filesystem;
namespace {

// A client's pages of two years can wait side by side.
std::string RecordName(int familyId, int taxYear, int clientId) {
    // Family 12, year 2023 and client 3 give "page-12-2023-3". It must hold no dot, since a
    // record's name may have only the one of its extension.
    return fmt::format("page-{}-{}-{}", familyId, taxYear, clientId);
}

// A page as its record keeps it: the numbers {family, year, client}, then the parts: the page's place within
// the type's folder, the page, and the member's records, each encoded as EncodeRecord does.
struct PageRecord {
    int familyId;
    int taxYear;
    int clientId;
    std::string place;
    Bytes page;
    std::vector<Bytes> records;

    // From reads the parts by position, so the place and the page must stay ahead of the records.
    UnfinishedChange Record() const {
        UnfinishedChange change{.kind = UnfinishedChange::Kind::Page,
                                .numbers = {familyId, taxYear, clientId},
                                .parts = {Bytes(place.begin(), place.end()), page}};
        change.parts.insert(change.parts.end(), records.begin(), records.end());
        return change;
    }
    // Exactly two parts is valid too: a page whose commit changes none of the member's records.
    static std::optional<PageRecord> From(const UnfinishedChange& change) {
        if (change.kind != UnfinishedChange::Kind::Page || change.numbers.size() != 3 ||
            change.parts.size() < 2)
            return std::nullopt;
        return PageRecord{.familyId = change.numbers[0],
                          .taxYear = change.numbers[1],
                          .clientId = change.numbers[2],
                          .place = std::string(AsText(change.parts[0])),
                          .page = change.parts[1],
                          .records = {change.parts.begin() + 2, change.parts.end()}};
    }
};

// The flag byte tells a record that the commit removes from one that it stores empty. A removed
// record takes 4 + 4 + 1 = 9 bytes, and one of three bytes takes 12.
Bytes EncodeRecord(const RecordKey& key, const std::optional<Bytes>& bytes) {
    ByteWriter out;
    out.i32(key.type).i32(key.plan).u8(bytes.has_value());
    if (bytes)
        out.bytes(*bytes);
    return out.take();
}

// Every record must match, and one marked as removed matches only when the store has none. An
// empty list matches as soon as the store exists.
bool HoldsRecords(FamilyStore& store, int clientId, std::span<const Bytes> records) {
    if (!store.exists())
        return false;
    return std::ranges::all_of(records, [&](const Bytes& record) {
        ByteReader in(record);
        // Braces evaluate their initialisers from left to right, so the type is read before the
        // plan, as EncodeRecord wrote them.
        const RecordKey key{.type = in.i32(), .plan = in.i32()};
        const bool present = in.u8() != 0;
        const ByteSpan bytes = in.bytes(in.remaining());
        const std::optional<Bytes> stored = store.ReadRecord(clientId, key);
        return in.ok() && stored.has_value() == present && (!stored || std::ranges::equal(*stored, bytes));
    });
}

// Nothing for a place outside the type's folder.
std::optional<fs::path> PlaceOf(const DataLayout& layout, std::string_view text) {
    // The comparison is by whole path components: "a/../b" is refused although it would stay
    // inside, while a file named "a..b" is accepted.
    const fs::path relative = ToPath(text);
    if (relative.empty() || relative.is_absolute() || std::ranges::count(relative, fs::path("..")) > 0)
        return std::nullopt;
    return layout.typeFolder() / relative;
}

}  // namespace

// A plain return means settled, whether the page was placed or dropped, and the caller may then
// strike the record. An exception means that the page is still owed and the record must stay.
// Running it twice for one record only puts the same page there again.
void FinishStagedPage(ClientDatabase& clients, UnfinishedRecords& records, const UnfinishedChange& change) {
    const std::optional<PageRecord> written = PageRecord::From(change);
    if (!written)
        return;
    const std::optional<fs::path> place = PlaceOf(clients.layout(), written->place);
    FamilyStore store(clients, written->familyId, written->taxYear);
    // A family renumbered since keeps its pages under its new number.
    if (!place || client_rows::FamilyOf(clients.connection(), written->clientId) != written->familyId ||
        !HoldsRecords(store, written->clientId, written->records))
        return;
    // The page is written anew from the record, as the file first prepared may have been swept
    // away, and reaches its place by a rename, so no half-written page appears there.
    const fs::path prepared = records.folder() / place->filename();
    if (!WriteWholeFile(prepared, written->page) || !records.MoveOut(prepared, *place)) {
        RemoveFile(prepared);
        throw sql::Error{FlatError::WriteFailed};
    }
}

// A page that cannot be finished keeps its record and does not hold up the others, but a record
// that cannot be struck out ends the loop with an exception.
void FinishStagedPages(ClientDatabase& clients, UnfinishedRecords& records) {
    for (const auto& [name, change] : records.Records())
        if (change.kind == UnfinishedChange::Kind::Page &&
            sql::Succeeds([&] { FinishStagedPage(clients, records, change); }))
            records.Strike(name);
}

// The initialisers depend on the members' order: records_ needs the lock, and prepared_ needs the
// folder of records_.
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
    // This must come before the caller prepares its page, which has no record's name and would be
    // swept away too.
    records_.Sweep();
    // Pages were once written in place, and a kill could leave a draft of one beside it.
    std::ignore = RemoveDrafts(target_);
    // A waiting record may bear this page's own name, and WriteDown would overwrite it unsettled.
    FinishStagedPages(clients_, records_);
}

// The members outlive this body, so the lock object is still there while the page is settled. If
// settling throws sql::Error, the record stays for whoever takes the lock next.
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
    // With the type folder /d/t, the target /d/t/p/a.pdf gives "p/a.pdf", while /d/x gives "../x",
    // which PlaceOf refuses before anything is recorded.
    const fs::path place = target_.lexically_relative(clients_.layout().typeFolder());
    if (!page || !PlaceOf(clients_.layout(), PathText(place)))
        throw sql::Error{FlatError::WriteFailed};
    PageRecord written{.familyId = familyId_,
                       .taxYear = taxYear_,
                       .clientId = clientId_,
                       .place = PathText(place),
                       .page = *page};
    for (const auto& [key, bytes] : records)
        written.records.push_back(EncodeRecord(key, bytes));
    const UnfinishedChange change = written.Record();
    records_.Write(RecordName(familyId_, taxYear_, clientId_), change);
    // Set only after Write has succeeded, so the destructor settles nothing that was never
    // recorded.
    written_ = change;
    return true;
}

// The move comes before the strike, as a kill between them in the other order would lose the page.
// If either fails, written_ stays set and the destructor tries again from the record.
void StagedPage::PutInPlace() {
    if (written_ && records_.MoveOut(prepared_, target_) &&
        sql::Succeeds([&] { records_.Strike(RecordName(familyId_, taxYear_, clientId_)); }))
        written_.reset();
}

}  // namespace korvan
