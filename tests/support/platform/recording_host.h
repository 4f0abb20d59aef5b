// A host application that remembers what the editor told it. Its profile lives in memory, and posted
// messages wait until the test delivers them.
#pragma once

#include <deque>
#include <functional>
#include <iosfwd>
#include <map>

#include "platform/host.h"

namespace korvan {

void PrintTo(const HostMessage& message, std::ostream* out);

namespace test {

class RecordingHost final : public HostApplication {
public:
    using Strings = std::function<std::optional<std::string>(int id)>;

    explicit RecordingHost(Strings strings) : strings(std::move(strings)) {}

    void Send(const HostMessage& message) override;
    void Post(const HostMessage& message) override;
    // Hands the waiting messages to `onMessage`, and those that are posted meanwhile.
    void DeliverPosted();
    // Sent or posted.
    int count(HostMessageId id) const;
    // Forgets every message, the waiting ones too.
    void ClearMessages();

    int GetProfileInt(std::string_view section, std::string_view key, int fallback) const override;
    std::string GetProfileString(std::string_view section, std::string_view key,
                                 std::string_view fallback) const override;
    bool WriteProfileInt(std::string_view section, std::string_view key, int value) override;
    bool WriteProfileString(std::string_view section, std::string_view key, std::string_view value) override;

    std::optional<std::string> LoadString(int id) const override { return strings(id); }
    void SetStatusText(std::string_view text) override { statusText = text; }
    void Beep() override { ++beeps; }
    void BeginWaitCursor() override { ++waitDepth; }
    void EndWaitCursor() override { --waitDepth; }

    std::function<void(const HostMessage&)> onMessage;
    Strings strings;

    std::vector<HostMessage> sent;
    std::vector<HostMessage> posted;             // delivered or not
    std::map<std::string, std::string> profile;  // by "section/key"
    std::string statusText;
    int beeps = 0;
    int waitDepth = 0;

private:
    std::deque<HostMessage> waiting_;
};

}  // namespace test
}  // namespace korvan
