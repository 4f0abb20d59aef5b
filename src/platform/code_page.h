// Conversions between the three encodings that meet in the editor: Windows-1252 ("ANSI") for every
// text in memory and in client records, code page 850 ("OEM") in the system files, and UTF-8 in
// source code, at the window and at the file system.
//
// A character that the target encoding lacks becomes '?'.
#pragma once

#include <string>
#include <string_view>

namespace korvan {

std::string Utf8ToAnsi(std::string_view utf8);
std::string AnsiToUtf8(std::string_view ansi);
std::string OemToAnsi(std::string_view oem);
std::string AnsiToOem(std::string_view ansi);

// UTF-8 text as it may go to a terminal or into a log line: each control character (C0, DEL and C1) is
// written as an escape such as \x1B, so that a name or a path can neither steer the terminal nor start a
// line of its own.
std::string EscapeControls(std::string_view utf8);

}  // namespace korvan
