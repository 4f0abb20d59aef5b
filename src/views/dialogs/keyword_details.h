// What the details dialog says about the active row. A text that does not apply is empty.
#pragma once

#include <optional>
#include <string>

#include "kernel/store/kw_data_idx.h"

namespace korvan {

class CCkwDoc;

struct KeywordDetails {
    std::string name;
    std::string values;
    std::string description;
    std::string typeNames;
    std::string lowerLimit;
    std::string upperLimit;
    std::string width;
    bool caretMark = false;
    bool hasNote = false;
    bool equalsMark = false;

    // For the diagnostic modes.
    int number = 0;
    std::string codeList;
    std::string code;
    int group = 0;
    tagKwDataIdx_s position;
    std::string fileTag;
};

// Nothing when the active row is not a keyword's.
std::optional<KeywordDetails> DescribeActiveKeyword(const CCkwDoc& doc);

}  // namespace korvan
