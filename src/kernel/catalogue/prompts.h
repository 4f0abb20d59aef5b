// How code below the windows speaks to the preparer.
//
// Prompts is the little that the windows must supply; the Messenger turns message and string numbers
// into texts for it. All texts are in the editor's encoding.
#pragma once

#include <concepts>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "platform/types.h"

namespace korvan {

class MessageTextTable;
struct EditorHostContext_t;
struct EditorSettings;
struct KernelGlobals;

// The answer that Enter gives to a question. A question proposes No where Yes would keep a value that failed
// its check, change a filed or locked return, or lose data.
enum class Proposal : bool { Yes, No };

class Prompts {
public:
    virtual ~Prompts() = default;

    // A box with an OK button.
    virtual void ShowMessage(std::string_view text) = 0;
    // True for Yes. Callers ask through this class, which gives the default.
    virtual bool AskYesNo(std::string_view question, Proposal proposal = Proposal::Yes) = 0;
    // OK or Cancel, with the warning icon. True for OK.
    virtual bool AskOkCancel(std::string_view question) = 0;
    // The tip beside the entry line; a box while there is no such tip.
    virtual void ShowTip(std::string_view text) = 0;
    // The input warning dialog. True when the preparer keeps the value.
    virtual bool AcceptWarning(std::string_view warning) = 0;
};

// One value for a placeholder of a text.
struct TextArgument {
    TextArgument(std::string_view value) : text(value) {}
    TextArgument(const std::string& value) : text(value) {}
    TextArgument(const char* value) : text(value) {}
    TextArgument(char value) : text(1, value) {}
    TextArgument(std::integral auto value)
        : text(std::to_string(value)), number(static_cast<double>(value)) {}
    TextArgument(double value);

    std::string text;
    std::optional<double> number;
};
using TextArguments = std::initializer_list<TextArgument>;

// Fills the printf-style placeholders of a text that comes from a file. No text can make it fail: a
// placeholder without an argument is left empty, and one of the wrong type shows the argument as it is.
std::string FillText(std::string_view pattern, TextArguments arguments);

// What an error report is about.
enum class ErrorObject { None = 0, Database = 4, Logic = 64, StartUp = 128, Setup = 256 };

enum class WarningAnswer { Accepted, Cancelled };

class Messenger {
public:
    // Message numbers from here on are string resources of the host.
    static constexpr int kFirstResourceMessage = 63000;

    Messenger(Prompts& prompts, const EditorHostContext_t& host, const KernelGlobals& globals,
              const EditorSettings& settings, const MessageTextTable& texts);

    Prompts& prompts() const { return prompts_; }
    Language language() const;

    // At most 80 characters; empty for a number without a text.
    std::string GetMessageText(int number) const;
    std::string GetMessageText(int number, TextArguments arguments) const;

    // The host's string resources. LoadString gives an empty text for an absent one.
    std::optional<std::string> FindString(int id) const;
    std::string LoadString(int id) const;
    std::string LoadString(int id, TextArguments arguments) const;
    // Padded or cut to `width` characters unless that is 0.
    std::string GetClientStatusText(int status, int kind, std::size_t width = 0) const;

    void ShowMessageById(int number) const;
    void ShowMessageText(std::string_view text) const;
    // True for Yes.
    [[nodiscard]] bool AskYesNoMessage(int number, std::string_view argument = {},
                                       Proposal proposal = Proposal::Yes) const;
    void PostMessageText(std::string_view text) const;
    void PostMessageTextById(int number) const;
    // `text` may list alternatives between '|'. With number 0 it is the whole warning.
    [[nodiscard]] WarningAnswer ShowInputWarning(int number, std::string_view text = {}) const;

    // An internal failure; shown only in the setup's diagnostic modes.
    void ReportError(int location, ErrorObject object, int type, std::string_view text = {}) const;

private:
    Prompts& prompts_;
    const EditorHostContext_t& host_;
    const KernelGlobals& globals_;
    const EditorSettings& settings_;
    const MessageTextTable& texts_;
};

}  // namespace korvan
