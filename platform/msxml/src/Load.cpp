// Loading: a file or a text parsed by libxml2 becomes the document's
// content; a failure empties the document and leaves its reason in the
// parse error.
#include <libxml/parser.h>

#include <climits>
#include <cstring>

#include "Document.h"
#include "Errors.h"
#include "FileIo.h"
#include "LibXml.h"
#include "Text.h"

namespace msxml
{

namespace
{

// Parse errors carry libxml2's error number in a code of the XML range.
long ParseErrorCode(int libxmlCode)
{
    return static_cast<long>(static_cast<HRESULT>(0xC00CE000u | (static_cast<unsigned>(libxmlCode) & 0xFFFu)));
}

// Documents with a document type declaration are refused before their
// declarations are read: no entity is ever expanded and no outside file
// named by one is ever read.
struct ParseState
{
    bool documentType = false;
    int line = 0;
    int column = 0;
};

void RefuseDocumentType(void* context, const xmlChar* /*name*/, const xmlChar* /*externalId*/,
                        const xmlChar* /*systemId*/)
{
    auto* parser = static_cast<xmlParserCtxtPtr>(context);
    auto* state = static_cast<ParseState*>(parser->_private);
    state->documentType = true;
    if (parser->input != nullptr)
    {
        state->line = parser->input->line;
        state->column = parser->input->col;
    }
    xmlStopParser(parser);
}

// Text of blanks only between elements goes, unless xml:space="preserve"
// keeps it.
void DropWhiteSpace(xmlDocPtr doc)
{
    std::vector<xmlNodePtr> blank;
    xmlNodePtr node = doc->children;
    while (node != nullptr)
    {
        if (node->type == XML_TEXT_NODE && node->parent != nullptr && node->parent->type == XML_ELEMENT_NODE)
        {
            bool onlyBlanks = true;
            for (const xmlChar* c = node->content; c != nullptr && *c != 0; ++c)
                if (*c != ' ' && *c != '\t' && *c != '\r' && *c != '\n')
                {
                    onlyBlanks = false;
                    break;
                }
            if (onlyBlanks && xmlNodeGetSpacePreserve(node->parent) != 1)
                blank.push_back(node);
        }
        if (node->type == XML_ELEMENT_NODE && node->children != nullptr)
        {
            node = node->children;
            continue;
        }
        while (node != nullptr && node->next == nullptr)
            node = node->parent == reinterpret_cast<xmlNodePtr>(doc) ? nullptr : node->parent;
        if (node != nullptr)
            node = node->next;
    }
    for (xmlNodePtr text : blank)
    {
        xmlUnlinkNode(text);
        xmlFreeNode(text);
    }
}

// What an XML declaration at the start of the bytes says: whether there is
// one, and its encoding (empty when it names none).
bool ReadDeclaration(const std::string& bytes, std::string& encoding)
{
    encoding.clear();
    std::size_t at = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    if (bytes.compare(at, 5, "<?xml") != 0 || at + 5 >= bytes.size())
        return false;
    const char after = bytes[at + 5];
    if (after != ' ' && after != '\t' && after != '\r' && after != '\n')
        return false;
    const std::size_t end = bytes.find("?>", at);
    if (end == std::string::npos)
        return false;
    const std::string declaration = bytes.substr(at, end - at);
    const std::size_t key = declaration.find("encoding");
    if (key == std::string::npos)
        return true;
    std::size_t i = key + 8;
    while (i < declaration.size() && (declaration[i] == ' ' || declaration[i] == '='))
        ++i;
    if (i >= declaration.size() || (declaration[i] != '"' && declaration[i] != '\''))
        return true;
    const std::size_t close = declaration.find(declaration[i], i + 1);
    if (close != std::string::npos)
        encoding = declaration.substr(i + 1, close - i - 1);
    return true;
}

} // namespace

HRESULT Document::raw_loadXML(BSTR text, VARIANT_BOOL* loaded)
{
    return Load(BstrToUtf8(text), true, std::u16string(), loaded);
}

HRESULT Document::raw_load(VARIANT source, VARIANT_BOOL* loaded)
{
    if (loaded != nullptr)
        *loaded = VARIANT_FALSE;
    if (source.vt != VT_BSTR)
        return Fail(E_INVALIDARG, "The source must be the path of a file.");
    const std::u16string url(View(source.bstrVal));
    std::string bytes;
    int error = 0;
    if (!ReadWholeFile(Utf16ToCp1251(url), bytes, error))
    {
        ParseErrorRecord record;
        record.errorCode = FileErrorCode(error, true);
        record.url = url;
        const char* message = StandardMessage(static_cast<HRESULT>(record.errorCode));
        record.reason = Ascii(message != nullptr ? message : std::strerror(error));
        return Refuse(std::move(record));
    }
    return Load(bytes, false, url, loaded);
}

HRESULT Document::Load(const std::string& bytes, bool isText, const std::u16string& url, VARIANT_BOOL* loaded)
{
    if (loaded != nullptr)
        *loaded = VARIANT_FALSE;
    InitLibXml();
    ParseErrorRecord record;
    record.url = url;
    if (bytes.size() > static_cast<std::size_t>(INT_MAX))
    {
        record.errorCode = ParseErrorCode(XML_ERR_NO_MEMORY);
        record.reason = u"The document is too large.";
        return Refuse(std::move(record));
    }
    if (bytes.empty())
    {
        record.errorCode = ParseErrorCode(XML_ERR_DOCUMENT_EMPTY);
        record.reason = u"Document is empty";
        return Refuse(std::move(record));
    }

    XmlErrorCapture capture;
    xmlParserCtxtPtr parser = xmlNewParserCtxt();
    if (parser == nullptr)
        return OutOfMemory();
    ParseState state;
    parser->_private = &state;
    parser->sax->internalSubset = &RefuseDocumentType;
    capture.WatchParser(parser);
    const std::string urlUtf8 = Utf16ToUtf8(url);
    int options = XML_PARSE_NONET | XML_PARSE_NODICT;
    if (isText)
        options |= XML_PARSE_IGNORE_ENC;
    xmlDocPtr parsed =
        xmlCtxtReadMemory(parser, bytes.data(), static_cast<int>(bytes.size()),
                          urlUtf8.empty() ? nullptr : urlUtf8.c_str(), isText ? "UTF-8" : nullptr, options);
    const bool ok = parsed != nullptr && parser->wellFormed && parser->nsWellFormed && !state.documentType;
    xmlFreeParserCtxt(parser);

    if (!ok)
    {
        if (parsed != nullptr)
            xmlFreeDoc(parsed);
        if (state.documentType)
        {
            record.errorCode = ParseErrorCode(XML_ERR_USER_STOP);
            record.reason = u"DTD is prohibited.";
            record.line = state.line;
            record.linepos = state.column;
        }
        else
        {
            record.errorCode = ParseErrorCode(capture.HasError() ? capture.Code() : XML_ERR_INTERNAL_ERROR);
            record.reason = capture.HasError() ? Utf8ToUtf16(capture.Message()) : u"The document is not well-formed.";
            record.line = capture.Line();
            record.linepos = capture.Column();
            record.srcText = Utf8ToUtf16(capture.SourceLine());
            record.filepos = capture.Offset() >= 0 ? capture.Offset() : 0;
        }
        return Refuse(std::move(record));
    }

    if (preserveWhiteSpace_ == VARIANT_FALSE)
        DropWhiteSpace(parsed);
    std::string encoding;
    hasDeclaration_ = ReadDeclaration(bytes, encoding);
    if (!isText && parsed->encoding != nullptr)
        encoding = reinterpret_cast<const char*>(parsed->encoding);
    declaredEncoding_ = encoding;
    ReplaceContent(parsed);
    parseError_ = ParseErrorRecord();
    if (loaded != nullptr)
        *loaded = VARIANT_TRUE;
    return S_OK;
}

HRESULT Document::Refuse(ParseErrorRecord record)
{
    Empty();
    parseError_ = std::move(record);
    return S_FALSE;
}

void Document::Empty()
{
    while (doc_->children != nullptr)
        Detach(doc_->children);
    hasDeclaration_ = false;
    declaredEncoding_.clear();
    ++generation_;
}

void Document::ReplaceContent(xmlDocPtr parsed)
{
    while (doc_->children != nullptr)
        Detach(doc_->children);
    while (parsed->children != nullptr)
    {
        xmlNodePtr child = parsed->children;
        xmlUnlinkNode(child);
        if (child->type == XML_DTD_NODE)
        {
            xmlFreeDtd(reinterpret_cast<xmlDtdPtr>(child));
            continue;
        }
        xmlSetTreeDoc(child, doc_);
        Link(XmlNode(), child, nullptr);
        // Before the parsed document goes: its xml: namespace is its own.
        Reconcile(child);
    }
    doc_->standalone = parsed->standalone;
    xmlFreeDoc(parsed);
    ++generation_;
}

} // namespace msxml
