/*
 * Replaces the system's file window by Qt's own and adapts it. DressFileWindow puts a LocalFiles
 * proxy between Qt's file model and its views, then fits the columns to texts that the same proxy
 * formats. AskForFile dresses a window it builds itself, while FileWindowDresser dresses windows
 * opened elsewhere as they show. The two paths meet in a property on the window, which stops the
 * filter from dressing it a second time.
 */
#include "views/dialogs/file_window.h"

#include <QtWidgets>

#include <algorithm>

namespace korvan {
namespace {

// Marks a window that has been dressed already.
constexpr const char* kDressed = "korvanDressed";

// The columns of Qt's file list.
enum Column { kName, kSize, kType, kModified, kColumns };

// Qt's file list writes sizes and dates in the system's language and calls a folder "Folder" in every
// language; this gives them in the preparer's.
class LocalFiles final : public QIdentityProxyModel {
public:
    // The language is fixed here, so a later SetLanguage on the dresser leaves the windows already
    // dressed as they are.
    LocalFiles(Language language, QObject* owner)
        : QIdentityProxyModel(owner), language_(language), locale_(LocaleFor(language)) {}

    QVariant data(const QModelIndex& index, int role) const override {
        // The byte count and the time of a file come from QFileSystemModel itself, not from its
        // display text. With no such source, or for another role or the name, Qt's own answer
        // passes through.
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || !files || index.column() == kName)
            return QIdentityProxyModel::data(index, role);
        // QFileSystemModel knows only its own indexes, so the proxy's must be mapped before isDir,
        // size or lastModified is asked.
        const QModelIndex file = mapToSource(index);
        switch (index.column()) {
        case kSize: return files->isDir(file) ? QString() : Size(files->size(file));
        case kType:
            return files->isDir(file) ? ToQString({"Folder", "Dossier"}, language_)
                                      : QIdentityProxyModel::data(index, role);
        case kModified: return Date(files->lastModified(file));
        default: return QIdentityProxyModel::data(index, role);
        }
    }

    // Public, like Date, so that DressFileWindow measures the very text that the list will show.
    QString Size(qint64 bytes) const { return locale_.formattedDataSize(bytes); }
    QString Date(const QDateTime& when) const { return locale_.toString(when, QLocale::ShortFormat); }

private:
    Language language_;
    QLocale locale_;
};

// Wide enough for its heading and for the longest text of its kind.
void FitColumn(QTreeView& list, int column, const QStringList& longest) {
    int text = 0;
    for (const QString& sample : longest)
        text = std::max(text, list.fontMetrics().horizontalAdvance(sample));
    const int padding = list.fontMetrics().averageCharWidth() * 2;
    // With a heading of 60 pixels, a longest text of 80 and an average character of 7, the column
    // gets 80 + 14 = 94.
    list.header()->resizeSection(column, std::max(list.header()->sectionSizeHint(column), text + padding));
}

}  // namespace

void DressFileWindow(QFileDialog& window, Language language) {
    // Set before the early return below, so that a window without the expected parts counts as
    // dressed too.
    window.setProperty(kDressed, true);
    // Comes before the search for child widgets, because the views exist only in Qt's own window,
    // not in the system's.
    window.setOption(QFileDialog::DontUseNativeDialog);
    auto* files = new LocalFiles(language, &window);
    window.setProxyModel(files);

    // These are names that Qt gives its internal widgets. If one is not found, the window still
    // has the proxy's texts but keeps Qt's widths.
    auto* list = window.findChild<QTreeView*>(QStringLiteral("treeView"));
    auto* places = window.findChild<QListView*>(QStringLiteral("sidebar"));
    auto* splitter = window.findChild<QSplitter*>(QStringLiteral("splitter"));
    if (!list || !places || !splitter)
        return;
    // Day, month, hour and minute all have two digits here, which makes the short form long.
    const QDateTime lateInTheYear(QDate(2000, 12, 28), QTime(23, 58));
    // Units change at 1024, so 1023 is the largest whole number before the next one: the samples
    // show 1023 bytes, and 1023 with two decimals in the unit of 1024 squared.
    FitColumn(*list, kSize, {files->Size(1023), files->Size(1023LL << 20)});
    QStringList types = {ToQString({"Folder", "Dossier"}, language)};
    for (const char* kind :
         {"text/plain", "text/x-log", "application/xml", "application/pdf", "application/x-zerosize"})
        types.append(QMimeDatabase().mimeTypeForName(QString::fromLatin1(kind)).comment());
    FitColumn(*list, kType, types);
    FitColumn(*list, kModified, {files->Date(lateInTheYear)});
    // The name column takes the spare width; otherwise the last column would stretch as well and
    // lose its fitted size.
    list->header()->setStretchLastSection(false);
    list->header()->setSectionResizeMode(kName, QHeaderView::Stretch);

    // Room for the names of the places on the left, and for every column beside them.
    const int placesWidth = places->sizeHintForColumn(0) + places->frameWidth() * 2 +
                            places->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, places);
    // The name column stretches and has no fitted width to add, so 30 average characters are
    // reserved for it and the sum below starts at the size column.
    int columnsWidth = list->frameWidth() * 2 +
                       list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list) +
                       list->fontMetrics().averageCharWidth() * 30;
    for (int column = kSize; column < kColumns; ++column)
        columnsWidth += list->header()->sectionSize(column);
    splitter->setSizes({placesWidth, columnsWidth});
    const QMargins margins = window.layout() ? window.layout()->contentsMargins() : QMargins();
    window.resize(std::max(window.sizeHint().width(), placesWidth + columnsWidth + splitter->handleWidth() +
                                                          margins.left() + margins.right()),
                  window.sizeHint().height());
}

// Returns false in every case, so the window still receives its own show event. A window without
// the property reads as false and is dressed.
bool FileWindowDresser::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show)
        if (auto* window = qobject_cast<QFileDialog*>(watched);
            window && !window->property(kDressed).toBool())
            DressFileWindow(*window, language_);
    return false;
}

QString AskForFile(const DialogContext& context, const FileQuestion& question) {
    QFileDialog window(context.parent, question.title, question.start, question.filters);
    DressFileWindow(window, context.language);
    if (question.purpose == FileQuestion::Purpose::Save) {
        window.setAcceptMode(QFileDialog::AcceptSave);
        window.setFileMode(QFileDialog::AnyFile);
    } else {
        window.setFileMode(QFileDialog::ExistingFile);
    }
    // Cancelling and an empty selection give the same empty path, so the caller has one case to
    // test.
    if (RunReturningFocus(window) != QDialog::Accepted || window.selectedFiles().isEmpty())
        return {};
    return window.selectedFiles().constFirst();
}

}  // namespace korvan
