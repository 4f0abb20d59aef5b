/*
 * Keeps the notes of one bound member in memory, reads and edits them there, and writes the
 * changed ones back on request. Bind takes two sets, the plan's and the permanent one, and a
 * note's record type decides which of them a call works on. Editing takes two steps: LoadText
 * makes a note the current one and StoreText replaces that note's text, so a store without a
 * successful load fails. Nothing reaches the member before FlushManagers.
 */
#include "kernel/store/para_access.h"

#include <fmt/core.h>

#include <utility>

#include "kernel/text/strings.h"
#include "platform/family_file.h"

namespace korvan {
namespace {

constexpr std::size_t kLongestEditorText = 19998;
constexpr std::size_t kLongestTitle = 59;
// A soft line end sooner than this is taken for one that the writer wanted.
constexpr std::size_t kShortestWrappedLine = 50;

// Only plan notes are read by plan. For any other type the plan is replaced by 0, which is also
// what FlushManagers writes the permanent notes under.
std::optional<CMemRecParaMgr> ReadNotes(const CFamMemAllData& member, int recordType, int plan) {
    return member.GetMemRecParaMgr(recordType, recordType == rec::PlanNotes ? plan : 0);
}

// The length is counted from the last line end of either kind. A '\r' after 49 characters becomes
// CR LF; one after 50 becomes a space that joins the two lines.
std::string ForEditor(std::string_view stored) {
    std::string text;
    std::size_t lineLength = 0;
    for (const char c : stored) {
        if (text.size() >= kLongestEditorText)
            break;
        if (c == '\n' || (c == '\r' && lineLength < kShortestWrappedLine))
            text += "\r\n";
        else
            text += c == '\r' ? ' ' : c;
        lineLength = c == '\n' || c == '\r' ? 0 : lineLength + 1;
    }
    return text;
}

std::string ForStorage(std::string_view typed) {
    constexpr char kOldLineEnd = '\x04';
    constexpr std::string_view kReserved = "\xA2\xA3\xB0\xF8";
    std::string text;
    for (const char c : typed) {
        // An editor's CR LF shrinks to '\n' here, which leaves '\r' free to mark the soft line
        // ends that StoreText adds.
        if (c == '\r')
            continue;
        // Without the cast, bytes above 0x7F would count as control characters where char is
        // signed.
        const bool control = static_cast<unsigned char>(c) < ' ' && c != '\t' && c != '\n';
        // The old line end is itself a control character, so it has to be tested first or it would
        // become a space.
        text += c == kOldLineEnd ? '\n' : control || IsOneOf(c, kReserved) ? ' ' : c;
    }
    return text;
}

}  // namespace

int GetParaRecordType(RowClass rowClass) {
    const bool permanent = rowClass == RowClass::Permanent || rowClass == RowClass::Header;
    return permanent ? rec::PermanentNotes : rec::PlanNotes;
}

bool CParaAccess::Bind(const CFamMemAllData& member, int plan) {
    Unbind();
    planNotes_ = ReadNotes(member, rec::PlanNotes, plan);
    permanentNotes_ = ReadNotes(member, rec::PermanentNotes, plan);
    plan_ = plan;
    if (planNotes_ && permanentNotes_)
        return true;
    Unbind();
    return false;
}

void CParaAccess::FlushManagers(CFamMemAllData& member) const {
    if (permanentNotes_ && permanentNotes_->isChanged())
        member.WriteNotes(rec::PermanentNotes, 0, *permanentNotes_);
    if (planNotes_ && planNotes_->isChanged())
        member.WriteNotes(rec::PlanNotes, plan_, *planNotes_);
}

const CMemRecParaMgr* CParaAccess::manager(int recordType) const {
    const auto& notes = recordType == rec::PermanentNotes ? permanentNotes_ : planNotes_;
    return notes ? &*notes : nullptr;
}

CMemRecParaMgr* CParaAccess::manager(int recordType) {
    return const_cast<CMemRecParaMgr*>(std::as_const(*this).manager(recordType));
}

const CPara* CParaAccess::GetPara(const NoteId& note) const {
    const CMemRecParaMgr* notes = manager(note.recordType);
    return notes ? notes->GetPara(note.keyword, note.number) : nullptr;
}

std::vector<std::string> CParaAccess::ReadLines(const NoteId& note, std::size_t longest) const {
    const CPara* paragraph = GetPara(note);
    return paragraph ? paragraph->lines(longest) : std::vector<std::string>{};
}

std::string CParaAccess::GetTitle(const NoteId& note, std::size_t longest) const {
    const CPara* paragraph = GetPara(note);
    const std::string title = paragraph ? paragraph->title().substr(0, kLongestTitle) : "";
    return fmt::format("{} {}", note.number, title).substr(0, longest);
}

int CParaAccess::GetFreeNoteNumber(const KeywordDefinition& keyword) const {
    const CMemRecParaMgr* notes = manager(GetParaRecordType(keyword.rowClass));
    return notes ? notes->GetFreeInstance(keyword.number) : 0;
}

std::optional<std::string> CParaAccess::LoadText(const NoteId& note, IfAbsent ifAbsent) {
    current_.reset();
    const CPara* paragraph = GetPara(note);
    const bool creatable = ifAbsent == IfAbsent::Create && note.number > 0 && manager(note.recordType);
    if (!paragraph && !creatable)
        return std::nullopt;
    // An absent note becomes current without being added here; it gets its text from StoreText.
    current_ = note;
    return paragraph ? ForEditor(paragraph->text) : "";
}

CParaAccess::Stored CParaAccess::StoreText(std::string_view text, int wrapWidth) {
    if (!current_)
        return Stored::Failed;
    // The text is cleaned before it is measured, so the dropped '\r' characters do not count
    // towards the limit.
    const std::string whole = ForStorage(text);
    std::string kept =
        WrapTextAtWidth(whole.substr(0, kLongestNote), static_cast<std::size_t>(wrapWidth), '\r');
    // The manager cannot be null: LoadText sets a current note only when its set is bound, and
    // Unbind clears both together.
    manager(current_->recordType)->SetText(current_->keyword, current_->number, std::move(kept), wrapWidth);
    return whole.size() > kLongestNote ? Stored::Cut : Stored::Whole;
}

bool CParaAccess::MarkDeleted(const NoteId& note) {
    CMemRecParaMgr* notes = manager(note.recordType);
    return notes && notes->MarkForDelete(note.keyword, note.number);
}

int CParaAccess::CopyFromOtherFile(const CFamMemAllData& source, int sourcePlan, const NoteId& note) {
    // Has to outlive the call to AddParaRec, since the paragraph is a pointer obtained from it.
    const std::optional<CMemRecParaMgr> sourceNotes = ReadNotes(source, note.recordType, sourcePlan);
    const CPara* paragraph = sourceNotes ? sourceNotes->GetPara(note.keyword, note.number) : nullptr;
    CMemRecParaMgr* notes = manager(note.recordType);
    return paragraph && notes ? notes->AddParaRec(note.keyword, *paragraph) : 0;
}

}  // namespace korvan
