// Places the records of one stored stream in the value store, upgrading old data on the way. It serves
// the open return and the comparison data alike.
#pragma once

#include <vector>

#include "kernel/store/kw_data_item.h"
#include "records/stream/keyword_stream.h"

namespace korvan {

class EditorKernel;

struct StreamSource {
    int dataVersion = 0;  // of the program that wrote the stream
    int taxYear = 0;      // that it was written for
    Side side = Side::Current;
    bool webData = false;
    bool conversionRun = false;  // a batch conversion of keywords is loading the client
    // What the reader of the permanent record collects for the reader of the year record.
    std::vector<int>* collected = nullptr;
};

// False for an empty stream, and when the store has no room for a value; what was placed before stays.
// Comparison data changes nothing but the comparison lists.
[[nodiscard]] bool LoadKeywordRecords(EditorKernel& kernel, const KeywordStream& stream,
                                      const StreamSource& source);

}  // namespace korvan
