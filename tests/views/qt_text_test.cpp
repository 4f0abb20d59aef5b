#include "views/qt_text.h"

#include <gtest/gtest.h>

#include <QTextDocument>

namespace korvan {
namespace {

// A tip shows its text as it stands, on its own lines, however much it looks like markup.
TEST(PlainTip, ShowsMarkupAsText) {
    const QString text = "<b>Roy</b> & <a href='x'>click</a>\nsecond line";
    QTextDocument shown;
    shown.setHtml(PlainTip(text));
    EXPECT_EQ(shown.toPlainText(), text);
    EXPECT_TRUE(Qt::mightBeRichText(PlainTip(text)));
    EXPECT_EQ(PlainTip(""), "");
}

}  // namespace
}  // namespace korvan
