// A large code list as the outline in which the preparer browses it: only the codes that the active field
// may take, under the headings that still have any.
#pragma once

#include <string>
#include <vector>

namespace korvan {

class EnumerationTable;

struct CodeNode {
    std::string text;
    int code = 0;           // 0 for a heading
    bool expanded = false;  // a heading above the current code
    bool selected = false;
    std::vector<CodeNode> children = {};
};

using CodeTree = std::vector<CodeNode>;

struct CodeTreeRequest {
    int kwIndex = 0;
    int enumeration = 0;
    int groupCode = 0;
    int currentCode = 0;
    bool selectCurrent = false;  // otherwise it is only brought into sight
};

CodeTree BuildCodeTree(const EnumerationTable& enumerations, const CodeTreeRequest& request);

}  // namespace korvan
