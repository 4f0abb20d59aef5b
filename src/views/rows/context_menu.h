// The menu of the right mouse button and of the menu key: the commands for the active row.
#pragma once

#include "platform/types.h"

class QMenu;
class QWidget;

namespace korvan {

class CommandTable;

// It deletes itself when it has been shown. The table outlives the parent.
QMenu* MakeContextMenu(CommandTable& commands, Language language, QWidget& parent);

}  // namespace korvan
