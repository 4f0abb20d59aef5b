/*
 * Turns message, string and status numbers into texts and hands them to the Prompts for display.
 * Message numbers from kFirstResourceMessage on are read from the host's string resources, lower
 * ones from the message table, and arguments are filled in after the lookup. The Messenger holds
 * only references, so the objects it is given must outlive it, and a change of language, return
 * type or diagnostic mode takes effect at the next call.
 */
#include "kernel/catalogue/prompts.h"

#include <fmt/format.h>

#include "kernel/catalogue/message_text_table.h"
#include "kernel/setup/editor_settings.h"
#include "kernel/setup/kernel_globals.h"
#include "kernel/text/strings.h"
#include "platform/host.h"
#include "platform/status_bits.h"

namespace korvan {
namespace {

// Base for statuses that no table row covers: status 5 gives string 58505.
constexpr int kFirstStatusString = 58500;
// A business names the completed state as its status dialog names that step.
constexpr int kBusinessCompletedString = 58539;

struct InactiveString {
    ReturnType type;
    int kind;
    int string;
};

// Status 0 is told by its kind. Partnerships use the rows of corporations.
constexpr InactiveString kInactiveStrings[] = {
    {ReturnType::T1, 1, 417},   {ReturnType::T1, 2, 415},  {ReturnType::T1, 3, 416},
    {ReturnType::T1, 4, 418},   {ReturnType::T1, 5, 431},  {ReturnType::T1, 6, 432},
    {ReturnType::T1, 7, 435},   {ReturnType::T1, 8, 433},  {ReturnType::T1, 9, 434},
    {ReturnType::T1, 10, 436},  {ReturnType::T2, 9, 434},  {ReturnType::T2, 10, 436},
    {ReturnType::T2, 12, 1051}, {ReturnType::T3, 10, 436}, {ReturnType::T3, 11, 434},
    {ReturnType::T3, 12, 1050},
};

struct StatusStrings {
    int firstStatus;
    int lastStatus;
    int firstString;  // the following statuses take the following strings
};

// The ranges do not overlap, so the order of the rows does not matter. Status 15 gives 58510 + 15
// - 14 = 58511. Statuses 90 to 93 share one string and so need a row each; a single range would
// give 91 the string 58582.
constexpr StatusStrings kStatusStrings[] = {
    {10, 11, 713},   {12, 12, 717},   {13, 13, 715},   {14, 27, 58510}, {31, 31, 715},   {32, 43, 58524},
    {44, 44, 58327}, {47, 47, 58324}, {48, 48, 58329}, {49, 49, 58586}, {50, 62, 34782}, {70, 82, 34800},
    {90, 90, 58581}, {91, 91, 58581}, {92, 92, 58581}, {93, 93, 58581},
};

// The special cases come first, so that they win over a table row for the same status. In T1,
// status 0 with kind 5 gives 431; a kind without a row falls through to 58500.
int StatusString(ReturnType type, int status, int kind) {
    for (const InactiveString& row : kInactiveStrings)
        if (status == 0 && row.kind == kind && row.type == (IsBusiness(type) ? ReturnType::T2 : type))
            return row.string;
    if (IsBusiness(type) && status == static_cast<int>(ClientState::Verified))
        return kBusinessCompletedString;
    for (const StatusStrings& row : kStatusStrings)
        if (status >= row.firstStatus && status <= row.lastStatus)
            return row.firstString + status - row.firstStatus;
    return kFirstStatusString + status;
}

}  // namespace

Messenger::Messenger(Prompts& prompts, const EditorHostContext_t& host, const KernelGlobals& globals,
                     const EditorSettings& settings, const MessageTextTable& texts)
    : prompts_(prompts), host_(host), globals_(globals), settings_(settings), texts_(texts) {}

Language Messenger::language() const {
    return globals_.language;
}

// The table accepts kSpareSlots numbers past its texts: with 1000 texts, 1299 is quietly empty,
// while 1300 is reported and then gives an empty text as well. ReportError formats its own text
// rather than looking one up by number, so a bad number cannot lead back here.
std::string Messenger::GetMessageText(int number) const {
    if (number >= kFirstResourceMessage)
        return LoadString(number).substr(0, MessageTextTable::kLongestText);
    if (!texts_.contains(number))
        ReportError(1282, ErrorObject::Logic, number);
    return std::string(texts_.text(number));
}

// The length limit is applied before the arguments are filled in, so it measures the pattern and
// not the result.
std::string Messenger::GetMessageText(int number, TextArguments arguments) const {
    return FillText(GetMessageText(number), arguments);
}

std::optional<std::string> Messenger::FindString(int id) const {
    return host_.application->LoadString(id);
}

std::string Messenger::LoadString(int id) const {
    return FindString(id).value_or("");
}

std::string Messenger::LoadString(int id, TextArguments arguments) const {
    return FillText(LoadString(id), arguments);
}

// A status whose string the host lacks still gets a text, such as " Status 5". The width applies
// to that text too.
std::string Messenger::GetClientStatusText(int status, int kind, std::size_t width) const {
    const std::string text = FindString(StatusString(globals_.returnType, status, kind))
                                 .value_or(fmt::format(" Status {}", status));
    return width == 0 ? text : PadWithBlanks(text, width);
}

void Messenger::ShowMessageById(int number) const {
    ShowMessageText(GetMessageText(number));
}

void Messenger::ShowMessageText(std::string_view text) const {
    prompts_.ShowMessage(text);
}

bool Messenger::AskYesNoMessage(int number, std::string_view argument, Proposal proposal) const {
    return prompts_.AskYesNo(GetMessageText(number, {argument}), proposal);
}

void Messenger::PostMessageText(std::string_view text) const {
    prompts_.ShowTip(text);
}

void Messenger::PostMessageTextById(int number) const {
    PostMessageText(GetMessageText(number));
}

// In English "A|B" becomes "A or B". With a number below 1 the alternatives are shown without
// passing through FillText, so a percent sign in them is not taken for a placeholder.
WarningAnswer Messenger::ShowInputWarning(int number, std::string_view text) const {
    constexpr std::size_t kCapacity = 128;
    std::string alternatives = CopyBounded(text, kCapacity);
    // When they do not all fit, the bars that are left still keep them apart.
    std::ignore = ReplaceAllInBuffer(alternatives, kCapacity, "|", Phrase{" or ", " ou "}.in(language()));
    const std::string warning = number < 1 ? alternatives : GetMessageText(number, {alternatives});
    return prompts_.AcceptWarning(warning) ? WarningAnswer::Accepted : WarningAnswer::Cancelled;
}

// For Database, `type` is the Btrieve error and `text` the file. Otherwise `type` is whatever
// number helps to find the cause, such as the message number that GetMessageText passes.
void Messenger::ReportError(int location, ErrorObject object, int type, std::string_view text) const {
    if (!settings_.isDiagnostic())
        return;
    if (object == ErrorObject::Database)
        ShowMessageText(fmt::format("Btrieve error {}, on file: {}, location: {}", type, text, location));
    else
        ShowMessageText(fmt::format("Got err {}, ErrObject = {}, ErrType ={}, {}", location,
                                    static_cast<int>(object), type, text));
}

}  // namespace korvan
