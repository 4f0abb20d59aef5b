// The note paragraphs of one member record (type 7 of a plan, or type 8), as a value.
//
// Whoever edits notes owns a copy, taken with CFamMemAllData::GetMemRecParaMgr and handed back with
// WriteNotes when the client is saved. Edits that are never handed back reach no file.
#pragma once

#include <map>
#include <optional>
#include <utility>

#include "platform/types.h"

namespace korvan {

struct CPara {
    static constexpr std::size_t kTitleLength = 60;

    std::string text = {};  // LF ends a line; CR is the soft end of a wrapped one
    int wrapWidth = 0;

    // The start of the text, on one line.
    std::string title() const;
    // Split at both kinds of line end; a line longer than `longest` continues on the next.
    std::vector<std::string> lines(std::size_t longest = 80) const;

    bool operator==(const CPara&) const = default;
};

class CMemRecParaMgr {
public:
    // No bytes are no notes; damaged bytes give nothing.
    static std::optional<CMemRecParaMgr> Parse(ByteSpan record);
    Bytes Serialize() const;

    // Null when absent. Valid until that note is deleted.
    const CPara* GetPara(int keyword, int note) const;
    // The keyword's lowest unused note number, from 1.
    int GetFreeInstance(int keyword) const;

    // Creates the note when it is absent.
    void SetText(int keyword, int note, std::string text, int wrapWidth = 0);
    // Adds a copy under the keyword's lowest unused number, and returns that number.
    int AddParaRec(int keyword, CPara paragraph);
    // False when absent.
    bool MarkForDelete(int keyword, int note);

    bool empty() const { return paragraphs_.empty(); }
    // Since it was read.
    bool isChanged() const { return changed_; }

private:
    std::map<std::pair<int, int>, CPara> paragraphs_;
    bool changed_ = false;
};

}  // namespace korvan
