/*
 * Wraps an MSXML document for building, loading, searching and saving XML laid out as a ROOT
 * element with GROUP and FIELD elements below it. The constructor starts COM and creates the
 * document that the other CXml calls work on; CreateDoc or a load then has to supply the root
 * before anything is looked up or appended under it. Component errors do not leave these calls:
 * they become an empty or zero result, with a message box for the document's methods and silently
 * for the free functions. Groups and fields are found by the same walk, which compares the text of
 * a naming child.
 */
#include "velcore/xml/Xml.h"
#include "velcore/plugin/CoreTextIds.h"

#include "velcore/helpers/InlineHelpers.h"

#include "windows.h"

#include "win32ui/Resources.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

using MSXML2::IXMLDOMAttributePtr;
using MSXML2::IXMLDOMElementPtr;
using MSXML2::IXMLDOMNodeListPtr;
using MSXML2::IXMLDOMNodePtr;

namespace
{
// The function passes its own address so that the string is looked up in the module that holds
// this code, which need not be the main executable.
std::string Text(int id)
{
    return LoadStringLang(win32ui::ModuleOf(reinterpret_cast<const void*>(&Text)), id);
}

void ShowXmlError(const _com_error& error)
{
    const std::string text = Text(TEXT_XML_ERROR_REASON) + " " + error.ErrorMessage();
    MessageBoxA(nullptr, text.c_str(), Text(TEXT_ERROR).c_str(), MB_OK | MB_ICONERROR);
}

// A document file that is there and does not read: one box naming it and
// the line where the reading stopped.
void ShowFileError(const char* path, MSXML2::IXMLDOMParseErrorPtr error)
{
    long line = 1;
    std::string reason;
    if (error)
    {
        line = std::max(1L, error->Getline());
        reason = static_cast<const char*>(error->Getreason());
    }
    const std::string format = Text(TEXT_XML_FILE_ERROR);
    // The sum leaves 32 characters for the line number and the closing zero; a 64-bit long takes
    // at most 20. The text resource must take a string, a long and a string in this order, since
    // the format is not checked when compiling.
    std::vector<char> text(format.size() + std::strlen(path) + reason.size() + 32, '\0');
    std::snprintf(text.data(), text.size(), format.c_str(), path, line, reason.c_str());
    MessageBoxA(nullptr, text.data(), Text(TEXT_ERROR).c_str(), MB_OK | MB_ICONERROR);
}

// The free functions describe a component error the way the document
// classes always have and tell nobody: their callers only look at the
// empty result.
void DescribeQuietly(const _com_error& error)
{
    char text[500];
    std::snprintf(text, sizeof text, "_com_error:\nError: %08lX\nErrorMessage: %s\nDescription: %s\nSource: %s\n",
                  static_cast<unsigned long>(static_cast<DWORD>(error.Error())), error.ErrorMessage(),
                  static_cast<const char*>(error.Description()), static_cast<const char*>(error.Source()));
}

// Runs a document call; a component error goes to tell and gives the
// failure answer.
template <void (*tell)(const _com_error&), class Result, class Call>
Result Guarded(Result failed, Call call)
{
    // Only component errors turn into the failure answer; any other exception passes through to
    // the caller. The type of failed also fixes the return type, so a call given 0 returns int and
    // one given an empty node pointer returns a node pointer.
    try
    {
        return call();
    }
    catch (const _com_error& error)
    {
        tell(error);
        return failed;
    }
}

// The document's calls show the XML error box; the free functions tell
// nobody.
template <class Result, class Call>
Result Boxed(Result failed, Call call)
{
    return Guarded<ShowXmlError>(failed, call);
}
template <class Result, class Call>
Result Quiet(Result failed, Call call)
{
    return Guarded<DescribeQuietly>(failed, call);
}

_variant_t ElementType()
{
    // createNode takes the node type as a variant, and the cast to long chooses the constructor
    // that makes an integer variant.
    return _variant_t(static_cast<long>(MSXML2::NODE_ELEMENT));
}

bool SameName(const _bstr_t& text, const char* name)
{
    // A null name counts as the empty string and so matches an element whose text is empty.
    return lstrcmpiA(static_cast<const char*>(text), name ? name : "") == 0;
}

// The walk GetGroup and FindChildXmlField share: from the first element
// called element under parent along its following siblings, the first
// whose child nameElement has the text name in any letter case. Component
// errors go to the caller.
IXMLDOMNodePtr FindNamed(const IXMLDOMNodePtr& parent, const char* element, const char* nameElement, const char* name)
{
    // The plain element name selects direct children of parent only. With no match item 0 is
    // empty, the loop does not run and the result is empty.
    IXMLDOMNodeListPtr candidates = parent->selectNodes(element);
    IXMLDOMNodePtr current = candidates->Getitem(0);
    while (current)
    {
        IXMLDOMNodePtr label = current->selectSingleNode(nameElement);
        if (label && SameName(label->Gettext(), name))
            return current;
        // The step goes to the next sibling of whatever name, not to the next entry of candidates.
        // After a GROUP named A, a sibling called OTHER with a matching GROUP_NAME child is
        // therefore returned too.
        current = current->GetnextSibling();
    }
    return {};
}
} // namespace

// ---- CXml

CXml::CXml() : m_ready(1)
{
    // COM has to be started on this thread before the document can be created.
    CoInitialize(nullptr);
    try
    {
        const HRESULT hr = m_document.CreateInstance(MSXML2::CLSID_DOMDocument60, nullptr,
                                                     CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER);
        // CreateInstance returns its failure as a code, so it needs its own box beside the catch
        // below. The pointer then stays empty, and it is this pointer, not m_ready, that Load,
        // LoadXML, Save and the root lookups test.
        if (hr != 0)
        {
            MessageBoxA(nullptr, Text(TEXT_XML_INIT_ERROR).c_str(), Text(TEXT_ERROR).c_str(), MB_OK | MB_ICONERROR);
            m_ready = 0;
        }
    }
    catch (const _com_error& error)
    {
        m_ready = 0;
        ShowXmlError(error);
    }
}

// Copying copies the counted pointer, not the tree: both objects then work on the same document,
// and a change made through one shows in the other.
CXml::CXml(const CXml& other) = default;
CXml& CXml::operator=(const CXml& other) = default;
CXml::~CXml() = default;

int CXml::CreateDoc(const char* name)
{
    return Boxed(0,
                 [&]
                 {
                     // A document takes a single top-level element, so a second call on the same
                     // document fails and gives 0. AppendChild by name and GetGroup look for ROOT,
                     // so a document meant for them must be created with that name.
                     IXMLDOMNodePtr element = m_document->createNode(ElementType(), name, "");
                     return m_document->appendChild(element) ? 1 : 0;
                 });
}

IXMLDOMNodePtr CXml::CreateNode(const char* name)
{
    // The new node belongs to the document but has no place in its tree; it is not saved until the
    // caller appends it.
    return Boxed(IXMLDOMNodePtr(), [&] { return m_document->createNode(ElementType(), name, ""); });
}

IXMLDOMNodePtr CXml::AppendChild(const char* name)
{
    return Boxed(IXMLDOMNodePtr(),
                 [&]
                 {
                     IXMLDOMNodePtr root = GetRootNode("ROOT");
                     IXMLDOMNodePtr element = m_document->createNode(ElementType(), name, "");
                     return root->appendChild(element);
                 });
}

IXMLDOMNodePtr CXml::AppendChild(IXMLDOMNodePtr parent, const char* name, const char* text)
{
    return Boxed(IXMLDOMNodePtr(),
                 [&]
                 {
                     IXMLDOMNodePtr element = m_document->createNode(ElementType(), name, "");
                     IXMLDOMNodePtr appended = parent->appendChild(element);
                     // The text is set through the DOM, so callers pass it unescaped: a value such
                     // as a<b needs no preparation and is escaped on saving.
                     appended->Puttext(text);
                     return appended;
                 });
}

IXMLDOMNodePtr CXml::AppendField(IXMLDOMNodePtr parent, const char* name, const char* value)
{
    return Boxed(IXMLDOMNodePtr(),
                 [&]() -> IXMLDOMNodePtr
                 {
                     // The inner AppendChild calls catch their own errors and show the box, so a
                     // failure arrives here as an empty pointer, and each result has to be tested.
                     // FIELD_NAME and VALUE are the children that FindChildXmlField and
                     // GetXmlFieldValue look for.
                     IXMLDOMNodePtr field = AppendChild(parent, "FIELD", "");
                     if (!field)
                         return {};
                     if (!AppendChild(field, "FIELD_NAME", name) || !AppendChild(field, "VALUE", value))
                         return {};
                     return field;
                 });
}

IXMLDOMNodePtr CXml::GetRootNode(const char* path)
{
    if (!m_document)
        return {};
    // The path is an XPath expression, so it can reach any node, not just the root. No match gives
    // an empty pointer without a box.
    return Boxed(IXMLDOMNodePtr(), [&] { return m_document->selectSingleNode(path); });
}

IXMLDOMNodeListPtr CXml::GetRootList(const char* path)
{
    if (!m_document)
        return {};
    return Boxed(IXMLDOMNodeListPtr(),
                 [&]
                 {
                     IXMLDOMNodePtr node = m_document->selectSingleNode(path);
                     // The list holds child nodes of every kind, comments included, so callers
                     // can't take each entry for an element.
                     return node->GetchildNodes();
                 });
}

IXMLDOMNodePtr CXml::GetGroup(const char* name)
{
    IXMLDOMNodePtr root = GetRootNode("ROOT");
    if (!root)
        return {};
    return Boxed(IXMLDOMNodePtr(), [&] { return FindNamed(root, "GROUP", "GROUP_NAME", name); });
}

int CXml::Load(const char* path)
{
    if (!m_document)
        return 0;
    return Boxed(0,
                 [&]
                 {
                     // A file that can't be read or parsed makes load return false instead of
                     // raising an error, so the box from Boxed would not appear for it.
                     if (m_document->load(_variant_t(path)) == VARIANT_TRUE)
                         return 1;
                     // A missing file is the caller's first run; one that
                     // is there is a damaged file the person is told of.
                     std::error_code missing;
                     // The form with an error code does not throw for a failed lookup; a
                     // filesystem error would pass straight through Boxed, which catches component
                     // errors only. The null test comes first because a path can't be built from
                     // null.
                     if (path != nullptr && std::filesystem::exists(path, missing))
                         ShowFileError(path, m_document->GetparseError());
                     return 0;
                 });
}

int CXml::LoadXML(const char* text)
{
    if (!m_document)
        return 0;
    // Malformed text gives 0 without a box, unlike a damaged file in Load.
    return Boxed(0, [&] { return m_document->loadXML(text) == VARIANT_TRUE ? 1 : 0; });
}

int CXml::Save(const char* path)
{
    if (!m_document)
        return 0;
    return Boxed(0,
                 [&]
                 {
                     // A failed save raises a component error, which Boxed shows and turns into 0,
                     // so reaching the next line means success.
                     m_document->save(_variant_t(path));
                     return 1;
                 });
}

int CXml::GetElementsByTagName(IXMLDOMNodeListPtr* /*list*/, char* /*name*/)
{
    return 1;
}

// ---- free functions

IXMLDOMNodePtr FindChildXmlField(IXMLDOMNodePtr parent, const char* name)
{
    // With two fields of the same name the first in document order is found; fields deeper in the
    // tree are not searched.
    return Quiet(IXMLDOMNodePtr(), [&] { return FindNamed(parent, "FIELD", "FIELD_NAME", name); });
}

_bstr_t GetXmlFieldValue(CXml* /*xml*/, IXMLDOMNodePtr field)
{
    return Quiet(_bstr_t(""),
                 [&]
                 {
                     IXMLDOMNodePtr value = field->selectSingleNode("VALUE");
                     // A field without a VALUE child and one whose VALUE is empty give the same
                     // empty string, so callers can't tell them apart.
                     return value ? value->Gettext() : _bstr_t("");
                 });
}

int SetXmlFieldValue(CXml* xml, IXMLDOMNodePtr field, const char* value)
{
    return Quiet(0,
                 [&]
                 {
                     // The document is needed only when VALUE is absent and a node must be
                     // created; an existing VALUE has its text replaced and xml may then be null.
                     IXMLDOMNodePtr child = field->selectSingleNode("VALUE");
                     if (!child)
                     {
                         // A failure in there has shown its own box; the field just stays
                         // without a value.
                         if (xml)
                             xml->AppendChild(field, "VALUE", value);
                     }
                     else
                     {
                         child->Puttext(value);
                     }
                     return 1;
                 });
}

_bstr_t GetAttribute(IXMLDOMNodePtr node, _bstr_t name)
{
    return Quiet(_bstr_t(""),
                 [&]
                 {
                     // The assignment asks the node for its element interface, which only element
                     // nodes have.
                     IXMLDOMElementPtr element = node;
                     IXMLDOMAttributePtr attribute = element->getAttributeNode(name);
                     // Absence is settled first, because getAttribute answers a missing attribute
                     // with a null variant, not with a string.
                     if (!attribute)
                         return _bstr_t("");
                     const _variant_t value = element->getAttribute(name);
                     // A string is copied into the result, so it outlives the local variant; other
                     // types go through the variant's own conversion.
                     if (value.vt == VT_BSTR)
                         return _bstr_t(value.bstrVal);
                     return static_cast<_bstr_t>(value);
                 });
}

// ---- CXmlNode

CXmlNode::CXmlNode() = default;
CXmlNode::CXmlNode(const CXmlNode& other) = default;
CXmlNode& CXmlNode::operator=(const CXmlNode& other) = default;
CXmlNode::~CXmlNode() = default;

IXMLDOMNodePtr CXmlNode::GetPointer()
{
    // The caller gets its own counted reference, so the node stays valid after this object is
    // gone.
    return m_node;
}

int CXmlNode::GetName(char* /*buffer*/, int /*size*/)
{
    return 1;
}

int CXmlNode::GetText(char* /*buffer*/, int /*size*/)
{
    return 1;
}

int CXmlNode::GetAttribute(char* /*name*/, char* /*buffer*/, int /*size*/)
{
    return 1;
}

int CXmlNode::SetText(const char* /*text*/)
{
    return 1;
}

int CXmlNode::GetChildByTagName(char* /*name*/, IXMLDOMNodePtr /*node*/)
{
    return 1;
}

int CXmlNode::GetChildsByTagName(char* /*name*/, IXMLDOMNodeListPtr /*list*/)
{
    return 1;
}

int CXmlNode::GetChilds(CXmlList* /*list*/)
{
    return 0;
}

int CXmlNode::GetSibling(CXmlNode* /*node*/)
{
    return 0;
}

// ---- CXmlList

CXmlList::CXmlList() = default;
CXmlList::CXmlList(const CXmlList& other) = default;
CXmlList& CXmlList::operator=(const CXmlList& other) = default;
CXmlList::~CXmlList() = default;

CXmlList::operator MSXML2::IXMLDOMNodeList**()
{
    // Gives out the address of the held pointer so that a DOM call can write its list straight
    // into this object; the address must not be kept longer than the object lives.
    return &m_list;
}

int CXmlList::GetItem(int /*index*/, IXMLDOMNodePtr* /*node*/)
{
    return 1;
}

int CXmlList::GetFirstItem(IXMLDOMNodePtr* /*node*/)
{
    return 1;
}

int CXmlList::GetNextItem(IXMLDOMNodePtr* /*node*/)
{
    return 1;
}

int CXmlList::Length()
{
    return 0;
}
