// The editor's pictures. They are drawings, not bitmaps, and so are sharp at every size and density.
#pragma once

#include <QColor>
#include <QIcon>

#include "editor/document/commands.h"

namespace korvan {

// The host's commands that have a button on the style bar.
inline constexpr Command kClientListCommand{34776};
inline constexpr Command kTaxReturnCommand{32855};
inline constexpr Command kDocVaultCommand{33370};
inline constexpr Command kScanCommand{33284};

// Null for a command without a picture. It darkens under the mouse and is greyed when disabled.
QIcon CommandIcon(Command command);
QIcon NewFamilyIcon();
QIcon EditorIcon();

// Moves each channel this fraction of the way to white. Outside (0, 1] nothing changes.
QColor LightenColour(const QColor& colour, double fraction);
QColor GreyedColour(const QColor& colour);

}  // namespace korvan
