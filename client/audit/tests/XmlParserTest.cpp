// The XML reader: what it accepts, what it refuses (each refusal beside the
// closest input it accepts, so that the table shows the very rule at work),
// its encodings, and reading real files.
#include "AuditTestFiles.h"

#include "Xml.h"
#include "XmlFiles.h"
#include "XmlParser.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace Library::Xml;
using audittest::TempFolder;
using audittest::WriteFile;

namespace
{

// The mark decides how the rest is read: with it the bytes must be valid UTF-8, without it each
// byte stands for itself. That is why "<a>\x80</a>" is refused behind the mark and accepted alone.
const std::string BOM = "\xEF\xBB\xBF";

// Each call takes a fresh Parser, so no case can lean on what an earlier one left behind. The
// Buffer gets an explicit length and is used only while text is alive.
bool Parses(const std::string& text, DocumentNode* out = nullptr)
{
    DocumentNode document;
    Buffer buffer(text.data(), text.size());
    Parser parser;
    // Both operands are lvalues of one type, so the parser fills the caller's own document and not
    // a copy. With no out, the tree goes into the local document and is dropped.
    const bool ok = parser.Parse(buffer, out != nullptr ? *out : document);
    return ok;
}

// Nested(2) gives "<e><e></e></e>". The tags balance, so depth alone can get the text refused;
// zero levels would give an empty text, which the parser refuses for another reason.
std::string Nested(int levels)
{
    std::string text;
    for (int i = 0; i < levels; ++i)
        text += "<e>";
    for (int i = 0; i < levels; ++i)
        text += "</e>";
    return text;
}

// A saver into memory, to show a parsed tree in one string.
class MemorySaver : public Saver
{
public:
    MemorySaver() : Saver(true, false) {}
    // Appends, since a document may arrive in several pieces, and reports success each time, so a
    // failed Accept can't be blamed on the output.
    bool Write(const std::string& text) override
    {
        m_text += text;
        return true;
    }
    // Grows for as long as the saver lives; a test that compares it whole needs a new saver for
    // each document.
    std::string m_text;
};

} // namespace

struct RefusalCase
{
    const char* what;
    std::string refused;
    std::string accepted;
};

TEST(XmlParser, RefusesMalformedInput)
{
    // The UTF-8 rows sit on the edges of the rules: C0 AF is '/' (2F) spelt in two bytes, ED A0 80
    // is U+D800, the first surrogate, and ED 9F BF is U+D7FF, the last character before it. The
    // depth row shows that MAX_DEPTH itself is still allowed and one level more is not.
    const RefusalCase cases[] = {
        {"a leading blank", " <a/>", "<a/>"},
        {"a leading line break", "\n<a/>", "<a/>"},
        {"any other first byte", "x<a/>", "<a/>"},
        {"an end tag differing in case", "<a></A>", "<a></a>"},
        {"an end tag of another name", "<a></b>", "<a></a >"},
        {"an attribute right after the previous quote", "<a x=\"1\"y=\"2\"/>", "<a x=\"1\" y=\"2\"/>"},
        {"an attribute right after the name's quote in a start tag", "<a x='1'y='2'></a>", "<a x='1'\ty='2'></a>"},
        {"an element name beginning with a digit", "<1a/>", "<a1/>"},
        {"an element name beginning with a hyphen", "<-a/>", "<_-a/>"},
        {"an attribute without a value", "<a x/>", "<a x=''/>"},
        {"an unquoted attribute value", "<a x=1/>", "<a x = \"1\"/>"},
        {"mismatched quotes", "<a x=\"1'/>", "<a x=\"1'\"/>"},
        {"a missing end tag", "<a><b></b>", "<a><b></b></a>"},
        {"an unclosed start tag", "<a", "<a/>"},
        {"an unterminated comment", "<a/><!-- c", "<a/><!-- c -->"},
        {"an unterminated CDATA section", "<a><![CDATA[x</a>", "<a><![CDATA[x]]></a>"},
        {"an unterminated declaration", "<?xml version=\"1.0\"<a/>", "<?xml version=\"1.0\"?><a/>"},
        {"text after the last element", "<a/>x", "<a/> \r\n\t"},
        {"text outside the top-level element", "<a/>\nx<b/>", "<a/>\n<b/>"},
        {"only a declaration", "<?xml version=\"1.0\"?>", "<?xml version=\"1.0\"?><a/>"},
        {"a lone '<' in content", "<a>< b</a>", "<a>&lt; b</a>"},
        {"nothing at all", "", "<a/>"},
        {"only the byte-order mark", BOM, BOM + "<a/>"},
        {"invalid UTF-8 after a byte-order mark", BOM + "<a>\xFF</a>", BOM + "<a>\xD0\x96</a>"},
        {"a stray continuation byte", BOM + "<a>\x80</a>", "<a>\x80</a>"},
        {"an overlong form", BOM + "<a>\xC0\xAF</a>", BOM + "<a>/</a>"},
        {"a truncated sequence", BOM + "<a>\xE2\x82</a>", BOM + "<a>\xE2\x82\xAC</a>"},
        {"a surrogate half", BOM + "<a>\xED\xA0\x80</a>", BOM + "<a>\xED\x9F\xBF</a>"},
        {"a character beyond the basic plane", BOM + "<a>\xF0\x9F\x98\x80</a>", BOM + "<a>\xEF\xBF\xBD</a>"},
        {"invalid UTF-8 in an attribute", BOM + "<a v='\xFE'/>", "<a v='\xFE'/>"},
        {"invalid UTF-8 in a comment", BOM + "<a/><!--\xC3-->", BOM + "<a/><!--\xC3\xA9-->"},
        {"invalid UTF-8 in a later top-level element", BOM + "<a/><b>\xFF</b>", "<a/><b>\xFF</b>"},
        {"invalid UTF-8 in CDATA", BOM + "<a><![CDATA[\xC3]]></a>", BOM + "<a><![CDATA[\xC3\xA9]]></a>"},
        {"elements nested too deep", Nested(Parser::MAX_DEPTH + 1), Nested(Parser::MAX_DEPTH)},
    };
    for (const RefusalCase& c : cases)
    {
        // EXPECT rather than ASSERT, so one failing row doesn't hide the rows after it.
        EXPECT_FALSE(Parses(c.refused)) << c.what;
        // Without this half, a parser that refused everything would pass the table.
        EXPECT_TRUE(Parses(c.accepted)) << c.what << " (the accepted neighbour)";
    }
}

TEST(XmlParser, RefusalLeavesTheDocumentAsItWas)
{
    DocumentNode document;
    // The document must hold something beforehand; on an empty one, a parse that cleared its
    // target would go unnoticed.
    document.AddChildElement("Kept");
    // The first top-level element is good; the second is not.
    const std::string text = "<a/><b>";
    Buffer buffer(text.data(), text.size());
    Parser parser;
    EXPECT_FALSE(parser.Parse(buffer, document));
    // One child rules out that "<a/>" was attached before "<b>" ran out of input; finding "Kept"
    // then rules out that it took the old child's place.
    ASSERT_EQ(document.GetChildren().size(), 1u);
    EXPECT_NE(document.FindChild("Kept"), nullptr);
    // An invalid buffer is refused without a look at its bytes.
    XmlWindowsFileBuffer missing("/nonexistent/file.xml");
    // The same parser is used again right after a failure, and the document must still be
    // unchanged.
    EXPECT_FALSE(parser.Parse(missing, document));
    EXPECT_EQ(document.GetChildren().size(), 1u);
}

struct AcceptCase
{
    const char* what;
    std::string text;
    // The tree written back without a declaration line.
    std::string tree;
};

TEST(XmlParser, BuildsTheTree)
{
    // The expected trees show what the writer adds or changes. White space read as text is kept
    // and the writer's own indentation comes on top, so "\r\n\t" before <b/> comes back as
    // "\r\n\r\n\t\t". A value holding a double quote is written in single quotes, and '>' is
    // escaped in texts but not in values. "&#65;" isn't resolved, so its '&' is written as
    // "&amp;". The CDATA section leaves nothing in the written tree.
    const AcceptCase cases[] = {
        {"one empty-element tag", "<a/>", "<a/>\r\n"},
        {"an element holding a text element", "<A><B>x</B></A>", "<A>\r\n\t<B>x</B>\r\n</A>\r\n"},
        {"the declaration is skipped", "<?xml version=\"1.0\" encoding=\"utf-8\"?><a/>", "<a/>\r\n"},
        {"blanks inside tags are skipped", "<a  x = '1'\r\n y=\"2\" /><b></b\t>", "<a x=\"1\" y=\"2\"/>\r\n<b/>\r\n"},
        {"white space between elements becomes text", "<a>\r\n\t<b/>\r\n</a>", "<a>\r\n\r\n\t\t<b/>\r\n\r\n</a>\r\n"},
        {"references resolve in texts and values",
         "<a v='&lt;&amp;&gt;&quot;' w=\"&apos;\">&lt;&amp;&gt;&quot;&apos;</a>",
         "<a v='&lt;&amp;>\"' w=\"'\">&lt;&amp;&gt;\"'</a>\r\n"},
        {"an unknown reference stays", "<a>&x; &amp &#65;</a>", "<a>&amp;x; &amp;amp &amp;#65;</a>\r\n"},
        {"several top-level elements with comments", "<!--c1-->\n<a/>\n<!--c2--><b/>",
         "<!--c1-->\n<a/>\r\n\n<!--c2--><b/>\r\n"},
        {"a comment ending on the last byte", "<a/><!--c-->", "<a/>\r\n<!--c-->"},
        {"comments and CDATA in content", "<a><!--n--><![CDATA[<raw>]]>t</a>", "<a>\r\n<!--n-->t</a>\r\n"},
        {"names with every allowed character", "<_:a-b.9 x.y-z:_1='v'/>", "<_:a-b.9 x.y-z:_1=\"v\"/>\r\n"},
        {"one-byte texts are kept as they are", "<a v='\xC0\xFF'>\xE0\xE1</a>", "<a v=\"\xC0\xFF\">\xE0\xE1</a>\r\n"},
    };
    for (const AcceptCase& c : cases)
    {
        DocumentNode document;
        // ASSERT ends the whole test at the first text refused, because there would be no tree to
        // compare.
        ASSERT_TRUE(Parses(c.text, &document)) << c.what;
        MemorySaver saver;
        ASSERT_TRUE(document.Accept(saver)) << c.what;
        // The declaration line is the same for every case, so it is put in front here and left out
        // of the table.
        EXPECT_EQ(saver.m_text, "<?xml version=\"1.0\"?>\r\n" + c.tree) << c.what;
    }
}

TEST(XmlParser, ElementsAndTexts)
{
    DocumentNode document;
    ASSERT_TRUE(Parses("<A><B>x</B></A>", &document));
    ASSERT_EQ(document.GetChildren().size(), 1u);
    ElementNode* a = document.FindChild("A");
    ASSERT_NE(a, nullptr);
    // Exactly one child: no empty text node may appear around <B> when nothing stands between the
    // tags.
    ASSERT_EQ(a->GetChildren().size(), 1u);
    ElementNode* b = a->FindChild("B");
    ASSERT_NE(b, nullptr);
    // Compares addresses, so the parent link must lead to the very node found through the
    // document.
    EXPECT_EQ(b->GetParent(), a);
    EXPECT_EQ(b->GetText(), "x");

    DocumentNode empty;
    ASSERT_TRUE(Parses("<only/>", &empty));
    ASSERT_EQ(empty.GetChildren().size(), 1u);
    // An empty-element tag must give an element without children, not one holding an empty text.
    EXPECT_TRUE(empty.FindChild("only")->GetChildren().empty());
}

TEST(XmlParser, Encodings)
{
    // One parser reads both buffers in turn, so the second parse must replace the encoding found
    // by the first: UTF8, then ONE_BYTE.
    Parser parser;
    DocumentNode utf8;
    // A Cyrillic letter stays in UTF-8; names are not converted.
    const std::string withMark = BOM + "<a v='\xD0\x96'>\xD0\x96\xE2\x82\xAC</a>";
    Buffer withMarkBuffer(withMark.data(), withMark.size());
    ASSERT_TRUE(parser.Parse(withMarkBuffer, utf8));
    EXPECT_EQ(parser.GetEncoding(), Parser::UTF8);
    EXPECT_EQ(utf8.FindChild("a")->GetText(), "\xD0\x96\xE2\x82\xAC");
    EXPECT_EQ(utf8.FindChild("a")->GetAttribute("v"), "\xD0\x96");

    DocumentNode oneByte;
    const std::string plain = "<a>\xC6</a>";
    Buffer plainBuffer(plain.data(), plain.size());
    ASSERT_TRUE(parser.Parse(plainBuffer, oneByte));
    EXPECT_EQ(parser.GetEncoding(), Parser::ONE_BYTE);
    // C6 followed by '<' would be a broken sequence in UTF-8; without the mark it is kept as a
    // single byte.
    EXPECT_EQ(oneByte.FindChild("a")->GetText(), "\xC6");
}

TEST(XmlParser, EscapedTextReadsBackUnchanged)
{
    TempFolder folder;
    const std::string path = folder / "round.xml";
    const std::string text = "if a<b && c>d then \"x\" 'y'";
    {
        DocumentNode document;
        // AddTextElement returns the new element, so the attribute lands on T and not on R; the
        // last checks of this test rely on that.
        document.AddChildElement("R")->AddTextElement("T", text)->AddAttribute("v", "a<b & c");
        XmlWindowsFileSaver saver(path);
        ASSERT_TRUE(document.Accept(saver));
        // Commit comes after the whole tree has been accepted, and the file is read only after the
        // saver has gone out of scope.
        ASSERT_TRUE(saver.Commit());
    }
    const std::string written = audittest::ReadFile(path);
    // The raw file is checked before it is parsed, since a writer that escaped nothing and a
    // lenient reader could agree with each other and still pass the round trip.
    EXPECT_NE(written.find("if a&lt;b &amp;&amp; c&gt;d"), std::string::npos) << written;
    EXPECT_NE(written.find("v=\"a&lt;b &amp; c\""), std::string::npos) << written;

    XmlWindowsFileBuffer buffer(path);
    ASSERT_TRUE(buffer.IsValid());
    // The length must be that of the file exactly, with no terminator counted.
    EXPECT_EQ(buffer.GetLength(), written.size());
    DocumentNode document;
    Parser parser;
    ASSERT_TRUE(parser.Parse(buffer, document));
    ElementNode* t = document.FindChild("R")->FindChild("T");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->GetText(), text);
    EXPECT_EQ(t->GetAttribute("v"), "a<b & c");
}

TEST(XmlParser, FileBufferValidOnlyForAReadableNonEmptyFile)
{
    TempFolder folder;
    WriteFile(folder / "empty.xml", "");
    WriteFile(folder / "one.xml", "<a/>");
    ::mkdir((folder / "dir.xml").c_str(), 0700);
    // Three different reasons for being invalid: no file, a file of zero bytes, and a directory,
    // which can exist and even be opened without having content to read.
    EXPECT_FALSE(XmlWindowsFileBuffer(folder / "missing.xml").IsValid());
    EXPECT_FALSE(XmlWindowsFileBuffer(folder / "empty.xml").IsValid());
    EXPECT_FALSE(XmlWindowsFileBuffer(folder / "dir.xml").IsValid());
    XmlWindowsFileBuffer one(folder / "one.xml");
    ASSERT_TRUE(one.IsValid());
    // The string is built from pointer and length, so the check doesn't depend on a zero byte
    // after the data.
    EXPECT_EQ(std::string(one.GetData(), one.GetLength()), "<a/>");
}
