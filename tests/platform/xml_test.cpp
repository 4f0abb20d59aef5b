/*
 * Checks the XML document as a cursor over a parsed text and as a builder. Finding a child only
 * selects it; the tests then read it or step into it, so the order of calls decides what each read
 * returns.
 */
#include <gmock/gmock.h>

#include "platform/local/local_xml.h"

namespace korvan {
namespace {

TEST(Xml, WalksByPrefixedNamesAndReturnsMarkupAsWritten) {
    // The comment, the attribute and the CDATA section hold text that looks like markup, which
    // must not end an element early.
    const std::string content =
        "<!-- </s:Body> --><a x='>' />\r\n <a>Ren\xE9 &amp; <![CDATA[<co>]]>&#233;</a>";
    const std::string body = "<s:Body z='1' b=\"2\">" + content + "</s:Body >";
    const auto xml = LocalXml().NewDocument();
    ASSERT_TRUE(xml->SetDoc("<?xml version='1.0' encoding='UTF-8'?><e><h>\xE9\xE9</h>" + body + "<t/></e>"));

    EXPECT_FALSE(xml->FindChildElem("Body"));
    ASSERT_TRUE(xml->FindChildElem("s:Body") && xml->IntoElem());
    EXPECT_EQ(xml->GetSubDoc(), body);
    EXPECT_EQ(xml->GetElemContent(), content);
    EXPECT_EQ(xml->GetAttribs(), (std::vector<XmlAttribute>{{"z", "1"}, {"b", "2"}}));

    ASSERT_TRUE(xml->FindChildElem("a"));
    EXPECT_EQ(xml->GetChildAttrib("x"), ">");
    // The search goes on from the last child found: this call reaches the second a, and a third
    // finds none.
    ASSERT_TRUE(xml->FindChildElem("a"));
    EXPECT_EQ(xml->GetChildData(), "Ren\xE9 & <co>\xE9");
    EXPECT_FALSE(xml->FindChildElem("a"));

    ASSERT_TRUE(xml->OutOfElem() && xml->FindChildElem() && xml->IntoElem());
    EXPECT_EQ(xml->GetSubDoc(), "<t/>");
    EXPECT_EQ(xml->GetElemContent(), "");
}

TEST(Xml, AcceptsOnlyOneWellFormedDocumentAndNoExternalEntity) {
    const auto xml = LocalXml().NewDocument();
    for (const char* text : {"", "text", "<a>", "<a></b>", "<a/><b/>", "<a/>tail"})
        EXPECT_FALSE(xml->SetDoc(text)) << text;
    EXPECT_TRUE(xml->SetDoc("    <a/>\n"));

    // The reference comes back as written, and the file it names is not read.
    ASSERT_TRUE(xml->SetDoc("<!DOCTYPE a [<!ENTITY x SYSTEM 'file:///etc/passwd'>]><a><b>&x;</b></a>"));
    ASSERT_TRUE(xml->FindChildElem("b"));
    EXPECT_EQ(xml->GetChildData(), "&x;");
}

TEST(Xml, EscapesWhatItBuilds) {
    const auto xml = LocalXml().NewDocument();
    ASSERT_TRUE(xml->AddElem("Params"));
    EXPECT_FALSE(xml->AddElem("SecondRoot"));
    EXPECT_FALSE(xml->AddChildElem("a><b"));
    // Stepping into Name makes it the current element, so Apt is added after it and not inside it.
    ASSERT_TRUE(xml->AddChildElem("Name", "<C\xF4t\xE9 & Fils") && xml->IntoElem() && xml->AddElem("Apt"));
    EXPECT_EQ(xml->GetDoc(), "<Params><Name>&lt;C\xF4t\xE9 &amp; Fils</Name><Apt/></Params>");
}

}  // namespace
}  // namespace korvan
