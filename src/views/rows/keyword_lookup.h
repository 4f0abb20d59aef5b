// Reaching a keyword by its name or through the index, and what the view says about a keyword.
#pragma once

#include <string>
#include <string_view>

namespace korvan {

class CCkwDoc;
class FieldEntry;
class ViewDialogs;
struct _KwRowData_t;

// "Name: description", or only the name when there is no description.
std::string DescribeKeyword(const CCkwDoc& doc, const _KwRowData_t& row);

// The dialogs open only once the row being entered has been committed.
class KeywordLookup {
public:
    KeywordLookup(CCkwDoc& doc, ViewDialogs& dialogs, FieldEntry& entry)
        : doc_(doc), dialogs_(dialogs), entry_(entry) {}

    void OpenKeywordNameDialog(std::string_view initial = {});
    // Opens a row for the name. A name that is refused goes back into the name dialog.
    void AddKeyword(std::string name);
    void OpenKeywordIndex();
    void OpenFindDialog();
    // True when the keyword's row is now the active one.
    bool FindKeyword(std::string_view name);

    void ShowOtherLanguage() const;
    void ShowKeywordHelp() const;

private:
    bool CommitRow();

    CCkwDoc& doc_;
    ViewDialogs& dialogs_;
    FieldEntry& entry_;
};

}  // namespace korvan
