/*
 * Checks how Qt's file window looks once it is dressed for a language: the texts for size, type
 * and date, and a date column wide enough for them. A temporary folder with a known file is
 * listed, and RowOf reads that file's cells back from the list's model. The window is dressed once
 * by a direct call and once by an event filter on the application, which reaches windows that Qt
 * creates itself.
 */
#include <gmock/gmock.h>

#include <QTest>
#include <QtWidgets>

#include "views/dialogs/file_window.h"

namespace korvan::test {
namespace {

struct Listed {
    QString size;
    QString type;
    QString modified;
};

// What the window's list shows on the row of this name, once the folder has been read.
std::optional<Listed> RowOf(QFileDialog& window, const QString& name) {
    auto* list = window.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!list)
        return std::nullopt;
    const QAbstractItemModel& rows = *list->model();
    std::optional<Listed> found;
    // The folder is read in the background, so the event loop has to run until the name turns up,
    // for at most ten seconds. The result of the wait is dropped because an empty return value
    // says the same.
    static_cast<void>(QTest::qWaitFor(
        [&] {
            for (int row = 0; row < rows.rowCount(list->rootIndex()); ++row) {
                const auto text = [&](int column) {
                    return rows.index(row, column, list->rootIndex()).data().toString();
                };
                if (text(0) == name)
                    found = Listed{text(1), text(2), text(3)};
            }
            return found.has_value();
        },
        10000));
    return found;
}

TEST(FileWindow, WritesSizesDatesAndFoldersInThePreparersLanguageAndHasRoomForThem) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile file(folder.filePath(QStringLiteral("listing.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // 1536 bytes are 1.5 times 1024, which gives decimals to check: "1.50 KiB" and "1,50 Kio".
    file.write(QByteArray(1536, 'x'));
    file.close();
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("archive")));

    const struct {
        Language language;
        const char* size;
        const char* folder;
        const char* date;
    } cases[] = {
        {Language::French, "1,50 Kio", "Dossier", R"(\d{4}-\d\d-\d\d \d\d h \d\d)"},
        {Language::English, "1.50 KiB", "Folder", R"(\d{4}-\d\d-\d\d \d{1,2}:\d\d [AaPp]\.[Mm]\.)"},
    };
    for (const auto& expected : cases) {
        SCOPED_TRACE(expected.folder);
        QFileDialog window(nullptr, {}, folder.path());
        DressFileWindow(window, expected.language);
        const std::optional<Listed> listing = RowOf(window, QStringLiteral("listing.txt"));
        const std::optional<Listed> archive = RowOf(window, QStringLiteral("archive"));
        ASSERT_TRUE(listing && archive);
        EXPECT_EQ(listing->size.toStdString(), expected.size);
        EXPECT_EQ(archive->size.toStdString(), "");
        EXPECT_EQ(archive->type.toStdString(), expected.folder);
        // Anchored at both ends, so that text before or after the date fails too.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^%1$").arg(QString::fromUtf8(expected.date)))
                        .match(listing->modified)
                        .hasMatch())
            << listing->modified.toStdString();

        // Neither the date nor its heading is cut.
        auto* list = window.findChild<QTreeView*>(QStringLiteral("treeView"));
        const int dateColumn = 3;
        const int dateWidth = list->header()->sectionSize(dateColumn);
        EXPECT_GT(dateWidth, list->fontMetrics().horizontalAdvance(listing->modified));
        EXPECT_GE(dateWidth, list->header()->sectionSizeHint(dateColumn));
        EXPECT_GE(window.width(), window.minimumSizeHint().width());
    }
}

TEST(FileWindow, TheWindowsThatQtOpensOfItsOwnAreDressedToo) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile file(folder.filePath(QStringLiteral("listing.pdf")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(1536, 'x'));
    file.close();

    FileWindowDresser dresser;
    dresser.SetLanguage(Language::French);
    // The language is set before the filter starts to see windows. Qt drops a filter that is
    // destroyed, so none is left behind after the test.
    QCoreApplication::instance()->installEventFilter(&dresser);
    std::optional<Listed> listing;
    // Queued before the call below, which blocks until its window closes; the timer fires inside
    // that window's event loop, reads the list and closes it.
    QTimer::singleShot(0, [&] {
        auto* window = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(window);
        listing = RowOf(*window, QStringLiteral("listing.pdf"));
        window->reject();
    });
    // A native window would have no Qt list to read, hence the option.
    static_cast<void>(QFileDialog::getSaveFileName(nullptr, {}, folder.path(), {}, nullptr,
                                                   QFileDialog::DontUseNativeDialog));
    ASSERT_TRUE(listing);
    EXPECT_EQ(listing->size.toStdString(), "1,50 Kio");
}

}  // namespace
}  // namespace korvan::test
