/*
 * Runs the external pdftotext and parses its output in two ways. PdfPages cuts the plain layout at
 * form feeds, and PdfWords reads the word boxes of the HTML form. Both go through RunPdfToText,
 * which turns any failure of the tool into an exception.
 */
#include "support/views/pdf_text.h"

#include <QProcess>
#include <QRegularExpression>
#include <stdexcept>

namespace korvan::test {
namespace {

std::string RunPdfToText(const std::filesystem::path& file, QStringList options) {
    QProcess pdftotext;
    // The last argument, "-", sends the text to standard output, where the process object collects
    // it.
    options << "-enc"
            << "UTF-8" << QString::fromStdString(file.string()) << "-";
    pdftotext.start("pdftotext", options);
    // Waits at most 30 seconds. A tool that is not installed fails here too, as waitForFinished is
    // false for a process that never started.
    if (!pdftotext.waitForFinished(30000) || pdftotext.exitStatus() != QProcess::NormalExit ||
        pdftotext.exitCode() != 0)
        throw std::runtime_error("pdftotext cannot read " + file.string());
    return pdftotext.readAllStandardOutput().toStdString();
}

// pdftotext writes the few entities of XML.
QString Unescaped(QString text) {
    for (const auto& [entity, letter] : {std::pair("&lt;", "<"), std::pair("&gt;", ">"),
                                         std::pair("&quot;", "\""), std::pair("&apos;", "'")})
        text.replace(entity, letter);
    // The ampersand comes last. Done first, it would turn "&amp;lt;" into "&lt;" and the next step
    // into "<", though the page says "&lt;".
    return text.replace("&amp;", "&");
}

}  // namespace

std::vector<std::string> PdfPages(const std::filesystem::path& file) {
    const std::string text = RunPdfToText(file, {"-layout"});

    std::vector<std::string> pages;
    std::size_t start = 0;
    // A form feed ends each page: "a\fb\f" gives "a" and "b", and a blank page still gives an
    // entry. Whatever follows the last feed is not a page.
    for (std::size_t feed = text.find('\f'); feed != std::string::npos; feed = text.find('\f', start)) {
        pages.push_back(text.substr(start, feed - start));
        start = feed + 1;
    }
    return pages;
}

std::vector<std::vector<PdfWord>> PdfWords(const std::filesystem::path& file) {
    const QString html = QString::fromStdString(RunPdfToText(file, {"-bbox"}));
    static const QRegularExpression kPage("<page ");
    // The groups are left, top, right and text, in that order; the bottom is matched but not kept.
    // The text can run up to the next '<' because a literal one is written as an entity.
    static const QRegularExpression kWord(
        R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="[0-9.]+">([^<]*)</word>)re");
    std::vector<std::vector<PdfWord>> pages;
    // The piece before the first page tag is the document's head, so mid(1) drops it. A page
    // without words keeps its empty list, so that indexes match page numbers less one.
    for (const QString& page : html.split(kPage).mid(1)) {
        std::vector<PdfWord>& words = pages.emplace_back();
        for (const QRegularExpressionMatch& word : kWord.globalMatch(page))
            words.push_back({.text = Unescaped(word.captured(4)).toStdString(),
                             .left = word.captured(1).toDouble(),
                             .right = word.captured(3).toDouble(),
                             .top = word.captured(2).toDouble()});
    }
    return pages;
}

}  // namespace korvan::test
