// Node lists and the attribute map. A selection (selectNodes,
// getElementsByTagName) is fixed when made and holds its nodes; the
// children of a node and the attributes of an element are live: they hold
// their node and read the tree at each call.
#pragma once

#include <vector>

#include "ComObject.h"
#include "Document.h"

namespace msxml
{

// nextNode and reset over the list's items.
class NodeListCalls : public ComObject<MSXML2::IXMLDOMNodeList>
{
public:
    HRESULT raw_nextNode(MSXML2::IXMLDOMNode** next) override;
    HRESULT raw_reset() override;

private:
    long position_ = 0;
};

class StaticNodeList final : public NodeListCalls
{
public:
    // Takes over one reference to each node.
    explicit StaticNodeList(std::vector<MSXML2::IXMLDOMNode*> nodes) : nodes_(std::move(nodes)) {}

    HRESULT get_item(long index, MSXML2::IXMLDOMNode** item) override;
    HRESULT get_length(long* length) override;

private:
    ~StaticNodeList() override;

    std::vector<MSXML2::IXMLDOMNode*> nodes_;
};

// Walks a node's children or an element's attributes, remembering where it
// was while the tree does not change, so that reading item after item does
// not start from the first each time. Holds the owner's node object.
class LiveCursor
{
public:
    // Takes over the reference to holder, the node object of owner.
    LiveCursor(Document& document, MSXML2::IXMLDOMNode* holder, xmlNodePtr owner, bool attributes)
        : document_(document), holder_(holder), owner_(owner), attributes_(attributes)
    {
    }
    ~LiveCursor() { holder_->Release(); }
    LiveCursor(const LiveCursor&) = delete;
    LiveCursor& operator=(const LiveCursor&) = delete;

    Document& Owner() { return document_; }
    xmlNodePtr OwnerNode() const { return owner_; }
    // The calls of a live list: the item at index (S_FALSE past the end),
    // the number of items.
    HRESULT Item(long index, MSXML2::IXMLDOMNode** item);
    HRESULT Length(long* length);

private:
    xmlNodePtr First() const;
    // Starts over when the tree changed since the last walk.
    void Follow();
    xmlNodePtr At(long index);

    Document& document_;
    MSXML2::IXMLDOMNode* holder_;
    xmlNodePtr owner_;
    bool attributes_;
    std::uint64_t generation_ = 0;
    bool valid_ = false;
    long index_ = 0;
    xmlNodePtr node_ = nullptr;
    long count_ = -1;
};

class ChildNodeList final : public NodeListCalls
{
public:
    // Takes over the reference to holder, the node object of parent.
    ChildNodeList(Document& document, MSXML2::IXMLDOMNode* holder, xmlNodePtr parent)
        : cursor_(document, holder, parent, false)
    {
    }

    HRESULT get_item(long index, MSXML2::IXMLDOMNode** item) override { return cursor_.Item(index, item); }
    HRESULT get_length(long* length) override { return cursor_.Length(length); }

private:
    ~ChildNodeList() override = default;

    LiveCursor cursor_;
};

class AttributeMap final : public ComObject<MSXML2::IXMLDOMNamedNodeMap>
{
public:
    // Takes over the reference to holder, the node object of element.
    AttributeMap(Document& document, MSXML2::IXMLDOMNode* holder, xmlNodePtr element)
        : cursor_(document, holder, element, true)
    {
    }

    HRESULT raw_getNamedItem(BSTR name, MSXML2::IXMLDOMNode** item) override;
    HRESULT get_item(long index, MSXML2::IXMLDOMNode** item) override { return cursor_.Item(index, item); }
    HRESULT get_length(long* length) override { return cursor_.Length(length); }

private:
    ~AttributeMap() override = default;

    LiveCursor cursor_;
};

} // namespace msxml
