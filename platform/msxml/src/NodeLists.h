// Node lists and the attribute map. A selection (selectNodes,
// getElementsByTagName) is fixed when made and holds its nodes; the
// children of a node and the attributes of an element are live: they hold
// their node and read the tree at each call.
#pragma once

#include <atomic>
#include <vector>

#include "Document.h"

namespace msxml
{

class StaticNodeList final : public MSXML2::IXMLDOMNodeList
{
public:
    // Takes over one reference to each node.
    explicit StaticNodeList(std::vector<MSXML2::IXMLDOMNode*> nodes) : nodes_(std::move(nodes)) {}

    HRESULT QueryInterface(REFIID riid, void** object) override;
    ULONG AddRef() override { return ++refs_; }
    ULONG Release() override;

    HRESULT get_item(long index, MSXML2::IXMLDOMNode** item) override;
    HRESULT get_length(long* length) override;
    HRESULT raw_nextNode(MSXML2::IXMLDOMNode** next) override;
    HRESULT raw_reset() override;

private:
    ~StaticNodeList();

    std::atomic<ULONG> refs_{1};
    std::vector<MSXML2::IXMLDOMNode*> nodes_;
    long position_ = 0;
};

// Walks a node's children or an element's attributes, remembering where it
// was while the tree does not change, so that reading item after item does
// not start from the first each time.
class LiveCursor
{
public:
    LiveCursor(Document& document, xmlNodePtr owner, bool attributes)
        : document_(document), owner_(owner), attributes_(attributes)
    {
    }
    xmlNodePtr At(long index);
    long Count();

private:
    xmlNodePtr First() const;

    Document& document_;
    xmlNodePtr owner_;
    bool attributes_;
    std::uint64_t generation_ = 0;
    bool valid_ = false;
    long index_ = 0;
    xmlNodePtr node_ = nullptr;
    long count_ = -1;
};

class ChildNodeList final : public MSXML2::IXMLDOMNodeList
{
public:
    // Takes over the reference to holder, the node object of parent.
    ChildNodeList(Document& document, MSXML2::IXMLDOMNode* holder, xmlNodePtr parent);

    HRESULT QueryInterface(REFIID riid, void** object) override;
    ULONG AddRef() override { return ++refs_; }
    ULONG Release() override;

    HRESULT get_item(long index, MSXML2::IXMLDOMNode** item) override;
    HRESULT get_length(long* length) override;
    HRESULT raw_nextNode(MSXML2::IXMLDOMNode** next) override;
    HRESULT raw_reset() override;

private:
    ~ChildNodeList();

    std::atomic<ULONG> refs_{1};
    Document& document_;
    MSXML2::IXMLDOMNode* holder_;
    LiveCursor cursor_;
    long position_ = 0;
};

class AttributeMap final : public MSXML2::IXMLDOMNamedNodeMap
{
public:
    // Takes over the reference to holder, the node object of element.
    AttributeMap(Document& document, MSXML2::IXMLDOMNode* holder, xmlNodePtr element);

    HRESULT QueryInterface(REFIID riid, void** object) override;
    ULONG AddRef() override { return ++refs_; }
    ULONG Release() override;

    HRESULT raw_getNamedItem(BSTR name, MSXML2::IXMLDOMNode** item) override;
    HRESULT get_item(long index, MSXML2::IXMLDOMNode** item) override;
    HRESULT get_length(long* length) override;

private:
    ~AttributeMap();

    std::atomic<ULONG> refs_{1};
    Document& document_;
    MSXML2::IXMLDOMNode* holder_;
    xmlNodePtr element_;
    LiveCursor cursor_;
};

} // namespace msxml
