// The reader of the XML document model: builds a tree from a buffer.
//
// What it reads: an optional UTF-8 byte-order mark, else the document must
// begin with "<" (a leading blank or any other byte is refused); an optional
// "<?xml ... ?>" declaration (skipped); comments and runs of white space
// (kept as nodes of the document); the top-level element; then comments and
// white space again. Several top-level elements may follow one another.
// Elements hold attributes in double quotes or apostrophes (each after at
// least one blank), elements, comments, CDATA sections and text runs. The
// references &amp; &lt; &gt; &quot; &apos; are resolved in texts and
// attribute values; any other "&" stays as it is. Matching is byte by byte
// and case-sensitive; names begin with an ASCII letter, "_" or ":".
//
// Encoding: with the byte-order mark, the texts must be UTF-8 of the basic
// multilingual plane and stay in UTF-8; without it, bytes are taken as they
// are (the program's one-byte code page).
//
// A parse succeeds or fails as a whole, and never throws for what the
// buffer holds: malformed input, invalid UTF-8 and elements nested deeper
// than MAX_DEPTH are refused with false, and the document is then left as
// it was. No read goes past the end of the buffer.
#pragma once

#include "Xml.h"
#include "XmlFiles.h"

#include <algorithm>
#include <cstddef>
#include <string>

namespace Library
{
namespace Xml
{

class Parser
{
public:
    // Elements nested deeper than this are refused, so that a damaged file
    // cannot exhaust the stack of the reader (or of the tree's destructor).
    static constexpr int MAX_DEPTH = 512;

    enum Encoding : int
    {
        ONE_BYTE = 0,
        UTF8 = 1,
    };

    // Appends what the buffer holds to the document's children; false (the
    // document unchanged) for an invalid buffer or a buffer that does not
    // parse.
    bool Parse(const Buffer& buffer, DocumentNode& document);

    // The encoding of the last parse: UTF-8 once a byte-order mark was read.
    Encoding GetEncoding() const { return m_encoding; }
    // The line (from 1) of the byte where the last parse stopped making
    // sense of the buffer; 0 after a parse that succeeded.
    std::size_t GetFailedLine() const { return m_failedLine; }

private:
    bool ParseDocument(DocumentNode& document);
    bool ParseLeadingMark();
    bool ParseMisc(Node& parent);
    std::unique_ptr<ElementNode> ParseElement(int depth);
    void ParseAttributes(ElementNode& element);
    bool ParseAttribute(ElementNode& element);
    bool ParseContent(ElementNode& element, int depth);
    // A node between opening and closing (a comment, a CDATA section),
    // appended to parent; false, at the position it was, when there is none
    // or it never closes.
    template <typename Made>
    bool ParseDelimited(Node& parent, const char* opening, const char* closing);
    bool ParseName(std::string& name);
    bool SkipWhiteSpace();
    bool ReadWhiteSpace(std::string& run);
    bool Match(const char* literal);
    bool ReadUpTo(const char* terminator, std::string& text);
    std::string Decoded(const std::string& raw, bool references) const;

    bool AtEnd() const { return m_pos >= m_length; }
    // Goes back to start to try another reading; the furthest byte reached
    // is kept, as where a failed parse stopped making sense.
    void Back(std::size_t start)
    {
        m_furthest = std::max(m_furthest, m_pos);
        m_pos = start;
    }

    Encoding m_encoding = ONE_BYTE;
    const char* m_data = nullptr;
    std::size_t m_length = 0;
    std::size_t m_pos = 0;
    std::size_t m_furthest = 0;
    std::size_t m_failedLine = 0;
};

} // namespace Xml
} // namespace Library
