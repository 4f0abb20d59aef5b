// The notes of the open member: free texts, numbered per keyword.
//
// Edits stay in memory until FlushManagers hands them to the member, so they are saved together with
// the values that refer to them, or not at all.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kernel/catalogue/keyword_definition.h"
#include "platform/notes.h"

namespace korvan {

class CFamMemAllData;

// The member record that holds the notes of such a keyword.
int GetParaRecordType(RowClass rowClass);

struct NoteId {
    int keyword = 0;
    int number = 0;
    int recordType = 0;
};

inline NoteId NoteOf(const KeywordDefinition& keyword, int number) {
    return {keyword.number, number, GetParaRecordType(keyword.rowClass)};
}

class CParaAccess {
public:
    static constexpr std::size_t kLongestNote = 9999;

    enum class IfAbsent { Fail, Create };
    enum class Stored { Whole, Cut, Failed };

    // Takes the notes of a member's return or plan. False, holding none, when they cannot be read.
    [[nodiscard]] bool Bind(const CFamMemAllData& member, int plan);
    void Unbind() { *this = {}; }
    // Stages the changed notes for the member's next commit. It may be called again after a failed one.
    void FlushManagers(CFamMemAllData& member) const;

    // Null when absent.
    const CPara* GetPara(const NoteId& note) const;
    // The lines as they were wrapped; none when the note is absent.
    std::vector<std::string> ReadLines(const NoteId& note, std::size_t longest = 80) const;
    // The note's number and the start of its text, in at most `longest` characters.
    std::string GetTitle(const NoteId& note, std::size_t longest = std::string::npos) const;
    // 0 when nothing is bound.
    int GetFreeNoteNumber(const KeywordDefinition& keyword) const;

    // The text for an editor: lines end in CR LF, and wrapped ones are joined again. The note becomes the
    // current one; after a failure none is.
    std::optional<std::string> LoadText(const NoteId& note, IfAbsent ifAbsent = IfAbsent::Fail);
    // Replaces the text of the current note.
    [[nodiscard]] Stored StoreText(std::string_view text, int wrapWidth);

    bool MarkDeleted(const NoteId& note);
    // Copies a note of another return to the same keyword here. The new number, or 0.
    int CopyFromOtherFile(const CFamMemAllData& source, int sourcePlan, const NoteId& note);

private:
    const CMemRecParaMgr* manager(int recordType) const;
    CMemRecParaMgr* manager(int recordType);

    std::optional<CMemRecParaMgr> planNotes_;
    std::optional<CMemRecParaMgr> permanentNotes_;
    int plan_ = 0;
    std::optional<NoteId> current_;
};

}  // namespace korvan
