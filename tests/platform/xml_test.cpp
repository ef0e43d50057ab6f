/*
 * Checks the XML reader from parsed text to the elements and errors that callers see. Text goes
 * through XmlDocument::parse, elements come from select or documentElement, and innerText, name,
 * children and line are compared with the source. Malformed input must arrive as a ResourceError
 * that carries the file name given to parse and the line of the fault.
 */
#include "platform/services/xml.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/services/errors.hpp"

namespace wh {
namespace {

// Keeps the order of the elements, so comparing the result also checks the order in which select
// returned them.
std::vector<std::string> innerTexts(const std::vector<XmlElement>& elements) {
    std::vector<std::string> texts;
    texts.reserve(elements.size());
    for (const XmlElement& element : elements) texts.push_back(element.innerText());
    return texts;
}

// References outside CDATA are resolved, while inside it "&amp;" stays five literal characters.
// Markup adds nothing of its own, and the comment's text is dropped.
TEST(XmlTest, InnerTextJoinsNestedMarkupCdataAndResolvedReferences) {
    const XmlDocument doc = XmlDocument::parse(
        "<Game><Element>Caf&#233; <b>and <i>bold</i></b> &amp; <![CDATA[<raw> &amp;]]> "
        "&#x44F;&lt;&gt;&quot;&apos;<!-- not text --></Element></Game>",
        "ENG/ENG.xml");
    const std::vector<XmlElement> elements = doc.select("/Game/Element");
    ASSERT_EQ(elements.size(), 1u);
    EXPECT_EQ(elements[0].innerText(), "Café and bold & <raw> &amp; я<>\"'");
}

// The lone space between </b> and <i> must survive, or the words would run together. The CR LF
// pair comes out as a single line feed, as XML line-end handling requires.
TEST(XmlTest, InnerTextKeepsWhitespaceBetweenMarkup) {
    const XmlDocument doc = XmlDocument::parse("<Game><Element><b>Game</b> <i>Over</i>\r\n</Element></Game>", "x.xml");
    EXPECT_EQ(doc.documentElement().children().at(0).innerText(), "Game Over\n");
}

TEST(XmlTest, SelectReturnsMatchesInDocumentOrderAcrossParents) {
    const XmlDocument doc = XmlDocument::parse(R"(<Game>
  <MainMenu><Element>a</Element><Other>x</Other><Element>b</Element></MainMenu>
  <Errors><Element>e</Element></Errors>
  <MainMenu><Element>c</Element></MainMenu>
</Game>)",
                                               "ENG/ENG.xml");
    EXPECT_EQ(innerTexts(doc.select("/Game/MainMenu/Element")), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(innerTexts(doc.select("/Game/Errors/Element")), (std::vector<std::string>{"e"}));
    EXPECT_TRUE(doc.select("/Game/PausePanel/Element").empty());
    EXPECT_TRUE(doc.select("/Other/MainMenu/Element").empty());
    EXPECT_EQ(doc.select("/Game").size(), 1u);
    // A path has to start with a slash and have a name in every step. Breaking that throws,
    // whereas a well-formed path without a match gives an empty list.
    EXPECT_THROW(doc.select("Game/MainMenu"), std::invalid_argument);
    EXPECT_THROW(doc.select("/Game//Element"), std::invalid_argument);
}

TEST(XmlTest, ElementsKnowTheirNameChildrenAndLine) {
    const XmlDocument doc =
        XmlDocument::parse("<?xml version=\"1.0\"?>\n<Game>\n  <A/>text<B>\n<C/></B>\n</Game>\n", "f");
    const XmlElement root = doc.documentElement();
    EXPECT_EQ(root.name(), "Game");
    EXPECT_EQ(root.line(), 2);
    const std::vector<XmlElement> children = root.children();
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(children[0].name(), "A");
    EXPECT_EQ(children[1].line(), 3);
    EXPECT_EQ(children[1].children().at(0).line(), 4);
    EXPECT_FALSE(XmlElement().valid());
}

// An element taken before the move must still read its text afterwards, so what it refers to may
// not be tied to the address of the first XmlDocument.
TEST(XmlTest, SurvivesBeingMoved) {
    XmlDocument first = XmlDocument::parse("<Game><Element>kept</Element></Game>", "a.xml");
    const XmlElement element = first.select("/Game/Element").at(0);
    XmlDocument second = std::move(first);
    EXPECT_EQ(element.innerText(), "kept");
    EXPECT_EQ(second.fileName(), "a.xml");
    EXPECT_EQ(second.documentElement().name(), "Game");
}

TEST(XmlTest, ByteOrderMarkIsIgnored) {
    const XmlDocument doc = XmlDocument::parse("\xEF\xBB\xBF<Game>\n<Element>x</Element></Game>", "f");
    EXPECT_EQ(doc.select("/Game/Element").at(0).line(), 2);
}

struct Malformed {
    const char* what;
    const char* text;
    int line;
    const char* message;  // part of the message
};

TEST(XmlTest, MalformedDocumentsNameFileAndLine) {
    const Malformed cases[] = {
        {"mismatched end tag", "<Game>\n<Element>\nx</Elemnt>\n</Game>", 3, "mismatch"},
        {"unclosed", "<Game>\n<Element>x</Element>\n", 2, ""},
        {"invalid UTF-8", "<Game>\n\n<Element>\xC3(</Element></Game>", 3, "UTF-8"},
        {"unknown entity", "<Game>\n<Element>a\nb &nbsp;</Element></Game>", 3, "&nbsp;"},
        {"bare ampersand", "<Game><Element>Salt & pepper</Element></Game>", 1, "&amp;"},
        {"bad character reference", "<Game>\n<Element>&#xD800;</Element></Game>", 2, "character reference"},
        {"two roots", "<Game/>\n<Game/>", 2, "root"},
        {"no root", "<!-- nothing -->", 0, ""},
    };
    for (const Malformed& row : cases) {
        SCOPED_TRACE(row.what);
        try {
            XmlDocument::parse(row.text, "ENG/ENG.xml");
            // Reached only when parse returns normally; an exception of another type leaves the
            // try block and fails the test through the framework.
            ADD_FAILURE() << "expected a ResourceError";
        } catch (const ResourceError& error) {
            EXPECT_EQ(error.file(), "ENG/ENG.xml");
            EXPECT_EQ(error.line(), row.line);
            EXPECT_NE(error.message().find(row.message), std::string::npos) << error.message();
        }
    }
}

}  // namespace
}  // namespace wh
