// Reads a stored keyword stream, upgrading what an older program wrote on the way.
//
// The reader edits a copy of the stream, which grows as it must. It walks it twice: a pre-scan, in which
// the rules look ahead and may take records out into group buffers, and the read pass, which hands the
// records out one by one. This class does the walking and the editing; the rules are in a subclass for
// each return type.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "kernel/store/tax_return.h"
#include "records/stream/keyword_stream.h"
#include "records/upgrade/kw_group_store.h"

namespace korvan {

class UtilityLibrary;

struct ReaderSetup {
    const TaxReturn& taxReturn;
    UtilityLibrary& utility;
    int dataVersion = 0;  // of the program that wrote the stream
    int dataYear = 0;     // the tax year that it was written for; taxYear() is the open return's
    bool callBeforeKeyword = false;
    bool conversionRun = false;  // the client is being loaded by a batch conversion of keywords
};

class KwRdr : protected ReturnQueries {
public:
    using Position = KeywordStream::Position;

    KwRdr(const ReaderSetup& setup, KeywordStream stored);
    virtual ~KwRdr() = default;

    // Once, before the first record.
    void PreScan();
    // Nothing at the end.
    std::optional<KwRecordBuf> NextRecord();

    // Numbers that the rules gather in one stream for use in the next.
    void SetCollectedList(const std::vector<int>& list);
    const std::vector<int>& GetCollectedList() const { return collected_; }

protected:
    // A keyword that the catalogue has for the open tax year goes to ScanKeyword and ConvertKeyword, any
    // other record to ScanOther and ReadOther. The pre-scan also gives ScanOther the control records.
    virtual void ScanOther() {}
    virtual void ScanKeyword(int /*keyword*/) {}
    virtual void ReadOther() {}
    virtual void ConvertKeyword(int /*keyword*/) {}
    // Before each of those four, when the setup asks for it.
    virtual void BeforeKeyword() {}
    // At a section's start, in both passes.
    virtual void BeginSection(int /*firstKeyword*/) {}
    // At its end, in the read pass. True after inserting records there, which are then read first.
    virtual bool EndSection() { return false; }

    bool callsBeforeKeyword() const { return callBeforeKeyword_; }
    bool inConversionRun() const { return conversionRun_; }

    KwRecordBuf current() const { return stream.ReadRecord(position); }
    KwRecordBuf next() const { return stream.ReadRecord(nextPosition()); }
    Position nextPosition() const { return stream.NextPosition(position); }

    struct KeywordCount {
        int count = 0;
        Position sectionEnd = 0;  // the last one before the last record counted; only with `secondWord`
    };
    KeywordCount CountKeywordOccurrences(int keyword, Position after, std::optional<int> secondWord) const;

    // None of these moves `position`. For other places, edit `stream` itself.
    void SetCurrentKeyword(int keyword) { stream.SetKeyword(position, keyword); }
    void DeleteCurrent() { SetCurrentKeyword(kDeletedRecord); }
    void ReplaceCurrent(int keyword, std::string_view text);
    void RenameAndAppendText(int keyword, std::string_view text);
    void InsertRecordAt(Position at, int keyword, std::string_view text = {});
    void InsertBeforeCurrent(int keyword, std::string_view text = {}) {
        InsertRecordAt(position, keyword, text);
    }
    void InsertAfterCurrent(int keyword, std::string_view text = {}) {
        InsertRecordAt(nextPosition(), keyword, text);
    }
    // Its sub-values will follow it. The record stays in the stream, but the read pass does not deliver it.
    void MoveCurrentToGroup(int buffer, GroupMode mode = GroupMode::Append);

    // Totals the keyword's records from here to the end of the section, or of the row, into the first.
    enum class Scope { Section, Row };
    void MergeKeywordOccurrences(int keyword, int newKeyword, Scope scope);
    // Puts the pieces of a business's long name back into the current record, and deletes them.
    void JoinLongName();

    void Collect(int value);
    bool CollectedListContains(int value) const;

    // What the rules ask for the current record.
    struct RecordActions {
        bool skip = false;
        bool skipSubValues = false;
        bool moved = false;

        bool any() const { return skip || skipSubValues || moved; }
    };
    // What they ask for the current section.
    struct SectionActions {
        bool skipStart = false;
        bool skipEnd = false;
        bool skipSection = false;  // from now on
    };

    UtilityLibrary& utility;
    const int dataVersion;
    const int dataYear;

    KeywordStream stream;
    Position position = 0;
    RecordActions recordActions;
    SectionActions sectionActions;
    KwGroupStore groupStore;
    std::optional<KwGroupRef> currentGroup;  // where the record last moved lies
    KwRecordBuf lastRecord;                  // the last one delivered, control records aside
    bool scanning = false;

    int groupNumber = 0;
    int sectionKeyword = 0;     // the section's first keyword
    int sectionFirstValue = 0;  // and its value; read pass only
    int rowKeyword = 0;         // the first keyword of the linked rows
    int sectionKeyValue = 0;    // these three are for the rules to use
    int jurisdictionCode = 0;
    int rowWork = 0;  // cleared at the start of a section and the end of a row

private:
    void ScanRecord();
    void DispatchKeyword(int keyword);

    // Each tells whether the current record is delivered.
    bool ProcessRecord();
    bool ProcessAttachedRecord(int keyword);
    bool ProcessSectionStart();
    bool ProcessSectionEnd();
    bool ProcessKeyword(int keyword);
    bool IsStaleQuebecSubValue() const;

    const bool callBeforeKeyword_;
    const bool conversionRun_;
    bool endSectionDone_ = false;
    int flushes_ = 0;
    std::vector<int> collected_;
};

// The text with a word put behind its first; nothing when that would not fit a field of `size` bytes.
std::optional<std::string> InsertWordAfterFirst(std::string_view text, std::string_view word,
                                                std::size_t size);
// The first word and the annotations, without what stands between them.
std::string KeepFirstWord(std::string_view text);

}  // namespace korvan
