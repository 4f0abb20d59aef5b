// Qt's own window for choosing a file, wholly in the preparer's language: its words, and also the sizes,
// the dates and the folders' type, which Qt would otherwise write in the system's language. Its columns
// are wide enough for what they show, and the keyboard goes back to where it was when it closes.
//
//     const QString name = AskForFile(context, {.title = ..., .start = folder});
//     if (!name.isEmpty()) ...
#pragma once

#include <QObject>
#include <QString>

#include "views/dialogs/dialog.h"

class QFileDialog;

namespace korvan {

struct FileQuestion {
    enum class Purpose { Open, Save };
    Purpose purpose = Purpose::Open;
    QString title = {};
    QString start = {};    // a folder, or a file in one
    QString filters = {};  // "Documents (*.xml);;All files (*)"; empty is every file
};

// The chosen file's path; empty when the preparer cancels.
[[nodiscard]] QString AskForFile(const DialogContext& context, const FileQuestion& question);

// The window that AskForFile runs, for a caller that needs to look at it first.
void DressFileWindow(QFileDialog& window, Language language);

// Watching the application, dresses each of Qt's file windows as it first shows, those that Qt's own
// dialogs open too, such as the print dialog's choice of a PDF file.
class FileWindowDresser final : public QObject {
public:
    void SetLanguage(Language language) { language_ = language; }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Language language_ = Language::English;
};

}  // namespace korvan
