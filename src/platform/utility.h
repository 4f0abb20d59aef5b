// The suite's utility library: the setup store, editions and years, the clock, the log, numbering
// and the connection to a client plug-in. The vault and the portal are in online_services.h.
#pragma once

#include <compare>
#include <filesystem>
#include <optional>

#include "platform/batch_progress.h"
#include "platform/bytes.h"
#include "platform/types.h"

namespace korvan {

class ClientPortal;
class DocVault;

// The office's and the user's configuration, addressed by byte offset. A write is stored at once.
class SetupRecord {
public:
    virtual ~SetupRecord() = default;

    // Exactly `length` bytes, or nothing.
    virtual std::optional<Bytes> Read(std::size_t offset, std::size_t length) const = 0;
    virtual bool Write(std::size_t offset, ByteSpan bytes) = 0;

    template <std::integral T>
    std::optional<T> ReadNumber(std::size_t offset) const {
        const std::optional<Bytes> bytes = Read(offset, sizeof(T));
        return bytes ? std::optional(LoadAt<T>(*bytes, 0)) : std::nullopt;
    }
    std::optional<char> ReadChar(std::size_t offset) const { return ReadNumber<char>(offset); }
    // Up to the item's first NUL.
    std::optional<std::string> ReadText(std::size_t offset, std::size_t width) const {
        const std::optional<Bytes> bytes = Read(offset, width);
        return bytes ? std::optional(std::string(LoadTextAt(*bytes, 0, width))) : std::nullopt;
    }

    template <std::integral T>
    bool WriteNumber(std::size_t offset, std::type_identity_t<T> value) {
        Bytes bytes(sizeof(T));
        StoreAt<T>(bytes, 0, value);
        return Write(offset, bytes);
    }
    bool WriteChar(std::size_t offset, char value) { return WriteNumber<char>(offset, value); }
    bool WriteText(std::size_t offset, std::size_t width, std::string_view text) {
        return Write(offset, ByteWriter().text(text, width).data());
    }
};

// A moment on the office's wall clock; January is month 1.
struct LocalTime {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;

    // The fields run from the largest unit down, so this is the order of time.
    auto operator<=>(const LocalTime&) const = default;
};

class Clock {
public:
    virtual ~Clock() = default;

    // Seconds since 1970.
    virtual std::int64_t now() const = 0;
    virtual LocalTime toLocal(std::int64_t seconds) const = 0;
    LocalTime localNow() const { return toLocal(now()); }
};

enum PluginEventType {
    SDKEVT_SAVED = 2,
    SDKEVT_NEWCLIENT = 3,
    SDKEVT_OPENCLIENT = 4,
    SDKEVT_NOARECEIVED = 10
};

struct PIPEEVENT {
    static constexpr std::size_t kLongestText = 128;

    PluginEventType type = SDKEVT_SAVED;
    std::string path = {};  // an event whose path is too long fails: it is never sent cut
    int value = 0;
    int secondValue = 0;
    int thirdValue = 0;
    std::string name = {};
    std::string sin = {};     // nine digits
    std::string stamp = {};   // when it happened: yyyyddmmhhmmss
    std::string result = {};  // what came of it, for the events that say
};

struct PIPEREPLY {
    int error = 0;  // 0 when the plug-in answered

    // The answer to SDKEVT_OPENCLIENT.
    int replyId = 0;

    // The answer to SDKEVT_NEWCLIENT.
    std::string clientCode = {};
    std::string sinText = {};
    int severalMatches = 0;
    std::string clientIdText = {};
};

enum class PluginOperation : char { Open = 'o', RemoveClient = 'c', RemoveFamily = 'd' };

struct PermissionRequest {
    PluginOperation operation = PluginOperation::Open;
    int familyId = 0;
    int clientId = 0;
    int role = 0;
    std::string name = {};
    std::string account = {};
    int timeoutSeconds = 20;
};

struct PermissionAnswer {
    bool granted = true;
    std::string reason = {};  // may be empty even for a refusal
};

// A message with one attached file. Texts are in the editor's encoding.
struct MailMessage {
    std::string to = {};  // empty for the suite's support address
    std::string description = {};
    std::string subject = {};
    std::string body = {};
    std::filesystem::path attachment = {};
};

// Slips of each type are numbered in two independent series.
enum class SlipSeries { First, Second };

class UtilityLibrary {
public:
    static constexpr std::size_t kMostBlockedKeywords = 100;

    virtual ~UtilityLibrary() = default;

    virtual const Clock& clock() const = 0;
    virtual const SetupRecord& setup() const = 0;
    virtual DocVault& vault() = 0;
    virtual ClientPortal& portal() = 0;

    // The keyword numbers that the office has blocked.
    virtual std::vector<int> ReadBlockedKeywords() const = 0;
    virtual bool WriteBlockedKeywords(std::span<const int> keywords) = 0;
    // Whether the user's access word has one of these bits.
    virtual bool HasSecurityAccess(unsigned mask) const = 0;

    virtual bool IsCustomVersion(int edition) const = 0;
    // The year of the program that serves a tax year; 0 when none is installed.
    virtual int GetProgramYear(int taxYear, ReturnType type) const = 0;
    // The last year that can be filed; later ones are for planning.
    virtual int GetCurrentLatestYear() const = 0;
    // Negative for a prior year, 0 for the current one, positive for a planning year.
    virtual int GetPriorCurrentPlanning(ReturnType type, int taxYear) const = 0;
    virtual std::string GetZQVersion() const = 0;
    // Switches for support and testing, such as "EfileTestMode"; 0 when not set.
    virtual int GetZelkoInternalConfig(std::string_view name) const = 0;
    virtual bool UseFullPDF() const = 0;
    // The level of document scanning installed.
    static constexpr int kFullScanning = 4;
    virtual int ZQScanDoc_Support() const = 0;

    virtual void LogError(std::string_view line, int clientId = 0, int level = 0) = 0;

    // These three are false when nothing could be shown.
    virtual bool KorvanHelp(int topic) = 0;
    virtual bool KorvanHelp(std::string_view page) = 0;
    virtual bool OpenFileInAssociatedApp(const std::filesystem::path& file) = 0;
    // The address of one of the suite's web links in the language; empty for a link that it does not know.
    virtual std::string GetZQURL(int link, Language language) const = 0;

    // A number is never given twice, whichever workstation asks. Nothing when none can be drawn.
    virtual std::optional<int> GetNextFreeRL15Number(SlipSeries series) = 0;
    virtual std::optional<int> GetNextFreeRL16Number(SlipSeries series) = 0;
    // 36 characters: 8-4-4-4-12 hexadecimal digits.
    virtual std::string NewGuid() = 0;
    // Digits 0-9 and A-V. Nothing when the text is no number or needs more than `longest` digits.
    virtual std::optional<std::string> Base10ToBase32(std::string_view decimal,
                                                      std::size_t longest) const = 0;

    virtual BatchProgressRegistry& batchProgress() = 0;
    // The two ways of sending mail; the second needs no destination. False when it was not sent.
    virtual bool EmailByHttps(const MailMessage& message) = 0;
    virtual bool EmailByBlat(const MailMessage& message) = 0;

    // Without a time-out it waits for the answer.
    virtual PIPEREPLY SendEventHelper(const PIPEEVENT& event, std::optional<int> timeout) = 0;
    // Granted when no plug-in is connected.
    virtual PermissionAnswer EventHandlerRequestPermission(const PermissionRequest& request) = 0;
};

}  // namespace korvan
