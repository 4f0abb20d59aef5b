/*
 * Words the questions and refusals for a typed text, and finds the code that rules test. Warn asks
 * through Keeps, and Keeps builds its question with Sentence. Refusals elsewhere use Sentence too,
 * so both read alike.
 */
#include "editor/rules/ruling.h"

#include "kernel/text/strings.h"

namespace korvan::entry_rules {
namespace {

constexpr Phrase kOr{" or ", " ou "};
constexpr Phrase kExample{" Example: ", " Exemple : "};

}  // namespace

int TypedEntry::typedCode() const {
    const std::string& shown = definition.dataType == DataType::Code ? typed.valueText : typed.thirdText;
    return kernel.enumerations().EnumTextToCode(shown, at.kwIndex, typed.chosenCode);
}

std::string TypedEntry::Sentence(int message, std::string_view argument) const {
    // Alternatives in the argument are parted by a bar: "A|B" reads "A or B" in English.
    std::string sentence = kernel.messenger().GetMessageText(
        message, {ReplaceAll(argument, "|", kOr.in(taxReturn().language()))});
    // The data checks share some of these messages, and follow them with a keyword's name.
    if (sentence.ends_with(':'))
        return std::string(TrimTrailingBlanks(Substring(sentence, 0, sentence.size() - 1))) + '.';
    return sentence;
}

bool TypedEntry::Keeps(int message, std::string_view sample) const {
    std::string warning = Sentence(message, sample);
    // The sample is appended only if the message does not show a form already: it contains
    // "12345", or the argument changed its wording.
    const bool showsAForm = Contains(warning, "12345") || warning != Sentence(message, {});
    if (!sample.empty() && !showsAForm)
        warning.append(kExample.in(taxReturn().language())).append(sample);
    return kernel.messenger().ShowInputWarning(0, warning) == WarningAnswer::Accepted;
}

Ruling TypedEntry::Warn(int message, std::string sample) const {
    return Keeps(message, sample) ? Accept() : Refuse(message, std::move(sample));
}

}  // namespace korvan::entry_rules
