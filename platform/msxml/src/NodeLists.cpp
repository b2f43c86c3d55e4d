/*
 * Serves two kinds of node sequence through the same COM calls. A static list hands out nodes it
 * already owns, while child lists and attribute maps go through a LiveCursor that reads the
 * libxml2 tree on demand. The cursor keeps its last position and count, and compares the
 * document's generation number before using either. The nextNode position belongs to the list
 * object, so it survives a tree change that resets the cursor.
 */
#include "NodeLists.h"

#include "Errors.h"
#include "Text.h"

namespace msxml
{

// ----------------------------------------------------------- NodeListCalls

HRESULT NodeListCalls::raw_nextNode(MSXML2::IXMLDOMNode** next)
{
    // Only a delivered node moves the position. At the end the call keeps answering S_FALSE, and a
    // live list that grows later continues with the new node.
    const HRESULT hr = get_item(position_, next);
    if (hr == S_OK)
        ++position_;
    return hr;
}

HRESULT NodeListCalls::raw_reset()
{
    position_ = 0;
    return S_OK;
}

// ---------------------------------------------------------- StaticNodeList

StaticNodeList::~StaticNodeList()
{
    for (MSXML2::IXMLDOMNode* node : nodes_)
        node->Release();
}

HRESULT StaticNodeList::get_item(long index, MSXML2::IXMLDOMNode** item)
{
    if (item == nullptr)
        return NoOutput();
    if (index < 0 || index >= static_cast<long>(nodes_.size()))
    {
        *item = nullptr;
        return S_FALSE;
    }
    *item = nodes_[static_cast<std::size_t>(index)];
    (*item)->AddRef();
    return S_OK;
}

HRESULT StaticNodeList::get_length(long* length)
{
    if (length == nullptr)
        return NoOutput();
    *length = static_cast<long>(nodes_.size());
    return S_OK;
}

// -------------------------------------------------------------- LiveCursor

xmlNodePtr LiveCursor::First() const
{
    // libxml2 gives xmlAttr and xmlNode the same leading fields, next included, so one walk serves
    // both chains.
    if (attributes_)
        return owner_->type == XML_ELEMENT_NODE ? reinterpret_cast<xmlNodePtr>(owner_->properties) : nullptr;
    return Document::ShowsChildren(owner_) ? owner_->children : nullptr;
}

void LiveCursor::Follow()
{
    // Nothing cached may be touched before this test: after a change node_ may point to a freed
    // node.
    if (valid_ && generation_ == document_.Generation())
        return;
    generation_ = document_.Generation();
    valid_ = true;
    index_ = 0;
    node_ = First();
    count_ = -1;
}

xmlNodePtr LiveCursor::At(long index)
{
    if (index < 0)
        return nullptr;
    Follow();
    // The chain is walked forward only. After item 5, item 6 costs one step, but item 2 starts
    // again from the first, as does any call after running off the end.
    if (index < index_ || node_ == nullptr)
    {
        index_ = 0;
        node_ = First();
    }
    while (node_ != nullptr && index_ < index)
    {
        node_ = node_->next;
        ++index_;
    }
    return index_ == index ? node_ : nullptr;
}

HRESULT LiveCursor::Item(long index, MSXML2::IXMLDOMNode** item)
{
    if (item == nullptr)
        return NoOutput();
    xmlNodePtr node = At(index);
    *item = node != nullptr ? document_.Wrap(node) : nullptr;
    return node != nullptr ? S_OK : S_FALSE;
}

HRESULT LiveCursor::Length(long* length)
{
    if (length == nullptr)
        return NoOutput();
    Follow();
    // Here -1 means not counted yet; the count is kept until the generation changes.
    if (count_ < 0)
    {
        long count = 0;
        for (xmlNodePtr node = First(); node != nullptr; node = node->next)
            ++count;
        count_ = count;
    }
    *length = count_;
    return S_OK;
}

// ------------------------------------------------------------ AttributeMap

HRESULT AttributeMap::raw_getNamedItem(BSTR name, MSXML2::IXMLDOMNode** item)
{
    if (item == nullptr)
        return NoOutput();
    *item = nullptr;
    const std::string wanted = BstrToUtf8(name);
    xmlNodePtr element = cursor_.OwnerNode();
    // Compares whole qualified names, prefix included and case-sensitive, without moving the
    // cursor's remembered position.
    for (xmlAttrPtr attribute = element->properties; attribute != nullptr; attribute = attribute->next)
    {
        if (Document::QualifiedName(reinterpret_cast<xmlNodePtr>(attribute)) == wanted)
        {
            *item = cursor_.Owner().Wrap(reinterpret_cast<xmlNodePtr>(attribute));
            return S_OK;
        }
    }
    return S_FALSE;
}

} // namespace msxml
