// Whole entries on the entry line of an open client, with the keyword's rules and triggers: each line of
// the input picks a keyword of the catalogue by its first two bytes and types the rest into its columns,
// a tab between them, as a preparer would. The client is opened again, unsaved, after each input.
#include <stdexcept>

#include "fuzz_target.h"
#include "kernel/catalogue/keyword_dictionary.h"
#include "platform/code_page.h"
#include "support/editor/preparer.h"

namespace korvan::fuzz {
namespace {

struct Desk {
    Desk() {
        client = pat.NewClient();
        Require(pat.Save(), "the client could not be saved");
        const KeywordDictionary& dictionary = pat.doc.kernel().dictionary();
        for (int index = dictionary.firstOwnIndex(); index < dictionary.size(); ++index)
            if (dictionary.existsInTaxYear(index))
                keywords.push_back(dictionary[index].number);
    }

    test::Preparer pat;
    int client = 0;
    std::vector<int> keywords;
};

Desk& TheDesk() {
    static Desk desk;
    return desk;
}

void Enter(Desk& desk, std::string_view line) {
    if (line.size() < 2)
        return;
    const auto pick = static_cast<std::size_t>(static_cast<std::uint8_t>(line[0]) | line[1] << 8);
    const int keyword = desk.keywords[pick % desk.keywords.size()];
    const std::string_view typed = line.substr(2);
    const std::size_t tab = typed.find('\t');
    const std::string_view second =
        tab == std::string_view::npos ? std::string_view() : typed.substr(tab + 1);
    try {
        static_cast<void>(desk.pat.Put(keyword, AnsiToUtf8(typed.substr(0, tab)), AnsiToUtf8(second)));
    } catch (const std::invalid_argument&) {
        // A keyword that takes its row from another, such as a linked one, has none of its own.
    }
}

}  // namespace
}  // namespace korvan::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace korvan;
    fuzz::Desk& desk = fuzz::TheDesk();
    std::string_view input = AsText(fuzz::Input(data, size));
    for (int lines = 0; !input.empty() && lines < 8; ++lines) {
        const std::size_t end = input.find('\n');
        fuzz::Enter(desk, input.substr(0, end));
        input = end == std::string_view::npos ? std::string_view() : input.substr(end + 1);
    }
    desk.pat.doc.RowChangesCancel();
    desk.pat.doc.Standby(false);
    fuzz::Require(desk.pat.Open(desk.client), "the client could not be opened again");
    desk.pat.prompts.TakeShown();
    return 0;
}
