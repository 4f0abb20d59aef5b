// The reader of each return type.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "records/upgrade/kw_rdr.h"

namespace korvan {

std::unique_ptr<KwRdr> MakeKeywordReader(const ReaderSetup& setup, KeywordStream stored);

// Hands `take` every record that the reader delivers, until it returns false; false then. The collected
// list goes in before the reading and comes back after a whole one.
template <typename Take>
bool ReadKeywordRecords(KwRdr& reader, std::vector<int>* collected, Take take) {
    if (collected)
        reader.SetCollectedList(*collected);
    reader.PreScan();
    while (const std::optional<KwRecordBuf> record = reader.NextRecord())
        if (!take(*record))
            return false;
    if (collected)
        *collected = reader.GetCollectedList();
    return true;
}

// Every record that the reader delivers from stored bytes, the deleted ones left out. The collected list
// goes in before the reading and comes back after it.
KeywordStream UpgradeKeywordStream(const ReaderSetup& setup, ByteSpan stored,
                                   std::vector<int>* collected = nullptr);

}  // namespace korvan
