/*
 * Turns a help topic's number into the Markdown text of a page under the system folder and shows
 * it in a modal dialog. ShowHelp takes its text from HelpText, which passes an all-digit argument
 * on to TopicText; there the table picks the page and the kernel's language picks the folder. A
 * page that cannot be opened comes back as an empty string, which ShowHelp reports as false before
 * it builds a dialog.
 */
#include "host/help.h"

#include <QtWidgets>

#include "kernel/setup/editor_kernel.h"
#include "kernel/text/numbers.h"
#include "kernel/text/strings.h"
#include "platform/host.h"
#include "views/dialogs/dialog.h"

namespace korvan {
namespace {

struct TopicPage {
    int topic;
    std::string_view page;
};

// Every other topic is served by the editor's page. Topic 2069, which the confirmations of a GIFI import
// and of a linked client's import share, opens the statements page.
constexpr TopicPage kTopicPages[] = {
    {251, "clients"},  {252, "clients"},   {500, "statements"}, {2062, "statements"}, {2069, "statements"},
    {257, "exchange"}, {2080, "exchange"}, {2096, "exchange"},  {2574, "exchange"},   {2669, "exchange"},
    {155, "exchange"}, {2016, "exchange"}, {2099, "exchange"},  {2122, "exchange"},   {2129, "exchange"}};

QString TopicText(const EditorKernel& kernel, int topic) {
    // Topic 2080 is found as "exchange", so a French office reads help/fr/exchange.md; a number
    // outside the table, such as 7, reads editor.md.
    const TopicPage* found = std::ranges::find(kTopicPages, topic, &TopicPage::topic);
    const std::string page(found == std::end(kTopicPages) ? "editor" : found->page);
    const char* language = kernel.globals().isFrench() ? "fr" : "en";
    QFile file(kernel.host().systemFolder / "help" / language / (page + ".md"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

}  // namespace

QString HelpText(const EditorKernel& kernel, std::string_view page) {
    return IsAllDigits(page) ? TopicText(kernel, TextToInt(page)) : QString();
}

bool ShowHelp(const DialogContext& context, const EditorKernel& kernel, std::string_view page) {
    const QString text = HelpText(kernel, page);
    if (text.isEmpty())
        return false;
    Dialog dialog(context, {"Help", "Aide"});
    auto* browser = new QTextBrowser;
    browser->setAccessibleName(dialog.windowTitle());
    browser->document()->setDocumentMargin(12);
    browser->setMarkdown(text);
    // Sized in line heights, so the page grows with the font: a height of 16 pixels gives at least
    // 672 by 480.
    const int line = browser->fontMetrics().height();
    browser->setMinimumSize(42 * line, 30 * line);
    dialog.body().addWidget(browser);
    dialog.AddOk({"Close", "Fermer"});
    dialog.Run();
    return true;
}

}  // namespace korvan
