// Which clients the user may see. Wildcards belong to the client's office code, not the user's.
#pragma once

#include <string_view>

namespace korvan {

struct EditorHostContext_t;
struct EditorSettings;

bool MatchesSetupAccessCode(const EditorSettings& settings, std::string_view clientOffice);
bool IsClientVisibleToUser(const EditorSettings& settings, std::string_view clientOffice, bool restricted);
// A client that the client database does not know is visible.
bool IsClientIdVisibleToUser(const EditorHostContext_t& host, const EditorSettings& settings, int clientId);

}  // namespace korvan
