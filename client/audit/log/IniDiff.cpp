// The comparison page of two settings texts.
#include "IniDiff.h"

#include "velcore/helpers/TarvelException.h"
#include "velcore/plugin/GlobalInfo.h"

#include <memory>
#include <sstream>

using Library::Xml::DocumentNode;
using Library::Xml::ElementNode;
using Library::Xml::Node;
using Library::Xml::TextNode;

// Turns two settings texts into an HTML table in two passes. Init first parses both texts through
// IniReader into trees and derives a difference tree in each direction. WriteHtml then walks the
// raw texts again, one line of each side per row, has ClassifyLine look the line up in those trees
// and passes the status on to WriteRow. ClassifyLine remembers the current section of each side
// and MarkFor the last marked line, so lines have to be handed over in text order and only after
// Init.
std::string LoadHtmlResource(HMODULE module, int id)
{
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(id), RT_HTML);
    if (found == nullptr)
        return std::string();
    HGLOBAL loaded = LoadResource(module, found);
    // LockResource gives a pointer into the loaded module, so there is nothing to release here;
    // the bytes are copied into the returned string.
    const void* bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
    if (bytes == nullptr)
        return std::string();
    // The length comes from SizeofResource because resource data carries no guaranteed terminating
    // zero.
    return std::string(static_cast<const char*>(bytes), SizeofResource(module, found));
}

// ---------------------------------------------------------------- reading

namespace
{

// Removes the space character only, wherever it stands; tabs and carriage returns stay. "My Key =
// a b" becomes "MyKey=ab", so values that differ only in spaces compare as equal.
std::string WithoutBlanks(const std::string& line)
{
    std::string out;
    out.reserve(line.size());
    for (char c : line)
        if (c != ' ')
            out += c;
    return out;
}

bool HasElementChild(const Node& node)
{
    for (const auto& child : node.GetChildren())
        if (dynamic_cast<const ElementNode*>(child.get()) != nullptr)
            return true;
    return false;
}

// Where the key lines of a text go while it is read.
class IniReader
{
public:
    explicit IniReader(DocumentNode& root) : m_root(root) {}

    void Line(const std::string& raw)
    {
        const std::string line = WithoutBlanks(raw);
        // The blanks are already gone, so an indented comment is recognised by its first character
        // too.
        if (line.empty() || line[0] == ';' || line[0] == '#')
            return;
        if (line[0] == '[')
            Header(line);
        else
            Key(line);
    }
    // An empty last section is dropped like any other.
    void End() { m_pending.reset(); }

private:
    // Root holds until the first accepted header. Nothing is entered when a section without keys
    // is dropped and left again at the next new header. No path leads back to Root.
    enum class Target
    {
        Root,
        Section,
        Nothing
    };

    void Header(const std::string& line)
    {
        // A section becomes part of the tree only with its first key, so a
        // section without keys is dropped by forgetting it. The key lines up
        // to the next new header then have no section to go to.
        if (m_target == Target::Section && !HasElementChild(*m_current))
        {
            m_pending.reset();
            m_current = nullptr;
            m_target = Target::Nothing;
        }
        // A header without a closing bracket opens no section, but a keyless section before it has
        // been dropped by this point.
        const std::size_t close = line.find(']');
        if (close == std::string::npos)
            return;
        // For "[A]" the bracket is at 2 and substr(1, 1) gives "A"; text behind the bracket is
        // ignored.
        const std::string name = line.substr(1, close - 1);
        // A repeated header keeps the section that was current before it.
        if (m_root.FindChild(name) != nullptr)
            return;
        // The new section is held outside the tree; Key attaches it once a first key is accepted.
        m_pending = std::make_unique<ElementNode>(name);
        m_current = m_pending.get();
        m_target = Target::Section;
    }

    void Key(const std::string& line)
    {
        // Lines without "=", with nothing before it, or with no section to go to are skipped
        // silently.
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos || equals == 0 || m_target == Target::Nothing)
            return;
        const std::string key = line.substr(0, equals);
        Node* owner = m_target == Target::Root ? static_cast<Node*>(&m_root) : m_current;
        // The first value of a key stays; a later line with the same key under the same owner is
        // ignored.
        if (owner->FindChild(key) != nullptr)
            return;
        // This is the section's first key. Moving the pointer hands the node to the root without
        // relocating it, so m_current and owner still point at it for the call below.
        if (m_pending != nullptr)
            m_root.AppendChild(std::move(m_pending));
        // Only the first "=" separates, so "a=b=c" gives the key "a" with the value "b=c".
        owner->AddTextElement(key, line.substr(equals + 1));
    }

    DocumentNode& m_root;
    Target m_target = Target::Root;
    // Not owned: it points at the node in m_pending until the first key arrives and at the same
    // node under m_root afterwards. It is null unless m_target is Section.
    ElementNode* m_current = nullptr;
    // The current section while it has no keys yet.
    std::unique_ptr<ElementNode> m_pending;
};

} // namespace

void ParseIniText(std::istream& in, DocumentNode& root)
{
    IniReader reader(root);
    std::string line;
    while (std::getline(in, line))
        reader.Line(line);
    // Reaching the end of the text also stops getline, with the fail and end bits; only the bad
    // bit means a real read failure.
    if (in.bad())
        throw Library::Utils::CTarvelException(__FILE__, __LINE__, "read error");
    reader.End();
}

// ------------------------------------------------------ difference trees

namespace
{

// Copies the whole subtree, so a difference tree owns its nodes and shares none with the tree it
// was derived from.
std::unique_ptr<Node> Copy(const Node& node)
{
    std::unique_ptr<Node> copy;
    if (const auto* element = dynamic_cast<const ElementNode*>(&node))
        copy = std::make_unique<ElementNode>(element->GetName());
    else if (const auto* text = dynamic_cast<const TextNode*>(&node))
        return std::make_unique<TextNode>(text->GetText());
    else
        return nullptr;
    for (const auto& child : node.GetChildren())
        copy->AppendChild(Copy(*child));
    return copy;
}

// What x holds that y lacks or holds otherwise; null when nothing.
std::unique_ptr<Node> Difference(const Node& x, const Node* y)
{
    if (y == nullptr)
        return Copy(x);
    const auto* xElement = dynamic_cast<const ElementNode*>(&x);
    const auto* yElement = dynamic_cast<const ElementNode*>(y);
    if (xElement != nullptr && yElement != nullptr)
    {
        if (xElement->GetName() != yElement->GetName())
            return Copy(x);
        // Created by the first difference found, so an element without any returns null and leaves
        // no empty shell in the parent. With x as A{p=1, q=2} and y as A{p=1, q=3} the result is
        // A{q=2}.
        std::unique_ptr<ElementNode> result;
        auto add = [&](std::unique_ptr<Node> node)
        {
            if (result == nullptr)
                result = std::make_unique<ElementNode>(xElement->GetName());
            result->AppendChild(std::move(node));
        };
        for (const auto& child : x.GetChildren())
        {
            if (const auto* childElement = dynamic_cast<const ElementNode*>(child.get()))
            {
                // The counterpart is found by name, so the order of sections and keys in the two
                // texts makes no difference.
                if (auto d = Difference(*childElement, y->FindChild(childElement->GetName())))
                    add(std::move(d));
                continue;
            }
            const auto* text = dynamic_cast<const TextNode*>(child.get());
            if (text == nullptr)
                continue;
            // A key's value against the other key's: an empty other value
            // counts as different.
            const Node* other = y->GetChildren().empty() ? nullptr : y->GetChildren().front().get();
            const auto* otherText = dynamic_cast<const TextNode*>(other);
            if (other == nullptr || (otherText != nullptr && otherText->GetText() != text->GetText()))
            {
                add(Copy(*text));
                break;
            }
        }
        return result;
    }
    const auto* xText = dynamic_cast<const TextNode*>(&x);
    const auto* yText = dynamic_cast<const TextNode*>(y);
    if (xText != nullptr && yText != nullptr && xText->GetText() != yText->GetText())
        return Copy(x);
    return nullptr;
}

// Works in one direction: out receives what a holds and b lacks or holds otherwise. Init therefore
// calls it twice with the trees swapped. Results are appended, so out should start empty.
void BuildDifference(const DocumentNode& a, const DocumentNode& b, DocumentNode& out)
{
    for (const auto& child : a.GetChildren())
    {
        const auto* element = dynamic_cast<const ElementNode*>(child.get());
        if (element == nullptr)
            continue;
        if (auto d = Difference(*element, b.FindChild(element->GetName())))
            out.AppendChild(std::move(d));
    }
}

// In ClassifyLine the spaces are already removed, so this matters for tabs and carriage returns: a
// line holding just a carriage return counts as empty there.
bool IsWhite(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// True when the tree holds the key under the section (under the root when
// no section header came yet).
bool Holds(const DocumentNode& tree, const std::optional<std::string>& section, const std::string& key)
{
    // A section that is absent from a difference tree gives a null owner and so the answer false,
    // not an error.
    const Node* owner = &tree;
    if (section.has_value())
        owner = tree.FindChild(*section);
    return owner != nullptr && owner->FindChild(key) != nullptr;
}

} // namespace

// ------------------------------------------------------------ comparison

CIniDiff::CIniDiff(CGlobalInfo* globalInfo) : m_globalInfo(globalInfo)
{
}

void CIniDiff::Init(const std::string& left, const std::string& right)
{
    std::istringstream leftText(left);
    std::istringstream rightText(right);
    ParseIniText(leftText, m_leftTree);
    ParseIniText(rightText, m_rightTree);
    BuildDifference(m_leftTree, m_rightTree, m_leftDiff);
    BuildDifference(m_rightTree, m_leftTree, m_rightDiff);
    // Set last, so a read error while parsing the first pair of texts leaves ClassifyLine refusing
    // to work.
    m_initialised = true;
}

int CIniDiff::ClassifyLine(const std::string& raw, Side side)
{
    if (!m_initialised)
        throw Library::Utils::CTarvelException(__FILE__, __LINE__, "CIniDiff class instance has not been initialized");
    // Names are looked up as the reader stored them: without blanks.
    const std::string line = WithoutBlanks(raw);
    std::size_t at = 0;
    while (at < line.size() && IsWhite(line[at]))
        ++at;
    if (at == line.size() || line[at] == '#' || line[at] == ';')
        return EQUAL;
    const DocumentNode& own = side == LEFT ? m_leftDiff : m_rightDiff;
    const DocumentNode& other = side == LEFT ? m_rightDiff : m_leftDiff;
    const int onlyHere = side == LEFT ? ONLY_LEFT : ONLY_RIGHT;
    if (line[at] == '[')
    {
        ++at;
        while (at < line.size() && IsWhite(line[at]))
            ++at;
        if (at == line.size())
            return UNKNOWN;
        // The search starts behind the name's first character, so "[]" finds no bracket and is
        // UNKNOWN, leaving the current section as it was.
        const std::size_t close = line.find(']', at + 1);
        if (close == std::string::npos)
            return UNKNOWN;
        const std::string name = line.substr(at, close - at);
        // Stored before the header's own status is worked out, because the key lines below depend
        // on it whatever that status is.
        CurrentSection(side) = name;
        // A section the reader dropped (it has no keys) is in neither tree
        // and differs from nothing: otherwise two equal texts with an empty
        // section would show it as a difference on both sides.
        const DocumentNode& ownFile = side == LEFT ? m_leftTree : m_rightTree;
        const DocumentNode& otherFile = side == LEFT ? m_rightTree : m_leftTree;
        if (ownFile.FindChild(name) == nullptr)
            return EQUAL;
        // A header is EQUAL as soon as both files have the section, even when keys inside differ;
        // those show on their own lines.
        return otherFile.FindChild(name) != nullptr ? EQUAL : onlyHere;
    }
    const std::size_t start = at;
    while (at < line.size() && !IsWhite(line[at]) && line[at] != '=')
        ++at;
    if (at == line.size())
        return UNKNOWN;
    const std::string key = line.substr(start, at - start);
    if (line.find('=', at) == std::string::npos)
        return UNKNOWN;
    // With x=1 on the left and x=2 on the right, both difference trees hold x and both lines are
    // CHANGED. If the right text lacks x, only the left tree holds it and the left line is
    // ONLY_LEFT.
    const bool inOwn = Holds(own, CurrentSection(side), key);
    const bool inOther = Holds(other, CurrentSection(side), key);
    if (inOwn && inOther)
        return CHANGED;
    if (inOwn)
        return onlyHere;
    // A key found only in the other side's difference gets no class; one in neither tree is EQUAL.
    return inOther ? UNKNOWN : EQUAL;
}

std::string CIniDiff::StatusClassName(int status)
{
    switch (status)
    {
    case ONLY_LEFT:
        return "delete";
    case ONLY_RIGHT:
        return "new";
    case CHANGED:
        return "change";
    case EQUAL:
        return "equal";
    default:
        return std::string();
    }
}

// Works in a single pass, so the "&" of an inserted entity is not escaped again. Quotes stay as
// they are: the result is meant for text between tags, not for an attribute value.
std::string CIniDiff::EscapeHtml(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text)
    {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else
            out += c;
    }
    return out;
}

// A columnSpan or id of 0 leaves the attribute out, which fits marks being counted from 1.
// className is written unescaped and must be a plain word, as StatusClassName supplies.
void CIniDiff::WriteCell(std::ostream& out, const std::string& className, const std::string& content, int columnSpan,
                         int id)
{
    out << "\n\t\t\t\t<td";
    if (!className.empty())
        out << " class = \"" << className << '"';
    if (columnSpan != 0)
        out << " colspan = \"" << columnSpan << '"';
    if (id != 0)
        out << " id=\"" << id << '"';
    out << '>' << EscapeHtml(content) << "</td>";
}

int CIniDiff::MarkFor(int number, int status)
{
    if (status != ONLY_LEFT && status != ONLY_RIGHT && status != CHANGED)
        return 0;
    // A difference directly below the last one moves the block's end along, which makes the test
    // below fail and so starts no new mark.
    if (m_lastMarkedLine != 0 && number == m_lastMarkedLine + 1)
        m_lastMarkedLine = number;
    if (m_lastMarkedLine == 0 || number != m_lastMarkedLine)
    {
        m_lastMarkedLine = number;
        return ++m_markCounter;
    }
    return 0;
}

void CIniDiff::WriteRow(std::ostream& out, int leftNumber, const std::string& leftLine, int leftStatus, int rightNumber,
                        const std::string& rightLine, int rightStatus)
{
    out << "\n\t\t\t<tr>";
    auto half = [&](int number, const std::string& line, int status)
    {
        if (number == 0)
        {
            // One cell spans the two columns that the number and the text would fill, keeping the
            // table's four columns aligned.
            WriteCell(out, "empty", std::string(), 2, 0);
            return;
        }
        WriteCell(out, "number", std::to_string(number), 0, 0);
        WriteCell(out, StatusClassName(status), line, 0, MarkFor(number, status));
    };
    half(leftNumber, leftLine, leftStatus);
    half(rightNumber, rightLine, rightStatus);
    out << "\n\t\t\t</tr>";
}

void CIniDiff::WriteHtml(const std::string& left, const std::string& right, std::ostream& out)
{
    m_markCounter = 0;
    m_lastMarkedLine = 0;
    // Runs before anything is written, so a read error leaves out untouched.
    Init(left, right);

    const HMODULE module = m_globalInfo != nullptr ? m_globalInfo->GetHInst() : nullptr;
    out << "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
           "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">";
    out << "\n<html>\n\t<head>";
    out << "\n\n" << LoadHtmlResource(module, RESOURCE_STYLE);
    out << "\n\n" << LoadHtmlResource(module, RESOURCE_SCRIPT);
    out << "\n\t</head>"
        << "\n\t<body onload=\"onLoadBody()\">";
    out << "\n\t<div class = \"navbar\">"
        << "\n\t\t <input id = \"clickFirst\" type = \"button\" value = \"<<\" onclick = \"gotoFirstMark();\" / >"
        << "\n\t\t <input id = \"clickPrev\" type = \"button\" value = \"<\" onclick = \"gotoPrevMark();\" / >"
        << "\n\t\t <input id = \"clickNext\" type = \"button\" value = \">\" onclick = \"gotoNextMark();\" / >"
        << "\n\t\t <input id = \"clickLast\" type = \"button\" value = \">>\" onclick = \"gotoLastMark();\" / >"
        << "\n\t </div>";
    out << "\n\t<div class = \"main\">"
        << "\n\t\t<table class = \"maintable\">";

    // The texts are read a second time because the cells show the lines as they were, with the
    // blanks, comments and repeated keys that the trees do not keep.
    std::istringstream leftText(left);
    std::istringstream rightText(right);
    int leftNumber = 0;
    int rightNumber = 0;
    do
    {
        std::string leftLine;
        std::string rightLine;
        // Once a text has ended, getline keeps failing and the number stays 0 while the longer
        // side goes on. Its line is then empty, which ClassifyLine answers with EQUAL without
        // touching the current section.
        leftNumber = std::getline(leftText, leftLine) ? leftNumber + 1 : 0;
        const int leftStatus = ClassifyLine(leftLine, LEFT);
        rightNumber = std::getline(rightText, rightLine) ? rightNumber + 1 : 0;
        const int rightStatus = ClassifyLine(rightLine, RIGHT);
        // Written before the loop tests the numbers, so the table closes with one row of two empty
        // halves.
        WriteRow(out, leftNumber, leftLine, leftStatus, rightNumber, rightLine, rightStatus);
    } while (leftNumber != 0 || rightNumber != 0);

    // Placed after the loop because only then is the number of marks final.
    out << "\n\t\t<a id=\"last\" name=\"#last\" last=\"" << m_markCounter << "\"></a>";
    out << "\n\t\t</table>"
        << "\n\t</div>"
        << "\n\t</body>"
        << "</html>";
}
