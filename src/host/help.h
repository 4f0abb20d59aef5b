// The program's help: a few short pages among the system files, and the catalogue's own descriptions.
#pragma once

#include <QString>
#include <string_view>

namespace korvan {

class EditorKernel;
struct DialogContext;

// In Markdown; empty when there is none. `page` is a topic's number, or the path of a keyword's page with
// the keyword's name after a '#'.
QString HelpText(const EditorKernel& kernel, std::string_view page);

// Modal. False when there is nothing to show.
bool ShowHelp(const DialogContext& context, const EditorKernel& kernel, std::string_view page);

}  // namespace korvan
