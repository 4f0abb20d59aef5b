#include "platform/local/local_utility.h"

#include <fmt/format.h>

#include <charconv>
#include <random>

#include "platform/files.h"

namespace korvan {
namespace {

// The CRA's portal in which a representative asks a client for access.
constexpr int kRepresentClientLink = 33;

constexpr sql::Text kCounterSchema =
    "CREATE TABLE counters (slip BLOB, series INTEGER, last INTEGER NOT NULL, PRIMARY KEY (slip, series))";

// Slip numbers have eight digits and never begin with 0; each series has a block of its own.
constexpr int kSeriesLength = 40'000'000;
constexpr int kFirstSlipNumber = 10'000'001;

constexpr int kNoPlugin = 1;
constexpr int kPathTooLong = 2;

}  // namespace

LocalUtility::LocalUtility(const Workstation& station, LocalSetup& setup, const ReturnType& type)
    : station_(station),
      setup_(setup),
      vault_(station, type),
      portal_(station, type),
      counters_(kCounterSchema, station.durable) {
    webLinks[kRepresentClientLink] = {
        "https://www.canada.ca/en/revenue-agency/services/e-services/represent-client.html",
        "https://www.canada.ca/fr/agence-revenu/services/services-electroniques/representer-client.html"};
}

std::string LocalUtility::GetZQURL(int link, Language language) const {
    const auto found = webLinks.find(link);
    return found == webLinks.end() ? std::string() : found->second.in(language);
}

int LocalUtility::GetProgramYear(int taxYear, ReturnType) const {
    return taxYear <= setup_.lastProgramYear() ? taxYear : 0;
}

int LocalUtility::GetCurrentLatestYear() const {
    return setup_.lastProgramYear() - 1;
}

int LocalUtility::GetPriorCurrentPlanning(ReturnType, int taxYear) const {
    return std::clamp(taxYear - GetCurrentLatestYear(), -1, 1);
}

std::string LocalUtility::GetZQVersion() const {
    const int version = setup_.programVersion();
    return fmt::format("{}.{:02}", version / 100, version % 100);
}

int LocalUtility::GetZelkoInternalConfig(std::string_view name) const {
    const auto found = internalConfig.find(name);
    return found == internalConfig.end() ? 0 : found->second;
}

void LocalUtility::LogError(std::string_view line, int clientId, int level) {
    std::string entry = fmt::format("{} {} level {} client {}: {}", station_.clock.nowText(), station_.user,
                                    level, clientId, line);
    std::ranges::replace_if(
        entry, [](char c) { return c == '\r' || c == '\n'; }, ' ');
    OpenFile(logFile()).Append(AsBytes(EscapeControls(AnsiToUtf8(entry)) + '\n'));
}

bool LocalUtility::EmailByHttps(const MailMessage& message) {
    return Deliver(message, message.to.empty() ? supportAddress : message.to);
}

bool LocalUtility::EmailByBlat(const MailMessage& message) {
    return Deliver(message, supportAddress);
}

// A message is a text file in the outbox, with a copy of its attachment beside it; the names start with
// the time and a count, so that neither overwrites an earlier message.
bool LocalUtility::Deliver(const MailMessage& message, std::string_view to) {
    const std::optional<Bytes> attachment =
        message.attachment.empty() ? std::optional(Bytes()) : ReadWholeFile(message.attachment);
    if (!attachment)
        return false;
    const LocalTime t = station_.clock.localNow();
    const std::string stem = fmt::format("{:04}{:02}{:02}-{:02}{:02}{:02}-{}", t.year, t.month, t.day, t.hour,
                                         t.minute, t.second, ++mailSent_);
    const std::string attached =
        message.attachment.empty() ? "" : stem + "-" + message.attachment.filename().string();
    const std::string text = fmt::format("To: {}\nSubject: {}\nDescription: {}\nAttachment: {}\n\n{}\n", to,
                                         AnsiToUtf8(message.subject), AnsiToUtf8(message.description),
                                         attached, AnsiToUtf8(message.body));
    if (!attached.empty() && !WriteWholeFile(outbox() / attached, *attachment))
        return false;
    return WriteWholeFile(outbox() / (stem + ".txt"), AsBytes(text));
}

std::optional<int> LocalUtility::NextNumber(std::string_view slip, SlipSeries series) {
    if (station_.faults.counters)
        return std::nullopt;
    const int block = static_cast<int>(series);
    const std::optional<int> drawn = sql::ValueOr(std::optional<int>(), [&] {
        sql::Database& counters = counters_.at(station_.dataFolder / "counters.db");
        sql::Transaction transaction(counters);
        counters.Run("INSERT INTO counters VALUES (?, ?, 0) ON CONFLICT DO UPDATE SET last = last + 1", slip,
                     block);
        const auto last =
            counters.Integer("SELECT last FROM counters WHERE slip = ? AND series = ?", slip, block);
        transaction.Commit();
        return last;
    });
    if (!drawn || *drawn >= kSeriesLength)
        return std::nullopt;
    return kFirstSlipNumber + block * kSeriesLength + *drawn;
}

std::string LocalUtility::NewGuid() {
    std::random_device random;
    const auto bits = [&random](int count) { return random() >> (32 - count); };
    // Version 4, variant 1.
    return fmt::format("{:08X}-{:04X}-4{:03X}-{:04X}-{:04X}{:08X}", bits(32), bits(16), bits(12),
                       0x8000 | bits(14), bits(16), bits(32));
}

std::optional<std::string> LocalUtility::Base10ToBase32(std::string_view decimal, std::size_t longest) const {
    constexpr std::string_view kDigits = "0123456789ABCDEFGHIJKLMNOPQRSTUV";
    std::uint64_t number = 0;
    const auto [end, error] = std::from_chars(decimal.data(), decimal.data() + decimal.size(), number);
    if (error != std::errc() || end != decimal.data() + decimal.size())
        return std::nullopt;
    std::string digits;
    do {
        digits.insert(digits.begin(), kDigits[number % kDigits.size()]);
        number /= kDigits.size();
    } while (number != 0);
    if (digits.size() > longest)
        return std::nullopt;
    return digits;
}

PIPEREPLY LocalUtility::SendEventHelper(const PIPEEVENT& event, std::optional<int> timeout) {
    if (event.path.size() > PIPEEVENT::kLongestText)
        return {.error = kPathTooLong};
    return pluginEvent ? pluginEvent(event, timeout) : PIPEREPLY{.error = kNoPlugin};
}

PermissionAnswer LocalUtility::EventHandlerRequestPermission(const PermissionRequest& request) {
    return pluginPermission ? pluginPermission(request) : PermissionAnswer{};
}

}  // namespace korvan
