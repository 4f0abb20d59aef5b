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

}  // namespace korvan
