/*
 * Reads XML by recursive descent over a borrowed buffer: one cursor, m_pos, moves forward as
 * pieces match, and a reading that fails is undone with Back so that another can be tried. Parse
 * sets the cursor up and builds a separate tree; ParseDocument walks the top level, ParseElement
 * and ParseContent call each other for nesting, and Decoded checks and resolves the texts they cut
 * out. Only a complete tree is moved into the caller's document. The private methods share the
 * state that Parse sets, so they work only during a call of it.
 */
#include "XmlParser.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string_view>

namespace Library
{
namespace Xml
{

namespace
{

// How a document may begin, tried in this order: a "<" that stays in the
// input (a one-byte document), or the UTF-8 byte-order mark, which is
// consumed.
struct LeadingMark
{
    // How many of the bytes are compared; the rest of the array is padding.
    std::size_t length;
    // True leaves the mark unread, because the "<" also opens the declaration, comment or element
    // that is read next.
    bool keep;
    Parser::Encoding encoding;
    unsigned char bytes[3];
};

constexpr LeadingMark LEADING_MARKS[] = {
    {1, true, Parser::ONE_BYTE, {'<', 0, 0}},
    {3, false, Parser::UTF8, {0xEF, 0xBB, 0xBF}},
};

struct Reference
{
    std::string_view name; // after the "&", with its ";"
    char value;
};

// No name is the beginning of another, so the order does not matter. The ";" is part of the name:
// "&amp" without it is no reference.
constexpr Reference REFERENCES[] = {
    {"amp;", '&'}, {"lt;", '<'}, {"gt;", '>'}, {"quot;", '"'}, {"apos;", '\''},
};

bool IsWhiteSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Plain ranges do not depend on the locale, and bytes from 0x80 up are no letters whether char is
// signed or not.
bool IsAsciiLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsNameStart(char c)
{
    return IsAsciiLetter(c) || c == '_' || c == ':';
}

bool IsNameChar(char c)
{
    return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// The top two bits must be 10, which is the range 0x80 to 0xBF: 0xA9 & 0xC0 gives 0x80.
bool IsContinuation(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}

// Texts of a UTF-8 document must be characters of the basic multilingual
// plane, each in its shortest form; decoding them and encoding them again
// gives the same bytes, so a valid text is kept as it is.
void CheckUtf8(std::string_view text)
{
    // Unsigned, so that bytes from 0x80 up do not compare as negative numbers.
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end)
    {
        const unsigned char lead = *p;
        if (lead < 0x80)
        {
            ++p;
            continue;
        }
        if (lead >= 0xC2 && lead <= 0xDF)
        {
            // The length is tested first, so a text cut off after its lead byte is refused without
            // reading past its end.
            if (end - p < 2 || !IsContinuation(p[1]))
                throw std::runtime_error("invalid UTF-8");
            p += 2;
            continue;
        }
        // The second byte is limited after two leads: E0 9F BF would be U+07FF, which fits in two
        // bytes, and ED A0 80 would be U+D800, a surrogate.
        if (lead >= 0xE0 && lead <= 0xEF)
        {
            if (end - p < 3 || !IsContinuation(p[1]) || !IsContinuation(p[2]))
                throw std::runtime_error("invalid UTF-8");
            // No overlong forms, no surrogate halves.
            if ((lead == 0xE0 && p[1] < 0xA0) || (lead == 0xED && p[1] > 0x9F))
                throw std::runtime_error("invalid UTF-8");
            p += 3;
            continue;
        }
        // Stray continuation bytes, overlong two-byte leads, and everything
        // beyond the basic multilingual plane.
        throw std::runtime_error("invalid UTF-8");
    }
}

} // namespace

bool Parser::Parse(const Buffer& buffer, DocumentNode& document)
{
    // Stands for a buffer refused at once, before there is a line to count.
    m_failedLine = 1;
    if (!buffer.IsValid() || buffer.GetData() == nullptr)
        return false;
    m_data = buffer.GetData();
    m_length = buffer.GetLength();
    m_pos = 0;
    m_furthest = 0;
    m_encoding = ONE_BYTE;
    // Filled in place of the caller's document, which stays untouched if the parse fails halfway.
    DocumentNode parsed;
    bool ok = false;
    try
    {
        ok = ParseDocument(parsed);
    }
    catch (const std::exception&)
    {
        // Invalid UTF-8 (or no memory for the tree): the parse fails as a whole.
        ok = false;
    }
    if (!ok)
        m_failedLine = 1 + static_cast<std::size_t>(
                               std::count(m_data, m_data + std::min(std::max(m_furthest, m_pos), m_length), '\n'));
    m_data = nullptr;
    if (!ok)
        return false;
    m_failedLine = 0;
    for (auto& child : parsed.m_children)
        document.AppendChild(std::move(child));
    parsed.m_children.clear();
    return true;
}

// Each round reads one top-level element with what surrounds it. Anything left after it must begin
// with a leading mark again, so stray text behind the last element fails the parse.
bool Parser::ParseDocument(DocumentNode& document)
{
    do
    {
        if (!ParseLeadingMark() || AtEnd())
            return false;
        // Tried directly after the mark: a blank between the byte-order mark and the declaration
        // makes the parse fail, as ParseElement accepts no "?" after "<".
        if (Match("<?xml"))
        {
            std::string declaration;
            // The declaration's text is dropped, so an encoding named in it has no effect; the
            // leading mark alone decides.
            if (!ReadUpTo("?>", declaration))
                return false;
        }
        if (!ParseMisc(document))
            return false;
        std::unique_ptr<ElementNode> element = ParseElement(0);
        if (!element)
            return false;
        document.AppendChild(std::move(element));
        if (!ParseMisc(document))
            return false;
    } while (!AtEnd());
    return true;
}

// Answers false for an empty rest. A byte-order mark between two top-level elements is accepted
// too and switches to UTF-8 from there on.
bool Parser::ParseLeadingMark()
{
    for (const LeadingMark& mark : LEADING_MARKS)
    {
        // The subtraction cannot wrap: m_pos moves only over bytes that were found, so it never
        // exceeds m_length.
        if (m_length - m_pos < mark.length || std::memcmp(m_data + m_pos, mark.bytes, mark.length) != 0)
            continue;
        // The byte-order mark makes the whole document UTF-8: the "<" of a
        // later top-level element does not turn it back into one-byte text.
        if (m_pos == 0 || mark.encoding == UTF8)
            m_encoding = mark.encoding;
        if (!mark.keep)
            m_pos += mark.length;
        return true;
    }
    return false;
}

// The first closing ends the node, and references in it are not resolved: "&amp;" in a comment or
// CDATA section stays five characters.
template <typename Made>
bool Parser::ParseDelimited(Node& parent, const char* opening, const char* closing)
{
    const std::size_t start = m_pos;
    if (!Match(opening))
        return false;
    std::string text;
    if (!ReadUpTo(closing, text))
    {
        Back(start);
        return false;
    }
    parent.AppendChild(std::make_unique<Made>(Decoded(text, false)));
    return true;
}

// Always answers true, also when it finds nothing; what it cannot read is left for the caller to
// judge.
bool Parser::ParseMisc(Node& parent)
{
    for (;;)
    {
        if (ParseDelimited<CommentNode>(parent, "<!--", "-->"))
            continue;
        std::string text;
        if (ReadWhiteSpace(text))
        {
            parent.AppendChild(std::make_unique<TextNode>(text));
            continue;
        }
        return true;
    }
}

std::unique_ptr<ElementNode> Parser::ParseElement(int depth)
{
    // The top-level element has depth 0, so 512 levels are read and the 513th is refused. Its
    // parent then finds no end tag at that place, and the whole parse fails.
    if (depth >= MAX_DEPTH)
        return nullptr;
    const std::size_t start = m_pos;
    std::string name;

    // First as one empty-element tag.
    if (Match("<") && ParseName(name))
    {
        auto element = std::make_unique<ElementNode>(name);
        // If the tag does not end in "/>", this element and its attributes are thrown away and the
        // tag is read again below. Only the tag is read twice, not the content, so nesting does
        // not multiply the work.
        ParseAttributes(*element);
        SkipWhiteSpace();
        if (Match("/>"))
            return element;
    }

    // Then as a start tag, content and end tag.
    Back(start);
    if (!Match("<") || !ParseName(name))
    {
        Back(start);
        return nullptr;
    }
    auto element = std::make_unique<ElementNode>(name);
    ParseAttributes(*element);
    SkipWhiteSpace();
    std::string endName;
    // The operands run in reading order and stop at the first that fails, which leaves m_pos there
    // for Back to record.
    bool ok = Match(">") && ParseContent(*element, depth) && Match("</") && ParseName(endName) && endName == name;
    if (ok)
    {
        SkipWhiteSpace();
        ok = Match(">");
    }
    if (!ok)
    {
        Back(start);
        return nullptr;
    }
    return element;
}

void Parser::ParseAttributes(ElementNode& element)
{
    while (ParseAttribute(element))
    {
    }
}

// The blank before the name is required. When no attribute follows, Back returns that blank as
// well, which is why ParseElement skips white space after the attributes.
bool Parser::ParseAttribute(ElementNode& element)
{
    const std::size_t start = m_pos;
    std::string name;
    std::string value;
    char quote = 0;
    if (SkipWhiteSpace() && ParseName(name))
    {
        SkipWhiteSpace();
        if (Match("="))
        {
            SkipWhiteSpace();
            if (!AtEnd() && (m_data[m_pos] == '"' || m_data[m_pos] == '\''))
            {
                quote = m_data[m_pos++];
                // Only the quote that opened the value closes it, so "it's" in double quotes keeps
                // its apostrophe.
                const char terminator[2] = {quote, 0};
                if (ReadUpTo(terminator, value))
                {
                    element.AddAttribute(name, Decoded(value, true));
                    return true;
                }
            }
        }
    }
    Back(start);
    return false;
}

// Answers true wherever it stops; whether that is a proper end shows when ParseElement looks for
// "</".
bool Parser::ParseContent(ElementNode& element, int depth)
{
    for (;;)
    {
        const std::size_t start = m_pos;
        if (std::unique_ptr<ElementNode> child = ParseElement(depth + 1))
        {
            element.AppendChild(std::move(child));
            continue;
        }
        Back(start);
        if (ParseDelimited<CommentNode>(element, "<!--", "-->") ||
            ParseDelimited<CdataNode>(element, "<![CDATA[", "]]>"))
            continue;
        // A text run: everything up to the next "<", which stays.
        const void* lt = std::memchr(m_data + m_pos, '<', m_length - m_pos);
        // Without another "<" there can be no end tag; the rest stays unread and the element
        // fails.
        if (lt == nullptr)
            return true;
        const std::size_t stop = static_cast<std::size_t>(static_cast<const char*>(lt) - m_data);
        // A "<" that opens no child, comment or CDATA section is an end tag or an error. Stopping
        // here also prevents empty text nodes and an endless loop.
        if (stop == m_pos)
            return true;
        element.AppendChild(std::make_unique<TextNode>(Decoded(std::string(m_data + m_pos, stop - m_pos), true)));
        m_pos = stop;
    }
}

bool Parser::ParseName(std::string& name)
{
    if (AtEnd() || !IsNameStart(m_data[m_pos]))
        return false;
    const std::size_t start = m_pos;
    while (!AtEnd() && IsNameChar(m_data[m_pos]))
        ++m_pos;
    name.assign(m_data + start, m_pos - start);
    return true;
}

bool Parser::SkipWhiteSpace()
{
    const std::size_t start = m_pos;
    while (!AtEnd() && IsWhiteSpace(m_data[m_pos]))
        ++m_pos;
    return m_pos > start;
}

bool Parser::ReadWhiteSpace(std::string& run)
{
    const std::size_t start = m_pos;
    if (!SkipWhiteSpace())
        return false;
    run.assign(m_data + start, m_pos - start);
    return true;
}

// Moves only on a full match; the length test keeps memcmp inside the buffer.
bool Parser::Match(const char* literal)
{
    const std::size_t length = std::strlen(literal);
    if (m_length - m_pos < length || std::memcmp(m_data + m_pos, literal, length) != 0)
        return false;
    m_pos += length;
    return true;
}

// Leaves the cursor behind the terminator, which is not part of text: for "-->", "a-->b" gives "a"
// and stops at "b". If the terminator is missing, nothing changes.
bool Parser::ReadUpTo(const char* terminator, std::string& text)
{
    const std::string_view rest(m_data + m_pos, m_length - m_pos);
    const std::size_t found = rest.find(terminator);
    if (found == std::string_view::npos)
        return false;
    text.assign(rest.data(), found);
    m_pos += found + std::strlen(terminator);
    return true;
}

// The check runs on the raw bytes; replacing references by ASCII characters afterwards cannot make
// valid UTF-8 invalid.
std::string Parser::Decoded(const std::string& raw, bool references) const
{
    if (m_encoding == UTF8)
        CheckUtf8(raw);
    if (!references || raw.find('&') == std::string::npos)
        return raw;
    std::string out;
    out.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i)
    {
        if (raw[i] == '&')
        {
            const std::string_view after = std::string_view(raw).substr(i + 1);
            const Reference* hit = nullptr;
            for (const Reference& reference : REFERENCES)
            {
                if (after.substr(0, reference.name.size()) == reference.name)
                {
                    hit = &reference;
                    break;
                }
            }
            if (hit != nullptr)
            {
                out += hit->value;
                // Skips the name, and the loop's ++i skips the "&": in "&lt;x", i goes from 0 to
                // 3, then to 4, the "x". The result is not scanned again, so "&amp;lt;" becomes
                // "&lt;".
                i += hit->name.size();
                continue;
            }
        }
        out += raw[i];
    }
    return out;
}

} // namespace Xml
} // namespace Library
