/*
 * Builds XML from the line-based text of a COR file and compares the whole document, or a telling
 * piece of it, as a string.
 */
#include <gmock/gmock.h>

#include "exchange/cra/cor_file.h"
#include "platform/local/local_xml.h"

namespace korvan::test {
namespace {

std::string Document(std::string_view text) {
    const std::unique_ptr<XmlDocument> document = LocalXml().NewDocument();
    EXPECT_TRUE(BuildCorFileDocument(text, *document));
    std::string xml = document->GetDoc();
    // Blanks inside values go too, so the expected text has to be written without them.
    std::erase_if(xml, [](char c) { return c == '\n' || c == '\r' || c == ' ' || c == '\t'; });
    return xml;
}

TEST(CorFile, AScheduleHoldsItsLines) {
    // The literals break after \x1D because the hex escape would otherwise take the A of A1 as one
    // more digit.
    EXPECT_EQ(Document("100\x1D"
                       "A1\r\n0010123.45\x1D"
                       "2\r\nEOD\r\n"),
              "<KorvanDotCorT2Data><Sch><SchId>100</SchId><SchLoopId>A1</SchLoopId>"
              "<Line><LineID>0010</LineID><LineValue>123.45</LineValue><LineLoopId>2</LineLoopId></Line>"
              "</Sch></KorvanDotCorT2Data>");
}

TEST(CorFile, OtherSchedulesHaveThreeCharacterIds) {
    EXPECT_THAT(Document("200\x1D"
                         "B\n0010123.45\x1D"
                         "2\n"),
                testing::HasSubstr("<LineID>001</LineID><LineValue>0123.45</LineValue>"));
}

// The two-character line ab leaves nothing in the result, and 0702y is dropped because it follows
// EOD.
TEST(CorFile, LinesBeforeAScheduleStandUnderTheRootAndEodEndsAll) {
    EXPECT_EQ(Document("ab\n0011Name&Co\n050\x1D"
                       "1\n0701x\nEOD\n0702y\n"),
              "<KorvanDotCorT2Data><Line><LineID>001</LineID><LineValue>1Name&amp;Co</LineValue></Line>"
              "<Sch><SchId>050</SchId><SchLoopId>1</SchLoopId>"
              "<Line><LineID>070</LineID><LineValue>1x</LineValue></Line></Sch></KorvanDotCorT2Data>");
}

}  // namespace
}  // namespace korvan::test
