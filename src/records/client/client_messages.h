// What the preparer is told when a client's records cannot be read or stored.
#pragma once

#include <optional>
#include <string>

#include "platform/family_file.h"
#include "platform/flat.h"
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

// A record of an unfinished change, or the folder of them, that the settling found it cannot read, as a
// clause in UTF-8: which, what was left as it is and what to do. Nothing when it found none. Said at a start
// and beside each refusal that the damage causes, since it keeps every client of the type from everyone.
std::optional<std::string> DamagedChangeClause(const Settlement& settlement, ReturnType type,
                                               Language language);

// Such a clause as a sentence of its own, for a window.
std::string AsSentence(std::string clause);

// Why the platform refused, in the editor's encoding, where the failure's own text cannot tell: a damaged
// record of an unfinished change, a change cut short that waits, another workstation's change under way or
// a lock that it keeps, as the operation's settling found them.
std::optional<std::string> CauseText(const EditorKernel& kernel, FlatError cause);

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
