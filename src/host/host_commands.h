// The host's own commands. They are bound in the editor's command table, so that the menus and the style
// bar treat them like any other.
#pragma once

#include "editor/document/commands.h"
#include "exchange/comparison/comparison_choice.h"
#include "views/bars/icons.h"

namespace korvan::host_command {

inline constexpr Command ClientList = kClientListCommand;
inline constexpr Command FetchWebData{kFetchWebDataCommand};  // the editor asks for it

inline constexpr Command OpenClient{40001};
inline constexpr Command DeleteClient{40002};
inline constexpr Command MarkClient{40003};
inline constexpr Command MarkAllClients{40004};
inline constexpr Command ClearClientMarks{40005};
inline constexpr Command ShowClientList{40006};
inline constexpr Command Setup{40007};
inline constexpr Command Quit{40008};
inline constexpr Command About{40009};
inline constexpr Command CompareWebData{40040};
inline constexpr Command DeliverUpdates{40041};
inline constexpr Command CompareCraData{40042};
inline constexpr Command CompareQuebecData{40043};
inline constexpr Command FetchMarkedNotices{40044};
inline constexpr Command FetchMarkedTaxData{40045};

// Batch jobs over the marked clients, under the numbers of their control files.
inline constexpr Command RenumberMarked{32926};
inline constexpr Command ExportMarkedForSupport{32930};
inline constexpr Command ConvertMarkedNotices{33446};
// Batch printing has its own: the editor's print command has the number of its control file.
inline constexpr Command PrintMarkedListings{40046};

}  // namespace korvan::host_command
