// The document object and the node objects over one libxml2 tree.
//
// Ownership. The document owns one xmlDoc for its whole life, and the
// subtrees taken out of it (detached_: nodes made by createNode and not yet
// placed, children removed or replaced, the old content a load replaced).
// Every node object holds a reference to the document and marks its node
// through the node's _private field. A detached subtree is freed as soon as
// no node object stands for a node in it; the tree and whatever is left go
// with the document. So a node object never outlives its node, whatever the
// client does with the tree meanwhile.
//
// Namespaces. Every namespace a node uses is declared on the node or one of
// its ancestors in the same tree (Reconcile restores that after each move),
// so freeing one subtree never leaves another pointing into it.
#pragma once

#include <libxml/tree.h>

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "ComObject.h"
#include "msxml6.h"

namespace msxml
{

class Document;

// What every node object of ours answers besides its interfaces.
class NodeAccess
{
public:
    virtual Document& Owner() = 0;
    virtual xmlNodePtr XmlNode() = 0;
    virtual MSXML2::IXMLDOMNode* AsNode() = 0;

protected:
    ~NodeAccess() = default;
};

// The node object behind an interface pointer of ours, or null for any
// other object.
NodeAccess* AccessOf(IUnknown* object);

// The outcome of the last load.
struct ParseErrorRecord
{
    long errorCode = 0;
    std::u16string url;
    std::u16string reason;
    std::u16string srcText;
    long line = 0;
    long linepos = 0;
    long filepos = 0;
};

enum class Relative
{
    Parent,
    FirstChild,
    LastChild,
    PreviousSibling,
    NextSibling,
};

// The IXMLDOMNode calls of every node object, the document's included, as
// operations of the document on the object's node.
template <class I, class Self>
class NodeCalls : public I
{
public:
    HRESULT get_nodeName(BSTR* name) override { return Doc().NodeName(Node(), name); }
    HRESULT get_nodeType(MSXML2::DOMNodeType* type) override { return Doc().NodeType(Node(), type); }
    HRESULT get_parentNode(MSXML2::IXMLDOMNode** out) override { return Doc().Related(Node(), Relative::Parent, out); }
    HRESULT get_childNodes(MSXML2::IXMLDOMNodeList** out) override { return Doc().ChildNodes(Node(), out); }
    HRESULT get_firstChild(MSXML2::IXMLDOMNode** out) override
    {
        return Doc().Related(Node(), Relative::FirstChild, out);
    }
    HRESULT get_lastChild(MSXML2::IXMLDOMNode** out) override
    {
        return Doc().Related(Node(), Relative::LastChild, out);
    }
    HRESULT get_previousSibling(MSXML2::IXMLDOMNode** out) override
    {
        return Doc().Related(Node(), Relative::PreviousSibling, out);
    }
    HRESULT get_nextSibling(MSXML2::IXMLDOMNode** out) override
    {
        return Doc().Related(Node(), Relative::NextSibling, out);
    }
    HRESULT get_attributes(MSXML2::IXMLDOMNamedNodeMap** out) override { return Doc().Attributes(Node(), out); }
    HRESULT raw_insertBefore(MSXML2::IXMLDOMNode* newChild, VARIANT refChild, MSXML2::IXMLDOMNode** out) override
    {
        return Doc().InsertBefore(Node(), newChild, refChild, out);
    }
    HRESULT raw_replaceChild(MSXML2::IXMLDOMNode* newChild, MSXML2::IXMLDOMNode* oldChild,
                             MSXML2::IXMLDOMNode** out) override
    {
        return Doc().ReplaceChild(Node(), newChild, oldChild, out);
    }
    HRESULT raw_removeChild(MSXML2::IXMLDOMNode* child, MSXML2::IXMLDOMNode** out) override
    {
        return Doc().RemoveChild(Node(), child, out);
    }
    HRESULT raw_appendChild(MSXML2::IXMLDOMNode* newChild, MSXML2::IXMLDOMNode** out) override
    {
        VARIANT none;
        VariantInit(&none);
        return Doc().InsertBefore(Node(), newChild, none, out);
    }
    HRESULT raw_cloneNode(VARIANT_BOOL deep, MSXML2::IXMLDOMNode** out) override
    {
        return Doc().CloneNode(Node(), deep, out);
    }
    HRESULT get_text(BSTR* text) override { return Doc().GetText(Node(), text); }
    HRESULT put_text(BSTR text) override { return Doc().PutText(Node(), text); }
    HRESULT get_xml(BSTR* xml) override { return Doc().GetXml(Node(), xml); }
    HRESULT raw_selectNodes(BSTR query, MSXML2::IXMLDOMNodeList** out) override
    {
        return Doc().SelectNodes(Node(), query, out);
    }
    HRESULT raw_selectSingleNode(BSTR query, MSXML2::IXMLDOMNode** out) override
    {
        return Doc().SelectSingleNode(Node(), query, out);
    }

protected:
    ~NodeCalls() = default;

private:
    decltype(auto) Doc() { return static_cast<Self*>(this)->Owner(); }
    xmlNodePtr Node() { return static_cast<Self*>(this)->XmlNode(); }
};

class Document final
    : public ComObject<NodeCalls<MSXML2::IXMLDOMDocument2, Document>, MSXML2::IXMLDOMNode, MSXML2::IXMLDOMDocument>,
      public NodeAccess
{
public:
    // Null when libxml2 cannot make a document.
    static Document* Create();

    // NodeAccess
    Document& Owner() override { return *this; }
    xmlNodePtr XmlNode() override { return reinterpret_cast<xmlNodePtr>(doc_); }
    MSXML2::IXMLDOMNode* AsNode() override { return this; }

    // IXMLDOMDocument
    HRESULT get_documentElement(MSXML2::IXMLDOMElement** element) override;
    HRESULT raw_createElement(BSTR tagName, MSXML2::IXMLDOMElement** element) override;
    HRESULT raw_createAttribute(BSTR name, MSXML2::IXMLDOMAttribute** attribute) override;
    HRESULT raw_createNode(VARIANT type, BSTR name, BSTR namespaceURI, MSXML2::IXMLDOMNode** node) override;
    HRESULT get_async(VARIANT_BOOL* async) override;
    HRESULT put_async(VARIANT_BOOL async) override;
    HRESULT get_parseError(MSXML2::IXMLDOMParseError** error) override;
    HRESULT get_validateOnParse(VARIANT_BOOL* validate) override;
    HRESULT put_validateOnParse(VARIANT_BOOL validate) override;
    HRESULT get_preserveWhiteSpace(VARIANT_BOOL* preserve) override;
    HRESULT put_preserveWhiteSpace(VARIANT_BOOL preserve) override;
    HRESULT raw_load(VARIANT source, VARIANT_BOOL* loaded) override;
    HRESULT raw_loadXML(BSTR text, VARIANT_BOOL* loaded) override;
    HRESULT raw_save(VARIANT destination) override;
    // IXMLDOMDocument2
    HRESULT raw_setProperty(BSTR name, VARIANT value) override;
    HRESULT raw_getProperty(BSTR name, VARIANT* value) override;

    // ------------------------------------------ operations on its nodes
    HRESULT NodeName(xmlNodePtr node, BSTR* name);
    HRESULT NodeType(xmlNodePtr node, MSXML2::DOMNodeType* type);
    HRESULT Related(xmlNodePtr node, Relative which, MSXML2::IXMLDOMNode** out);
    HRESULT ChildNodes(xmlNodePtr node, MSXML2::IXMLDOMNodeList** out);
    HRESULT Attributes(xmlNodePtr node, MSXML2::IXMLDOMNamedNodeMap** out);
    HRESULT InsertBefore(xmlNodePtr parent, MSXML2::IXMLDOMNode* newChild, const VARIANT& refChild,
                         MSXML2::IXMLDOMNode** out);
    HRESULT ReplaceChild(xmlNodePtr parent, MSXML2::IXMLDOMNode* newChild, MSXML2::IXMLDOMNode* oldChild,
                         MSXML2::IXMLDOMNode** out);
    HRESULT RemoveChild(xmlNodePtr parent, MSXML2::IXMLDOMNode* child, MSXML2::IXMLDOMNode** out);
    HRESULT CloneNode(xmlNodePtr node, VARIANT_BOOL deep, MSXML2::IXMLDOMNode** out);
    HRESULT GetText(xmlNodePtr node, BSTR* text);
    HRESULT PutText(xmlNodePtr node, BSTR text);
    HRESULT GetXml(xmlNodePtr node, BSTR* xml);
    HRESULT SelectNodes(xmlNodePtr context, BSTR query, MSXML2::IXMLDOMNodeList** out);
    HRESULT SelectSingleNode(xmlNodePtr context, BSTR query, MSXML2::IXMLDOMNode** out);

    HRESULT GetAttribute(xmlNodePtr element, BSTR name, VARIANT* value);
    HRESULT SetAttribute(xmlNodePtr element, BSTR name, const VARIANT& value);
    HRESULT RemoveAttribute(xmlNodePtr element, BSTR name);
    HRESULT GetAttributeNode(xmlNodePtr element, BSTR name, MSXML2::IXMLDOMAttribute** out);
    HRESULT SetAttributeNode(xmlNodePtr element, MSXML2::IXMLDOMAttribute* attribute,
                             MSXML2::IXMLDOMAttribute** replaced);
    HRESULT GetElementsByTagName(xmlNodePtr element, BSTR name, MSXML2::IXMLDOMNodeList** out);
    HRESULT GetAttributeValue(xmlNodePtr attribute, VARIANT* value);
    HRESULT PutAttributeValue(xmlNodePtr attribute, const VARIANT& value);

    // The node object for a node of this document (a new reference).
    MSXML2::IXMLDOMNode* Wrap(xmlNodePtr node);
    // The same, asked for interface I.
    template <class I>
    HRESULT WrapAs(xmlNodePtr node, I** out);
    // Called by a node object as it goes.
    void ForgetObject(xmlNodePtr node);
    // Moves on with every change of the tree; live lists compare it.
    std::uint64_t Generation() const { return generation_; }

    // The children a node shows (an element's or the document's).
    static bool ShowsChildren(xmlNodePtr node);
    // The qualified name of an element or attribute.
    static std::string QualifiedName(xmlNodePtr node);

private:
    explicit Document(xmlDocPtr doc);
    ~Document() override;

    HRESULT Load(const std::string& bytes, bool isText, const std::u16string& url, VARIANT_BOOL* loaded);
    void ReplaceContent(xmlDocPtr parsed);
    void Empty();
    // The node as XML text: for the file, the whole document with its
    // declaration in the encoding it will be written in; else UTF-8 without
    // one. False when libxml2 cannot write it.
    bool Serialize(xmlNodePtr node, bool forFile, std::string& out);
    HRESULT Evaluate(xmlNodePtr context, BSTR query, std::vector<xmlNodePtr>& found);
    // Evaluate for a call that answers through out (cleared first).
    template <class I>
    HRESULT Select(xmlNodePtr context, BSTR query, I** out, std::vector<xmlNodePtr>& found);

    // Tree surgery.
    HRESULT CheckInsert(xmlNodePtr parent, xmlNodePtr child, xmlNodePtr replaced);
    // Links a node with no parent in place (before null: at the end).
    void Link(xmlNodePtr parent, xmlNodePtr child, xmlNodePtr before);
    // Moves a node from wherever it is to its place.
    void Place(xmlNodePtr parent, xmlNodePtr child, xmlNodePtr before);
    // Takes a node out of its tree; freed at once when nothing holds it.
    void Detach(xmlNodePtr node);
    void CollectIfUnused(xmlNodePtr root);
    void Reconcile(xmlNodePtr root);
    xmlNsPtr XmlNamespace();
    // A declaration the document itself keeps, for attributes out of any
    // element.
    xmlNsPtr KeepNamespace(const xmlChar* href, const xmlChar* prefix);
    bool InScope(xmlNodePtr holder, xmlNsPtr ns);
    xmlNsPtr Rehome(xmlNodePtr holder, xmlNsPtr ns);
    HRESULT NodeOf(MSXML2::IXMLDOMNode* object, xmlNodePtr& node);
    xmlAttrPtr FindAttribute(xmlNodePtr element, const std::string& name);
    void SetAttributeText(xmlAttrPtr attribute, const std::string& value);
    HRESULT NewNode(MSXML2::DOMNodeType type, BSTR name, BSTR namespaceURI, xmlNodePtr& node);
    // A new node out of the tree, asked for interface I.
    template <class I>
    HRESULT Make(MSXML2::DOMNodeType type, BSTR name, BSTR namespaceURI, I** out);
    // A failed load: the document is emptied and record tells why.
    HRESULT Refuse(ParseErrorRecord record);

    xmlDocPtr doc_;
    std::unordered_set<xmlNodePtr> detached_;
    std::uint64_t generation_ = 0;
    VARIANT_BOOL async_ = VARIANT_TRUE;
    VARIANT_BOOL validateOnParse_ = VARIANT_TRUE;
    VARIANT_BOOL preserveWhiteSpace_ = VARIANT_FALSE;
    // What the loaded text's XML declaration said.
    bool hasDeclaration_ = false;
    std::string declaredEncoding_;
    ParseErrorRecord parseError_;
};

template <class I>
HRESULT Document::WrapAs(xmlNodePtr node, I** out)
{
    MSXML2::IXMLDOMNode* object = Wrap(node);
    const HRESULT hr = object->QueryInterface(I::iid, reinterpret_cast<void**>(out));
    object->Release();
    return hr;
}

// A node object: one per node while anyone holds it.
template <class I>
class NodeObject : public ComObject<NodeCalls<I, NodeObject<I>>, MSXML2::IXMLDOMNode>, public NodeAccess
{
public:
    NodeObject(Document& owner, xmlNodePtr node) : owner_(owner), node_(node)
    {
        owner_.AddRef();
        node_->_private = static_cast<NodeAccess*>(this);
    }

    Document& Owner() override { return owner_; }
    xmlNodePtr XmlNode() override { return node_; }
    MSXML2::IXMLDOMNode* AsNode() override { return static_cast<I*>(this); }

protected:
    // The last reference went: the node has no object any more (a detached
    // subtree nothing stands for goes with it), and the document loses the
    // reference this object held.
    ~NodeObject() override
    {
        Document& owner = owner_;
        owner.ForgetObject(node_);
        owner.Release();
    }

private:
    Document& owner_;
    xmlNodePtr node_;
};

} // namespace msxml
