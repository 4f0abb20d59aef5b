// The entry of the tests that open windows. They need no display unless QT_QPA_PLATFORM asks for one; without
// one they get a screen of a common desktop's size, so that windows are placed as on a preparer's desk.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryFile>

namespace {

constexpr char kDesktopScreen[] =
    R"({"screens": [{"name": "desk", "x": 0, "y": 0, "width": 1600, "height": 900, "logicalDpi": 96, "dpr": 1}]})";

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    QTemporaryFile screens;
    if (const QByteArray asked = qgetenv("QT_QPA_PLATFORM"); asked.isEmpty() || asked == "offscreen") {
        QByteArray platform = "offscreen";
        if (screens.open() && screens.write(kDesktopScreen) > 0 && screens.flush())
            platform += ":configfile=" + screens.fileName().toLocal8Bit();
        qputenv("QT_QPA_PLATFORM", platform);
    }
    const QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
