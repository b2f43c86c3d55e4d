// The XML document surface of the client: the MSXML2 interfaces of the DOM
// document class DOMDocument60 (documents, nodes, elements, attributes,
// node lists, attribute maps, parse errors), created with CoCreateInstance
// or _com_ptr_t::CreateInstance.
//
// Every interface has its raw calls (get_/put_ for properties, raw_ for
// methods), which answer an HRESULT and leave an error record on failure,
// and wrapper calls named as at home (Gettext, Puttext, appendChild,
// selectNodes, ...), which answer the value and raise _com_error on
// failure. A raw call that finds nothing (selectSingleNode, nextSibling, an
// absent attribute) answers S_FALSE with a null or VT_NULL result; its
// wrapper answers the empty reference or the VT_NULL value.
//
// Ownership: a node keeps its document alive; the document frees its tree
// when the last reference to it or to any of its nodes goes. A node taken
// out of the tree (removeChild, replaceChild, or content replaced by load)
// stays valid while it is referenced. A document and its nodes are used by
// one thread at a time.
//
// Text crosses as UTF-16 (BSTR, _bstr_t) and is UTF-8 inside the document.
#pragma once

#include "comdef.h"

namespace MSXML2
{

enum DOMNodeType
{
    NODE_INVALID = 0,
    NODE_ELEMENT = 1,
    NODE_ATTRIBUTE = 2,
    NODE_TEXT = 3,
    NODE_CDATA_SECTION = 4,
    NODE_ENTITY_REFERENCE = 5,
    NODE_ENTITY = 6,
    NODE_PROCESSING_INSTRUCTION = 7,
    NODE_COMMENT = 8,
    NODE_DOCUMENT = 9,
    NODE_DOCUMENT_TYPE = 10,
    NODE_DOCUMENT_FRAGMENT = 11,
    NODE_NOTATION = 12,
};

struct IXMLDOMNode;
struct IXMLDOMNodeList;
struct IXMLDOMNamedNodeMap;
struct IXMLDOMElement;
struct IXMLDOMAttribute;
struct IXMLDOMParseError;
struct IXMLDOMDocument;
struct IXMLDOMDocument2;

_COM_SMARTPTR_TYPEDEF(IXMLDOMNode, IID_IXMLDOMNode);
_COM_SMARTPTR_TYPEDEF(IXMLDOMNodeList, IID_IXMLDOMNodeList);
_COM_SMARTPTR_TYPEDEF(IXMLDOMNamedNodeMap, IID_IXMLDOMNamedNodeMap);
_COM_SMARTPTR_TYPEDEF(IXMLDOMElement, IID_IXMLDOMElement);
_COM_SMARTPTR_TYPEDEF(IXMLDOMAttribute, IID_IXMLDOMAttribute);
_COM_SMARTPTR_TYPEDEF(IXMLDOMParseError, IID_IXMLDOMParseError);
_COM_SMARTPTR_TYPEDEF(IXMLDOMDocument, IID_IXMLDOMDocument);
_COM_SMARTPTR_TYPEDEF(IXMLDOMDocument2, IID_IXMLDOMDocument2);

// Any node of a document, the document included.
struct IXMLDOMNode : IUnknown
{
    static constexpr IID iid = {0x2933BF80, 0x7B36, 0x11D2, {0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60}};

    // "#document", "#text", "#comment", "#cdata-section", or the
    // qualified name of an element or attribute, or a processing
    // instruction's target.
    _bstr_t GetnodeName();
    DOMNodeType GetnodeType();
    // The element or document holding the node; none for the document, an
    // attribute or a node out of the tree.
    IXMLDOMNodePtr GetparentNode();
    // The children as a live list: it follows later changes of the node.
    IXMLDOMNodeListPtr GetchildNodes();
    IXMLDOMNodePtr GetfirstChild();
    IXMLDOMNodePtr GetlastChild();
    IXMLDOMNodePtr GetpreviousSibling();
    IXMLDOMNodePtr GetnextSibling();
    // The attributes of an element (live); none for other nodes.
    IXMLDOMNamedNodeMapPtr Getattributes();
    // newChild is moved here from wherever it was (refChild empty or null:
    // to the end); answers newChild.
    IXMLDOMNodePtr insertBefore(IXMLDOMNode* newChild, const _variant_t& refChild);
    // Answers oldChild, now out of the tree.
    IXMLDOMNodePtr replaceChild(IXMLDOMNode* newChild, IXMLDOMNode* oldChild);
    IXMLDOMNodePtr removeChild(IXMLDOMNode* child);
    IXMLDOMNodePtr appendChild(IXMLDOMNode* newChild);
    // A copy out of the tree: with its attributes, and with its whole
    // subtree when deep. The copy of a document is a new document.
    IXMLDOMNodePtr cloneNode(VARIANT_BOOL deep);
    // The text of the node and everything below it; setting it on an
    // element replaces all its children with the one text.
    _bstr_t Gettext();
    void Puttext(_bstr_t text);
    // The node written as XML (see save for the document's form).
    _bstr_t Getxml();
    // XPath 1.0, with this node as the context node; the list is the
    // matches in document order, fixed when made.
    IXMLDOMNodeListPtr selectNodes(_bstr_t query);
    // The first match, or the empty reference.
    IXMLDOMNodePtr selectSingleNode(_bstr_t query);

    virtual HRESULT get_nodeName(BSTR* name) = 0;
    virtual HRESULT get_nodeType(DOMNodeType* type) = 0;
    virtual HRESULT get_parentNode(IXMLDOMNode** parent) = 0;
    virtual HRESULT get_childNodes(IXMLDOMNodeList** children) = 0;
    virtual HRESULT get_firstChild(IXMLDOMNode** child) = 0;
    virtual HRESULT get_lastChild(IXMLDOMNode** child) = 0;
    virtual HRESULT get_previousSibling(IXMLDOMNode** sibling) = 0;
    virtual HRESULT get_nextSibling(IXMLDOMNode** sibling) = 0;
    virtual HRESULT get_attributes(IXMLDOMNamedNodeMap** attributes) = 0;
    virtual HRESULT raw_insertBefore(IXMLDOMNode* newChild, VARIANT refChild, IXMLDOMNode** inserted) = 0;
    virtual HRESULT raw_replaceChild(IXMLDOMNode* newChild, IXMLDOMNode* oldChild, IXMLDOMNode** replaced) = 0;
    virtual HRESULT raw_removeChild(IXMLDOMNode* child, IXMLDOMNode** removed) = 0;
    virtual HRESULT raw_appendChild(IXMLDOMNode* newChild, IXMLDOMNode** appended) = 0;
    virtual HRESULT raw_cloneNode(VARIANT_BOOL deep, IXMLDOMNode** copy) = 0;
    virtual HRESULT get_text(BSTR* text) = 0;
    virtual HRESULT put_text(BSTR text) = 0;
    virtual HRESULT get_xml(BSTR* xml) = 0;
    virtual HRESULT raw_selectNodes(BSTR query, IXMLDOMNodeList** matches) = 0;
    virtual HRESULT raw_selectSingleNode(BSTR query, IXMLDOMNode** match) = 0;

protected:
    ~IXMLDOMNode() = default;
};

struct IXMLDOMNodeList : IUnknown
{
    static constexpr IID iid = {0x2933BF82, 0x7B36, 0x11D2, {0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60}};

    // The node at 0-based index, or the empty reference past the end.
    IXMLDOMNodePtr Getitem(long index);
    long Getlength();
    // The node after the last one nextNode gave (the first after reset),
    // or the empty reference at the end.
    IXMLDOMNodePtr nextNode();
    HRESULT reset();

    virtual HRESULT get_item(long index, IXMLDOMNode** item) = 0;
    virtual HRESULT get_length(long* length) = 0;
    virtual HRESULT raw_nextNode(IXMLDOMNode** next) = 0;
    virtual HRESULT raw_reset() = 0;

protected:
    ~IXMLDOMNodeList() = default;
};

struct IXMLDOMNamedNodeMap : IUnknown
{
    static constexpr IID iid = {0x2933BF83, 0x7B36, 0x11D2, {0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60}};

    IXMLDOMNodePtr getNamedItem(_bstr_t name);
    IXMLDOMNodePtr Getitem(long index);
    long Getlength();

    virtual HRESULT raw_getNamedItem(BSTR name, IXMLDOMNode** item) = 0;
    virtual HRESULT get_item(long index, IXMLDOMNode** item) = 0;
    virtual HRESULT get_length(long* length) = 0;

protected:
    ~IXMLDOMNamedNodeMap() = default;
};

struct IXMLDOMAttribute : IXMLDOMNode
{
    static constexpr IID iid = {0x2933BF85, 0x7B36, 0x11D2, {0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60}};

    _bstr_t Getname();
    // VT_BSTR.
    _variant_t Getvalue();
    // Any value that converts to text.
    void Putvalue(const _variant_t& value);

    virtual HRESULT get_name(BSTR* name) = 0;
    virtual HRESULT get_value(VARIANT* value) = 0;
    virtual HRESULT put_value(VARIANT value) = 0;

protected:
    ~IXMLDOMAttribute() = default;
};

struct IXMLDOMElement : IXMLDOMNode
{
    static constexpr IID iid = {0x2933BF86, 0x7B36, 0x11D2, {0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60}};

    _bstr_t GettagName();
    // VT_BSTR, or VT_NULL when the element has no such attribute.
    _variant_t getAttribute(_bstr_t name);
    // Any value that converts to text; adds the attribute or changes it.
    HRESULT setAttribute(_bstr_t name, const _variant_t& value);
    // S_FALSE when there was no such attribute.
    HRESULT removeAttribute(_bstr_t name);
    IXMLDOMAttributePtr getAttributeNode(_bstr_t name);
    // Puts an attribute out of the tree (createAttribute) on the element;
    // answers the attribute of that name it replaced, or the empty
    // reference.
    IXMLDOMAttributePtr setAttributeNode(IXMLDOMAttribute* attribute);
    // The elements below this one with that qualified name ("*": all), in
    // document order, fixed when made.
    IXMLDOMNodeListPtr getElementsByTagName(_bstr_t name);

    virtual HRESULT get_tagName(BSTR* name) = 0;
    virtual HRESULT raw_getAttribute(BSTR name, VARIANT* value) = 0;
    virtual HRESULT raw_setAttribute(BSTR name, VARIANT value) = 0;
    virtual HRESULT raw_removeAttribute(BSTR name) = 0;
    virtual HRESULT raw_getAttributeNode(BSTR name, IXMLDOMAttribute** attribute) = 0;
    virtual HRESULT raw_setAttributeNode(IXMLDOMAttribute* attribute, IXMLDOMAttribute** replaced) = 0;
    virtual HRESULT raw_getElementsByTagName(BSTR name, IXMLDOMNodeList** elements) = 0;

protected:
    ~IXMLDOMElement() = default;
};

// The outcome of the last load or loadXML: errorCode 0 when it succeeded.
// Line and column (linepos) count from 1; srcText is the line the error
// is on, filepos the character offset of the error.
struct IXMLDOMParseError : IUnknown
{
    static constexpr IID iid = {0x3EFAA426, 0x272F, 0x11D2, {0x83, 0x6F, 0x00, 0x00, 0xF8, 0x7A, 0x77, 0x82}};

    long GeterrorCode();
    _bstr_t Geturl();
    _bstr_t Getreason();
    _bstr_t GetsrcText();
    long Getline();
    long Getlinepos();
    long Getfilepos();

    virtual HRESULT get_errorCode(long* code) = 0;
    virtual HRESULT get_url(BSTR* url) = 0;
    virtual HRESULT get_reason(BSTR* reason) = 0;
    virtual HRESULT get_srcText(BSTR* text) = 0;
    virtual HRESULT get_line(long* line) = 0;
    virtual HRESULT get_linepos(long* column) = 0;
    virtual HRESULT get_filepos(long* offset) = 0;

protected:
    ~IXMLDOMParseError() = default;
};

struct IXMLDOMDocument : IXMLDOMNode
{
    static constexpr IID iid = {0x2933BF81, 0x7B36, 0x11D2, {0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60}};

    // The root element, or the empty reference.
    IXMLDOMElementPtr GetdocumentElement();
    // New nodes out of the tree, to be placed with appendChild and the like.
    IXMLDOMElementPtr createElement(_bstr_t tagName);
    IXMLDOMAttributePtr createAttribute(_bstr_t name);
    // type: NODE_ELEMENT, NODE_ATTRIBUTE, NODE_TEXT, NODE_CDATA_SECTION,
    // NODE_COMMENT or NODE_PROCESSING_INSTRUCTION as a number, or its name
    // ("element", "attribute", ...); an empty namespaceURI makes a name
    // without namespace.
    IXMLDOMNodePtr createNode(const _variant_t& type, _bstr_t name, _bstr_t namespaceURI);
    // Kept and answered; loading is always complete when load returns.
    VARIANT_BOOL Getasync();
    void Putasync(VARIANT_BOOL async);
    IXMLDOMParseErrorPtr GetparseError();
    // Kept and answered: documents with a document type declaration are
    // refused, so there is nothing to validate against.
    VARIANT_BOOL GetvalidateOnParse();
    void PutvalidateOnParse(VARIANT_BOOL validate);
    // false (the default): text of blanks only between elements is dropped
    // when loading, unless xml:space="preserve" keeps it.
    VARIANT_BOOL GetpreserveWhiteSpace();
    void PutpreserveWhiteSpace(VARIANT_BOOL preserve);
    // source: a file path (VT_BSTR, code page 1251 bytes on disk as the
    // client holds them), read in the encoding it declares. loadXML: the
    // text itself (its declared encoding is not looked at). Both replace
    // the document's content and answer VARIANT_FALSE (S_FALSE, no error
    // record, the document then empty) when the text is not well-formed, the
    // file cannot be read, or the document has a document type declaration;
    // parseError says why.
    VARIANT_BOOL load(const _variant_t& source);
    VARIANT_BOOL loadXML(_bstr_t text);
    // Writes the document to the file (VT_BSTR path) with the XML
    // declaration, in the encoding the loaded text declared, else UTF-8. The
    // file is written beside its final name and renamed over it, so a
    // failed save leaves the old file (or none) as it was.
    HRESULT save(const _variant_t& destination);

    virtual HRESULT get_documentElement(IXMLDOMElement** element) = 0;
    virtual HRESULT raw_createElement(BSTR tagName, IXMLDOMElement** element) = 0;
    virtual HRESULT raw_createAttribute(BSTR name, IXMLDOMAttribute** attribute) = 0;
    virtual HRESULT raw_createNode(VARIANT type, BSTR name, BSTR namespaceURI, IXMLDOMNode** node) = 0;
    virtual HRESULT get_async(VARIANT_BOOL* async) = 0;
    virtual HRESULT put_async(VARIANT_BOOL async) = 0;
    virtual HRESULT get_parseError(IXMLDOMParseError** error) = 0;
    virtual HRESULT get_validateOnParse(VARIANT_BOOL* validate) = 0;
    virtual HRESULT put_validateOnParse(VARIANT_BOOL validate) = 0;
    virtual HRESULT get_preserveWhiteSpace(VARIANT_BOOL* preserve) = 0;
    virtual HRESULT put_preserveWhiteSpace(VARIANT_BOOL preserve) = 0;
    virtual HRESULT raw_load(VARIANT source, VARIANT_BOOL* loaded) = 0;
    virtual HRESULT raw_loadXML(BSTR text, VARIANT_BOOL* loaded) = 0;
    virtual HRESULT raw_save(VARIANT destination) = 0;

protected:
    ~IXMLDOMDocument() = default;
};

struct IXMLDOMDocument2 : IXMLDOMDocument
{
    static constexpr IID iid = {0x2933BF95, 0x7B36, 0x11D2, {0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60}};

    // "SelectionLanguage" takes "XPath" (the only language); any other
    // value answers E_FAIL, any other property E_INVALIDARG.
    HRESULT setProperty(_bstr_t name, const _variant_t& value);
    _variant_t getProperty(_bstr_t name);

    virtual HRESULT raw_setProperty(BSTR name, VARIANT value) = 0;
    virtual HRESULT raw_getProperty(BSTR name, VARIANT* value) = 0;

protected:
    ~IXMLDOMDocument2() = default;
};

inline constexpr CLSID CLSID_DOMDocument60 = {
    0x88D96A05, 0xF192, 0x11D4, {0xA6, 0x5F, 0x00, 0x40, 0x96, 0x32, 0x51, 0xE5}};
inline constexpr IID IID_IXMLDOMNode = IXMLDOMNode::iid;
inline constexpr IID IID_IXMLDOMNodeList = IXMLDOMNodeList::iid;
inline constexpr IID IID_IXMLDOMNamedNodeMap = IXMLDOMNamedNodeMap::iid;
inline constexpr IID IID_IXMLDOMElement = IXMLDOMElement::iid;
inline constexpr IID IID_IXMLDOMAttribute = IXMLDOMAttribute::iid;
inline constexpr IID IID_IXMLDOMParseError = IXMLDOMParseError::iid;
inline constexpr IID IID_IXMLDOMDocument = IXMLDOMDocument::iid;
inline constexpr IID IID_IXMLDOMDocument2 = IXMLDOMDocument2::iid;

// ------------------------------------------------------------ wrappers
//
// One shape for each kind of wrapper: call the raw call, raise on failure,
// hand out the result as a counted value.
namespace wrap
{

template <class Self>
inline void Check(Self* self, HRESULT hr)
{
    if (FAILED(hr))
        _com_issue_errorex(hr, self, Self::iid);
}

// For the wrappers that answer the raw call's result.
template <class Self>
inline HRESULT Checked(Self* self, HRESULT hr)
{
    Check(self, hr);
    return hr;
}

template <class Self, class Base>
inline _bstr_t Text(Self* self, HRESULT (Base::*get)(BSTR*))
{
    BSTR text = nullptr;
    Check(self, (self->*get)(&text));
    return _bstr_t(text, false);
}

template <class Self, class Base>
inline _variant_t Value(Self* self, HRESULT (Base::*get)(VARIANT*))
{
    _variant_t value;
    Check(self, (self->*get)(&value));
    return value;
}

// call(VARIANT* out) makes the raw call with the wrapper's arguments.
template <class Self, class Call>
inline _variant_t ValueOf(Self* self, Call call)
{
    _variant_t value;
    Check(self, call(&value));
    return value;
}

template <class T, class Self, class Base>
inline T Scalar(Self* self, HRESULT (Base::*get)(T*))
{
    T value{};
    Check(self, (self->*get)(&value));
    return value;
}

template <class R, class Self, class Base>
inline _com_ptr_t<R> Ref(Self* self, HRESULT (Base::*get)(R**))
{
    R* result = nullptr;
    Check(self, (self->*get)(&result));
    return _com_ptr_t<R>(result, false);
}

// call(R** out) makes the raw call with the wrapper's arguments.
template <class R, class Self, class Call>
inline _com_ptr_t<R> RefOf(Self* self, Call call)
{
    R* result = nullptr;
    Check(self, call(&result));
    return _com_ptr_t<R>(result, false);
}

} // namespace wrap

inline _bstr_t IXMLDOMNode::GetnodeName()
{
    return wrap::Text(this, &IXMLDOMNode::get_nodeName);
}
inline DOMNodeType IXMLDOMNode::GetnodeType()
{
    return wrap::Scalar(this, &IXMLDOMNode::get_nodeType);
}
inline IXMLDOMNodePtr IXMLDOMNode::GetparentNode()
{
    return wrap::Ref(this, &IXMLDOMNode::get_parentNode);
}
inline IXMLDOMNodeListPtr IXMLDOMNode::GetchildNodes()
{
    return wrap::Ref(this, &IXMLDOMNode::get_childNodes);
}
inline IXMLDOMNodePtr IXMLDOMNode::GetfirstChild()
{
    return wrap::Ref(this, &IXMLDOMNode::get_firstChild);
}
inline IXMLDOMNodePtr IXMLDOMNode::GetlastChild()
{
    return wrap::Ref(this, &IXMLDOMNode::get_lastChild);
}
inline IXMLDOMNodePtr IXMLDOMNode::GetpreviousSibling()
{
    return wrap::Ref(this, &IXMLDOMNode::get_previousSibling);
}
inline IXMLDOMNodePtr IXMLDOMNode::GetnextSibling()
{
    return wrap::Ref(this, &IXMLDOMNode::get_nextSibling);
}
inline IXMLDOMNamedNodeMapPtr IXMLDOMNode::Getattributes()
{
    return wrap::Ref(this, &IXMLDOMNode::get_attributes);
}
inline IXMLDOMNodePtr IXMLDOMNode::insertBefore(IXMLDOMNode* newChild, const _variant_t& refChild)
{
    return wrap::RefOf<IXMLDOMNode>(this, [&](IXMLDOMNode** out) { return raw_insertBefore(newChild, refChild, out); });
}
inline IXMLDOMNodePtr IXMLDOMNode::replaceChild(IXMLDOMNode* newChild, IXMLDOMNode* oldChild)
{
    return wrap::RefOf<IXMLDOMNode>(this, [&](IXMLDOMNode** out) { return raw_replaceChild(newChild, oldChild, out); });
}
inline IXMLDOMNodePtr IXMLDOMNode::removeChild(IXMLDOMNode* child)
{
    return wrap::RefOf<IXMLDOMNode>(this, [&](IXMLDOMNode** out) { return raw_removeChild(child, out); });
}
inline IXMLDOMNodePtr IXMLDOMNode::appendChild(IXMLDOMNode* newChild)
{
    return wrap::RefOf<IXMLDOMNode>(this, [&](IXMLDOMNode** out) { return raw_appendChild(newChild, out); });
}
inline IXMLDOMNodePtr IXMLDOMNode::cloneNode(VARIANT_BOOL deep)
{
    return wrap::RefOf<IXMLDOMNode>(this, [&](IXMLDOMNode** out) { return raw_cloneNode(deep, out); });
}
inline _bstr_t IXMLDOMNode::Gettext()
{
    return wrap::Text(this, &IXMLDOMNode::get_text);
}
inline void IXMLDOMNode::Puttext(_bstr_t text)
{
    wrap::Check(this, put_text(text));
}
inline _bstr_t IXMLDOMNode::Getxml()
{
    return wrap::Text(this, &IXMLDOMNode::get_xml);
}
inline IXMLDOMNodeListPtr IXMLDOMNode::selectNodes(_bstr_t query)
{
    return wrap::RefOf<IXMLDOMNodeList>(this, [&](IXMLDOMNodeList** out) { return raw_selectNodes(query, out); });
}
inline IXMLDOMNodePtr IXMLDOMNode::selectSingleNode(_bstr_t query)
{
    return wrap::RefOf<IXMLDOMNode>(this, [&](IXMLDOMNode** out) { return raw_selectSingleNode(query, out); });
}

inline IXMLDOMNodePtr IXMLDOMNodeList::Getitem(long index)
{
    return wrap::RefOf<IXMLDOMNode>(this, [&](IXMLDOMNode** out) { return get_item(index, out); });
}
inline long IXMLDOMNodeList::Getlength()
{
    return wrap::Scalar(this, &IXMLDOMNodeList::get_length);
}
inline IXMLDOMNodePtr IXMLDOMNodeList::nextNode()
{
    return wrap::Ref(this, &IXMLDOMNodeList::raw_nextNode);
}
inline HRESULT IXMLDOMNodeList::reset()
{
    return wrap::Checked(this, raw_reset());
}

inline IXMLDOMNodePtr IXMLDOMNamedNodeMap::getNamedItem(_bstr_t name)
{
    return wrap::RefOf<IXMLDOMNode>(this, [&](IXMLDOMNode** out) { return raw_getNamedItem(name, out); });
}
inline IXMLDOMNodePtr IXMLDOMNamedNodeMap::Getitem(long index)
{
    return wrap::RefOf<IXMLDOMNode>(this, [&](IXMLDOMNode** out) { return get_item(index, out); });
}
inline long IXMLDOMNamedNodeMap::Getlength()
{
    return wrap::Scalar(this, &IXMLDOMNamedNodeMap::get_length);
}

inline _bstr_t IXMLDOMAttribute::Getname()
{
    return wrap::Text(this, &IXMLDOMAttribute::get_name);
}
inline _variant_t IXMLDOMAttribute::Getvalue()
{
    return wrap::Value(this, &IXMLDOMAttribute::get_value);
}
inline void IXMLDOMAttribute::Putvalue(const _variant_t& value)
{
    wrap::Check(this, put_value(value));
}

inline _bstr_t IXMLDOMElement::GettagName()
{
    return wrap::Text(this, &IXMLDOMElement::get_tagName);
}
inline _variant_t IXMLDOMElement::getAttribute(_bstr_t name)
{
    return wrap::ValueOf(this, [&](VARIANT* out) { return raw_getAttribute(name, out); });
}
inline HRESULT IXMLDOMElement::setAttribute(_bstr_t name, const _variant_t& value)
{
    return wrap::Checked(this, raw_setAttribute(name, value));
}
inline HRESULT IXMLDOMElement::removeAttribute(_bstr_t name)
{
    return wrap::Checked(this, raw_removeAttribute(name));
}
inline IXMLDOMAttributePtr IXMLDOMElement::getAttributeNode(_bstr_t name)
{
    return wrap::RefOf<IXMLDOMAttribute>(this, [&](IXMLDOMAttribute** out) { return raw_getAttributeNode(name, out); });
}
inline IXMLDOMAttributePtr IXMLDOMElement::setAttributeNode(IXMLDOMAttribute* attribute)
{
    return wrap::RefOf<IXMLDOMAttribute>(this,
                                         [&](IXMLDOMAttribute** out) { return raw_setAttributeNode(attribute, out); });
}
inline IXMLDOMNodeListPtr IXMLDOMElement::getElementsByTagName(_bstr_t name)
{
    return wrap::RefOf<IXMLDOMNodeList>(this,
                                        [&](IXMLDOMNodeList** out) { return raw_getElementsByTagName(name, out); });
}

inline long IXMLDOMParseError::GeterrorCode()
{
    return wrap::Scalar(this, &IXMLDOMParseError::get_errorCode);
}
inline _bstr_t IXMLDOMParseError::Geturl()
{
    return wrap::Text(this, &IXMLDOMParseError::get_url);
}
inline _bstr_t IXMLDOMParseError::Getreason()
{
    return wrap::Text(this, &IXMLDOMParseError::get_reason);
}
inline _bstr_t IXMLDOMParseError::GetsrcText()
{
    return wrap::Text(this, &IXMLDOMParseError::get_srcText);
}
inline long IXMLDOMParseError::Getline()
{
    return wrap::Scalar(this, &IXMLDOMParseError::get_line);
}
inline long IXMLDOMParseError::Getlinepos()
{
    return wrap::Scalar(this, &IXMLDOMParseError::get_linepos);
}
inline long IXMLDOMParseError::Getfilepos()
{
    return wrap::Scalar(this, &IXMLDOMParseError::get_filepos);
}

inline IXMLDOMElementPtr IXMLDOMDocument::GetdocumentElement()
{
    return wrap::Ref(this, &IXMLDOMDocument::get_documentElement);
}
inline IXMLDOMElementPtr IXMLDOMDocument::createElement(_bstr_t tagName)
{
    return wrap::RefOf<IXMLDOMElement>(this, [&](IXMLDOMElement** out) { return raw_createElement(tagName, out); });
}
inline IXMLDOMAttributePtr IXMLDOMDocument::createAttribute(_bstr_t name)
{
    return wrap::RefOf<IXMLDOMAttribute>(this, [&](IXMLDOMAttribute** out) { return raw_createAttribute(name, out); });
}
inline IXMLDOMNodePtr IXMLDOMDocument::createNode(const _variant_t& type, _bstr_t name, _bstr_t namespaceURI)
{
    return wrap::RefOf<IXMLDOMNode>(this,
                                    [&](IXMLDOMNode** out) { return raw_createNode(type, name, namespaceURI, out); });
}
inline VARIANT_BOOL IXMLDOMDocument::Getasync()
{
    return wrap::Scalar(this, &IXMLDOMDocument::get_async);
}
inline void IXMLDOMDocument::Putasync(VARIANT_BOOL async)
{
    wrap::Check(this, put_async(async));
}
inline IXMLDOMParseErrorPtr IXMLDOMDocument::GetparseError()
{
    return wrap::Ref(this, &IXMLDOMDocument::get_parseError);
}
inline VARIANT_BOOL IXMLDOMDocument::GetvalidateOnParse()
{
    return wrap::Scalar(this, &IXMLDOMDocument::get_validateOnParse);
}
inline void IXMLDOMDocument::PutvalidateOnParse(VARIANT_BOOL validate)
{
    wrap::Check(this, put_validateOnParse(validate));
}
inline VARIANT_BOOL IXMLDOMDocument::GetpreserveWhiteSpace()
{
    return wrap::Scalar(this, &IXMLDOMDocument::get_preserveWhiteSpace);
}
inline void IXMLDOMDocument::PutpreserveWhiteSpace(VARIANT_BOOL preserve)
{
    wrap::Check(this, put_preserveWhiteSpace(preserve));
}
inline VARIANT_BOOL IXMLDOMDocument::load(const _variant_t& source)
{
    VARIANT_BOOL loaded = VARIANT_FALSE;
    wrap::Check(this, raw_load(source, &loaded));
    return loaded;
}
inline VARIANT_BOOL IXMLDOMDocument::loadXML(_bstr_t text)
{
    VARIANT_BOOL loaded = VARIANT_FALSE;
    wrap::Check(this, raw_loadXML(text, &loaded));
    return loaded;
}
inline HRESULT IXMLDOMDocument::save(const _variant_t& destination)
{
    return wrap::Checked(this, raw_save(destination));
}

inline HRESULT IXMLDOMDocument2::setProperty(_bstr_t name, const _variant_t& value)
{
    return wrap::Checked(this, raw_setProperty(name, value));
}
inline _variant_t IXMLDOMDocument2::getProperty(_bstr_t name)
{
    return wrap::ValueOf(this, [&](VARIANT* out) { return raw_getProperty(name, out); });
}

} // namespace MSXML2
