// The utility library of a single office. What only the host can do (show help, open a file, answer
// as a plug-in) is done by the handlers that the host sets; without one, the call fails.
#pragma once

#include <functional>
#include <map>

#include "platform/local/local_services.h"
#include "platform/local/local_setup.h"

namespace korvan {

class LocalUtility final : public UtilityLibrary {
public:
    LocalUtility(const Workstation& station, LocalSetup& setup, const ReturnType& type);

    const Clock& clock() const override { return station_.clock; }
    const SetupRecord& setup() const override { return setup_; }
    LocalVault& vault() override { return vault_; }
    LocalPortal& portal() override { return portal_; }

    std::vector<int> ReadBlockedKeywords() const override { return setup_.blockedKeywords(); }
    bool WriteBlockedKeywords(std::span<const int> keywords) override {
        return setup_.SetBlockedKeywords(keywords);
    }
    bool HasSecurityAccess(unsigned mask) const override { return (setup_.accessWord() & mask) != 0; }

    bool IsCustomVersion(int wanted) const override { return edition != 0 && wanted == edition; }
    int GetProgramYear(int taxYear, ReturnType type) const override;
    int GetCurrentLatestYear() const override;
    int GetPriorCurrentPlanning(ReturnType type, int taxYear) const override;
    std::string GetZQVersion() const override;
    int GetZelkoInternalConfig(std::string_view name) const override;
    bool UseFullPDF() const override { return fullPdf; }
    int ZQScanDoc_Support() const override { return scanningLevel; }

    void LogError(std::string_view line, int clientId = 0, int level = 0) override;
    std::filesystem::path logFile() const { return station_.dataFolder / "korvan.log"; }

    bool KorvanHelp(int topic) override { return KorvanHelp(std::to_string(topic)); }
    bool KorvanHelp(std::string_view page) override { return showHelp && showHelp(page); }
    bool OpenFileInAssociatedApp(const std::filesystem::path& file) override {
        return openFile && openFile(file);
    }
    std::string GetZQURL(int link, Language language) const override;

    std::optional<int> GetNextFreeRL15Number(SlipSeries series) override {
        return NextNumber("RL-15", series);
    }
    std::optional<int> GetNextFreeRL16Number(SlipSeries series) override {
        return NextNumber("RL-16", series);
    }
    std::string NewGuid() override;
    std::optional<std::string> Base10ToBase32(std::string_view decimal, std::size_t longest) const override;

    BatchProgressRegistry& batchProgress() override { return progress_; }
    // Both leave the message in the office's outbox, from which its own mail program sends it.
    bool EmailByHttps(const MailMessage& message) override;
    bool EmailByBlat(const MailMessage& message) override;
    std::filesystem::path outbox() const { return station_.dataFolder / "outbox"; }

    PIPEREPLY SendEventHelper(const PIPEEVENT& event, std::optional<int> timeout) override;
    PermissionAnswer EventHandlerRequestPermission(const PermissionRequest& request) override;

    int edition = 0;  // 0 is the standard one
    bool fullPdf = false;
    int scanningLevel = 0;
    std::map<std::string, int, std::less<>> internalConfig;
    // By number, in English and French.
    std::map<int, Phrase> webLinks;

    // Where mail goes that names no destination.
    std::string supportAddress = "support@korvan.example";

    std::function<bool(std::string_view page)> showHelp;  // a topic comes as its number
    std::function<bool(const std::filesystem::path&)> openFile;
    std::function<PIPEREPLY(const PIPEEVENT&, std::optional<int> timeout)> pluginEvent;
    std::function<PermissionAnswer(const PermissionRequest&)> pluginPermission;

private:
    std::optional<int> NextNumber(std::string_view slip, SlipSeries series);
    bool Deliver(const MailMessage& message, std::string_view to);

    const Workstation& station_;
    LocalSetup& setup_;
    LocalVault vault_;
    LocalPortal portal_;
    sql::LazyDatabase counters_;
    BatchProgressRegistry progress_;
    int mailSent_ = 0;
};

}  // namespace korvan
