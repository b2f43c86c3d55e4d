// Writing: the xml of a node and the document saved to a file.
#include <libxml/encoding.h>
#include <libxml/xmlsave.h>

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

// The encoding a document is written in: the one its text declared when
// libxml2 can write it, else UTF-8.
std::string OutputEncoding(const std::string& declared)
{
    if (declared.empty())
        return "UTF-8";
    // The handler is looked up only to learn whether libxml2 can write this encoding. It is closed
    // at once, because the writer is given the name and not the handler.
    xmlCharEncodingHandlerPtr handler = xmlFindCharEncodingHandler(declared.c_str());
    if (handler == nullptr)
        return "UTF-8";
    xmlCharEncCloseFunc(handler);
    return declared;
}

} // namespace

bool Document::Serialize(xmlNodePtr node, bool forFile, std::string& out)
{
    InitLibXml();
    // Must be in place before the writer is created, so that errors libxml2 merely reports also
    // make the result a failure.
    XmlErrorCapture capture;
    out.clear();
    const std::string encoding = forFile ? OutputEncoding(declaredEncoding_) : "UTF-8";
    xmlBufferPtr buffer = xmlBufferCreate();
    if (buffer == nullptr)
        return false;
    xmlSaveCtxtPtr writer = xmlSaveToBuffer(buffer, encoding.c_str(), forFile ? 0 : XML_SAVE_NO_DECL);
    if (writer == nullptr)
    {
        xmlBufferFree(buffer);
        return false;
    }
    const long result = node == XmlNode() ? xmlSaveDoc(writer, doc_) : xmlSaveTree(writer, node);
    // Closing flushes what the writer still holds, so the buffer is complete only after this call,
    // and its result counts as much as that of the save itself.
    const int closed = xmlSaveClose(writer);
    const bool ok = result >= 0 && closed >= 0 && !capture.HasError();
    if (ok)
        out.assign(reinterpret_cast<const char*>(xmlBufferContent(buffer)),
                   static_cast<std::size_t>(xmlBufferLength(buffer)));
    xmlBufferFree(buffer);
    return ok;
}

HRESULT Document::GetXml(xmlNodePtr node, BSTR* xml)
{
    if (xml == nullptr)
        return NoOutput();
    *xml = nullptr;
    std::string text;
    if (!Serialize(node, false, text))
        return Fail(E_FAIL, "The node cannot be written as XML.");
    // libxml2 writes an attribute with the blank that separates it from the tag name: \"
    // id=\"1\"\" becomes \"id=\"1\"\".
    if (node->type == XML_ATTRIBUTE_NODE && !text.empty() && text.front() == ' ')
        text.erase(0, 1);
    // Serialize left the declaration out. The one added here names no encoding, because the text
    // goes out as UTF-16 in a BSTR.
    if (node == XmlNode() && hasDeclaration_)
        text.insert(0, "<?xml version=\"1.0\"?>\n");
    *xml = NewBstrFromUtf8(text);
    return *xml != nullptr ? S_OK : OutOfMemory();
}

HRESULT Document::raw_save(VARIANT destination)
{
    if (destination.vt != VT_BSTR || View(destination.bstrVal).empty())
        return Fail(E_INVALIDARG, "The destination must be the path of a file.");
    const std::u16string path16(View(destination.bstrVal));
    if (xmlDocGetRootElement(doc_) == nullptr)
        return Fail(E_FAIL, "A document without a document element cannot be saved.");
    // The whole text is built in memory first, so a document that cannot be serialized never
    // touches the destination file.
    std::string bytes;
    if (!Serialize(XmlNode(), true, bytes))
        return Fail(E_FAIL, "The document cannot be written as XML.");
    int error = 0;
    if (!WriteFileAtomically(Utf16ToCp1251(path16), bytes, error))
    {
        const HRESULT hr = FileErrorCode(error, false);
        return Fail(hr, u"Cannot write \"" + path16 + u"\": " + Ascii(std::strerror(error)));
    }
    return S_OK;
}

} // namespace msxml
