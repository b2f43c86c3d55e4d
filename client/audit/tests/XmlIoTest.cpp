// The streaming XML writer: its layout in a real file, escaping, the ends
// the scoped classes write when an exception unwinds, and the file stream's
// failures.
#include "AuditTestFiles.h"
#include "ExportedEvent.h"
#include "MemoryStream.h"

#include "XmlIo.h"

#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>

using namespace Library::XmlIo;
using audittest::MemoryStream;
using audittest::ReadFile;
using audittest::TempFolder;

namespace
{

// Writes straight into a start tag that is still open, so it has to run before CloseStartTag. The
// leading blank parts it from the element name or the attribute before. Only the value is escaped;
// the name goes out as given.
void Attribute(CWriter& writer, const std::string& name, const std::string& value)
{
    writer.Write(" ").Write(name).Write("=\"").Write(CWriter::Escape(value)).Write("\"");
}

// INLINE on both ends keeps line ends and indentation out of the element, so nothing but the text
// stands between its two tags.
void TextElement(CWriter& writer, const std::string& name, const std::string& text)
{
    writer.StartElement(name, INLINE).Write(CWriter::Escape(text)).EndElement(INLINE);
}

// One event the way the log export lays it out.
void WriteEvent(CWriter& writer)
{
    // The scoped objects write the ends in their destructors. They go in reverse order of
    // declaration, so Field ends first, then EventData, then Event; declaring them in another
    // order would nest the output differently.
    CScopedElementAttrs event("Event", writer);
    writer.Write(" ID=\"").Write(std::int32_t{5}).Write("\"");
    writer.Write(" AdminID=\"").Write(std::int32_t{3}).Write("\"");
    Attribute(writer, "DbLogin", "sa");
    Attribute(writer, "EventTime", "02.01.2024, 03:04:05");
    Attribute(writer, "EventType", "SRV_X");
    writer.CloseStartTag();
    TextElement(writer, "EventDescription", "Desc");
    TextElement(writer, "EventText", "msg");
    CScopedElement data("EventData", writer);
    CScopedElementAttrsNoChild field("Field", writer);
    writer.Write(" ID=\"").Write(std::uint32_t{1}).Write("\"");
    Attribute(writer, "Description", "P1");
    Attribute(writer, "Value", "a&b");
}

} // namespace

TEST(XmlIo, ExportLayoutInAFile)
{
    TempFolder folder;
    const std::string path = folder / "export.xml";
    {
        CFileOutputStream stream(path);
        CWriter writer(stream);
        {
            // The inner block makes the destructors write the end tags while writer and stream
            // still live, and before the depth check and Close below.
            CScopedDocument document(writer, "1.0", "windows-1251");
            CScopedElementAttrs root("Audit", writer);
            Attribute(writer, "xmlns", "url:mivo:audit-events");
            writer.CloseStartTag();
            WriteEvent(writer);
        }
        EXPECT_EQ(writer.GetDepth(), 0);
        // Closing by hand, rather than leaving it to the destructor, gives a result to check and
        // puts the whole text in the file before it is read back.
        EXPECT_TRUE(stream.Close());
    }
    EXPECT_EQ(ReadFile(path), audittest::ONE_EVENT_EXPORT);
}

TEST(XmlIo, EveryLineOfTheFileEndsInCrLf)
{
    TempFolder folder;
    const std::string path = folder / "lines.xml";
    {
        // Destruction runs B, A, document, writer, stream, so both end tags are written before the
        // stream goes. No Close is called: the file has to be complete once the stream is
        // destroyed.
        CFileOutputStream stream(path);
        CWriter writer(stream);
        CScopedDocument document(writer, "1.0", "windows-1251");
        CScopedElement a("A", writer);
        CScopedElement b("B", writer);
        // A text with line feeds of its own goes out in text mode too.
        TextElement(writer, "T", "one\ntwo");
    }
    const std::string text = ReadFile(path);
    EXPECT_EQ(text, "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<A>\r\n  <B>\r\n    <T>one\r\ntwo</T>\r\n  "
                    "</B>\r\n</A>\r\n");
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == '\n')
        {
            EXPECT_TRUE(i > 0 && text[i - 1] == '\r') << i;
        }
    }
}

// A document of many blocks reaches the file whole, line ends converted
// also where a line feed ends a block.
TEST(XmlIo, ALongDocumentReachesTheFileWhole)
{
    TempFolder folder;
    const std::string path = folder / "long.xml";
    MemoryStream memory;
    {
        CFileOutputStream stream(path);
        CWriter file(stream);
        CWriter copy(memory);
        // Both writers get the same calls. The memory copy keeps plain line feeds, as no file
        // stream converts them, and so serves as the source of the expected text.
        for (CWriter* writer : {&file, &copy})
        {
            CScopedElement root("A", *writer);
            // The run of x goes from 0 to 36 characters, which moves the line feeds against the
            // block boundaries from one element to the next, and the text grows well past 256 KB.
            for (int i = 0; i < 20000; ++i)
                TextElement(*writer, "T", std::string(static_cast<std::size_t>(i % 37), 'x') + "\n<" +
                                              std::to_string(i));
        }
    }
    std::string expected;
    for (const char c : memory.text)
    {
        // Spells out the text mode conversion by hand: one carriage return before each line feed,
        // including those inside the T texts.
        if (c == '\n')
            expected += '\r';
        expected += c;
    }
    ASSERT_GT(expected.size(), 4u * 64 * 1024);
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print both long texts on a mismatch.
    EXPECT_TRUE(ReadFile(path) == expected);
}

TEST(XmlIo, Escape)
{
    EXPECT_EQ(CWriter::Escape("a<b & 'c'"), "a&lt;b &amp; &apos;c&apos;");
    EXPECT_EQ(CWriter::Escape("\"x\">"), "&quot;x&quot;&gt;");
    // Control characters and bytes of multi-byte sequences stay as they are.
    const std::string raw("\x01\t\r\n\xD0\x96\xFF\x00z", 9);
    // raw is built with its length, 9, because a plain C string would end at the zero byte and
    // leave z untested.
    EXPECT_EQ(CWriter::Escape(raw), raw);
    EXPECT_EQ(CWriter::Escape(""), "");
}

TEST(XmlIo, WriteEscapedWritesWhatEscapeGives)
{
    const std::string texts[] = {"",   "&",     "plain text", "<a>",    "x&&y", "'\"'",
                                 "a<", ">b",    "\xD0\x96&\xFF", "\r\n<\n", std::string("\0&\0", 3)};
    for (const std::string& text : texts)
    {
        MemoryStream stream;
        CWriter writer(stream);
        writer.WriteEscaped(text);
        EXPECT_EQ(stream.text, CWriter::Escape(text)) << text;
    }
    // Long texts, a special character on either side of each 32-byte block
    // boundary, against the references spelled out one by one.
    const auto naive = [](const std::string& text)
    {
        std::string out;
        for (const char c : text)
            out += c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == '>' ? "&gt;" : c == '"' ? "&quot;" : c == '\''
                                                                                                ? "&apos;"
                                                                                                : std::string(1, c);
        return out;
    };
    for (const std::size_t size : {31, 32, 33, 64, 65, 100})
        for (const std::size_t at : {std::size_t{0}, std::size_t{30}, std::size_t{31}, std::size_t{32},
                                     std::size_t{33}, std::size_t{63}, std::size_t{64}, size - 1})
        {
            // The offsets serve all sizes, so those past the end of a short text are skipped: size
            // 33 leaves out 33, 63 and 64.
            if (at >= size)
                continue;
            std::string text(size, 'a');
            // The offset picks the character too: 30 gives an ampersand, 31 a less-than, 32 a
            // greater-than, 33 a double quote and 64 an apostrophe.
            text[at] = "&<>\"'"[at % 5];
            // A second reference at a place that moves with the offset: for size 64 and at 31 it
            // is 64 - 1 - 15 = 48. With the sizes and offsets used here it does not fall on at
            // itself, and at < size keeps the index from going below zero.
            text[size - 1 - at / 2] = '&';
            MemoryStream stream;
            CWriter writer(stream);
            writer.WriteEscaped(text);
            EXPECT_EQ(CWriter::Escape(text), naive(text)) << size << " " << at;
            EXPECT_EQ(stream.text, naive(text)) << size << " " << at;
        }
    EXPECT_EQ(CWriter::Escape("x&&y"), "x&amp;&amp;y");
    EXPECT_EQ(CWriter::Escape(std::string("\0&\0", 3)), std::string("\0&amp;\0", 7));
}

struct LayoutCase
{
    const char* what;
    void (*write)(CWriter&);
    std::string expected;
};

TEST(XmlIo, WriterLayout)
{
    const LayoutCase cases[] = {
        {"a text element at depth 2 starts with four blanks",
         [](CWriter& w)
         {
             w.StartElement("A").StartElement("B");
             w.StartElement("T", INLINE).Write("x").EndElement(INLINE);
             w.EndElement().EndElement();
         },
         "<A>\n  <B>\n    <T>x</T>\n  </B>\n</A>\n"},
        {"an element with attributes and no children ends on its line",
         [](CWriter& w)
         {
             w.StartElement("A");
             w.StartElementWithAttributes("E").Write(" k=\"v\"").EndEmptyElement();
             w.EndElement();
         },
         "<A>\n  <E k=\"v\"/>\n</A>\n"},
        {"with children its end tag has a line of its own",
         [](CWriter& w)
         {
             w.StartElementWithAttributes("E").Write(" k=\"v\"").CloseStartTag();
             w.StartElementWithAttributes("F").EndEmptyElement();
             w.EndElement();
         },
         "<E k=\"v\">\n  <F/>\n</E>\n"},
        {"inline ends write no line end after an empty element",
         [](CWriter& w) { w.StartElementWithAttributes("E").EndEmptyElement(INLINE).Write("|"); }, "<E/>|"},
        {"an inline start tag with a normal end indents the end",
         [](CWriter& w)
         {
             w.StartElement("A");
             // INLINE keeps the line end out after the start tag, but the plain EndElement still
             // indents for depth 1, which puts two blanks between t and the end tag.
             w.StartElementWithAttributes("B").CloseStartTag(INLINE).Write("t").EndElement();
             w.EndElement();
         },
         "<A>\n  <B>t  </B>\n</A>\n"},
        {"numbers", [](CWriter& w) { w.Write(std::int32_t{INT_MIN}).Write(" ").Write(std::uint32_t{UINT_MAX}); },
         "-2147483648 4294967295"},
        {"the declaration's encoding is followed directly by ?>",
         [](CWriter& w) { w.WriteDeclaration("1.0", "windows-1251"); },
         "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n"},
        {"an end with nothing open writes nothing",
         [](CWriter& w) { w.EndElement().EndEmptyElement().StartElement("A").EndElement().EndElement(); },
         "<A>\n</A>\n"},
        {"a null text writes nothing", [](CWriter& w) { w.Write(static_cast<const char*>(nullptr)).Write("x"); }, "x"},
    };
    for (const LayoutCase& c : cases)
    {
        MemoryStream stream;
        CWriter writer(stream);
        c.write(writer);
        EXPECT_EQ(stream.text, c.expected) << c.what;
        // The row with surplus ends passes here as well, so the depth does not drop below zero.
        EXPECT_EQ(writer.GetDepth(), 0) << c.what;
    }
}

TEST(XmlIo, ScopedElementsEndWhenAnExceptionUnwinds)
{
    TempFolder folder;
    const std::string path = folder / "partial.xml";
    // stream and writer stand outside the try block, so they outlive the unwinding and can take
    // the end tags.
    CFileOutputStream stream(path);
    CWriter writer(stream);
    try
    {
        CScopedDocument document(writer, "1.0", "windows-1251");
        CScopedElementAttrs root("Audit", writer);
        writer.CloseStartTag();
        CScopedElement data("EventData", writer);
        // Its start tag is still open at the throw, so the destructor ends it as an empty element;
        // EventData and Audit follow with their own end tags.
        CScopedElementAttrsNoChild field("Field", writer);
        throw std::runtime_error("page failed");
    }
    catch (const std::runtime_error&)
    {
    }
    EXPECT_EQ(writer.GetDepth(), 0);
    ASSERT_TRUE(stream.Close());
    EXPECT_EQ(ReadFile(path), "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<Audit>\r\n  <EventData>\r\n"
                              "    <Field/>\r\n  </EventData>\r\n</Audit>\r\n");
}

TEST(XmlIo, FileStream)
{
    TempFolder folder;
    const std::string missing = folder / "no/such/folder.xml";
    try
    {
        CFileOutputStream stream(missing);
        FAIL() << "opened " << missing;
    }
    catch (const std::runtime_error& e)
    {
        EXPECT_EQ(std::string(e.what()), "Unable to open file for write:" + missing);
    }

    // An existing file is emptied when opened.
    const std::string path = folder / "old.xml";
    audittest::WriteFile(path, "a much longer old content");
    {
        CFileOutputStream stream(path);
        // The count is of the bytes handed in: 4, although the added carriage return makes 5 in
        // the file.
        EXPECT_EQ(stream.Write("new\n", 4), 4u);
        EXPECT_TRUE(stream.Flush());
    }
    EXPECT_EQ(ReadFile(path), "new\r\n");
}

TEST(XmlIo, FileStreamReportsAFullDisk)
{
    // On Linux this device can be opened for writing, but writes to it fail with no space left, so
    // the errors come from the writes and not from the open.
    CFileOutputStream stream("/dev/full");
    CWriter writer(stream);
    // root ends after the Close below, so its end tag goes to a closed stream and the destructor
    // has to bear that.
    CScopedElement root("Audit", writer);
    // Enough to pass the stream's own buffer.
    for (int i = 0; i < 10000; ++i)
        writer.Write("<Event/>\n");
    // The 10000 writes of 9 characters make 90000, so an error may already have come up during
    // them; Flush has to report it even so.
    EXPECT_FALSE(stream.Flush());
    EXPECT_FALSE(stream.Close());
    // Closed streams take nothing more.
    EXPECT_FALSE(stream.Flush());
}
