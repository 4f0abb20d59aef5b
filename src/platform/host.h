// The application that hosts the editor: its context record, its messages, its profile and strings.
#pragma once

#include <bit>
#include <filesystem>
#include <optional>

#include "platform/policy.h"
#include "platform/types.h"

namespace korvan {

class CBatchProgressDlg;
class CKwList;
class Compression;
class FlatLibrary;
class KeywordExportLibrary;
class KeywordLibrary;
class ReviewLibrary;
class SetupRecord;
class SysFileIn;
class TransferLibrary;
class UpdateLibrary;
class UtilityLibrary;
class XmlLibrary;

// Plan 0 is the return itself.
inline constexpr int kLastPlan = 6;

// Names a return or plan between the host and the editor. All zeros names no client.
struct ClientFileID_t {
    int familyId = 0;
    int clientId = 0;
    unsigned planBit = 0;  // 1, 2, 4 ... 32 for plans 1 to 6

    static constexpr unsigned PlanBit(int plan) {
        return plan >= 1 && plan <= kLastPlan ? 1U << (plan - 1) : 0;
    }
    // Anything but a single plan bit means the return itself.
    constexpr int plan() const {
        const bool isPlan = std::has_single_bit(planBit) && planBit <= PlanBit(kLastPlan);
        return isPlan ? std::countr_zero(planBit) + 1 : 0;
    }
    bool operator==(const ClientFileID_t&) const = default;
};

// The comments name the fields of HostMessage that each message fills.
enum HostMessageId : std::uint16_t {
    WM_KWED_DATACHANGED = 0x8001,
    WM_KWED_LEAVEREQUEST = 0x8005,  // client; the one message that goes from the host to the editor
    WM_KWED_LEAVEOK = 0x8006,       // client
    WM_KWED_LEAVECANCELLED = 0x8007,
    WM_KWED_SELECTCLIENT = 0x800A,  // client; an empty one closes
    WM_KWED_MEMBERSAVED = 0x8016,   // code: 2 each member, 1 this one only, 0 anyone; value: client id
    WM_KWED_TITLECHANGED = 0x801F,
    WM_KWED_FRAMEACTIVATED = 0x8022,  // code: 2; value: 1 when maximised
    WM_KWED_STATUSCHANGED = 0x8023,
    WM_KWED_SHOWEDITOR = 0x808B,
    WM_KWED_EDITORSTANDBY = 0x808C,
    WM_KWED_SAVEDONREQUEST = 0x8092,
    WM_KWED_HOSTCOMMAND = 0x809B,   // value: the command
    WM_KWED_CLIENTOPENED = 0x80A1,  // code: 0 opened, -1 removed; client
    WM_KWED_STATUSDIALOG = 0x80B0,  // code: 0 opened, 1 closed; value: client id
};

// The requests to government services, which carry records of their own (GovernmentServices).
enum GovernmentMessageId : std::uint16_t {
    WM_KWED_RQTAXDATA = 0x80AF,
    WM_KWED_CRADATAURL = 0x80B4,
    WM_KWED_CRADATADOWNLOAD = 0x80B5,
    WM_KWED_CRADATATICKET = 0x80B6,
    WM_KWED_CRANOAURL = 0x80B7,
    WM_KWED_CRANOADOWNLOAD = 0x80B8,
    WM_KWED_CRANOATICKET = 0x80B9,
};

// A message carries its own copy of everything, so a posted one outlives its sender.
struct HostMessage {
    HostMessageId id;
    int code = 0;
    int value = 0;
    ClientFileID_t client = {};

    bool operator==(const HostMessage&) const = default;
};

class HostApplication {
public:
    virtual ~HostApplication() = default;

    // Handled before it returns; the host may call back into the editor meanwhile.
    virtual void Send(const HostMessage& message) = 0;
    // Handled, in order, once the current operation has ended.
    virtual void Post(const HostMessage& message) = 0;

    // The user's preferences, kept between runs.
    virtual int GetProfileInt(std::string_view section, std::string_view key, int fallback) const = 0;
    virtual std::string GetProfileString(std::string_view section, std::string_view key,
                                         std::string_view fallback) const = 0;
    virtual bool WriteProfileInt(std::string_view section, std::string_view key, int value) = 0;
    virtual bool WriteProfileString(std::string_view section, std::string_view key,
                                    std::string_view value) = 0;

    // A string resource in the user's language and the editor's encoding; nothing when there is none.
    virtual std::optional<std::string> LoadString(int id) const = 0;

    // The first pane of the status bar.
    virtual void SetStatusText(std::string_view text) = 0;
    virtual void Beep() = 0;

    // These nest; use WaitCursor.
    virtual void BeginWaitCursor() = 0;
    virtual void EndWaitCursor() = 0;
};

class WaitCursor {
public:
    explicit WaitCursor(HostApplication& host) : host_(host) { host_.BeginWaitCursor(); }
    ~WaitCursor() { host_.EndWaitCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    HostApplication& host_;
};

// A ticket (WM_KWED_CRADATATICKET, WM_KWED_CRANOATICKET) or a sign-in address (WM_KWED_CRADATAURL,
// WM_KWED_CRANOAURL) from a CRA service. The key is a secret: it is never logged or shown.
struct CraWebServiceRequest {
    static constexpr std::size_t kTicketSize = 128;
    static constexpr std::size_t kUrlSize = 512;

    std::string softwareId;
    std::string serviceKey;
    // For a ticket: "<Sin>" digits "</Sin>" for each individual, or a business number. For an address:
    // the ticket.
    std::string subject;
    std::size_t outputSize = kTicketSize;
    std::string output = {};  // the host's answer, shorter than outputSize
};

// A download (WM_KWED_CRADATADOWNLOAD, WM_KWED_CRANOADOWNLOAD) with the token of the preparer's sign-in.
// The key and the token are secrets: they are never logged or shown.
struct CraDownloadRequest {
    static constexpr std::size_t kLongestToken = 255;

    CBatchProgressDlg* progress = nullptr;  // the exchange's log, which the host may write to
    std::string softwareId;
    std::string serviceKey;
    std::string token;
    std::string response = {};  // the SOAP response, in the editor's encoding
};

// The government web services, which the host calls on the editor's behalf. Each call returns when the
// answer is in.
class GovernmentServices {
public:
    static constexpr int kFailed = -1;

    virtual ~GovernmentServices() = default;

    // 0 on success; anything else is a failure.
    virtual int SendCraRequest(GovernmentMessageId message, CraWebServiceRequest& request) = 0;
    // kFailed on failure.
    virtual int SendCraDownload(GovernmentMessageId message, CraDownloadRequest& request) = 0;
    // Revenu Quebec (WM_KWED_RQTAXDATA): the reply takes the place of the request. 0 on success; anything
    // else is a failure.
    virtual int SendRqTaxData(std::string& buffer) = 0;
};

// The host owns this record and everything it points to, and all of it outlives the editor. The
// editor reads it afresh at each use, so the host's later changes are seen at once.
struct EditorHostContext_t {
    SetupRecord* setup = nullptr;
    int planningArgument = 0;
    std::filesystem::path dataRoot;
    int programYearCode = 0;
    int currentFileId = 0;
    int currentClientId = 0;
    cKorvanPolicy* policy = nullptr;  // may be null
    bool pluginConnected = false;

    // When `publish` is positive the kernel lends the host these two while it runs.
    int publish = 0;
    SysFileIn* sysFileReader = nullptr;
    CKwList* keywordList = nullptr;

    std::filesystem::path systemFolder;
    HostApplication* application = nullptr;
    UtilityLibrary* utility = nullptr;
    FlatLibrary* flat = nullptr;
    KeywordLibrary* keyword = nullptr;
    XmlLibrary* xml = nullptr;
    Compression* compression = nullptr;
    UpdateLibrary* update = nullptr;
    KeywordExportLibrary* keywordExport = nullptr;
    TransferLibrary* transfer = nullptr;
    GovernmentServices* services = nullptr;  // null when the host reaches none
    ReviewLibrary* review = nullptr;         // without it, a return has no review tags
};

}  // namespace korvan
