// The program's help: a few short pages among the system files.
#pragma once

#include <QString>
#include <string_view>

namespace korvan {

class EditorKernel;
struct DialogContext;

// In Markdown, for a topic's number. A keyword has no page, so the editor shows its description instead.
QString HelpText(const EditorKernel& kernel, std::string_view page);

// Modal. False when there is nothing to show.
bool ShowHelp(const DialogContext& context, const EditorKernel& kernel, std::string_view page);

}  // namespace korvan
