// The two passes. The editing that the rules ask for is in kw_rdr_edits.cpp.
#include "records/upgrade/kw_rdr.h"

#include "kernel/text/strings.h"

namespace korvan {

// Walks the stored stream twice, giving keyword records to the hooks of a subclass and handing out
// what they leave. PreScan has to run first: it lets the rules fill groupStore and note facts,
// then rewinds. NextRecord goes on through ProcessRecord until a record is to be delivered. The
// hooks answer through recordActions, sectionActions and edits of the stream at `position`, so a
// record is read from the stream again after they have run.
KwRdr::KwRdr(const ReaderSetup& setup, KeywordStream stored)
    : ReturnQueries(setup.taxReturn),
      utility(setup.utility),
      dataVersion(setup.dataVersion),
      dataYear(setup.dataYear),
      stream(std::move(stored)),
      groupStore(setup.taxReturn.returnType()),
      callBeforeKeyword_(setup.callBeforeKeyword),
      conversionRun_(setup.conversionRun) {}

// The route is chosen by the keyword as it was on entry, even when BeforeKeyword has changed or
// deleted the record meanwhile. A keyword that the dictionary knows, but not for this tax year,
// goes the same way as an unknown one.
void KwRdr::DispatchKeyword(int keyword) {
    const KeywordDictionary& dictionary = taxReturn().dictionary();
    const std::optional<int> index = dictionary.FindKeywordIndex(keyword);
    if (callBeforeKeyword_)
        BeforeKeyword();

    if (index && dictionary.existsInTaxYear(*index))
        scanning ? ScanKeyword(keyword) : ConvertKeyword(keyword);
    else
        scanning ? ScanOther() : ReadOther();
}

void KwRdr::PreScan() {
    scanning = true;
    for (position = 0; position < stream.size(); position = nextPosition())
        ScanRecord();

    // The read pass starts without what the scan left in these fields. Other findings stay, such
    // as jurisdictionCode, which IsStaleQuebecSubValue needs.
    scanning = false;
    position = 0;
    recordActions = {};
    sectionActions = {};
    groupNumber = sectionKeyword = rowKeyword = 0;
}

void KwRdr::ScanRecord() {
    const int keyword = stream.KeywordAt(position);
    if (keyword == kGroupStart) {
        groupNumber = current().integer();
        sectionKeyword = next().keyword;
        BeginSection(sectionKeyword);
    } else if (keyword == kLinkedRowsStart) {
        rowKeyword = next().keyword;
    } else if (keyword == kLinkedRowsEnd) {
        rowKeyword = 0;
    }

    if (!IsSubValueNumber(keyword)) {
        // An old `moved` can still be set here, as the scan does not clear recordActions between
        // records. Emptying currentGroup keeps the sub-values of an unmoved record out of the last
        // buffer.
        currentGroup.reset();
        DispatchKeyword(keyword);
    } else if (recordActions.moved && currentGroup) {
        groupStore.AddSubValue(*currentGroup, current());
        DeleteCurrent();
    }
}

std::optional<KwRecordBuf> KwRdr::NextRecord() {
    // A flushed section can itself be of a retired form, and move on into another buffer.
    constexpr int kMostFlushes = 4;
    for (;;) {
        // Buffers still held at the end go behind the last record and are then read like the rest.
        // The count runs over all calls.
        if (position >= stream.size() && flushes_++ < kMostFlushes)
            groupStore.FlushAll(stream, position = stream.size());
        if (position >= stream.size())
            return std::nullopt;

        const bool deliver = ProcessRecord();
        // Copied only now, since the rules may have rewritten the record; nextPosition() then
        // leads to whatever they put behind it.
        KwRecordBuf record = current();
        position = nextPosition();
        if (!deliver)
            continue;
        if (!IsControlNumber(record.keyword))
            lastRecord = record;
        return record;
    }
}

bool KwRdr::ProcessRecord() {
    const int keyword = stream.KeywordAt(position);
    if (IsSubValueNumber(keyword) || keyword == kLinkedRowsStart)
        return ProcessAttachedRecord(keyword);

    // Attached records have returned above, because they go by the actions that their owner left
    // here.
    recordActions = {};
    switch (keyword) {
    case kGroupStart: return ProcessSectionStart();
    case kGroupEnd: return ProcessSectionEnd();
    case kLinkedRowsEnd: rowWork = rowKeyword = 0; return true;
    default: return IsControlNumber(keyword) || ProcessKeyword(keyword);
    }
}

// Sub-values and the start of linked rows share the fate of the record before them.
bool KwRdr::ProcessAttachedRecord(int keyword) {
    const bool subValue = IsSubValueNumber(keyword);
    if (sectionActions.skipSection || (subValue && recordActions.skipSubValues))
        return false;
    if (recordActions.moved) {
        if (currentGroup && subValue)
            groupStore.AddSubValue(*currentGroup, current());
        else if (currentGroup)
            groupStore.AddRecord(currentGroup->buffer, current());
        return false;
    }
    if (!subValue)
        rowKeyword = next().keyword;
    return !IsStaleQuebecSubValue();
}

// Early data of 2001 and 2002 can hold a zero Quebec sub-value that only a Quebec return has a use for.
bool KwRdr::IsStaleQuebecSubValue() const {
    constexpr int kQuebec = 1;
    // With data of 2001, version 1530 is affected and 1531 is not.
    const bool affected =
        (dataYear == 2001 && dataVersion <= 1530) || (dataYear == 2002 && dataVersion <= 1611);
    if (!isT1() || !affected || jurisdictionCode == kQuebec)
        return false;
    const KwRecordBuf record = current();
    return record.keyword == kSubValueBase + kQuebec && Contains(record.text, "^") && record.amount() == 0;
}

bool KwRdr::ProcessSectionStart() {
    sectionActions = {};
    endSectionDone_ = false;
    rowWork = 0;
    groupNumber = current().integer();
    sectionKeyword = next().keyword;
    sectionFirstValue = next().integer();
    BeginSection(sectionKeyword);
    return !std::exchange(sectionActions.skipStart, false) && !sectionActions.skipSection;
}

bool KwRdr::ProcessSectionEnd() {
    // EndSection may have put records at this position, so the first of them is processed in place
    // of the end. The flag lets the end through when it comes round again, even if nothing was
    // inserted.
    if (!endSectionDone_ && EndSection()) {
        endSectionDone_ = true;
        return ProcessRecord();
    }
    const bool deliver = !sectionActions.skipEnd && !sectionActions.skipSection;
    groupNumber = 0;
    if (deliver)
        sectionKeyword = 0;
    sectionActions = {.skipStart = sectionActions.skipStart};
    endSectionDone_ = false;
    return deliver;
}

bool KwRdr::ProcessKeyword(int keyword) {
    if (sectionActions.skipSection)
        return false;
    DispatchKeyword(keyword);
    // `skip` is used up here, while skipSubValues and `moved` stay set for the sub-values that
    // follow. Skipping a record does not by itself hold back its sub-values.
    return !std::exchange(recordActions.skip, false) && !recordActions.moved;
}

}  // namespace korvan
