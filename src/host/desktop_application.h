// The editor's host application on a Qt desktop: messages through the event loop, the profile in QSettings.
#pragma once

#include <QObject>
#include <deque>

#include "platform/host.h"

class QSettings;

namespace korvan {

class LocalPlatform;

class DesktopApplication final : public QObject, public HostApplication {
    Q_OBJECT

public:
    // It is the platform's application for as long as it lives.
    DesktopApplication(LocalPlatform& platform, QSettings& profile);
    ~DesktopApplication() override;

    // For when the editor that posted them is gone.
    void DropPostedMessages() { posted_.clear(); }

    void Send(const HostMessage& message) override { emit Received(message); }
    void Post(const HostMessage& message) override;
    int GetProfileInt(std::string_view section, std::string_view key, int fallback) const override;
    std::string GetProfileString(std::string_view section, std::string_view key,
                                 std::string_view fallback) const override;
    bool WriteProfileInt(std::string_view section, std::string_view key, int value) override;
    bool WriteProfileString(std::string_view section, std::string_view key, std::string_view value) override;
    std::optional<std::string> LoadString(int id) const override;
    void SetStatusText(std::string_view text) override;
    void Beep() override;
    void BeginWaitCursor() override;
    void EndWaitCursor() override;

signals:
    void Received(const korvan::HostMessage& message);
    void StatusTextChanged(const QString& text);

protected:
    // Watches a dialog for which posted messages wait.
    bool eventFilter(QObject* dialog, QEvent* event) override;

private:
    void DeliverPosted();

    LocalPlatform& platform_;
    QSettings& profile_;
    std::deque<HostMessage> posted_;
};

}  // namespace korvan
