#include "XmlIo.h"

#include <cstring>
#include <stdexcept>

namespace Library
{
namespace XmlIo
{

COutputStream::~COutputStream() = default;

namespace
{
constexpr std::size_t FILE_BLOCK_BYTES = 64 * 1024;

// The end of a tag, then a new line unless the element is written inline.
CWriter& EndTag(CWriter& writer, const char* end, int mode)
{
    writer.Write(end);
    if (mode != INLINE)
        writer.Write("\n");
    return writer;
}

// Ends a scoped element from its destructor: a stream that throws cannot
// take the end either, and the unwinding goes on.
void EndQuietly(CWriter& writer, CWriter& (CWriter::*end)(int), int mode) noexcept
{
    try
    {
        (writer.*end)(mode);
    }
    catch (...)
    {
    }
}
} // namespace

CFileOutputStream::CFileOutputStream(const std::string& fileName)
    : m_file(fileName, std::ios::out | std::ios::trunc | std::ios::binary)
{
    if (!m_file.is_open())
        throw std::runtime_error("Unable to open file for write:" + fileName);
    m_pending.reserve(FILE_BLOCK_BYTES + 1024);
}

CFileOutputStream::~CFileOutputStream()
{
    // What was written reaches the file also without Close.
    if (m_file.is_open())
        WritePending();
}

std::size_t CFileOutputStream::Write(const char* data, std::size_t length)
{
    if (!m_file.is_open())
        return length;
    // Text mode as the files of the home system have it: each line feed
    // goes out as CR LF, every other byte as it is.
    const char* rest = data;
    const char* end = data + length;
    while (rest < end)
    {
        const void* found = std::memchr(rest, '\n', static_cast<std::size_t>(end - rest));
        const char* stop = found != nullptr ? static_cast<const char*>(found) : end;
        m_pending.append(rest, static_cast<std::size_t>(stop - rest));
        if (stop == end)
            break;
        m_pending.append("\r\n", 2);
        rest = stop + 1;
    }
    if (m_pending.size() >= FILE_BLOCK_BYTES)
        WritePending();
    return length;
}

void CFileOutputStream::WritePending()
{
    if (!m_pending.empty())
        m_file.write(m_pending.data(), static_cast<std::streamsize>(m_pending.size()));
    m_pending.clear();
}

bool CFileOutputStream::Flush()
{
    if (!m_file.is_open())
        return false;
    WritePending();
    m_file.flush();
    return m_file.good();
}

bool CFileOutputStream::Close()
{
    if (!m_file.is_open())
        return false;
    const bool flushed = Flush();
    m_file.close();
    return flushed && !m_file.fail();
}

CWriter::CWriter(COutputStream& stream) : m_stream(stream), m_indentUnit("  ")
{
}

CWriter& CWriter::Write(const std::string& text)
{
    m_stream.Write(text.data(), text.size());
    return *this;
}

CWriter& CWriter::Write(const char* text)
{
    if (text != nullptr)
        m_stream.Write(text, std::strlen(text));
    return *this;
}

CWriter& CWriter::Write(const char* data, std::size_t length)
{
    m_stream.Write(data, length);
    return *this;
}

CWriter& CWriter::Write(std::int32_t value)
{
    return Write(std::to_string(value));
}

CWriter& CWriter::Write(std::uint32_t value)
{
    return Write(std::to_string(value));
}

namespace
{
// The reference of a byte that must not stand in a text or an attribute
// value as it is; null for every other byte.
const char* ReferenceOf(char c)
{
    switch (c)
    {
    case '&':
        return "&amp;";
    case '"':
        return "&quot;";
    case '\'':
        return "&apos;";
    case '<':
        return "&lt;";
    case '>':
        return "&gt;";
    default:
        return nullptr;
    }
}

// Hands the runs of bytes that need no reference to run, each reference
// between them to reference; most texts are one run.
template <typename RunSink, typename ReferenceSink>
void ForEachEscapedPiece(const char* text, std::size_t length, RunSink run, ReferenceSink reference)
{
    static const struct Marks
    {
        bool special[256] = {};
        Marks()
        {
            for (const unsigned char c : {'&', '"', '\'', '<', '>'})
                special[c] = true;
        }
    } marks;
    const char* start = text;
    const char* end = text + length;
    for (const char* at = text; at < end; ++at)
    {
        if (!marks.special[static_cast<unsigned char>(*at)])
            continue;
        if (at > start)
            run(start, static_cast<std::size_t>(at - start));
        reference(ReferenceOf(*at));
        start = at + 1;
    }
    if (end > start)
        run(start, static_cast<std::size_t>(end - start));
}
} // namespace

std::string CWriter::Escape(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    ForEachEscapedPiece(
        text.data(), text.size(), [&out](const char* data, std::size_t length) { out.append(data, length); },
        [&out](const char* reference) { out.append(reference); });
    return out;
}

CWriter& CWriter::WriteEscaped(const std::string& text)
{
    return WriteEscaped(text.data(), text.size());
}

CWriter& CWriter::WriteEscaped(const char* text, std::size_t length)
{
    ForEachEscapedPiece(
        text, length, [this](const char* data, std::size_t length) { m_stream.Write(data, length); },
        [this](const char* reference) { m_stream.Write(reference, std::strlen(reference)); });
    return *this;
}

CWriter& CWriter::WriteIndent()
{
    for (std::int32_t i = 0; i < m_depth; ++i)
        Write(m_indentUnit);
    return *this;
}

CWriter& CWriter::WriteDeclaration(const std::string& version, const std::string& encoding)
{
    return Write("<?xml version=\"").Write(version).Write("\" encoding=\"").Write(encoding).Write("\"?>\n");
}

CWriter& CWriter::StartElement(const std::string& name, int mode)
{
    WriteIndent();
    ++m_depth;
    Write("<").Write(name).Write(">");
    if (mode != INLINE)
        Write("\n");
    m_openElements.push_back(name);
    return *this;
}

CWriter& CWriter::StartElementWithAttributes(const std::string& name)
{
    WriteIndent();
    ++m_depth;
    Write("<").Write(name);
    m_openElements.push_back(name);
    return *this;
}

CWriter& CWriter::CloseStartTag(int mode)
{
    return EndTag(*this, ">", mode);
}

CWriter& CWriter::EndEmptyElement(int mode)
{
    if (m_openElements.empty())
        return *this;
    --m_depth;
    m_openElements.pop_back();
    return EndTag(*this, "/>", mode);
}

CWriter& CWriter::EndElement(int mode)
{
    if (m_openElements.empty())
        return *this;
    --m_depth;
    if (mode != INLINE)
        WriteIndent();
    const std::string name = std::move(m_openElements.back());
    m_openElements.pop_back();
    return Write("</").Write(name).Write(">\n");
}

CScopedElementBasis::~CScopedElementBasis() = default;

CScopedElementWithIndentMode::~CScopedElementWithIndentMode() = default;

CScopedElement::CScopedElement(const std::string& name, CWriter& writer, int mode)
    : CScopedElementWithIndentMode(writer, mode)
{
    m_writer.StartElement(name, m_mode);
}

CScopedElement::~CScopedElement()
{
    EndQuietly(m_writer, &CWriter::EndElement, m_mode);
}

CScopedElementAttrs::CScopedElementAttrs(const std::string& name, CWriter& writer)
    : CScopedElementWithIndentMode(writer, NORMAL)
{
    m_writer.StartElementWithAttributes(name);
}

CScopedElementAttrs::~CScopedElementAttrs()
{
    EndQuietly(m_writer, &CWriter::EndElement, m_mode);
}

CScopedElementAttrsNoChild::CScopedElementAttrsNoChild(const std::string& name, CWriter& writer, int mode)
    : CScopedElementWithIndentMode(writer, mode)
{
    m_writer.StartElementWithAttributes(name);
}

CScopedElementAttrsNoChild::~CScopedElementAttrsNoChild()
{
    EndQuietly(m_writer, &CWriter::EndEmptyElement, m_mode);
}

CScopedDocument::CScopedDocument(CWriter& writer, const std::string& version, const std::string& encoding)
    : CScopedElementBasis(writer)
{
    m_writer.WriteDeclaration(version, encoding);
}

CScopedDocument::~CScopedDocument() = default;

} // namespace XmlIo
} // namespace Library
