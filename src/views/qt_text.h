// The one place where the editor's texts, phrases and paths meet Qt's strings.
#pragma once

#include <QLocale>
#include <QString>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/types.h"

namespace korvan {

// From and to the editor's encoding. A character that it lacks becomes '?'.
inline QString ToQString(std::string_view text) {
    return QString::fromStdString(AnsiToUtf8(text));
}
inline std::string ToEditorText(const QString& text) {
    return Utf8ToAnsi(text.normalized(QString::NormalizationForm_C).toStdString());
}
inline bool IsEditorText(const QString& text) {
    return ToQString(ToEditorText(text)) == text;
}

// A tip is drawn as markup whenever its text looks like some; this one shows a client's, a file's or
// another workstation's text as it stands, on the lines it has.
inline QString PlainTip(const QString& text) {
    return text.isEmpty() ? text : "<p style='white-space:pre'>" + text.toHtmlEscaped() + "</p>";
}

inline QString ToQString(const Phrase& phrase, Language language) {
    const std::string_view utf8 = phrase.utf8(language);
    return QString::fromUtf8(utf8.data(), std::ssize(utf8));
}

// How Qt writes numbers, sizes and dates for a preparer who works in this language.
inline QLocale LocaleFor(Language language) {
    return language == Language::French ? QLocale(QLocale::French, QLocale::Canada)
                                        : QLocale(QLocale::English, QLocale::Canada);
}

inline QString PathToQString(const std::filesystem::path& path) {
    return QString::fromStdU16String(path.u16string());
}
inline std::filesystem::path QStringToPath(const QString& path) {
    return path.toStdU16String();
}

}  // namespace korvan
