// The document object: creation, properties, node objects and the tree
// operations every node object forwards to.
#include "Document.h"

#include <libxml/parser.h>

#include <cstring>

#include "Errors.h"
#include "LibXml.h"
#include "NodeLists.h"
#include "NodeObjects.h"
#include "Text.h"

namespace msxml
{

namespace
{

// libxml2 keeps its text as UTF-8 in unsigned chars. The cast copies nothing, so the result is
// valid only as long as the text passed in.
const xmlChar* X(const char* text)
{
    return reinterpret_cast<const xmlChar*>(text);
}

const char* C(const xmlChar* text)
{
    return reinterpret_cast<const char*>(text);
}

// Where a node's tree ends upwards: the document for a node in the tree,
// else the root of the subtree it is in.
xmlNodePtr TopOf(xmlNodePtr node)
{
    // The climb reads parent links only, so it must run before a node is unlinked. An attribute
    // climbs through its element, and a node without a parent is its own top.
    while (node->parent != nullptr)
        node = node->parent;
    return node;
}

// Visits node and everything below it (the attributes of elements too, the
// insides of attributes not), depth first in document order, until visit
// answers true; answers whether it did.
template <class Visit>
bool AnyBelow(xmlNodePtr root, Visit visit)
{
    // The walk keeps no stack: it finds its way by the links of the node it stands on. A visitor
    // must therefore not unlink or free the node it is given; setting its fields is fine.
    xmlNodePtr node = root;
    while (node != nullptr)
    {
        if (visit(node))
            return true;
        if (node->type == XML_ELEMENT_NODE)
            for (xmlAttrPtr attribute = node->properties; attribute != nullptr; attribute = attribute->next)
                if (visit(reinterpret_cast<xmlNodePtr>(attribute)))
                    return true;
        // The test keeps the walk out of the text under attributes and the children of entity
        // references, which belong to the entity's declaration and not to this tree.
        if (Document::ShowsChildren(node) && node->children != nullptr)
        {
            node = node->children;
            continue;
        }
        // Climbs until a node has a following sibling, but not past root, so the siblings of root
        // are never visited. For a root with children b and c, where b holds d, the order is root,
        // b, d, c; after d the climb stops at b and goes on to c.
        while (node != root && node->next == nullptr)
            node = node->parent;
        if (node == root)
            break;
        node = node->next;
    }
    return false;
}

std::u16string Quoted(BSTR name)
{
    std::u16string quoted(1, u'\'');
    quoted.append(View(name));
    quoted += u'\'';
    return quoted;
}

HRESULT GetFlag(VARIANT_BOOL flag, VARIANT_BOOL* out)
{
    if (out == nullptr)
        return NoOutput();
    *out = flag;
    return S_OK;
}

HRESULT PutFlag(VARIANT_BOOL& flag, VARIANT_BOOL value)
{
    // Any value but zero is stored as VARIANT_TRUE, so a caller who passes 1 reads back -1.
    flag = value != VARIANT_FALSE ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

// A name an element, attribute or processing instruction may have: an XML
// name (a qualified one when qualified is set) without a NUL inside.
bool ValidName(const std::string& name, bool qualified)
{
    // libxml2 reads a name up to its first NUL. A name of three characters with a NUL in the
    // middle has size 3 but length 1, and would otherwise be checked and used as its first
    // character only.
    if (name.empty() || std::strlen(name.c_str()) != name.size())
        return false;
    // Both calls answer 0 for a valid name, and the 0 passed in forbids blanks around it. A plain
    // XML name may hold colons anywhere, so "a:b:c" passes unqualified, while a qualified name may
    // have one colon with a name on either side.
    return (qualified ? xmlValidateQName(X(name.c_str()), 0) : xmlValidateName(X(name.c_str()), 0)) == 0;
}

HRESULT InvalidName(BSTR name)
{
    return Fail(E_FAIL, Quoted(name) + u" is not a valid XML name.");
}

HRESULT ValueAsText(const VARIANT& value, std::string& text)
{
    VARIANT converted;
    VariantInit(&converted);
    // Goes through a copy, so the caller's VARIANT keeps its type. A value that has no conversion
    // to a string is refused here.
    if (FAILED(VariantChangeType(&converted, &value, 0, VT_BSTR)))
        return Fail(E_INVALIDARG, "The value cannot be written as text.");
    // The view points into the converted string, so the check and the conversion to UTF-8 must
    // both come before VariantClear.
    const std::u16string_view view = View(converted.bstrVal);
    const bool ok = IsXmlText(view);
    text = Utf16ToUtf8(view);
    VariantClear(&converted);
    // By now text has been filled even for a refused value. Callers must look at the result before
    // they use it.
    if (!ok)
        return Fail(E_INVALIDARG, "The text holds a character that XML cannot carry.");
    return S_OK;
}

} // namespace

NodeAccess* AccessOf(IUnknown* object)
{
    // A cast across the class hierarchy, checked at run time: an object of another library that
    // implements the same interfaces gives null, which NodeOf and InsertBefore turn into an error.
    return object != nullptr ? dynamic_cast<NodeAccess*>(object) : nullptr;
}

// ------------------------------------------------------------- lifecycle

Document* Document::Create()
{
    // Must come before the first libxml2 call that makes a document.
    InitLibXml();
    xmlDocPtr doc = xmlNewDoc(X("1.0"));
    if (doc == nullptr)
        return nullptr;
    // The new object owns doc from here on and frees it in its destructor. The caller receives the
    // first reference and has to release it.
    return new Document(doc);
}

Document::Document(xmlDocPtr doc) : doc_(doc)
{
}

Document::~Document()
{
    // Detached subtrees hang on no parent, so xmlFreeDoc does not reach them. They go first
    // because their names may lie in the dictionary of the document and their namespaces in its
    // list, both of which end with doc_.
    for (xmlNodePtr root : detached_)
        xmlFreeNode(root);
    xmlFreeDoc(doc_);
}

MSXML2::IXMLDOMNode* Document::Wrap(xmlNodePtr node)
{
    // The document is the node object for its own xmlDoc, so no second object is made for it. On
    // this path as on the others the caller gets a reference that it must hand on or release.
    if (node == XmlNode())
    {
        AddRef();
        return this;
    }
    // The mark in _private leads back to the object that already stands for the node. Asking twice
    // for one node thus gives the same pointer, and callers can compare nodes by it.
    if (node->_private != nullptr)
    {
        MSXML2::IXMLDOMNode* object = static_cast<NodeAccess*>(node->_private)->AsNode();
        object->AddRef();
        return object;
    }
    switch (node->type)
    {
    case XML_ELEMENT_NODE:
        return new ElementObject(*this, node);
    case XML_ATTRIBUTE_NODE:
        return new AttributeObject(*this, node);
    default:
        return new PlainNodeObject(*this, node);
    }
}

void Document::ForgetObject(xmlNodePtr node)
{
    // The mark has to go before the collection below, which would otherwise still find it and keep
    // the subtree.
    node->_private = nullptr;
    xmlNodePtr top = TopOf(node);
    // Nodes in the document's own tree live as long as the document, with or without objects. Only
    // a detached subtree can become unused when an object goes.
    if (top != XmlNode())
        CollectIfUnused(top);
}

void Document::CollectIfUnused(xmlNodePtr root)
{
    // Only roots listed in detached_ are owned one by one. Anything else belongs to a larger tree
    // and must not be freed here.
    if (detached_.count(root) == 0)
        return;
    // One object anywhere in the subtree keeps all of it, since parent and sibling links lead from
    // that node to the rest.
    if (AnyBelow(root, [](xmlNodePtr node) { return node->_private != nullptr; }))
        return;
    // The entry goes together with the subtree; if it stayed, the destructor would free the same
    // root again.
    detached_.erase(root);
    xmlFreeNode(root);
}

bool Document::ShowsChildren(xmlNodePtr node)
{
    // libxml2 stores the value of an attribute as text children. They are reached as its value,
    // not as nodes, so attributes count as childless here.
    return node->type == XML_ELEMENT_NODE || node->type == XML_DOCUMENT_NODE;
}

std::string Document::QualifiedName(xmlNodePtr node)
{
    std::string name = node->name != nullptr ? C(node->name) : "";
    xmlNsPtr ns = nullptr;
    if (node->type == XML_ELEMENT_NODE)
        ns = node->ns;
    else if (node->type == XML_ATTRIBUTE_NODE)
        ns = reinterpret_cast<xmlAttrPtr>(node)->ns;
    // A node with local name "b" and prefix "a" gives "a:b". An attribute made without a namespace
    // under the name "a:b" has the colon in its own name and gives the same result, so
    // FindAttribute finds both kinds alike.
    if (ns != nullptr && ns->prefix != nullptr)
        return std::string(C(ns->prefix)) + ":" + name;
    return name;
}

// ------------------------------------------------------------ properties

HRESULT Document::get_async(VARIANT_BOOL* async)
{
    return GetFlag(async_, async);
}

HRESULT Document::put_async(VARIANT_BOOL async)
{
    return PutFlag(async_, async);
}

HRESULT Document::get_validateOnParse(VARIANT_BOOL* validate)
{
    return GetFlag(validateOnParse_, validate);
}

HRESULT Document::put_validateOnParse(VARIANT_BOOL validate)
{
    return PutFlag(validateOnParse_, validate);
}

HRESULT Document::get_preserveWhiteSpace(VARIANT_BOOL* preserve)
{
    return GetFlag(preserveWhiteSpace_, preserve);
}

HRESULT Document::put_preserveWhiteSpace(VARIANT_BOOL preserve)
{
    return PutFlag(preserveWhiteSpace_, preserve);
}

HRESULT Document::raw_setProperty(BSTR name, VARIANT value)
{
    // XPath is the one language in use, so setting it succeeds without storing anything, and
    // raw_getProperty can answer with a constant.
    if (View(name) != u"SelectionLanguage")
        return Fail(E_INVALIDARG, std::u16string(u"Unknown property ") + Quoted(name) + u".");
    if (value.vt != VT_BSTR || View(value.bstrVal) != u"XPath")
        return Fail(E_FAIL, "The only selection language is XPath.");
    return S_OK;
}

HRESULT Document::raw_getProperty(BSTR name, VARIANT* value)
{
    if (value == nullptr)
        return NoOutput();
    VariantInit(value);
    if (View(name) != u"SelectionLanguage")
        return Fail(E_INVALIDARG, std::u16string(u"Unknown property ") + Quoted(name) + u".");
    // The type is set only after the string exists. On failure the caller is left with VT_EMPTY
    // and not with a VT_BSTR that points nowhere.
    value->bstrVal = NewBstr(u"XPath");
    if (value->bstrVal == nullptr)
        return OutOfMemory();
    value->vt = VT_BSTR;
    return S_OK;
}

// --------------------------------------------------------- making nodes

HRESULT Document::NewNode(MSXML2::DOMNodeType type, BSTR name, BSTR namespaceURI, xmlNodePtr& node)
{
    node = nullptr;
    const std::string qualified = BstrToUtf8(name);
    const std::string uri = BstrToUtf8(namespaceURI);
    const bool named =
        type == MSXML2::NODE_ELEMENT || type == MSXML2::NODE_ATTRIBUTE || type == MSXML2::NODE_PROCESSING_INSTRUCTION;
    // Text, CDATA and comment nodes ignore the name, so it is checked only for the other three
    // types. The qualified rule applies just when a namespace is given.
    if (named && !ValidName(qualified, !uri.empty()))
        return InvalidName(name);
    std::string prefix;
    std::string local = qualified;
    // With a namespace, "a:b" becomes prefix "a" and local name "b". Without one nothing is split,
    // and "a:b" stays the whole name of the node.
    if (!uri.empty())
    {
        const std::size_t colon = qualified.find(':');
        if (colon != std::string::npos)
        {
            prefix = qualified.substr(0, colon);
            local = qualified.substr(colon + 1);
        }
    }
    switch (type)
    {
    case MSXML2::NODE_ELEMENT:
        node = xmlNewDocNode(doc_, nullptr, X(local.c_str()), nullptr);
        // An element can carry its own declaration, so the namespace is declared on the new node
        // itself. An empty prefix is passed as null, which declares the default namespace.
        if (node != nullptr && !uri.empty())
            xmlSetNs(node, xmlNewNs(node, X(uri.c_str()), prefix.empty() ? nullptr : X(prefix.c_str())));
        break;
    case MSXML2::NODE_ATTRIBUTE:
    {
        xmlAttrPtr attribute = xmlNewDocProp(doc_, X(local.c_str()), nullptr);
        // An attribute has no place for a declaration and no element yet, so its namespace comes
        // from the list the document keeps. Reconcile moves it to a declaration in the tree once
        // the attribute is set on an element.
        if (attribute != nullptr && !uri.empty())
            attribute->ns = KeepNamespace(X(uri.c_str()), prefix.empty() ? nullptr : X(prefix.c_str()));
        node = reinterpret_cast<xmlNodePtr>(attribute);
        break;
    }
    case MSXML2::NODE_TEXT:
        node = xmlNewDocText(doc_, X(""));
        break;
    case MSXML2::NODE_CDATA_SECTION:
        node = xmlNewCDataBlock(doc_, X(""), 0);
        break;
    case MSXML2::NODE_COMMENT:
        node = xmlNewDocComment(doc_, X(""));
        break;
    case MSXML2::NODE_PROCESSING_INSTRUCTION:
        // The comparison ignores case, so "XML" and "Xml" are refused too.
        if (xmlStrcasecmp(X(qualified.c_str()), X("xml")) == 0)
            return Fail(E_FAIL, "The target 'xml' is reserved for the XML declaration.");
        node = xmlNewDocPI(doc_, X(qualified.c_str()), nullptr);
        break;
    default:
        return Fail(E_INVALIDARG, "Nodes of this type cannot be made here.");
    }
    if (node == nullptr)
        return OutOfMemory();
    // Until it is placed, a new node is a root of its own and owned through this set. Place and
    // SetAttributeNode take it out again.
    detached_.insert(node);
    return S_OK;
}

template <class I>
HRESULT Document::Make(MSXML2::DOMNodeType type, BSTR name, BSTR namespaceURI, I** out)
{
    if (out == nullptr)
        return NoOutput();
    *out = nullptr;
    xmlNodePtr node = nullptr;
    const HRESULT hr = NewNode(type, name, namespaceURI, node);
    if (FAILED(hr))
        return hr;
    return WrapAs(node, out);
}

HRESULT Document::raw_createNode(VARIANT type, BSTR name, BSTR namespaceURI, MSXML2::IXMLDOMNode** out)
{
    // Stays in force when a string matches no name or a value does not convert to a number;
    // NewNode then refuses the type. Strings are matched exactly, so "Element" and "1" are both
    // refused.
    long kind = MSXML2::NODE_INVALID;
    if (type.vt == VT_BSTR)
    {
        static const struct
        {
            const char16_t* name;
            MSXML2::DOMNodeType type;
        } kNames[] = {
            {u"element", MSXML2::NODE_ELEMENT}, {u"attribute", MSXML2::NODE_ATTRIBUTE},
            {u"text", MSXML2::NODE_TEXT},       {u"cdatasection", MSXML2::NODE_CDATA_SECTION},
            {u"comment", MSXML2::NODE_COMMENT}, {u"processinginstruction", MSXML2::NODE_PROCESSING_INSTRUCTION},
        };
        for (const auto& entry : kNames)
            if (View(type.bstrVal) == entry.name)
                kind = entry.type;
    }
    else
    {
        VARIANT number;
        VariantInit(&number);
        // Accepts any type of number the caller's language passes, as long as it converts to a
        // 32-bit integer.
        if (SUCCEEDED(VariantChangeType(&number, &type, 0, VT_I4)))
            kind = number.lVal;
    }
    return Make(static_cast<MSXML2::DOMNodeType>(kind), name, namespaceURI, out);
}

HRESULT Document::raw_createElement(BSTR tagName, MSXML2::IXMLDOMElement** element)
{
    return Make(MSXML2::NODE_ELEMENT, tagName, nullptr, element);
}

HRESULT Document::raw_createAttribute(BSTR name, MSXML2::IXMLDOMAttribute** attribute)
{
    return Make(MSXML2::NODE_ATTRIBUTE, name, nullptr, attribute);
}

HRESULT Document::get_documentElement(MSXML2::IXMLDOMElement** element)
{
    if (element == nullptr)
        return NoOutput();
    *element = nullptr;
    xmlNodePtr root = xmlDocGetRootElement(doc_);
    // A document without a root element is no error: the caller gets null and S_FALSE, as for a
    // missing relative in Related.
    if (root == nullptr)
        return S_FALSE;
    return WrapAs(root, element);
}

// ------------------------------------------------------------ namespaces

xmlNsPtr Document::XmlNamespace()
{
    // For the prefix "xml" libxml2 answers with the head of the document's own namespace list and
    // creates it when needed. KeepNamespace relies on this to get at the list.
    return xmlSearchNs(doc_, XmlNode(), X("xml"));
}

xmlNsPtr Document::KeepNamespace(const xmlChar* href, const xmlChar* prefix)
{
    xmlNsPtr last = XmlNamespace();
    if (last == nullptr)
        return nullptr;
    // The list is searched first, so the same pair of URI and prefix is kept once however often it
    // is asked for. last trails one step behind and ends on the final entry.
    for (xmlNsPtr ns = last; ns != nullptr; last = ns, ns = ns->next)
        if (xmlStrEqual(ns->href, href) && xmlStrEqual(ns->prefix, prefix))
            return ns;
    // Made without an element and appended at the end, so the xml namespace stays at the head.
    // xmlFreeDoc frees the list, which keeps these namespaces valid for as long as the document's
    // nodes.
    xmlNsPtr kept = xmlNewNs(nullptr, href, prefix);
    if (kept != nullptr)
        last->next = kept;
    return kept;
}

bool Document::InScope(xmlNodePtr holder, xmlNsPtr ns)
{
    // Namespaces are compared by pointer in this method, not by URI. The question is whether this
    // very declaration sits on an element above the holder, and so lives as long as the holder's
    // place in the tree.
    if (ns == XmlNamespace())
        return true;
    if (holder == nullptr)
    {
        // A detached attribute: only the namespaces the document keeps.
        for (xmlNsPtr kept = XmlNamespace(); kept != nullptr; kept = kept->next)
            if (kept == ns)
                return true;
        return false;
    }
    // A namespace from the document's kept list does not count as in scope for an element. Rehome
    // therefore looks for a real declaration as soon as there is an element to hold one.
    for (xmlNodePtr element = holder; element != nullptr && element->type == XML_ELEMENT_NODE;
         element = element->parent)
        for (xmlNsPtr declared = element->nsDef; declared != nullptr; declared = declared->next)
            if (declared == ns)
                return true;
    return false;
}

xmlNsPtr Document::Rehome(xmlNodePtr holder, xmlNsPtr ns)
{
    if (ns == nullptr || InScope(holder, ns))
        return ns;
    if (xmlStrEqual(ns->prefix, X("xml")))
        return XmlNamespace();
    // Without an element there is nowhere to declare anything, so a detached attribute falls back
    // on the kept list.
    if (holder == nullptr)
        return KeepNamespace(ns->href, ns->prefix);
    // Looks for a declaration of the same prefix that reaches the holder. If a node with prefix
    // "a" and URI "u" moves below an element that already declares xmlns:a="u", it takes over that
    // declaration and no second one is added.
    xmlNsPtr found = xmlSearchNs(doc_, holder, ns->prefix);
    if (found != nullptr && xmlStrEqual(found->href, ns->href))
        return found;
    // The prefix is free at this point, or was found only through the ns of an ancestor that does
    // not have its declaration in scope, so the holder may declare it itself.
    if (found == nullptr || !InScope(holder, found))
    {
        if (xmlNsPtr declared = xmlNewNs(holder, ns->href, ns->prefix))
            return declared;
    }
    return KeepNamespace(ns->href, ns->prefix);
}

void Document::Reconcile(xmlNodePtr root)
{
    // Nodes point at namespaces that belong to the element declaring them. After a move that
    // element may be elsewhere or about to be freed, so each pointer is renewed. Elements come
    // before their attributes and children, so a declaration added to an element is found again by
    // those below it.
    AnyBelow(root,
             [this](xmlNodePtr node)
             {
                 if (node->type == XML_ELEMENT_NODE)
                     node->ns = Rehome(node, node->ns);
                 else if (node->type == XML_ATTRIBUTE_NODE)
                 {
                     // The holder of an attribute is its element, or null while it is detached,
                     // the case InScope and Rehome treat apart.
                     auto* attribute = reinterpret_cast<xmlAttrPtr>(node);
                     attribute->ns = Rehome(attribute->parent, attribute->ns);
                 }
                 return false;
             });
}

// ---------------------------------------------------------- tree surgery

HRESULT Document::NodeOf(MSXML2::IXMLDOMNode* object, xmlNodePtr& node)
{
    node = nullptr;
    if (object == nullptr)
        return Fail(E_INVALIDARG, "The node argument is null.");
    NodeAccess* access = AccessOf(object);
    if (access == nullptr)
        return Fail(E_INVALIDARG, "The node does not come from a document of this library.");
    // Nodes share the dictionary, the namespace list and the detached set of their document, so
    // one from another document cannot be linked in here.
    if (&access->Owner() != this)
        return Fail(E_INVALIDARG, "The node belongs to another document.");
    node = access->XmlNode();
    return S_OK;
}

HRESULT Document::CheckInsert(xmlNodePtr parent, xmlNodePtr child, xmlNodePtr replaced)
{
    // This method only looks and changes nothing. Callers run it before Place, so a refused call
    // leaves the tree as it was.
    if (!ShowsChildren(parent))
        return Fail(E_FAIL, "This node cannot hold children.");
    switch (child->type)
    {
    case XML_ELEMENT_NODE:
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_COMMENT_NODE:
    case XML_PI_NODE:
        break;
    default:
        return Fail(E_FAIL, "A node of this type cannot be placed as a child.");
    }
    // The climb starts at parent itself, so placing a node into itself is refused as well as
    // placing it into a descendant. Either would close the parent links into a ring.
    for (xmlNodePtr up = parent; up != nullptr; up = up->parent)
        if (up == child)
            return Fail(E_FAIL, "A node cannot be placed inside itself.");
    if (parent == XmlNode())
    {
        if (child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE)
            return Fail(E_FAIL, "Text cannot stand outside the document element.");
        if (child->type == XML_ELEMENT_NODE)
        {
            xmlNodePtr root = xmlDocGetRootElement(doc_);
            // Moving the present root within the document is allowed, and so is adding an element
            // while the root is the one being replaced. ReplaceChild passes that node;
            // InsertBefore passes null.
            if (root != nullptr && root != child && root != replaced)
                return Fail(E_FAIL, "Only one top level element is allowed in an XML document.");
        }
    }
    return S_OK;
}

void Document::Link(xmlNodePtr parent, xmlNodePtr child, xmlNodePtr before)
{
    // By hand: libxml2's own calls merge neighbouring text nodes, freeing
    // one that a node object may stand for.
    child->parent = parent;
    // child must already be free of its old place and before must be a child of parent. The first
    // and last links of parent are kept in step by hand: without a neighbour on the left, child
    // becomes the first; without before, the last.
    if (before != nullptr)
    {
        child->next = before;
        child->prev = before->prev;
        if (before->prev != nullptr)
            before->prev->next = child;
        else
            parent->children = child;
        before->prev = child;
    }
    else
    {
        child->next = nullptr;
        child->prev = parent->last;
        if (parent->last != nullptr)
            parent->last->next = child;
        else
            parent->children = child;
        parent->last = child;
    }
}

void Document::Place(xmlNodePtr parent, xmlNodePtr child, xmlNodePtr before)
{
    // Read before unlinking, since afterwards the parent links no longer lead to the old tree.
    xmlNodePtr oldTop = TopOf(child);
    // Ownership passes from the set to the new parent. If the entry stayed, the subtree would be
    // freed both with the set and with the tree.
    const bool wasDetached = detached_.erase(child) != 0;
    if (!wasDetached && child->parent != nullptr)
        xmlUnlinkNode(child);
    Link(parent, child, before);
    // Needs the new parent links to find declarations, hence after Link. It also has to precede
    // the collection below, which may free the element whose namespace the child still pointed to.
    Reconcile(child);
    ++generation_;
    // Taking a node out of a detached subtree may take away the last object in it, and no later
    // ForgetObject would then come to free what is left.
    if (!wasDetached && oldTop != XmlNode() && oldTop != child)
        CollectIfUnused(oldTop);
}

void Document::Detach(xmlNodePtr node)
{
    if (node->parent != nullptr)
        xmlUnlinkNode(node);
    detached_.insert(node);
    // With the ancestors gone, their declarations no longer count. If b is cut out of <r
    // xmlns:a="u"><a:b/></r>, its namespace still belongs to r, so Rehome declares xmlns:a="u" on
    // b itself.
    Reconcile(node);
    ++generation_;
    // Frees the node at once when nothing in it has an object. A caller that needs the node
    // afterwards must wrap it before calling Detach.
    CollectIfUnused(node);
}

// ------------------------------------------------------ node operations

HRESULT Document::NodeName(xmlNodePtr node, BSTR* name)
{
    if (name == nullptr)
        return NoOutput();
    std::string text;
    switch (node->type)
    {
    case XML_ELEMENT_NODE:
    case XML_ATTRIBUTE_NODE:
        text = QualifiedName(node);
        break;
    case XML_TEXT_NODE:
        text = "#text";
        break;
    case XML_CDATA_SECTION_NODE:
        text = "#cdata-section";
        break;
    case XML_COMMENT_NODE:
        text = "#comment";
        break;
    case XML_DOCUMENT_NODE:
        text = "#document";
        break;
    case XML_DOCUMENT_FRAG_NODE:
        text = "#document-fragment";
        break;
    // A processing instruction ends up here: libxml2 keeps its target as the name of the node.
    default:
        text = node->name != nullptr ? C(node->name) : "";
        break;
    }
    *name = NewBstrFromUtf8(text);
    return *name != nullptr ? S_OK : OutOfMemory();
}

HRESULT Document::NodeType(xmlNodePtr node, MSXML2::DOMNodeType* type)
{
    if (type == nullptr)
        return NoOutput();
    switch (node->type)
    {
    case XML_ELEMENT_NODE:
        *type = MSXML2::NODE_ELEMENT;
        break;
    case XML_ATTRIBUTE_NODE:
        *type = MSXML2::NODE_ATTRIBUTE;
        break;
    case XML_TEXT_NODE:
        *type = MSXML2::NODE_TEXT;
        break;
    case XML_CDATA_SECTION_NODE:
        *type = MSXML2::NODE_CDATA_SECTION;
        break;
    case XML_ENTITY_REF_NODE:
        *type = MSXML2::NODE_ENTITY_REFERENCE;
        break;
    case XML_PI_NODE:
        *type = MSXML2::NODE_PROCESSING_INSTRUCTION;
        break;
    case XML_COMMENT_NODE:
        *type = MSXML2::NODE_COMMENT;
        break;
    case XML_DOCUMENT_NODE:
        *type = MSXML2::NODE_DOCUMENT;
        break;
    case XML_DOCUMENT_FRAG_NODE:
        *type = MSXML2::NODE_DOCUMENT_FRAGMENT;
        break;
    // Kinds without a counterpart among the cases above, such as a DTD, report NODE_INVALID, and
    // the call still succeeds.
    default:
        *type = MSXML2::NODE_INVALID;
        break;
    }
    return S_OK;
}

HRESULT Document::Related(xmlNodePtr node, Relative which, MSXML2::IXMLDOMNode** out)
{
    if (out == nullptr)
        return NoOutput();
    *out = nullptr;
    xmlNodePtr found = nullptr;
    // libxml2 links an attribute to its element as parent and to the other attributes as siblings.
    // Those links are not shown: an attribute answers null and S_FALSE for parent and siblings.
    const bool attribute = node->type == XML_ATTRIBUTE_NODE;
    switch (which)
    {
    case Relative::Parent:
        found = attribute ? nullptr : node->parent;
        break;
    case Relative::FirstChild:
        found = ShowsChildren(node) ? node->children : nullptr;
        break;
    case Relative::LastChild:
        found = ShowsChildren(node) ? node->last : nullptr;
        break;
    case Relative::PreviousSibling:
        found = attribute || node == XmlNode() ? nullptr : node->prev;
        break;
    case Relative::NextSibling:
        found = attribute || node == XmlNode() ? nullptr : node->next;
        break;
    }
    if (found == nullptr)
        return S_FALSE;
    *out = Wrap(found);
    return S_OK;
}

HRESULT Document::ChildNodes(xmlNodePtr node, MSXML2::IXMLDOMNodeList** out)
{
    // The list receives the node's object with the reference Wrap took for it, as well as the bare
    // node.
    if (out == nullptr)
        return NoOutput();
    *out = new ChildNodeList(*this, Wrap(node), node);
    return S_OK;
}

HRESULT Document::Attributes(xmlNodePtr node, MSXML2::IXMLDOMNamedNodeMap** out)
{
    if (out == nullptr)
        return NoOutput();
    *out = nullptr;
    // Only elements have a map; other nodes give null and S_FALSE. An element without attributes
    // still gets a map.
    if (node->type != XML_ELEMENT_NODE)
        return S_FALSE;
    *out = new AttributeMap(*this, Wrap(node), node);
    return S_OK;
}

HRESULT Document::InsertBefore(xmlNodePtr parent, MSXML2::IXMLDOMNode* newChild, const VARIANT& refChild,
                               MSXML2::IXMLDOMNode** out)
{
    if (out != nullptr)
        *out = nullptr;
    xmlNodePtr child = nullptr;
    HRESULT hr = NodeOf(newChild, child);
    if (FAILED(hr))
        return hr;
    xmlNodePtr before = nullptr;
    // A null pointer, VT_EMPTY and VT_NULL all leave before null, which means the child is
    // appended at the end.
    if (refChild.vt == VT_UNKNOWN && refChild.punkVal != nullptr)
    {
        NodeAccess* access = AccessOf(refChild.punkVal);
        // Attributes need their own test: the parent of an attribute is its element, so it would
        // pass as a child by the parent test alone.
        if (access == nullptr || &access->Owner() != this || access->XmlNode()->type == XML_ATTRIBUTE_NODE ||
            access->XmlNode()->parent != parent)
            return Fail(E_INVALIDARG, "The reference node is not a child of this node.");
        before = access->XmlNode();
    }
    else if (refChild.vt != VT_EMPTY && refChild.vt != VT_NULL && refChild.vt != VT_UNKNOWN)
        return Fail(E_INVALIDARG, "The reference node argument is not a node.");
    hr = CheckInsert(parent, child, nullptr);
    if (FAILED(hr))
        return hr;
    // Inserting a node before itself changes nothing. Place would unlink it and then link it to
    // itself.
    if (child != before)
        Place(parent, child, before);
    if (out != nullptr)
        *out = Wrap(child);
    return S_OK;
}

HRESULT Document::ReplaceChild(xmlNodePtr parent, MSXML2::IXMLDOMNode* newChild, MSXML2::IXMLDOMNode* oldChild,
                               MSXML2::IXMLDOMNode** out)
{
    if (out != nullptr)
        *out = nullptr;
    xmlNodePtr child = nullptr;
    xmlNodePtr old = nullptr;
    HRESULT hr = NodeOf(newChild, child);
    if (SUCCEEDED(hr))
        hr = NodeOf(oldChild, old);
    if (FAILED(hr))
        return hr;
    if (old->type == XML_ATTRIBUTE_NODE || old->parent != parent)
        return Fail(E_INVALIDARG, "The node to replace is not a child of this node.");
    if (child != old)
    {
        // Passes old along so that a new document element is not refused because of the one it
        // replaces.
        hr = CheckInsert(parent, child, old);
        if (FAILED(hr))
            return hr;
        // The new node goes in front of the old one, which marks the position until it is detached
        // below.
        Place(parent, child, old);
    }
    // The reference must be taken before Detach, which frees a node that has no object. It is then
    // handed to the caller or released, and with the last release the old subtree goes as well.
    MSXML2::IXMLDOMNode* replaced = Wrap(old);
    if (child != old)
        Detach(old);
    if (out != nullptr)
        *out = replaced;
    else
        replaced->Release();
    return S_OK;
}

HRESULT Document::RemoveChild(xmlNodePtr parent, MSXML2::IXMLDOMNode* child, MSXML2::IXMLDOMNode** out)
{
    if (out != nullptr)
        *out = nullptr;
    xmlNodePtr node = nullptr;
    const HRESULT hr = NodeOf(child, node);
    if (FAILED(hr))
        return hr;
    if (node->type == XML_ATTRIBUTE_NODE || node->parent != parent)
        return Fail(E_INVALIDARG, "The node to remove is not a child of this node.");
    // Wrapped first for the same reason as in ReplaceChild: the object carries the node through
    // Detach, even if the caller does not want it back.
    MSXML2::IXMLDOMNode* removed = Wrap(node);
    Detach(node);
    if (out != nullptr)
        *out = removed;
    else
        removed->Release();
    return S_OK;
}

HRESULT Document::CloneNode(xmlNodePtr node, VARIANT_BOOL deep, MSXML2::IXMLDOMNode** out)
{
    if (out == nullptr)
        return NoOutput();
    *out = nullptr;
    // A mark in a copy would make Wrap answer with the object of some other node and would keep
    // the copy from being collected, so the marks are cleared before the copy is used.
    const auto clearMarks = [](xmlNodePtr copy)
    {
        copy->_private = nullptr;
        AnyBelow(copy,
                 [](xmlNodePtr below)
                 {
                     below->_private = nullptr;
                     return false;
                 });
    };
    if (node == XmlNode())
    {
        // A copied document gets its own xmlDoc and its own object, with the settings carried over
        // by hand. A shallow copy has no children.
        xmlDocPtr copy = xmlCopyDoc(doc_, deep != VARIANT_FALSE ? 1 : 0);
        if (copy == nullptr)
            return OutOfMemory();
        clearMarks(reinterpret_cast<xmlNodePtr>(copy));
        auto* document = new Document(copy);
        document->async_ = async_;
        document->validateOnParse_ = validateOnParse_;
        document->preserveWhiteSpace_ = preserveWhiteSpace_;
        document->hasDeclaration_ = hasDeclaration_;
        document->declaredEncoding_ = declaredEncoding_;
        *out = document;
        return S_OK;
    }
    // In the call for nodes other than attributes, 2 copies an element with its attributes and
    // declarations but without children, and 1 copies everything. Other kinds always get 1, so
    // deep matters for elements only.
    xmlNodePtr copy = nullptr;
    if (node->type == XML_ATTRIBUTE_NODE)
    {
        auto* source = reinterpret_cast<xmlAttrPtr>(node);
        xmlAttrPtr attribute = xmlCopyProp(nullptr, source);
        // Copied without a target element, the attribute has no scope to take a namespace from, so
        // it is given one from the kept list.
        if (attribute != nullptr && source->ns != nullptr)
            attribute->ns = KeepNamespace(source->ns->href, source->ns->prefix);
        copy = reinterpret_cast<xmlNodePtr>(attribute);
    }
    else
        copy = xmlDocCopyNode(node, doc_, node->type == XML_ELEMENT_NODE && deep == VARIANT_FALSE ? 2 : 1);
    if (copy == nullptr)
        return OutOfMemory();
    clearMarks(copy);
    // The copy is a new root without a parent. It is owned by the set and gets its namespaces
    // settled before an object is handed out.
    detached_.insert(copy);
    Reconcile(copy);
    *out = Wrap(copy);
    return S_OK;
}

HRESULT Document::GetText(xmlNodePtr node, BSTR* text)
{
    if (text == nullptr)
        return NoOutput();
    // Joins all text below the node, so an element answers with the text of its descendants too.
    // The result belongs to the caller and is freed once the BSTR is made, whether or not that
    // succeeded.
    xmlChar* content = xmlNodeGetContent(node);
    *text = NewBstrFromUtf8(content != nullptr ? C(content) : "");
    xmlFree(content);
    return *text != nullptr ? S_OK : OutOfMemory();
}

HRESULT Document::PutText(xmlNodePtr node, BSTR text)
{
    const std::u16string_view view = View(text);
    if (!IsXmlText(view))
        return Fail(E_INVALIDARG, "The text holds a character that XML cannot carry.");
    const std::string utf8 = Utf16ToUtf8(view);
    switch (node->type)
    {
    case XML_ELEMENT_NODE:
    {
        // Children are detached, not freed outright: one that has an object lives on as a subtree
        // of its own, the others are freed by Detach. Each round removes the first child, so the
        // loop ends.
        while (node->children != nullptr)
            Detach(node->children);
        // Empty text leaves the element without children instead of with an empty text node.
        if (!utf8.empty())
        {
            // The text is taken as it stands, so "a&amp;b" is stored as those seven characters and
            // not read as an entity.
            xmlNodePtr textNode = xmlNewDocTextLen(doc_, X(utf8.c_str()), static_cast<int>(utf8.size()));
            if (textNode == nullptr)
                return OutOfMemory();
            Link(node, textNode, nullptr);
        }
        break;
    }
    case XML_ATTRIBUTE_NODE:
        SetAttributeText(reinterpret_cast<xmlAttrPtr>(node), utf8);
        break;
    case XML_COMMENT_NODE:
        // XML ends a comment with "-->" and allows no "--" before that. "a--b" and "a-" are
        // refused, "a-b" is accepted.
        if (utf8.find("--") != std::string::npos || (!utf8.empty() && utf8.back() == '-'))
            return Fail(E_INVALIDARG, "A comment cannot hold \"--\" or end with \"-\".");
        xmlNodeSetContent(node, X(utf8.c_str()));
        break;
    case XML_PI_NODE:
        // The first "?>" would end the instruction when the document is read again.
        if (utf8.find("?>") != std::string::npos)
            return Fail(E_INVALIDARG, "A processing instruction cannot hold \"?>\".");
        xmlNodeSetContent(node, X(utf8.c_str()));
        break;
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
        xmlNodeSetContent(node, X(utf8.c_str()));
        break;
    default:
        return Fail(E_FAIL, "The text of this node cannot be set.");
    }
    ++generation_;
    return S_OK;
}

// -------------------------------------------------- elements, attributes

xmlAttrPtr Document::FindAttribute(xmlNodePtr element, const std::string& name)
{
    for (xmlAttrPtr attribute = element->properties; attribute != nullptr; attribute = attribute->next)
        if (QualifiedName(reinterpret_cast<xmlNodePtr>(attribute)) == name)
            return attribute;
    return nullptr;
}

void Document::SetAttributeText(xmlAttrPtr attribute, const std::string& value)
{
    // Literally: libxml2's calls that take a value read entity references
    // out of it.
    xmlFreeNodeList(attribute->children);
    // The old text is freed directly, unlike the children of an element in PutText, because
    // Related gives out no objects for it. Both ends are cleared so that an empty value leaves no
    // children; GetText then reads "".
    attribute->children = attribute->last = nullptr;
    if (value.empty())
        return;
    xmlNodePtr text = xmlNewDocTextLen(doc_, X(value.c_str()), static_cast<int>(value.size()));
    if (text == nullptr)
        return;
    // Linked by hand as the only child, so it is first and last at once.
    text->parent = reinterpret_cast<xmlNodePtr>(attribute);
    attribute->children = attribute->last = text;
}

HRESULT Document::GetAttribute(xmlNodePtr element, BSTR name, VARIANT* value)
{
    if (value == nullptr)
        return NoOutput();
    VariantInit(value);
    xmlAttrPtr attribute = FindAttribute(element, BstrToUtf8(name));
    // A missing attribute gives VT_NULL and S_FALSE, an empty one a VT_BSTR with no characters and
    // S_OK, so callers can tell the two apart.
    if (attribute == nullptr)
    {
        value->vt = VT_NULL;
        return S_FALSE;
    }
    return GetAttributeValue(reinterpret_cast<xmlNodePtr>(attribute), value);
}

HRESULT Document::SetAttribute(xmlNodePtr element, BSTR name, const VARIANT& value)
{
    const std::string qualified = BstrToUtf8(name);
    if (!ValidName(qualified, false))
        return InvalidName(name);
    std::string text;
    // Name and value are both checked before an attribute is made, so a refused call does not
    // leave an empty one behind.
    HRESULT hr = ValueAsText(value, text);
    if (FAILED(hr))
        return hr;
    xmlAttrPtr attribute = FindAttribute(element, qualified);
    if (attribute == nullptr)
    {
        // Made without a value, which SetAttributeText then fills in literally. An attribute that
        // exists is reused, so its object and its namespace stay as they are.
        attribute = xmlNewProp(element, X(qualified.c_str()), nullptr);
        if (attribute == nullptr)
            return OutOfMemory();
    }
    SetAttributeText(attribute, text);
    ++generation_;
    return S_OK;
}

HRESULT Document::RemoveAttribute(xmlNodePtr element, BSTR name)
{
    xmlAttrPtr attribute = FindAttribute(element, BstrToUtf8(name));
    if (attribute == nullptr)
        return S_FALSE;
    // The attribute is freed here unless an object stands for it; in that case it lives on
    // detached.
    Detach(reinterpret_cast<xmlNodePtr>(attribute));
    return S_OK;
}

HRESULT Document::GetAttributeNode(xmlNodePtr element, BSTR name, MSXML2::IXMLDOMAttribute** out)
{
    if (out == nullptr)
        return NoOutput();
    *out = nullptr;
    xmlAttrPtr attribute = FindAttribute(element, BstrToUtf8(name));
    if (attribute == nullptr)
        return S_FALSE;
    return WrapAs(reinterpret_cast<xmlNodePtr>(attribute), out);
}

HRESULT Document::SetAttributeNode(xmlNodePtr element, MSXML2::IXMLDOMAttribute* attributeObject,
                                   MSXML2::IXMLDOMAttribute** replaced)
{
    if (replaced != nullptr)
        *replaced = nullptr;
    xmlNodePtr node = nullptr;
    HRESULT hr = NodeOf(attributeObject, node);
    if (FAILED(hr))
        return hr;
    if (node->type != XML_ATTRIBUTE_NODE)
        return Fail(E_INVALIDARG, "The node is not an attribute.");
    // Setting an attribute on the element it is already on succeeds without a change, and replaced
    // stays null.
    if (node->parent == element)
        return S_OK;
    // An attribute has a single place. It must be removed from its element before it can be set on
    // another.
    if (node->parent != nullptr)
        return Fail(E_FAIL, "The attribute already belongs to another element.");
    auto* attribute = reinterpret_cast<xmlAttrPtr>(node);
    MSXML2::IXMLDOMAttribute* old = nullptr;
    if (xmlAttrPtr existing = FindAttribute(element, QualifiedName(node)))
    {
        // Takes a reference on the present attribute of that name before Detach, which could
        // otherwise free it before it is returned through replaced.
        WrapAs(reinterpret_cast<xmlNodePtr>(existing), &old);
        Detach(reinterpret_cast<xmlNodePtr>(existing));
    }
    // From here the element owns the attribute. Leaving it in the set would free it twice.
    detached_.erase(node);
    attribute->parent = element;
    attribute->next = nullptr;
    attribute->prev = nullptr;
    if (element->properties == nullptr)
        element->properties = attribute;
    else
    {
        xmlAttrPtr last = element->properties;
        while (last->next != nullptr)
            last = last->next;
        last->next = attribute;
        attribute->prev = last;
    }
    // Only now does the attribute have an element to look up from, so a namespace from the kept
    // list can be exchanged for a declaration in the tree.
    Reconcile(node);
    ++generation_;
    if (replaced != nullptr)
        *replaced = old;
    else if (old != nullptr)
        old->Release();
    return S_OK;
}

HRESULT Document::GetElementsByTagName(xmlNodePtr element, BSTR name, MSXML2::IXMLDOMNodeList** out)
{
    if (out == nullptr)
        return NoOutput();
    const std::string wanted = BstrToUtf8(name);
    std::vector<MSXML2::IXMLDOMNode*> found;
    // Collects in document order and leaves out the element the search starts from. "*" matches
    // every element below it; other names are compared with their prefix. Each entry holds a
    // reference, so the result is fixed at the time of the call and later changes to the tree do
    // not alter it.
    AnyBelow(element,
             [&](xmlNodePtr node)
             {
                 if (node != element && node->type == XML_ELEMENT_NODE &&
                     (wanted == "*" || QualifiedName(node) == wanted))
                     found.push_back(Wrap(node));
                 return false;
             });
    *out = new StaticNodeList(std::move(found));
    return S_OK;
}

HRESULT Document::GetAttributeValue(xmlNodePtr attribute, VARIANT* value)
{
    if (value == nullptr)
        return NoOutput();
    VariantInit(value);
    BSTR text = nullptr;
    const HRESULT hr = GetText(attribute, &text);
    if (FAILED(hr))
        return hr;
    // Set last, so after a failure the VARIANT is still empty.
    value->vt = VT_BSTR;
    value->bstrVal = text;
    return S_OK;
}

HRESULT Document::PutAttributeValue(xmlNodePtr attribute, const VARIANT& value)
{
    std::string text;
    // A value that is refused leaves the old one in place, since the conversion comes before any
    // change.
    const HRESULT hr = ValueAsText(value, text);
    if (FAILED(hr))
        return hr;
    SetAttributeText(reinterpret_cast<xmlAttrPtr>(attribute), text);
    ++generation_;
    return S_OK;
}

} // namespace msxml

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD /*context*/, REFIID riid, void** object)
{
    if (object == nullptr)
        return E_POINTER;
    *object = nullptr;
    if (clsid != MSXML2::CLSID_DOMDocument60)
        return REGDB_E_CLASSNOTREG;
    if (outer != nullptr)
        return CLASS_E_NOAGGREGATION;
    msxml::Document* document = msxml::Document::Create();
    if (document == nullptr)
        return E_OUTOFMEMORY;
    // QueryInterface adds a reference of its own and Release drops the one from Create. On success
    // the count goes 1, 2, 1 and the caller holds the only one; for an unknown interface it goes
    // from 1 to 0 and the document is deleted.
    const HRESULT hr = document->QueryInterface(riid, object);
    document->Release();
    return hr;
}
