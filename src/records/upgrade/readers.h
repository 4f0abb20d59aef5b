// The reader of each return type.
#pragma once

#include <memory>
#include <vector>

#include "records/upgrade/kw_rdr.h"

namespace korvan {

std::unique_ptr<KwRdr> MakeKeywordReader(const ReaderSetup& setup, KeywordStream stored);

// Every record that the reader delivers from stored bytes, the deleted ones left out. The collected list
// goes in before the reading and comes back after it.
KeywordStream UpgradeKeywordStream(const ReaderSetup& setup, ByteSpan stored,
                                   std::vector<int>* collected = nullptr);

}  // namespace korvan
