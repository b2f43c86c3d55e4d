// The node objects by kind: elements and attributes answer their own
// interface besides IXMLDOMNode; every other node answers IXMLDOMNode.
#pragma once

#include "Document.h"

namespace msxml
{

// Adds nothing to the shared base; it exists to give nodes without an interface of their own a
// concrete, final type.
class PlainNodeObject final : public NodeObject<MSXML2::IXMLDOMNode>
{
public:
    using NodeObject::NodeObject;
};

// Holds no attribute state: each call passes this element's libxml2 node to the owning Document
// and returns its HRESULT unchanged, so a change made through one node object is seen through the
// others.
class ElementObject final : public NodeObject<MSXML2::IXMLDOMElement>
{
public:
    using NodeObject::NodeObject;

    HRESULT get_tagName(BSTR* name) override { return Owner().NodeName(XmlNode(), name); }
    HRESULT raw_getAttribute(BSTR name, VARIANT* value) override
    {
        return Owner().GetAttribute(XmlNode(), name, value);
    }
    // The VARIANT arrives as a plain record copy; by the COM rule the caller still owns the string
    // or object inside it.
    HRESULT raw_setAttribute(BSTR name, VARIANT value) override { return Owner().SetAttribute(XmlNode(), name, value); }
    HRESULT raw_removeAttribute(BSTR name) override { return Owner().RemoveAttribute(XmlNode(), name); }
    HRESULT raw_getAttributeNode(BSTR name, MSXML2::IXMLDOMAttribute** attribute) override
    {
        return Owner().GetAttributeNode(XmlNode(), name, attribute);
    }
    HRESULT raw_setAttributeNode(MSXML2::IXMLDOMAttribute* attribute, MSXML2::IXMLDOMAttribute** replaced) override
    {
        return Owner().SetAttributeNode(XmlNode(), attribute, replaced);
    }
    HRESULT raw_getElementsByTagName(BSTR name, MSXML2::IXMLDOMNodeList** elements) override
    {
        return Owner().GetElementsByTagName(XmlNode(), name, elements);
    }
};

// The attribute's name takes the same Document::NodeName path as an element's tag name, while its
// value travels as a VARIANT.
class AttributeObject final : public NodeObject<MSXML2::IXMLDOMAttribute>
{
public:
    using NodeObject::NodeObject;

    HRESULT get_name(BSTR* name) override { return Owner().NodeName(XmlNode(), name); }
    HRESULT get_value(VARIANT* value) override { return Owner().GetAttributeValue(XmlNode(), value); }
    HRESULT put_value(VARIANT value) override { return Owner().PutAttributeValue(XmlNode(), value); }
};

} // namespace msxml
