// What the preparer is told when a client's records cannot be read or stored.
#pragma once

#include <optional>

#include "platform/family_file.h"
#include "platform/types.h"

namespace korvan {

class EditorKernel;

enum class RecordsFailure {
    Unreadable,
    TooManyLinks,
    NotSaved,
    LockLost,
    FamilyFileMissing,
    NotLoaded,
    NotAdded,
    PlanNotCopied,
    PlansNotDeleted
};

// Shows the failure and logs it with its cause.
void ReportFailure(const EditorKernel& kernel, RecordsFailure failure, int clientId,
                   FlatError cause = FlatError::None);

// A file kept beside the client database that cannot be read, named with what to do; nothing for any other
// failure.
std::optional<Phrase> DamagedFileOf(FlatError cause);

inline constexpr int kClientNotVisibleMessage = 156;
inline constexpr int kReturnTooLargeMessage = 214;
inline constexpr int kFamilyFlaggedMessage = 412;

}  // namespace korvan
