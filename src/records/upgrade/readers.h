// The reader of each return type.
#pragma once

#include <memory>

#include "records/upgrade/kw_rdr.h"

namespace korvan {

std::unique_ptr<KwRdr> MakeKeywordReader(const ReaderSetup& setup, KeywordStream stored);

}  // namespace korvan
