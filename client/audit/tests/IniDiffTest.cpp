// The comparison page of two settings texts: how a text is read into its
// tree, how each line is classified against the two difference trees, the
// marks that join differing rows into blocks, and the page as written.
#include "IniDiff.h"

#include "velcore/helpers/TarvelException.h"

#include <gtest/gtest.h>

#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

using Library::Xml::DocumentNode;
using Library::Xml::ElementNode;
using Library::Xml::Node;
using Library::Xml::TextNode;

namespace
{

// A tree as one line: "S{k=1,e} T{x=2}" (a key without value is its name).
std::string Dump(const Node& node, const char* separator = " ")
{
    std::string out;
    for (const auto& child : node.GetChildren())
    {
        // Children that are not elements are skipped, so a stray text node does not show in the
        // dump.
        const auto* element = dynamic_cast<const ElementNode*>(child.get());
        if (element == nullptr)
            continue;
        if (!out.empty())
            out += separator;
        out += element->GetName();
        const auto& grand = element->GetChildren();
        // The first child decides the form: text makes the element a key with a value, anything
        // else a section whose keys are dumped recursively with commas. An element without
        // children is written as its bare name, which is how "j=" becomes "j".
        if (!grand.empty() && dynamic_cast<const TextNode*>(grand.front().get()) != nullptr)
            out += "=" + static_cast<const TextNode*>(grand.front().get())->GetText();
        else if (!grand.empty())
            out += "{" + Dump(*element, ",") + "}";
    }
    return out;
}

std::string Read(const std::string& text)
{
    std::istringstream in(text);
    DocumentNode root;
    ParseIniText(in, root);
    return Dump(root);
}

std::string Page(const std::string& left, const std::string& right)
{
    // The null argument is the one LoadHtmlResource also gets in the tests below.
    CIniDiff diff(nullptr);
    std::ostringstream out;
    diff.WriteHtml(left, right, out);
    return out.str();
}

// The rows of a page, between the table's opening tag and the anchor.
std::string Rows(const std::string& page)
{
    const std::string open = "<table class = \"maintable\">";
    const std::size_t begin = page.find(open);
    const std::size_t end = page.find("\n\t\t<a id=\"last\"");
    // A missing table or anchor gives a readable text that fails the comparison, where substr with
    // such positions could throw.
    if (begin == std::string::npos || end == std::string::npos)
        return "(no table)";
    return page.substr(begin + open.size(), end - begin - open.size());
}

std::size_t Count(const std::string& text, const std::string& part)
{
    std::size_t n = 0;
    // The search resumes one character after each hit, so overlapping occurrences count too: "aa"
    // is found twice in "aaa".
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    // A final line feed adds no empty line, while blank lines in between are kept: "a\n\nb\n"
    // gives "a", "" and "b". Expected statuses are therefore counted per line of text, blank ones
    // included.
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The statuses of every line of each side, classified in order as the page
// does it.
std::pair<std::vector<int>, std::vector<int>> Statuses(const std::string& left, const std::string& right)
{
    CIniDiff diff(nullptr);
    // Init must come before the first ClassifyLine. A key line does not name its section, so the
    // lines of a side have to be passed in file order, starting with its headers.
    diff.Init(left, right);
    std::pair<std::vector<int>, std::vector<int>> result;
    for (const std::string& line : Lines(left))
        result.first.push_back(diff.ClassifyLine(line, CIniDiff::LEFT));
    for (const std::string& line : Lines(right))
        result.second.push_back(diff.ClassifyLine(line, CIniDiff::RIGHT));
    return result;
}

// The cases pin the reader's rules: blanks vanish even inside a value, the first of two equal keys
// stays, a line splits at its first "=", and sections without keys are dropped. A repeated header
// does not reopen its section: after [S], [T], [S] the key m lands in T.
TEST(IniDiffReader, ReadsSectionsAndKeysAsTheFileMeansThem)
{
    struct Case
    {
        const char* text;
        const char* tree;
    } cases[] = {
        {"[S]\nk=1\nj=\n", "S{k=1,j}"},
        {" [ S ] \n k = v a l \n", "S{k=val}"},
        {";c=1\n#d=2\n\n[S]\n;k=1\nk=2\n", "S{k=2}"},
        {"[S]\nk=1\nk=2\n", "S{k=1}"},
        {"[S]\nk=1\n[T]\nx=1\n[S]\nm=2\n", "S{k=1} T{x=1,m=2}"},
        {"[E]\n[S]\nk=1\n[F]", "S{k=1}"},
        {"g=1\n[S]\nk=1\n", "g=1 S{k=1}"},
        {"[S]\nnoequals\n=v\nk=a=b\n", "S{k=a=b}"},
        {"[S\nk=1\n", "k=1"},
        {"[]\nk=1\n", "{k=1}"},
        // After an empty section is dropped, key lines up to the next new
        // header have no section: neither a header without "]" nor a
        // repeated header gives them one.
        {"[A]\nk=1\n[B]\n[A]\nm=2\n[C]\nn=3\n", "A{k=1} C{n=3}"},
        {"[A]\n[B\nk=1\n[C]\nn=3\n", "C{n=3}"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Read(c.text), c.tree) << c.text;
}

// A stream whose reading breaks after a few bytes.
class BreakingBuffer : public std::streambuf
{
protected:
    // The first call hands out six characters and the second throws, so the stream breaks in the
    // middle of the line "k=".
    int_type underflow() override
    {
        if (m_served)
            throw std::runtime_error("device gone");
        m_served = true;
        // The array has seven elements, and the end pointer leaves out the terminating zero.
        setg(m_text, m_text, m_text + 6);
        return traits_type::to_int_type(m_text[0]);
    }

private:
    char m_text[7] = "[S]\nk=";
    bool m_served = false;
};

// An istream catches what its buffer throws and sets its bad bit, so to a reading loop the break
// looks like the end of the text. ParseIniText has to tell the two apart, or half a file would be
// compared as if it were whole.
TEST(IniDiffReader, AStreamThatBreaksIsAReadError)
{
    BreakingBuffer buffer;
    std::istream in(&buffer);
    DocumentNode root;
    try
    {
        // An exception of another type would pass the handler below and fail the test as well.
        ParseIniText(in, root);
        FAIL() << "no error";
    }
    catch (const Library::Utils::CTarvelException& error)
    {
        EXPECT_NE(std::string(error.what()).find("read error"), std::string::npos) << error.what();
    }
}

TEST(IniDiffClassifier, LinesAreClassifiedAgainstBothDifferenceTrees)
{
    using S = std::vector<int>;
    // One letter per line of text keeps the table readable: {E, C} means that the header is equal
    // and the key below it changed.
    constexpr int D = CIniDiff::ONLY_LEFT, N = CIniDiff::ONLY_RIGHT, C = CIniDiff::CHANGED, E = CIniDiff::EQUAL,
                  U = CIniDiff::UNKNOWN;
    struct Case
    {
        const char* name;
        const char* left;
        const char* right;
        // The vectors are compared whole, so an entry is needed for every line, comments, blank
        // lines and malformed ones included. In the case of the empty value the sides differ: "k="
        // is UNKNOWN on the left, while "k=v" is ONLY_RIGHT.
        S leftStatuses;
        S rightStatuses;
    } cases[] = {
        {"changed value", "[S]\nk=1\n", "[S]\nk=2\n", {E, C}, {E, C}},
        {"section only right", "[S]\nk=1\n", "[S]\nk=1\n[T]\nx=1\ny=2\n", {E, E}, {E, E, N, N, N}},
        {"section only left", "[T]\nx=1\n[S]\nk=1\n", "[S]\nk=1\n", {D, D, E, E}, {E, E}},
        {"key only left", "[S]\nk=1\nj=2\n", "[S]\nk=1\n", {E, E, D}, {E, E}},
        {"blanks do not count", "[S]\nk = 1\nv=a b\n", "[S]\nk=1\nv=ab\n", {E, E, E}, {E, E, E}},
        {"empty value against a value", "[S]\nk=\n", "[S]\nk=v\n", {E, U}, {E, N}},
        {"keys before the first header", "g=1\n[S]\nk=1\n", "g=2\n[S]\nk=1\n", {C, E, E}, {C, E, E}},
        {"a name with blanks", "[A B]\nk v=1\n", "[A B]\nk v=2\n", {E, C}, {E, C}},
        {"comments and blank lines", "; x\n\n \t\n# y\n[S]\nk=1\n", "[S]\nk=1\n", {E, E, E, E, E, E}, {E, E}},
        {"malformed lines", "[S]\nk=1\n[T\nnoequals\nk\n[\n", "[S]\nk=1\n", {E, E, U, U, U, U}, {E, E}},
        // A section without keys is in neither tree: its header is no
        // difference, on either side, whether the other file has it or not.
        {"empty sections", "[E]\n[S]\nk=1\n[F]\n", "[E]\n[S]\nk=1\n", {E, E, E, E}, {E, E, E}},
    };
    for (const Case& c : cases)
    {
        const auto statuses = Statuses(c.left, c.right);
        EXPECT_EQ(statuses.first, c.leftStatuses) << c.name << " (left)";
        EXPECT_EQ(statuses.second, c.rightStatuses) << c.name << " (right)";
    }
}

// Without Init there are no difference trees to look into, and this must surface as an exception,
// not as a status that could pass for a result.
TEST(IniDiffClassifier, ClassifyingBeforeInitIsAnError)
{
    CIniDiff diff(nullptr);
    try
    {
        diff.ClassifyLine("k=1", CIniDiff::LEFT);
        FAIL() << "no error";
    }
    catch (const Library::Utils::CTarvelException& error)
    {
        EXPECT_NE(std::string(error.what()).find("CIniDiff class instance has not been initialized"), std::string::npos)
            << error.what();
    }
}

TEST(IniDiffPage, AChangedKeyIsOneMarkedBlockAndTheTableEndsWithEmptyCells)
{
    const std::string page = Page("[S]\nk=1\n", "[S]\nk=2\n");
    // Both cells of row 2 are changed, but the id stands on the left one alone, as a block gets a
    // single mark. The third row belongs to no line: a row of two empty halves closes the table.
    EXPECT_EQ(Rows(page), "\n\t\t\t<tr>"
                          "\n\t\t\t\t<td class = \"number\">1</td>"
                          "\n\t\t\t\t<td class = \"equal\">[S]</td>"
                          "\n\t\t\t\t<td class = \"number\">1</td>"
                          "\n\t\t\t\t<td class = \"equal\">[S]</td>"
                          "\n\t\t\t</tr>"
                          "\n\t\t\t<tr>"
                          "\n\t\t\t\t<td class = \"number\">2</td>"
                          "\n\t\t\t\t<td class = \"change\" id=\"1\">k=1</td>"
                          "\n\t\t\t\t<td class = \"number\">2</td>"
                          "\n\t\t\t\t<td class = \"change\">k=2</td>"
                          "\n\t\t\t</tr>"
                          "\n\t\t\t<tr>"
                          "\n\t\t\t\t<td class = \"empty\" colspan = \"2\"></td>"
                          "\n\t\t\t\t<td class = \"empty\" colspan = \"2\"></td>"
                          "\n\t\t\t</tr>");
    // The attribute "last" holds the number of the last mark, here 1, which equals the number of
    // blocks.
    EXPECT_NE(
        page.find("\n\t\t<a id=\"last\" name=\"#last\" last=\"1\"></a>\n\t\t</table>\n\t</div>\n\t</body></html>"),
        std::string::npos);
}

TEST(IniDiffPage, EqualTextsCarryNoMarks)
{
    const std::string text = "; settings\n[A B]\nk = 1\n\n[T]\nx=<&>\n";
    const std::string page = Page(text, text);
    // The count is limited to the rows because the anchor after them has an id of its own.
    EXPECT_EQ(Count(Rows(page), " id=\""), 0u);
    // The text has six lines, comment and blank line among them, and each gives an equal cell on
    // both sides, twelve in all.
    EXPECT_EQ(Count(page, "class = \"equal\""), 2 * Lines(text).size());
    EXPECT_NE(page.find("last=\"0\""), std::string::npos);
    EXPECT_NE(page.find("<td class = \"equal\">[A B]</td>"), std::string::npos);
    EXPECT_NE(page.find("<td class = \"equal\">x=&lt;&amp;&gt;</td>"), std::string::npos);
}

TEST(IniDiffPage, ConsecutiveDifferingRowsFormOneBlock)
{
    const std::string left = "[S]\na=1\nb=1\nc=1\nd=1\ne=1\nf=1\ng=1\nh=1\ni=1\n";
    const std::string right = "[S]\na=1\nb=1\nc=1\nd=2\ne=2\nf=2\ng=1\nh=1\ni=2\n";
    const std::string page = Page(left, right);
    EXPECT_EQ(Count(Rows(page), " id=\""), 2u);
    // The mark stands on the first row of its block, which is what a jump to that block needs.
    EXPECT_NE(page.find("<td class = \"number\">5</td>\n\t\t\t\t<td class = \"change\" id=\"1\">d=1</td>"),
              std::string::npos);
    EXPECT_NE(page.find("<td class = \"number\">10</td>\n\t\t\t\t<td class = \"change\" id=\"2\">i=1</td>"),
              std::string::npos);
    EXPECT_NE(page.find("last=\"2\""), std::string::npos);
}

TEST(IniDiffPage, AMarkCanStartOnTheRightHalf)
{
    // Rows 3 and 4: the left text has ended, the right lines are new and
    // form one block.
    const std::string page = Page("[S]\nk=1\n", "[S]\nk=1\nm=1\nn=1\n");
    // The left half of row 3 is an empty cell, so the mark goes to the right one. Row 4 continues
    // the block and its cell carries no id.
    EXPECT_NE(page.find("<td class = \"new\" id=\"1\">m=1</td>"), std::string::npos) << Rows(page);
    EXPECT_NE(page.find("<td class = \"new\">n=1</td>"), std::string::npos);
    EXPECT_NE(page.find("last=\"1\""), std::string::npos);
}

TEST(IniDiffPage, AShorterTextIsPaddedWithEmptyCells)
{
    const std::string rows = Rows(Page("[S]\nk=1\nj=1", "[S]\nk=1\nj=1\nm=1\nn=1\n"));
    const std::string emptyHalf = "\n\t\t\t\t<td class = \"empty\" colspan = \"2\"></td>";
    // The longer text has five lines, and the closing row makes six.
    EXPECT_EQ(Count(rows, "<tr>"), 6u);
    // Rows 4 and 5 lack a left half and the closing row lacks both, which makes four.
    EXPECT_EQ(Count(rows, emptyHalf), 4u);
    // The last line without a line feed still counts as a line.
    EXPECT_NE(rows.find("<td class = \"number\">3</td>\n\t\t\t\t<td class = \"equal\">j=1</td>"), std::string::npos);
    // An empty half spans two columns, since it stands for the number cell and the text cell
    // together. The right half keeps its own line number.
    EXPECT_NE(rows.find("<tr>" + emptyHalf + "\n\t\t\t\t<td class = \"number\">4</td>"), std::string::npos);
    EXPECT_NE(rows.find("<tr>" + emptyHalf + emptyHalf + "\n\t\t\t</tr>"), std::string::npos);
}

TEST(IniDiffPage, ThePageIsAnXhtmlDocumentWithTheStyleScriptAndNavigation)
{
    // With empty texts the page consists of its fixed parts, so its beginning can be compared as
    // one string.
    const std::string page = Page("", "");
    const std::string style = LoadHtmlResource(nullptr, CIniDiff::RESOURCE_STYLE);
    const std::string script = LoadHtmlResource(nullptr, CIniDiff::RESOURCE_SCRIPT);
    // The expected head below is built from these same resources. If they came back empty, page
    // and expectation would still agree, so their beginnings are checked first.
    ASSERT_EQ(style.rfind("<style", 0), 0u) << style;
    ASSERT_EQ(script.rfind("<script", 0), 0u) << script;
    EXPECT_NE(style.find("td.change { background: yellow; }"), std::string::npos);
    EXPECT_NE(script.find("function gotoLastMark()"), std::string::npos);
    // A number without a resource gives an empty string, not an exception.
    EXPECT_EQ(LoadHtmlResource(nullptr, 64999), "");

    const std::string head =
        "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
        "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">\n<html>\n\t<head>\n\n" +
        style + "\n\n" + script + "\n\t</head>\n\t<body onload=\"onLoadBody()\">\n\t<div class = \"navbar\">" +
        "\n\t\t <input id = \"clickFirst\" type = \"button\" value = \"<<\" onclick = \"gotoFirstMark();\" / >";
    EXPECT_EQ(page.substr(0, head.size()), head);
    EXPECT_NE(page.find("value = \">>\" onclick = \"gotoLastMark();\" / >\n\t </div>\n\t<div class = \"main\">"
                        "\n\t\t<table class = \"maintable\">"),
              std::string::npos);
    // Two empty texts: one row of empty cells.
    EXPECT_EQ(Count(Rows(page), "<tr>"), 1u);
}

// An empty class, a span of 0 and an id of 0 each leave their attribute out. The content is taken
// as plain text, so "&amp;" is escaped once more to "&amp;amp;" and the browser shows the
// characters as they stood in the file.
TEST(IniDiffPage, CellsAndEscaping)
{
    struct Case
    {
        const char* className;
        const char* content;
        int span;
        int id;
        const char* written;
    } cases[] = {
        {"new", "a<b & c>d", 0, 0, "\n\t\t\t\t<td class = \"new\">a&lt;b &amp; c&gt;d</td>"},
        {"", "&amp;", 0, 3, "\n\t\t\t\t<td id=\"3\">&amp;amp;</td>"},
        {"empty", "", 2, 0, "\n\t\t\t\t<td class = \"empty\" colspan = \"2\"></td>"},
    };
    for (const Case& c : cases)
    {
        std::ostringstream out;
        CIniDiff::WriteCell(out, c.className, c.content, c.span, c.id);
        EXPECT_EQ(out.str(), c.written);
    }
    // The empty name makes WriteCell omit the class attribute, which is how an UNKNOWN line ends
    // up in a plain cell.
    EXPECT_EQ(CIniDiff::StatusClassName(CIniDiff::UNKNOWN), "");
    // A line the classifier cannot place has a cell without a class.
    EXPECT_NE(Page("[S]\nk=\n", "[S]\nk=v\n").find("<td>k=</td>"), std::string::npos);
}

} // namespace
