/*
 * Turns the program's arguments into a CommandLine whose action says whether to show help or the
 * version, refuse, run a batch job or go on with the options taken. ParseCommandLine looks for a
 * help request first, then for a leading batch job, and then walks the arguments once from left to
 * right. The Take functions store a value or hand back the text of a refusal, and the first
 * refusal ends the parse. What a batch job still lacks is checked after the walk, so options may
 * come in any order.
 */
#include "host/command_line.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>

#include "editor/document/new_client_forms.h"
#include "host/office_setup.h"

namespace korvan {
namespace {

// The whole text must be the number: "2024x" is refused because reading stops before the x. An
// empty text, a leading space or plus sign, and a number too large for int are refused as well.
// Both bounds are allowed.
std::optional<int> NumberBetween(std::string_view text, int low, int high) {
    int number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    const bool valid = error == std::errc() && end == text.data() + text.size();
    return valid && number >= low && number <= high ? std::optional(number) : std::nullopt;
}

std::optional<Language> LanguageNamed(std::string_view name) {
    if (name == "en" || name == "fr")
        return name == "fr" ? Language::French : Language::English;
    return std::nullopt;
}

// Gives the refusal; nothing when the value was taken.
std::optional<std::string> TakeOption(CommandLine& line, std::string_view option, std::string_view value) {
    // Stores the parsed value and words the refusal, as in "--lang takes en or fr, not 'de'". The
    // field is emptied on a refusal, which does no harm as ParseCommandLine then drops the whole
    // line.
    const auto take = [&](auto& field, auto parsed, std::string_view expected) -> std::optional<std::string> {
        field = parsed;
        if (parsed)
            return std::nullopt;
        return fmt::format("{} takes {}{}", option, expected,
                           value.empty() ? "" : fmt::format(", not '{}'", value));
    };
    if (option == "--data")
        return take(line.dataFolder, value.empty() ? std::nullopt : std::optional(value), "a folder");
    if (option == "--type")
        return take(line.type, ReturnTypeNamed(value), "t1, t2, t3 or t5013");
    if (option == "--year")
        return take(line.year, NumberBetween(value, kFirstOfficeYear, kLastOfficeYear),
                    fmt::format("a year from {} to {}", kFirstOfficeYear, kLastOfficeYear));
    if (option == "--lang")
        return take(line.language, LanguageNamed(value), "en or fr");
    if (option == "--client")
        return take(line.client, NumberBetween(value, 1, kLastClientNumber), "a client number");
    // Batch options land here too when the job does not take them: "batch convert --out x" is
    // refused as an unknown argument, and so is a bare word outside a batch.
    return fmt::format("unknown argument '{}' (try --help)", option);
}

struct BatchJobName {
    std::string_view name;
    BatchLine::Job job;
};

// ParseCommandLine looks the job up here, but its refusal lists the names by hand, so a new job
// has to be added to that text and to Usage as well.
constexpr BatchJobName kBatchJobs[] = {
    {"export", BatchLine::Job::Export},
    {"renumber", BatchLine::Job::Renumber},
    {"convert", BatchLine::Job::Convert},
    {"print", BatchLine::Job::Print},
};

// Which options each job takes.
bool JobTakes(BatchLine::Job job, std::string_view option) {
    using enum BatchLine::Job;
    // Convert appears in none of these lines: it takes just client numbers and the general
    // options.
    if (option == "--out")
        return job == Export || job == Print;
    if (option == "--mail" || option == "--description" || option == "--comment")
        return job == Export;
    if (option == "--from" || option == "--to")
        return job == Renumber;
    return false;
}

// Called once JobTakes has accepted the option, so it does not check the job again. An option
// added there needs a branch here, or its value is dropped without a word.
std::optional<std::string> TakeBatchOption(BatchLine& batch, std::string_view option,
                                           std::string_view value) {
    const auto refuse = [&](std::string_view expected) {
        return fmt::format("{} takes {}{}", option, expected,
                           value.empty() ? "" : fmt::format(", not '{}'", value));
    };
    if (option == "--out") {
        // A file name is required, whereas an empty description or comment is accepted.
        if (value.empty())
            return refuse("a file");
        batch.out = std::filesystem::path(value);
    } else if (option == "--description") {
        batch.description = value;
    } else if (option == "--comment") {
        batch.comment = value;
    } else if (option == "--from" || option == "--to") {
        const std::optional<int> number = NumberBetween(value, 1, kLastClientNumber);
        if (!number)
            return refuse("a client number");
        (option == "--from" ? batch.low : batch.high) = number;
    }
    return std::nullopt;
}

// What a job needs that was not given.
std::optional<std::string> MissingForJob(const BatchLine& batch) {
    using enum BatchLine::Job;
    if ((batch.job == Export || batch.job == Print) && !batch.out)
        return std::string("this batch job needs --out FILE");
    if (batch.job == Renumber && (!batch.low || !batch.high))
        return std::string("renumber needs --from N and --to N");
    // Both numbers are known to be present here, as the check above has returned otherwise. Equal
    // bounds pass and make a range of one number.
    if (batch.job == Renumber && *batch.low > *batch.high)
        return std::string("--from must not lie above --to");
    return std::nullopt;
}

// Both parts are views into the argument text, which must outlive them. The value is empty both
// for "--data" alone and for "--data=", so the two are refused alike.
struct Option {
    std::string_view name;
    std::string_view value;
};

// The option at `i` and its value, which follows it or an equals sign; `i` is left on the last one used.
Option OptionAt(std::span<const std::string_view> arguments, std::size_t& i) {
    const std::string_view option = arguments[i];
    // The split is at the first equals sign, so "--data=a=b" gives the value "a=b".
    if (const std::size_t equals = option.find('='); equals != std::string_view::npos)
        return {option.substr(0, equals), option.substr(equals + 1)};
    // A following argument that starts with two dashes is the next option, not a value; such a
    // value has to be given after an equals sign. A single dash does not count, so "--client -5"
    // reads -5 and is refused as out of range.
    if (i + 1 < arguments.size() && !arguments[i + 1].starts_with("--"))
        return {option, arguments[++i]};
    return {option, {}};
}

// Every argument is looked at, so a request for help counts even after a batch job or a mistaken
// option.
bool AsksForHelp(std::span<const std::string_view> arguments) {
    return std::ranges::any_of(arguments, [](std::string_view a) { return a == "--help" || a == "-h"; });
}

// Help wins over every other argument, and is given in the language that they name, if they name one.
CommandLine HelpLine(std::span<const std::string_view> arguments) {
    CommandLine help{CommandLine::Action::ShowHelp};
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        // Bare words such as the job and the client numbers have no bearing on the help.
        if (!arguments[i].starts_with("--"))
            continue;
        const Option option = OptionAt(arguments, i);
        // An unknown language leaves the field empty instead of refusing, as help must be shown
        // whatever else is wrong.
        if (option.name == "--lang")
            help.language = LanguageNamed(option.value);
        else if (option.name == "--data" && !option.value.empty())
            help.dataFolder = std::filesystem::path(option.value);
    }
    return help;
}

}  // namespace

CommandLine ParseCommandLine(std::span<const std::string_view> arguments) {
    if (AsksForHelp(arguments))
        return HelpLine(arguments);
    CommandLine line;
    std::size_t first = 0;
    // The word "batch" counts only as the first argument; further on it is read as a value or
    // refused.
    if (!arguments.empty() && arguments[0] == "batch") {
        const auto job =
            arguments.size() < 2 ? nullptr : std::ranges::find(kBatchJobs, arguments[1], &BatchJobName::name);
        // The pointer is null when no job was given and the end of the table when the name is
        // unknown.
        if (!job || job == std::end(kBatchJobs))
            return {CommandLine::Action::Refuse, "batch takes a job: export, renumber, convert or print"};
        line.action = CommandLine::Action::Batch;
        line.batch.job = job->job;
        first = 2;
    }
    const bool isBatch = line.action == CommandLine::Action::Batch;
    for (std::size_t i = first; i < arguments.size(); ++i) {
        const std::string_view option = arguments[i];
        // Arguments before this one have been checked by now, so an earlier mistake is refused
        // before the version is shown.
        if (option == "--version")
            return {CommandLine::Action::ShowVersion};
        if (isBatch && !option.starts_with("--")) {
            const std::optional<int> client = NumberBetween(option, 1, kLastClientNumber);
            if (!client)
                return {CommandLine::Action::Refuse, fmt::format("'{}' is no client number", option)};
            // Clients are kept in the order given, and a number given twice is kept twice.
            line.batch.clients.push_back(*client);
            continue;
        }
        // This flag takes no value and must be caught before OptionAt: in "--mail 12" the 12 is a
        // client number, which OptionAt would take as the flag's value.
        if (isBatch && option == "--mail" && JobTakes(line.batch.job, option)) {
            line.batch.mail = true;
            continue;
        }

        // This may move `i` on to the value, so that the loop does not read it again as an
        // argument of its own.
        const auto [name, value] = OptionAt(arguments, i);
        // Options that the job does not take fall through to the general ones, so that --data,
        // --year and the like work in a batch too.
        const std::optional<std::string> refusal = isBatch && JobTakes(line.batch.job, name)
                                                       ? TakeBatchOption(line.batch, name, value)
                                                       : TakeOption(line, name, value);
        if (refusal)
            return {CommandLine::Action::Refuse, *refusal};
    }
    if (const std::optional<std::string> missing = isBatch ? MissingForJob(line.batch) : std::nullopt)
        return {CommandLine::Action::Refuse, *missing};
    return line;
}

std::string Usage(Language language) {
    // The text is a format string: its two empty braces take the first and the last year, in that
    // order, and a literal brace would have to be doubled.
    constexpr std::string_view kEnglish = R"(Usage: korvan [options]
The keyword editor for Canadian T1, T2, T3 and T5013 returns.

  --data DIR    the office's data folder; an empty one is given a few sample clients
  --type TYPE   the return type: t1, t2, t3 or t5013
  --year N      the tax year, {} to {}
  --lang LANG   en or fr
  --client N    open this client
  --help        show this text
  --version     show the version

The type, the year and the language are remembered for the next run.

Usage: korvan batch JOB [options] [CLIENT...]
Runs a batch job with no window, over the clients given or else every client of the tax year that you
may see. Progress goes to the terminal; the exit status is 0 only when every client succeeded. A FILE
may not lie among the office's own files: in the data folder, only at its top.

  export --out FILE       an anonymised copy of the clients' data, for support
         [--description TEXT] [--comment TEXT] [--mail]
                          --mail puts the file in the office's outbox for support
  renumber --from N --to N
                          gives the clients outside the range new numbers in it
  convert                 converts the stored notice-of-assessment keywords
  print --out FILE.pdf    prints the clients' keyword listings
)";
    // Needs the same two placeholders in the same order as the English text, because one call
    // fills either.
    constexpr std::string_view kFrench = R"(Utilisation : korvan [options]
L'éditeur de mots-clés des déclarations canadiennes T1, T2, T3 et T5013.

  --data DOSSIER  le dossier de données du bureau (un dossier vide reçoit quelques clients d'exemple)
  --type TYPE     le type de déclaration : t1, t2, t3 ou t5013
  --year N        l'année d'imposition, de {} à {}
  --lang LANGUE   en ou fr
  --client N      ouvrir ce client
  --help          afficher ce texte
  --version       afficher la version

Le type, l'année et la langue sont retenus pour la prochaine fois.

Utilisation : korvan batch TÂCHE [options] [CLIENT...]
Exécute une tâche par lots sans fenêtre, pour les clients donnés ou sinon pour tous les clients de l'année
que vous pouvez voir. La progression s'affiche dans le terminal. Le code de sortie n'est 0 que si chaque
client a réussi. Un FICHIER ne peut se trouver parmi les fichiers du bureau : dans le dossier de données,
seulement à son premier niveau.

  export --out FICHIER    une copie anonymisée des données des clients, pour le soutien
         [--description TEXTE] [--comment TEXTE] [--mail]
                          --mail dépose le fichier dans la boîte d'envoi du bureau, pour le soutien
  renumber --from N --to N
                          donne aux clients hors de l'intervalle de nouveaux numéros dans celui-ci
  convert                 convertit les mots-clés d'avis de cotisation enregistrés
  print --out FICHIER.pdf imprime les listes de mots-clés des clients
)";
    // The text is chosen at run time, so fmt cannot check it while compiling; a placeholder
    // without an argument would throw when the help is shown.
    return fmt::format(fmt::runtime(language == Language::French ? kFrench : kEnglish), kFirstOfficeYear,
                       kLastOfficeYear);
}

}  // namespace korvan
