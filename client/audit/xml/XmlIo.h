// The audit plug-in's forward-only XML writer: writes a document straight to
// a stream, element by element, so that any number of events can be written
// without a tree in memory.
//
// Layout: every start tag, empty element and end tag of an element with
// children is a line of its own, indented by two blanks per level of depth;
// a text element (StartElement inline, the escaped text, EndElement inline)
// is one line. Lines end in "\n", which the file stream writes as CR LF.
//
// The writer escapes nothing by itself: callers pass attribute values and
// texts through Escape. It does not check that names and ends match beyond
// taking the innermost open name; the scoped classes keep starts and ends in
// pairs, also when an exception unwinds the writing code, so a file always
// ends as a complete document.
//
// Write errors do not stop the writing; a caller that must know whether
// everything reached the file asks the file stream (Flush, Close).
//
// One thread uses a writer and its stream at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace Library
{
namespace XmlIo
{

// A writer operation's indentation mode: INLINE writes no line end after a
// start tag and no indentation before an end tag; any other value is normal.
enum IndentMode : int
{
    NORMAL = 0,
    INLINE = 1,
};

class COutputStream
{
public:
    virtual ~COutputStream();
    // Writes length bytes; answers how many it took.
    virtual std::size_t Write(const char* data, std::size_t length) = 0;
};

// A file, emptied when opened, in text mode: every "\n" written reaches the
// file as CR LF.
class CFileOutputStream : public COutputStream
{
public:
    // Throws std::runtime_error "Unable to open file for write:" followed by
    // the file name when the file cannot be opened.
    explicit CFileOutputStream(const std::string& fileName);
    ~CFileOutputStream() override;

    // Answers length, whether or not the bytes reached the file.
    std::size_t Write(const char* data, std::size_t length) override;
    // Hands what is buffered to the system; false when any write so far
    // failed (a full disk).
    bool Flush();
    // Flush, then closes the file; false when any write or the close
    // failed. Writes after Close fail.
    bool Close();

private:
    // Hands the bytes gathered so far to the file.
    void WritePending();

    std::ofstream m_file;
    // The converted bytes not yet handed to the file: the writer's pieces
    // are small, the file takes them in large blocks.
    std::string m_pending;
};

class CWriter
{
public:
    // The stream stays the caller's and must outlive the writer.
    explicit CWriter(COutputStream& stream);

    CWriter& Write(const std::string& text);
    CWriter& Write(const char* text);
    CWriter& Write(const char* data, std::size_t length);
    CWriter& Write(std::int32_t value);
    CWriter& Write(std::uint32_t value);

    // "&", '"', "'", "<" and ">" as references; every other byte unchanged.
    static std::string Escape(const std::string& text);
    // The text as Escape gives it, written straight to the stream.
    CWriter& WriteEscaped(const std::string& text);
    CWriter& WriteEscaped(const char* text, std::size_t length);

    CWriter& WriteIndent();
    // <?xml version="version" encoding="encoding"?> and a line end.
    CWriter& WriteDeclaration(const std::string& version, const std::string& encoding);
    CWriter& StartElement(const std::string& name, int mode = NORMAL);
    // Leaves the start tag open: the caller writes " name=\"escaped value\""
    // per attribute, then CloseStartTag or EndEmptyElement.
    CWriter& StartElementWithAttributes(const std::string& name);
    CWriter& CloseStartTag(int mode = NORMAL);
    // The ends do nothing when no element is open.
    CWriter& EndEmptyElement(int mode = NORMAL);
    CWriter& EndElement(int mode = NORMAL);

    int GetDepth() const { return m_depth; }

private:
    COutputStream& m_stream;
    std::string m_indentUnit;
    std::int32_t m_depth = 0;
    std::vector<std::string> m_openElements;
};

// The scoped classes write their start when constructed and their end when
// they go out of scope. An end that fails is swallowed: it runs from a
// destructor, perhaps while an exception unwinds.
class CScopedElementBasis
{
public:
    explicit CScopedElementBasis(CWriter& writer) : m_writer(writer) {}
    CScopedElementBasis(const CScopedElementBasis&) = delete;
    CScopedElementBasis& operator=(const CScopedElementBasis&) = delete;
    virtual ~CScopedElementBasis();

protected:
    CWriter& m_writer;
};

class CScopedElementWithIndentMode : public CScopedElementBasis
{
public:
    CScopedElementWithIndentMode(CWriter& writer, int mode) : CScopedElementBasis(writer), m_mode(mode) {}
    ~CScopedElementWithIndentMode() override;

protected:
    int m_mode;
};

// StartElement now, EndElement with the same mode at the end of the scope.
class CScopedElement : public CScopedElementWithIndentMode
{
public:
    CScopedElement(const std::string& name, CWriter& writer, int mode = NORMAL);
    ~CScopedElement() override;
};

// An element with attributes and children: the caller writes the attributes
// and calls CloseStartTag; EndElement at the end of the scope.
class CScopedElementAttrs : public CScopedElementWithIndentMode
{
public:
    CScopedElementAttrs(const std::string& name, CWriter& writer);
    ~CScopedElementAttrs() override;
};

// An element with attributes and no children: the caller writes the
// attributes; EndEmptyElement with the mode at the end of the scope.
class CScopedElementAttrsNoChild : public CScopedElementWithIndentMode
{
public:
    CScopedElementAttrsNoChild(const std::string& name, CWriter& writer, int mode = NORMAL);
    ~CScopedElementAttrsNoChild() override;
};

// The declaration when constructed; nothing at the end.
class CScopedDocument : public CScopedElementBasis
{
public:
    CScopedDocument(CWriter& writer, const std::string& version, const std::string& encoding);
    ~CScopedDocument() override;
};

} // namespace XmlIo
} // namespace Library
