// Upgrades the stored data of a corporation. The sections, the pre-scan and the retired keywords are in
// kw_rdr_t2.cpp; the keywords that still exist are converted in t2_conversions.cpp (up to 25300) and
// t2_later_conversions.cpp (from 26050).
//
// A reader lives for one stream, so nothing that it remembers reaches the next client.
#pragma once

#include "records/upgrade/actions.h"

namespace korvan {

class KwRdrT2 final : public RuleReader {
public:
    using KwRdr::Collect;
    using RuleReader::RuleReader;

    // The old capital rows of data from before 1017, which the pre-scan keeps, drops or gathers into
    // buffer 2 for the end of section 45.
    enum class OldRows { Keep, Drop, Gather, Written };
    // Whether the pre-scan kept one old 23350 as a 23312, and whether the read pass has converted it.
    enum class OldRowStage { None, Kept, Converted };
    // 26994 announces the 27000 and 27001 records that buffer 4 gathers.
    enum class Group4 { None, Announced, Gathered };

    static constexpr int kNamedRowsBuffer = 1;
    static constexpr int kOldRowsBuffer = 2;
    static constexpr int kAmountsBuffer = 3;
    static constexpr int kGroup4Buffer = 4;
    static constexpr int kLinkedRowsBuffer = 5;

    bool rowGroupOpen = false;     // a 22880 of a section with key 10 opened buffer 1
    bool descriptionOpen = false;  // the section has its "Description" row
    bool statusCodeDone = false;
    OldRows oldRows = OldRows::Keep;
    int oldRowCount = 0;
    bool oldRowSingle = false;
    OldRowStage oldRowStage = OldRowStage::None;
    int saved26740 = 0;
    Group4 group4 = Group4::None;
    bool once24009 = false;
    bool seen26140 = false;

    bool InCatalogue(int keyword) const;
    // The value belongs to a retired keyword that stood alone; it moves into a "Description" row.
    void AddDescriptionRow(int keyword);
    // Totals a run of the keyword with its sub-values, grossed up from 75 %, into one record of another.
    void MergeOccurrencesGrossedUp(int oldKeyword, int newKeyword, int code);

private:
    void BeginSection(int firstKeyword) override;
    bool EndSection() override;
    void ScanOther() override;
    void ScanKeyword(int keyword) override;
    void ReadOther() override;
    void ConvertKeyword(int keyword) override;
};

namespace upgrade {

// The rule tables of the keywords that still exist, in two halves.
const RuleTable<KwRdrT2>& T2Conversions();
const RuleTable<KwRdrT2>& T2LaterConversions();

// A business number of nine digits, or one without its program account, gets "RC0001" or its missing part.
void CompleteBusinessNumber(RuleReader& reader);
// The record goes behind the end of its linked row, under another keyword.
Action MoveBehindRow(int keyword);

}  // namespace upgrade
}  // namespace korvan
