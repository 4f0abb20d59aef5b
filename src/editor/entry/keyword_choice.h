// The contents of CKwSelDlg, in which the preparer picks one of several keywords that fit a typed name.
#pragma once

#include <string>
#include <vector>

namespace korvan {

struct KeywordChoice {
    static constexpr int kHelpTopic = 244;
    static constexpr std::size_t kMostLines = 150;

    struct Line {
        std::string name;
        std::string description;
    };

    std::string caption;
    std::vector<Line> lines;  // in the order of their names; the first starts out selected
};

}  // namespace korvan
