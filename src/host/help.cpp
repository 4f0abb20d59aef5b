#include "host/help.h"

#include <QtWidgets>

#include "kernel/catalogue/keyword_dictionary.h"
#include "kernel/setup/editor_kernel.h"
#include "kernel/text/numbers.h"
#include "platform/host.h"
#include "views/dialogs/dialog.h"

namespace korvan {
namespace {

struct TopicPage {
    int topic;
    std::string_view page;
};

// Every other topic is served by the editor's page.
constexpr TopicPage kTopicPages[] = {{251, "clients"}, {252, "clients"}};

QString TopicText(const EditorKernel& kernel, int topic) {
    const TopicPage* found = std::ranges::find(kTopicPages, topic, &TopicPage::topic);
    const std::string page(found == std::end(kTopicPages) ? "editor" : found->page);
    const char* language = kernel.globals().isFrench() ? "fr" : "en";
    QFile file(kernel.host().systemFolder / "help" / language / (page + ".md"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QString KeywordPage(const EditorKernel& kernel, std::string_view name) {
    const KeywordDictionary& dictionary = kernel.dictionary();
    const std::optional<int> index = dictionary.FindKeywordByName(name);
    if (!index)
        return {};
    return QString("## %1\n\n%2")
        .arg(ToQString(dictionary.GetKeywordName(*index)),
             ToQString(dictionary.ReadKeywordDescription(*index)));
}

}  // namespace

QString HelpText(const EditorKernel& kernel, std::string_view page) {
    const std::size_t anchor = page.find('#');
    if (anchor != std::string_view::npos && kernel.started())
        return KeywordPage(kernel, page.substr(anchor + 1));
    return TopicText(kernel, TextToInt(page));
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
    const int line = browser->fontMetrics().height();
    const bool isShort = browser->document()->blockCount() <= 2;
    browser->setMinimumSize(isShort ? QSize(28 * line, 8 * line) : QSize(42 * line, 30 * line));
    dialog.body().addWidget(browser);
    dialog.AddOk({"Close", "Fermer"});
    dialog.Run();
    return true;
}

}  // namespace korvan
