/*
 * Compiles small catalogue texts and checks either the errors that come back or the index records
 * that a good catalogue yields. The refusals go straight from the sources to the list of errors,
 * which is matched by how each error starts: file, line and reason. The index test goes further,
 * building a kernel on the compiled catalogue and turning its raw records back into readable
 * lines.
 */
#include <fmt/format.h>
#include <gmock/gmock.h>

#include "platform/bytes.h"
#include "support/kernel/small_catalogue.h"

namespace korvan::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;

const std::string kTopic = "topic 1 t1 | Test | Essai\n";

TEST(Compiler, RefusesAMistakeWithItsFileLineAndReason) {
    const struct {
        CatalogueSources sources;
        std::string error;
    } cases[] = {
        {{.keywords = "10 | amount"}, "keywords/k:1: a file of keywords starts with"},
        {{.keywords = kTopic + "10 | amount\n# again\n10 | date"},
         "keywords/k:4: keyword 10 is already at keywords/k:2"},
        {{.keywords = kTopic + "10 | text | A | Été | a | a\n11 | text | B | ETE | b | b"},
         "keywords/k:3: the name 'ETE'"},
        {{.keywords = kTopic + "10 | text | A | A | a"}, "keywords/k:2: the French description is missing"},
        {{.keywords = kTopic + "10 | text | NineteenCharacters! | A | a | a"},
         "keywords/k:2: the English name has 19"},
        {{.keywords = kTopic + "10 | text | A | A | a | cœur"},
         "keywords/k:2: the French description holds a character"},
        {{.keywords = kTopic + "9950 | text"}, "keywords/k:2: keyword number 9950 is reserved"},
        {{.keywords = kTopic + "10 | money"}, "keywords/k:2: unknown type 'money'"},
        {{.keywords = kTopic + "10 | text wide"}, "keywords/k:2: unknown attribute 'wide'"},
        {{.keywords = kTopic + "10 | text t2"}, "keywords/k:2: the enclosing topic or group is not for t2"},
        {{.keywords = kTopic + "10 | code"}, "keywords/k:2: a coded keyword needs"},
        {{.keywords = kTopic + "10 | code list=other", .lists = "list other t2\n1"},
         "keywords/k:2: unknown list 'other' (t1)"},
        {{.keywords = kTopic + "10 | text owns=5"}, "keywords/k:2: there is no linked group 5"},
        {{.keywords = kTopic + "group\n10 | text\n11 | text for=1\nend"},
         "keywords/k:4: for= and except= need"},
        {{.keywords = kTopic + "group\n10 | text"}, "keywords/k:2: this group has no 'end'"},
        {{.keywords = kTopic + "group 4\n10 | text\nend\ngroup 4\n11 | text\nend"},
         "keywords/k:5: group 4 is already"},
        {{.lists = "list a t1\n1-3\n2 | Two | Deux"}, "lists/l:3: code 2 is already in this list"},
        {{.lists = "list a t1\n1 | One | Même\n2 | Two | meme"},
         "lists/l:3: code 1 of this list has the same text"},
        {{.lists = "list a 250 t1\n1"}, "lists/l:1: list number 250 belongs to a range of years"},
        {{.lists = "list a t1\n1-301"}, "lists/l:1: a closed list holds at most 300"},
        {{.messages = "5 | a | a\n5 | b | b"}, "messages/m:2: message 5 is already at messages/m:1"},
        {{.messages = "5 | a | " + std::string(81, 'x')}, "messages/m:1: the French message has 81"},
        {{.index = "index subject t1\nA | A | 10"}, "index/i:2: there is no keyword 10 (t1)"},
    };
    for (const auto& [sources, error] : cases) {
        const compiler::Compilation compiled = sources.Compile();
        // A single matcher also demands a single error, so a mistake that set off a second message
        // would fail here.
        EXPECT_THAT(compiled.errors, ElementsAre(StartsWith(error)));
        // One mistake withholds the whole output, not just the file it stands in.
        EXPECT_TRUE(compiled.files.empty()) << error;
    }
}

TEST(Compiler, ReportsEveryMistakeOnceAndInOrder) {
    const CatalogueSources sources{
        .keywords = "topic 1 t1 t2 t3 | A | A\n10 | money\n11 | text\n12 | text count=x",
        .messages = "5 | a"};
    EXPECT_THAT(sources.Compile().errors, ElementsAre(StartsWith("keywords/k:2"), StartsWith("keywords/k:4"),
                                                      StartsWith("messages/m:1")));
}

TEST(Compiler, SharesItsPoolsAndRefusesToOverflowThem) {
    // Builds one group led by a coded keyword, with the given number of amounts in it. The amounts
    // are numbered from 1001, so they don't clash with keyword 1.
    const auto errorsOf = [](int rows, const std::function<std::string(int)>& attributes) {
        std::string keywords = kTopic + "group\n1 | code list=wide\n";
        for (int row = 1; row <= rows; ++row)
            keywords += fmt::format("{} | amount {}\n", 1000 + row, attributes(row));
        return CatalogueSources{.keywords = keywords + "end", .lists = "list wide t1\n1\n900"}
            .Compile()
            .errors;
    };
    // Rows with the same attributes share one entry: 300 of them fit, though 255 different ones
    // are refused next.
    EXPECT_THAT(errorsOf(300, [](int) { return "max=5 only=1,6 except=7"; }), testing::IsEmpty());
    EXPECT_THAT(errorsOf(255, [](int n) { return fmt::format("max={}", n); }),
                ElementsAre(HasSubstr("256 combinations")));
    // The two codes spell out the row number, so no two sets are alike: row 23 gives "only=4,13"
    // and row 86 gives "only=7,19". That makes 86 sets, one more than the 85 of the message.
    EXPECT_THAT(errorsOf(86, [](int n) { return fmt::format("only={},{}", 1 + n % 10, 11 + n / 10); }),
                ElementsAre(HasSubstr("85 different sets")));
    // The ranges grow from 1-1 to 1-73 and name 2701 codes between them. The refusal expected here
    // is an overflow, not a count of sets.
    EXPECT_THAT(errorsOf(73, [](int n) { return fmt::format("for=1-{}", n); }),
                ElementsAre(HasSubstr("overflow")));
}

// "text: 10 (11)" for each record.
std::vector<std::string> IndexOf(SmallCatalogue& small, SysSection section) {
    std::vector<std::string> lines;
    for (const ByteSpan record : small.kernel().systemFile().Records(section)) {
        // The record holds its text in the OEM code page, so it goes through ANSI to UTF-8 before
        // it can equal the literals of this file.
        std::string line = AnsiToUtf8(OemToAnsi(LoadTextAt(record, 0, 32))) + ":";
        ByteReader values(record, 162);
        // The stored count is of 16-bit values and each keyword takes two of them, hence the
        // halving: a count of 4 means two passes.
        for (int left = values.u16() / 2; left > 0; --left) {
            // The number has to be read before the value that follows it, whose sign decides
            // whether it is shown in brackets.
            const int number = values.i16();
            line += values.i16() < 0 ? fmt::format(" ({})", number) : fmt::format(" {}", number);
        }
        lines.push_back(line);
    }
    return lines;
}

TEST(Compiler, WritesTheIndexFromItsEntriesAndFromTheCatalogue) {
    SmallCatalogue small({.keywords = kTopic + R"(
                              10 | amount | Dues | Cotis | Dues (line 21200) | d
                              11 | amount
                              group
                                12 | text   | Slip | Feuillet | T4 slip | d
                                13 | amount | Pay  | Paie     | Pay (T4, line 101, Schedule 8) | d
                              end)",
                          .index = "index subject t1\n Union | Éléments | 10 (13)"},
                         {.language = Language::French});
    // The kernel is French, so the entry appears under its second name. Keyword 11 has no texts
    // and is listed nowhere.
    EXPECT_THAT(IndexOf(small, SysSection::IndexBySubject), ElementsAre("Éléments: 10 (13)", "Essai: 10 12"));
    EXPECT_THAT(IndexOf(small, SysSection::IndexByFormLine),
                ElementsAre("Ligne 101: (13)", "Ligne 21200: 10"));
    EXPECT_THAT(IndexOf(small, SysSection::IndexByForm), ElementsAre("Annexe 8: (13)", "T4: 12 (13)"));
}

}  // namespace
}  // namespace korvan::test
