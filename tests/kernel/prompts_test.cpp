/*
 * Checks how texts are filled, chosen by language and shown: templates with printf-like fields,
 * catalogue messages, prompts, error reports and client statuses. A SmallCatalogue built from
 * `kSources` supplies a kernel, whose messenger sends its prompts to `prompts.shown` and takes
 * scripted answers from `prompts.answers`.
 */
#include <gmock/gmock.h>

#include "support/kernel/small_catalogue.h"

namespace korvan::test {
namespace {

using testing::ElementsAre;

// Each entry is a number, the English text and the French text. In the raw string `\n` and `\|`
// are two characters each, which the catalogue has to turn into a line feed and a plain bar.
const CatalogueSources kSources{
    .messages = "5 | Delete %s? | Supprimer %s?\n 7 | Expected: %s | Présumé : %s",
    .strings = "63001 | " + std::string(90, 'x') + R"( | cœur\n\|
               417 | Deceased | Décédé
               1051 | Dissolved | Dissoute
               58500 | Inactive | Inactif
               58581 | Locked | Verrouillé
               34801 | Printed | Imprimé)"};

TEST(FillText, FillsWhatItCanAndNeverFails) {
    EXPECT_EQ(FillText("%s has %d, %ld%%", {"Ann", 3, -4L}), "Ann has 3, -4%");
    EXPECT_EQ(FillText("[%-5s][%5s][%.2s][%03d][%9.9d][%c]", {"ab", "cd", "efg", 7, 42, 'x'}),
              "[ab   ][   cd][ef][007][000000042][x]");
    // The nearest double to 2.675 lies slightly below it, so plain printf rounding would give
    // 2.67.
    EXPECT_EQ(FillText("%.2f", {2.675}), "2.68");
    // An inserted `%s` is not expanded again, and a field without an argument becomes empty.
    EXPECT_EQ(FillText("100 % de %d; %s %n %", {"%s"}), "100 % de %s;  %n %");
    EXPECT_EQ(FillText("%99999999999d", {1}).size(), 255U);
}

TEST(Messenger, ServesMessagesAndResourcesInTheUsersLanguage) {
    SmallCatalogue english(kSources);
    // 63001 is no message, so its string resource serves, cut from 90 characters to 80.
    EXPECT_EQ(english.kernel().messenger().GetMessageText(63001), std::string(80, 'x'));
    EXPECT_EQ(english.kernel().messenger().GetMessageText(6), "");

    SmallCatalogue french(kSources, {.language = Language::French});
    EXPECT_EQ(french.kernel().messenger().GetMessageText(7, {2}), Utf8ToAnsi("Présumé : 2"));
    EXPECT_EQ(french.kernel().messenger().LoadString(63001), Utf8ToAnsi("cœur\n|"));
}

TEST(Messenger, AsksAndWarns) {
    SmallCatalogue small(kSources, {.language = Language::French});
    const Messenger& messenger = small.kernel().messenger();
    small.prompts.answers = {false, false, true};
    EXPECT_FALSE(messenger.AskYesNoMessage(5, "T4"));
    EXPECT_EQ(messenger.ShowInputWarning(7, "A|B|C"), WarningAnswer::Cancelled);
    const std::string longText(120, 'x');
    // After a first choice of 120 characters the second bar is left as it is.
    EXPECT_EQ(messenger.ShowInputWarning(0, longText + "|A|B"), WarningAnswer::Accepted);
    EXPECT_THAT(small.prompts.shown,
                ElementsAre("Supprimer T4?", "Présumé : A ou B ou C", longText + " ou A|B"));
}

TEST(Messenger, ReportsErrorsOnlyInTheDiagnosticModes) {
    SmallCatalogue small(kSources);
    const Messenger& messenger = small.kernel().messenger();
    messenger.ReportError(1, ErrorObject::Logic, 2);
    small.kernel().settings().reportTrace = true;
    messenger.ReportError(1, ErrorObject::Database, 2, "F");
    // The missing number is itself reported, which is where the second prompt comes from; the call
    // before `reportTrace` was set left none.
    EXPECT_EQ(messenger.GetMessageText(-1), "");
    EXPECT_THAT(small.prompts.shown, ElementsAre("Btrieve error 2, on file: F, location: 1",
                                                 "Got err 1282, ErrObject = 64, ErrType =-1, "));
}

TEST(Messenger, NamesAClientsStatus) {
    SmallCatalogue t1(kSources);
    const Messenger& messenger = t1.kernel().messenger();
    EXPECT_EQ(messenger.GetClientStatusText(0, 1), "Deceased");
    EXPECT_EQ(messenger.GetClientStatusText(0, 12), "Inactive");
    EXPECT_EQ(messenger.GetClientStatusText(92, 0, 4), "Lock");
    EXPECT_EQ(messenger.GetClientStatusText(71, 0), "Printed");
    EXPECT_EQ(messenger.GetClientStatusText(57, 0, 12), " Status 57  ");

    SmallCatalogue partnership(kSources, {.type = ReturnType::T5013});
    EXPECT_EQ(partnership.kernel().messenger().GetClientStatusText(0, 12), "Dissolved");
}

}  // namespace
}  // namespace korvan::test
