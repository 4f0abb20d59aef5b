// Upgrades the stored data of an individual. The keywords that still exist are converted in
// t1_conversions.cpp; the retired ones go through t1_retired_tables.cpp and t1_retired_rules.cpp.
#pragma once

#include <array>

#include "records/upgrade/rule_reader.h"

namespace korvan {

class KwRdrT1 final : public RuleReader {
public:
    using KwRdr::CountKeywordOccurrences, KwRdr::inConversionRun;
    using RuleReader::RuleReader;

    // Stands at the end of a business's section for its gathered name and details. Never stored.
    static constexpr int kBusinessMarker = 9801;
    // Added to the tag of a buffer 7 that belongs to a 13438 record.
    static constexpr int kRowTagOffset = 10000;

    bool readsWebData() const { return callsBeforeKeyword(); }
    // Inserts the buffer before the current record, or at a position. False when there is none.
    bool WriteBuffer(int number, int tag) { return WriteBufferAt(number, tag, position); }
    bool WriteBufferAt(int number, int tag, Position where) {
        return groupStore.WriteBuffer(number, tag, stream, where);
    }
    void WriteEveryBuffer(int number, int tag);
    // Adds the source under a new keyword and text, with the sub-value that follows it.
    void Gather(int buffer, const OldRecord& source, int keyword, std::string_view text,
                GroupMode mode = GroupMode::Append);

    // What the rules carry from one record to a later one.
    bool buffer7Written = false;
    int pendingBuffer7Tag = 0;
    int last12309Kind = 0;
    int regroupBuffer = 0;
    int regroupYear = taxYear() - 1;
    int regroupNumber = 0;
    int carryYear = taxYear() - 1;
    static constexpr int kDefaultStartYear = 1998;
    int startYear = kDefaultStartYear;
    int rememberedYear = 0;
    bool inserted13367 = false;
    int count14170 = 0;

    // What the pre-scan found. Amounts are in dollars, to the cent.
    std::array<double, 4> amounts2000{};
    double amountsKind2 = 0;
    bool seen14592 = false;
    std::array<double, 3> amounts1998{};
    std::array<double, 3> subAmounts1998{};
    bool seen14143Kind8 = false;

private:
    void BeforeKeyword() override;
    void BeginSection(int firstKeyword) override;
    bool EndSection() override;
    void ScanOther() override;
    void ScanKeyword(int keyword) override;
    void ReadOther() override;
    void ConvertKeyword(int keyword) override;

    void ApplyRetiredTables();
    void ApplyRetiredRules();
    void FinishRetiredRecord();
};

}  // namespace korvan
