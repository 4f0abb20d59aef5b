#include "host/command_line.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>

#include "editor/document/new_client_forms.h"
#include "host/office_setup.h"

namespace korvan {
namespace {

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
    return fmt::format("unknown argument '{}' (try --help)", option);
}

}  // namespace

CommandLine ParseCommandLine(std::span<const std::string_view> arguments) {
    CommandLine line;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string_view option = arguments[i];
        if (option == "--help" || option == "-h")
            return {CommandLine::Action::ShowHelp};
        if (option == "--version")
            return {CommandLine::Action::ShowVersion};

        std::string_view value;
        if (const std::size_t equals = option.find('='); equals != std::string_view::npos) {
            value = option.substr(equals + 1);
            option = option.substr(0, equals);
        } else if (i + 1 < arguments.size() && !arguments[i + 1].starts_with("--")) {
            value = arguments[++i];
        }
        if (const std::optional<std::string> refusal = TakeOption(line, option, value))
            return {CommandLine::Action::Refuse, *refusal};
    }
    return line;
}

std::string Usage() {
    return fmt::format(R"(Usage: korvan [options]
The keyword editor for Canadian T1, T2, T3 and T5013 returns.

  --data DIR    the office's data folder; an empty one is given a few sample clients
  --type TYPE   the return type: t1, t2, t3 or t5013
  --year N      the tax year, {} to {}
  --lang LANG   en or fr
  --client N    open this client
  --help        show this text
  --version     show the version

The type, the year and the language are remembered for the next run.
)",
                       kFirstOfficeYear, kLastOfficeYear);
}

}  // namespace korvan
