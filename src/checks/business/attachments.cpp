// The files attached to a return. These rules ask the file system for a size, and never open a file.
#include <algorithm>
#include <set>

#include "checks/business/chk_t2.h"
#include "checks/business/chk_t5013.h"
#include "kernel/store/value_queries.h"
#include "kernel/text/strings.h"
#include "platform/files.h"

namespace korvan {
namespace {

constexpr int kFirstYear = 2022;
constexpr std::uintmax_t kLargestFile = 350 * 1024 * 1024;

// Codes of kw::AttachmentKind.
constexpr int kWithForm = 1;
constexpr int kAfterForm = 3;

// What the tax authority refuses, whatever system the editor runs on.
constexpr std::string_view kBlockedExtensions[] = {
    ".ade", ".adp", ".app", ".asx", ".bas", ".bat", ".chm", ".class", ".cmd", ".com", ".cpl", ".crt", ".dll",
    ".exe", ".fxp", ".hlp", ".hta", ".inf", ".ins", ".isp", ".js",    ".jse", ".lnk", ".mda", ".mde", ".mdt",
    ".mdw", ".mdz", ".msc", ".msi", ".msp", ".mst", ".ops", ".pcd",   ".pif", ".prg", ".reg", ".scf", ".scr",
    ".sct", ".shb", ".shs", ".url", ".vb",  ".vbe", ".vbs", ".ws",    ".wsc", ".wsf",
};

bool HasBlockedExtension(std::string_view path) {
    return std::ranges::count(kBlockedExtensions, ToLower(SplitPath(path).extension)) > 0;
}

// The step of kw::Progress at which the attachments of an owner keyword are sent.
int SendingStep(int ownerKeyword) {
    switch (ownerKeyword) {
    case 29500: return 61;
    case 29509: return 63;
    case 29508: return 64;
    default: return 0;
    }
}

}  // namespace

void ChkBusiness::CheckAttachedFile(const KwDataItem& file, std::optional<int> step) {
    if (HasBlockedExtension(file.value))
        AddMessageNode(Report::Error, file, 582);
    // A folder or a pipe has no size, and counts as missing.
    const std::optional<std::uintmax_t> size = FileSize(MakeAttachmentPath(taxReturn(), file.value));
    if (!size)
        AddMessageNode(Report::Warning, file, 48);
    else if (*size > kLargestFile)
        AddMessageNode(Report::Error, file, 581);

    const KwDataItem* digest = values(kw::AttachmentDigest).in(file.occurrence).first();
    if (!digest)
        return;
    for (const KwDataItem& sent : values(29454))
        if (sent.value == digest->value && (!step || values(kw::Progress).in(sent.occurrence).holds(*step)))
            AddMessageNode(Report::Warning, file, 598);
}

void ChkBusiness::ReportRepeatedFile(const KwDataItem& digest) {
    const KwDataItem* file = values(kw::AttachedFile).in(digest.occurrence).first();
    AddMessageNode(Report::Error, file ? *file : digest, 583);
}

void ChkT2::CheckAttachments() {
    if (taxYear() < kFirstYear)
        return;
    CheckAttachmentsPresent();
    CheckAttachedFiles();
}

// Each form needs an answer about attachments, and none can follow a form that was never filed.
void ChkT2::CheckAttachmentsPresent() {
    const auto check = [this](const KwDataItem& form, int keyword, int absentMessage, int filedStep,
                              int message) {
        const Values answer = values(keyword).in(form.occurrence);
        if (!answer)
            AddMessageNode(Report::Warning, form, absentMessage);
        else if (answer.code() == 1 && !reached(filedStep))
            ReportEach(rows(kw::AttachmentKind, *answer.first()).withCode(kAfterForm), Report::Error,
                       message);
    };
    for (const KwDataItem& form : values(26370)) {
        if (IsOneOf(form.code(), 1, 5))
            check(form, 29509, 320, 56, 319);
        else if (IsOneOf(form.code(), 2, 6))
            check(form, 29500, 318, 40, 317);
    }

    const auto unanswered = [this](const KwDataItem& form) { return !has(29508, form.occurrence); };
    ReportEachIf(values(26570), unanswered, Report::Warning, 322);
    // Once for each attachment that would follow the form.
    if (!reached(54))
        for (const KwDataItem& answer : values(29508).withCode(1))
            for (const KwDataItem& attachment [[maybe_unused]] :
                 rows(kw::AttachmentKind, answer).withCode(kAfterForm))
                AddMessageNode(Report::Error, answer, 321);
}

// The files of one owner keyword are sent together, so they are judged together.
void ChkT2::CheckAttachedFiles() {
    std::set<int> sendingOwners;
    for (const KwDataItem& kind : values(kw::AttachmentKind).withCode(kWithForm, kAfterForm)) {
        const int keyword = ownerKeyword(kind);
        if (keyword == 0)
            continue;
        sendingOwners.insert(keyword);
        for (const KwDataItem& file : values(kw::AttachedFile))
            if (ownerKeyword(file) == keyword)
                CheckAttachedFile(file, SendingStep(keyword));
    }

    for (const KwDataItem& digest : values(kw::AttachmentDigest)) {
        const int keyword = ownerKeyword(digest);
        if (!sendingOwners.contains(keyword))
            continue;
        for (const KwDataItem& other : values(kw::AttachmentDigest))
            if (&other != &digest && ownerKeyword(other) == keyword && other.value == digest.value)
                ReportRepeatedFile(other);
    }
}

void ChkT5013::CheckAttachments() {
    if (taxYear() < kFirstYear)
        return;
    if (values(kw::AttachmentKind).holds(kWithForm, kAfterForm))
        CheckAttachedFiles();
    if (!reached(40))
        ReportEach(values(kw::AttachmentKind).withCode(kAfterForm), Report::Error, 317);
}

void ChkT5013::CheckAttachedFiles() {
    for (const KwDataItem& file : values(kw::AttachedFile))
        CheckAttachedFile(file, std::nullopt);
    for (const KwDataItem& digest : values(kw::AttachmentDigest))
        for (const KwDataItem& other : values(kw::AttachmentDigest).onLine(digest.line))
            if (&other != &digest && other.value == digest.value)
                ReportRepeatedFile(other);
}

}  // namespace korvan
