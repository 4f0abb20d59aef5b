// The keywords that say who a client is live in the permanent record's header, where the rest of the
// suite finds them, and not in a stream.
#pragma once

#include "kernel/store/current_client.h"
#include "records/stream/record_headers.h"

namespace korvan {

class EditorKernel;
class TaxReturn;

enum class StoredIn { Nowhere, Header, PermanentStream, YearStream };

// Where the values of a stand-alone keyword, or of the group that it starts, are saved.
StoredIn WhereStored(const TaxReturn& taxReturn, int kwIndex);

void LoadHeaderKeywords(EditorKernel& kernel, const PermRecordHeader& header);

// Fills the record's header, which starts as the one last read or written, from the open return. The
// notes and query marks of header keywords are appended to its stream. The save count is the caller's.
void BuildPermanentHeader(EditorKernel& kernel, PermRecord& record);

// Whether the role that a T1 head or spouse now declares is the other one's.
bool TradesPlacesWithPartner(const TaxReturn& taxReturn);

}  // namespace korvan
