// Tells a connected client plug-in what the editor does, and asks it about clients.
//
// A `result` is 0 for success. Without a plug-in nothing is sent and every event succeeds.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace korvan {

class Messenger;
struct EditorHostContext_t;
struct KernelGlobals;
struct PIPEEVENT;
struct PIPEREPLY;

struct OpenClientReply {
    int result = 0;
    int verdict = 0;  // the plug-in's answer; 0 when it gave none
};

struct NewClientIdentity {
    int result = 0;
    std::string clientCode;
    int sin = 0;
    int clientId = 0;
    bool severalMatches = false;
};

class PlugInEvents {
public:
    // The result of an event whose family file path does not fit; a cut path would name another file.
    static constexpr int kPathTooLong = -1;

    PlugInEvents(const EditorHostContext_t& host, const KernelGlobals& globals, const Messenger& messenger)
        : host_(host), globals_(globals), messenger_(messenger) {}

    int SdkSaveEvent(int familyId, int clientId) const;
    OpenClientReply SdkOpenClientRequest(int familyId, int clientId, int firstValue, int secondValue,
                                         std::string_view name, int sin) const;
    NewClientIdentity SdkNewClientIdentity(int familyId, int value) const;
    // A notice of assessment was stored for the client. The reply is not read.
    void SdkNoticeReceived(int familyId, int clientId) const;

private:
    PIPEREPLY Send(const PIPEEVENT& event, std::optional<int> timeout) const;
    std::string FamilyPath(int familyId) const;
    void MatchExistingClients(NewClientIdentity& identity) const;

    const EditorHostContext_t& host_;
    const KernelGlobals& globals_;
    const Messenger& messenger_;
};

}  // namespace korvan
