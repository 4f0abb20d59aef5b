/*
 * Stands in for the host in memory. Send records a message and hands it to `onMessage` at once,
 * while Post records it and queues it until DeliverPosted. The profile is a map under joined keys,
 * and its integer calls go through the string ones.
 */
#include "support/platform/recording_host.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <ostream>

namespace korvan {

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// HostMessage. An id of 1025 prints as 0X401.
void PrintTo(const HostMessage& message, std::ostream* out) {
    *out << fmt::format("{:#X} code {} value {} family {} client {} plan {}", static_cast<int>(message.id),
                        message.code, message.value, message.client.familyId, message.client.clientId,
                        message.client.plan());
}

namespace test {

void RecordingHost::Send(const HostMessage& message) {
    sent.push_back(message);
    if (onMessage)
        onMessage(message);
}

void RecordingHost::Post(const HostMessage& message) {
    // `posted` is the lasting record and `waiting_` the queue. Delivery empties only the queue, so
    // count() gives the same number before and after it.
    posted.push_back(message);
    waiting_.push_back(message);
}

void RecordingHost::DeliverPosted() {
    while (!waiting_.empty()) {
        // Copied and popped before the call, because the callback may post more or clear the
        // messages. The loop then takes up what was added, and ends only when a callback leaves
        // nothing waiting.
        const HostMessage message = waiting_.front();
        waiting_.pop_front();
        if (onMessage)
            onMessage(message);
    }
}

int RecordingHost::count(HostMessageId id) const {
    return static_cast<int>(std::ranges::count(sent, id, &HostMessage::id) +
                            std::ranges::count(posted, id, &HostMessage::id));
}

void RecordingHost::ClearMessages() {
    sent.clear();
    posted.clear();
    waiting_.clear();
}

int RecordingHost::GetProfileInt(std::string_view section, std::string_view key, int fallback) const {
    const std::string text = GetProfileString(section, key, "");
    // from_chars writes to `fallback` only when it succeeds: "12" gives 12, "12x" also gives 12,
    // and a missing, non-numeric or overflowing text leaves the caller's fallback.
    std::from_chars(text.data(), text.data() + text.size(), fallback);
    return fallback;
}

std::string RecordingHost::GetProfileString(std::string_view section, std::string_view key,
                                            std::string_view fallback) const {
    const auto found = profile.find(fmt::format("{}/{}", section, key));
    return found == profile.end() ? std::string(fallback) : found->second;
}

bool RecordingHost::WriteProfileInt(std::string_view section, std::string_view key, int value) {
    return WriteProfileString(section, key, std::to_string(value));
}

bool RecordingHost::WriteProfileString(std::string_view section, std::string_view key,
                                       std::string_view value) {
    profile[fmt::format("{}/{}", section, key)] = value;
    return true;
}

}  // namespace test
}  // namespace korvan
