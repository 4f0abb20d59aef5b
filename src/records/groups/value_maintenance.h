// The commands that work on marked values. The caller rebuilds its rows afterwards.
#pragma once

#include <optional>
#include <string>

namespace korvan {

class ClientRecords;
struct KwDataItem;

// A marked value that may not be deleted stays, and stays marked.
void DeleteMarkedValues(ClientRecords& records);

// Copies the marked comparison values into the return, up to the first that the filed-return guard
// refuses, then clears the marks and reloads the comparison data.
void MergeRhsListIntoCurrent(ClientRecords& records);

struct ValueTexts {
    std::string value;
    std::string secondText;
};

// The texts that the return takes for a comparison value. A value that is a note has its note copied to
// the open member; nothing when that fails.
std::optional<ValueTexts> CopyKwValueTexts(ClientRecords& records, const KwDataItem& comparison);

}  // namespace korvan
