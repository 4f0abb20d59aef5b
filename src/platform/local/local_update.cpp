#include "platform/local/local_update.h"

#include "platform/bytes.h"
#include "platform/flat.h"
#include "platform/local/family_store.h"
#include "platform/local/local_compression.h"
#include "platform/local/mapping_file.h"

namespace korvan {
namespace {

constexpr std::string_view kFrameTag = "KWUP";
// A frame's tag, body length and checksum come before its body.
constexpr std::size_t kFrameHead = kFrameTag.size() + 8;
constexpr std::size_t kLengthAt = kFrameTag.size();
constexpr std::size_t kChecksumAt = kLengthAt + 4;
// The numbers that a body begins with.
constexpr std::size_t kYearAt = 0;
constexpr std::size_t kFamilyAt = 4;
constexpr std::size_t kClientAt = 8;

void WriteText(ByteWriter& out, std::string_view text) {
    out.terminatedText(text.substr(0, text.find('\0')));
}

Bytes EncodeBody(const UpdatePackage& package) {
    ByteWriter out;
    out.i32(package.taxYear).i32(package.familyId).i32(package.clientId).i32(package.kind);
    out.u32(package.groups.size());
    for (const UpdateGroup& group : package.groups) {
        out.i32(group.groupKeyword).i32(group.code).u8(static_cast<int>(group.mode)).u8(group.rewritesKey);
        WriteText(out, group.keyText);
        out.u32(group.keywords.size());
        for (const UpdateKeyword& keyword : group.keywords) {
            out.i32(keyword.keyword).i32(keyword.code).u8(static_cast<int>(keyword.mode));
            WriteText(out, keyword.text);
        }
    }
    // Who the package is for ends the body, only where the sender said: a body without it is as the
    // packages were before they could say.
    if (package.memberStamp != 0)
        WriteText(out.i32(package.memberStamp), package.name);
    return out.take();
}

UpdateKeyword ReadKeyword(ByteReader& in) {
    UpdateKeyword keyword{.keyword = in.i32(), .code = in.i32(), .mode = UpdateMode{in.u8()}};
    keyword.text = in.terminatedText();
    return keyword;
}

UpdateGroup ReadGroup(ByteReader& in) {
    UpdateGroup group{
        .groupKeyword = in.i32(), .code = in.i32(), .mode = UpdateMode{in.u8()}, .rewritesKey = in.u8() != 0};
    group.keyText = in.terminatedText();
    for (std::uint32_t left = in.u32(); left > 0 && in.ok(); --left)
        group.keywords.push_back(ReadKeyword(in));
    return group;
}

std::optional<UpdatePackage> DecodeBody(ByteSpan body) {
    ByteReader in(body);
    UpdatePackage package{.taxYear = in.i32(), .familyId = in.i32(), .clientId = in.i32(), .kind = in.i32()};
    for (std::uint32_t left = in.u32(); left > 0 && in.ok(); --left)
        package.groups.push_back(ReadGroup(in));
    // An ending names a member stamp: one without is not as any package was written.
    if (in.ok() && !in.atEnd()) {
        package.memberStamp = in.i32();
        package.name = in.terminatedText();
        if (package.memberStamp == 0)
            return std::nullopt;
    }
    if (!in.ok() || !in.atEnd())
        return std::nullopt;
    return package;
}

std::optional<std::vector<UpdatePackage>> ReadFrames(ByteSpan buffer) {
    std::vector<UpdatePackage> packages;
    for (ByteReader in(buffer); !in.atEnd();) {
        const std::string_view tag = in.text(kFrameTag.size());
        const std::uint32_t length = in.u32();
        const std::uint32_t checksum = in.u32();
        const ByteSpan body = in.bytes(length);
        if (!in.ok() || tag != kFrameTag || LocalCompression().Crc32(body) != checksum)
            return std::nullopt;
        std::optional<UpdatePackage> package = DecodeBody(body);
        if (!package)
            return std::nullopt;
        packages.push_back(std::move(*package));
    }
    return packages;
}

}  // namespace

std::optional<std::vector<UpdatePackage>> LocalUpdateLibrary::ReadUpdateBuffer(ByteSpan buffer) const {
    return ReadFrames(buffer);
}

Bytes LocalUpdateLibrary::WriteUpdateBuffer(std::span<const UpdatePackage> packages) const {
    ByteWriter out;
    for (const UpdatePackage& package : packages) {
        const Bytes body = EncodeBody(package);
        out.bytes(AsBytes(kFrameTag)).u32(body.size()).u32(LocalCompression().Crc32(body)).bytes(body);
    }
    return out.take();
}

bool LocalUpdateLibrary::DeliverClientUpdate(const UpdatePackage& package) {
    if (package.familyId <= 0 || package.taxYear <= 0 || package.clientId <= 0)
        return false;
    const std::unique_ptr<CFamFile> family = flat_.NewFamFile();
    return family->LoadWithCreate(package.familyId, package.taxYear) == FlatError::None &&
           family->AppendToSection(kPendingUpdatesSection, WriteUpdateBuffer({&package, 1})) ==
               FlatError::None;
}

namespace {

// Calls `visit` with each whole frame of a buffer that ReadFrames accepts, head and body, in order.
template <typename Byte, typename Visit>
void ForEachFrame(std::span<Byte> buffer, Visit visit) {
    for (std::size_t at = 0; at < buffer.size();) {
        const std::size_t size = kFrameHead + LoadAt<std::uint32_t>(buffer, at + kLengthAt);
        visit(buffer.subspan(at, size));
        at += size;
    }
}

// Each row of the section holds whole frames, as they were appended or put back after an application. A
// row that `rewrite` leaves as it is stays; one that it empties goes.
template <typename Rewrite>
void RewriteParkedUpdates(FamilyStore& store, Rewrite rewrite) {
    std::vector<std::pair<std::int64_t, Bytes>> changed;
    for (sql::Statement rows = store.file().Query("SELECT sequence, data FROM sections WHERE section = ?",
                                                  kPendingUpdatesSection);
         rows.Step();)
        if (std::optional<Bytes> data = rewrite(rows.bytes(1)))
            changed.emplace_back(rows.wide(0), std::move(*data));
    for (const auto& [sequence, data] : changed)
        if (data.empty())
            store.file().Run("DELETE FROM sections WHERE sequence = ?", sequence);
        else
            store.file().Run("UPDATE sections SET data = ? WHERE sequence = ?", data, sequence);
}

}  // namespace

std::optional<Bytes> RenumberedUpdateBuffer(ByteSpan buffer, int oldId, int newId) {
    // 0 is no number: it names the family and client of whoever applies the package.
    if (oldId == 0 || !ReadFrames(buffer))
        return std::nullopt;
    Bytes renumbered(buffer.begin(), buffer.end());
    bool changed = false;
    ForEachFrame(std::span(renumbered), [&](std::span<std::uint8_t> frame) {
        const std::span<std::uint8_t> body = frame.subspan(kFrameHead);
        bool bodyChanged = false;
        for (const std::size_t field : {kFamilyAt, kClientAt})
            if (LoadAt<std::int32_t>(body, field) == oldId)
                bodyChanged = StoreAt<std::int32_t>(body, field, newId) || bodyChanged;
        if (bodyChanged)
            StoreAt<std::uint32_t>(frame, kChecksumAt, LocalCompression().Crc32(body));
        changed = changed || bodyChanged;
    });
    return changed ? std::optional(std::move(renumbered)) : std::nullopt;
}

std::optional<Bytes> UpdateBufferWithout(ByteSpan buffer, int clientId, std::optional<int> taxYear) {
    if (clientId == 0 || !ReadFrames(buffer))
        return std::nullopt;
    Bytes kept;
    ForEachFrame(buffer, [&](ByteSpan frame) {
        const ByteSpan body = frame.subspan(kFrameHead);
        const int year = LoadAt<std::int32_t>(body, kYearAt);
        const bool ofTheYear = !taxYear || year == 0 || year == *taxYear;
        if (LoadAt<std::int32_t>(body, kClientAt) != clientId || !ofTheYear)
            kept.insert(kept.end(), frame.begin(), frame.end());
    });
    return kept.size() < buffer.size() ? std::optional(std::move(kept)) : std::nullopt;
}

void RenumberParkedUpdates(FamilyStore& store, int oldId, int newId) {
    RewriteParkedUpdates(store, [&](ByteSpan data) { return RenumberedUpdateBuffer(data, oldId, newId); });
}

void DropParkedUpdatesFor(FamilyStore& store, int clientId, bool everyYear) {
    const std::optional<int> year = everyYear ? std::nullopt : std::optional(store.taxYear());
    RewriteParkedUpdates(store, [&](ByteSpan data) { return UpdateBufferWithout(data, clientId, year); });
}

std::optional<std::string> LocalUpdateLibrary::GetMappingVariable_FileLevel(std::string_view file,
                                                                            std::string_view name) const {
    // A file name is ours, never a path.
    if (file.empty() || file.find_first_of("/\\.") != std::string_view::npos)
        return std::nullopt;
    const std::optional<MappingFile> mapping = MappingFile::Read(systemFolder_ / file);
    if (!mapping)
        return std::nullopt;
    const auto found = mapping->values.find(name);
    return found != mapping->values.end() ? std::optional(found->second) : std::nullopt;
}

}  // namespace korvan
