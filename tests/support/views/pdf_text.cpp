#include "support/views/pdf_text.h"

#include <QProcess>
#include <stdexcept>

namespace korvan::test {

std::vector<std::string> PdfPages(const std::filesystem::path& file) {
    QProcess pdftotext;
    pdftotext.start("pdftotext", {"-layout", "-enc", "UTF-8", QString::fromStdString(file.string()), "-"});
    if (!pdftotext.waitForFinished(30000) || pdftotext.exitStatus() != QProcess::NormalExit ||
        pdftotext.exitCode() != 0)
        throw std::runtime_error("pdftotext cannot read " + file.string());
    const std::string text = pdftotext.readAllStandardOutput().toStdString();

    std::vector<std::string> pages;
    std::size_t start = 0;
    for (std::size_t feed = text.find('\f'); feed != std::string::npos; feed = text.find('\f', start)) {
        pages.push_back(text.substr(start, feed - start));
        start = feed + 1;
    }
    return pages;
}

}  // namespace korvan::test
