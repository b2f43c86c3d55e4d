#include "NodeLists.h"

#include "Errors.h"
#include "Text.h"

namespace msxml
{

namespace
{

template <class Self, class I>
HRESULT QueryFor(Self* self, REFIID riid, void** object)
{
    if (object == nullptr)
        return E_POINTER;
    if (riid == IID_IUnknown || riid == I::iid)
    {
        *object = static_cast<I*>(self);
        self->AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

HRESULT NoOutput()
{
    return Fail(E_POINTER, "The result argument is null.");
}

} // namespace

// ---------------------------------------------------------- StaticNodeList

StaticNodeList::~StaticNodeList()
{
    for (MSXML2::IXMLDOMNode* node : nodes_)
        node->Release();
}

HRESULT StaticNodeList::QueryInterface(REFIID riid, void** object)
{
    return QueryFor<StaticNodeList, MSXML2::IXMLDOMNodeList>(this, riid, object);
}

ULONG StaticNodeList::Release()
{
    const ULONG left = --refs_;
    if (left == 0)
        delete this;
    return left;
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

HRESULT StaticNodeList::raw_nextNode(MSXML2::IXMLDOMNode** next)
{
    const HRESULT hr = get_item(position_, next);
    if (hr == S_OK)
        ++position_;
    return hr;
}

HRESULT StaticNodeList::raw_reset()
{
    position_ = 0;
    return S_OK;
}

// -------------------------------------------------------------- LiveCursor

xmlNodePtr LiveCursor::First() const
{
    if (attributes_)
        return owner_->type == XML_ELEMENT_NODE ? reinterpret_cast<xmlNodePtr>(owner_->properties) : nullptr;
    return Document::ShowsChildren(owner_) ? owner_->children : nullptr;
}

xmlNodePtr LiveCursor::At(long index)
{
    if (index < 0)
        return nullptr;
    if (!valid_ || generation_ != document_.Generation() || index < index_ || node_ == nullptr)
    {
        generation_ = document_.Generation();
        valid_ = true;
        index_ = 0;
        node_ = First();
        count_ = -1;
    }
    while (node_ != nullptr && index_ < index)
    {
        node_ = node_->next;
        ++index_;
    }
    return index_ == index ? node_ : nullptr;
}

long LiveCursor::Count()
{
    if (!valid_ || generation_ != document_.Generation())
    {
        generation_ = document_.Generation();
        valid_ = true;
        index_ = 0;
        node_ = First();
        count_ = -1;
    }
    if (count_ < 0)
    {
        long count = 0;
        for (xmlNodePtr node = First(); node != nullptr; node = node->next)
            ++count;
        count_ = count;
    }
    return count_;
}

// ----------------------------------------------------------- ChildNodeList

ChildNodeList::ChildNodeList(Document& document, MSXML2::IXMLDOMNode* holder, xmlNodePtr parent)
    : document_(document), holder_(holder), cursor_(document, parent, false)
{
}

ChildNodeList::~ChildNodeList()
{
    holder_->Release();
}

HRESULT ChildNodeList::QueryInterface(REFIID riid, void** object)
{
    return QueryFor<ChildNodeList, MSXML2::IXMLDOMNodeList>(this, riid, object);
}

ULONG ChildNodeList::Release()
{
    const ULONG left = --refs_;
    if (left == 0)
        delete this;
    return left;
}

HRESULT ChildNodeList::get_item(long index, MSXML2::IXMLDOMNode** item)
{
    if (item == nullptr)
        return NoOutput();
    xmlNodePtr node = cursor_.At(index);
    *item = node != nullptr ? document_.Wrap(node) : nullptr;
    return node != nullptr ? S_OK : S_FALSE;
}

HRESULT ChildNodeList::get_length(long* length)
{
    if (length == nullptr)
        return NoOutput();
    *length = cursor_.Count();
    return S_OK;
}

HRESULT ChildNodeList::raw_nextNode(MSXML2::IXMLDOMNode** next)
{
    const HRESULT hr = get_item(position_, next);
    if (hr == S_OK)
        ++position_;
    return hr;
}

HRESULT ChildNodeList::raw_reset()
{
    position_ = 0;
    return S_OK;
}

// ------------------------------------------------------------ AttributeMap

AttributeMap::AttributeMap(Document& document, MSXML2::IXMLDOMNode* holder, xmlNodePtr element)
    : document_(document), holder_(holder), element_(element), cursor_(document, element, true)
{
}

AttributeMap::~AttributeMap()
{
    holder_->Release();
}

HRESULT AttributeMap::QueryInterface(REFIID riid, void** object)
{
    return QueryFor<AttributeMap, MSXML2::IXMLDOMNamedNodeMap>(this, riid, object);
}

ULONG AttributeMap::Release()
{
    const ULONG left = --refs_;
    if (left == 0)
        delete this;
    return left;
}

HRESULT AttributeMap::raw_getNamedItem(BSTR name, MSXML2::IXMLDOMNode** item)
{
    if (item == nullptr)
        return NoOutput();
    *item = nullptr;
    const std::string wanted = BstrToUtf8(name);
    for (xmlAttrPtr attribute = element_->properties; attribute != nullptr; attribute = attribute->next)
    {
        if (Document::QualifiedName(reinterpret_cast<xmlNodePtr>(attribute)) == wanted)
        {
            *item = document_.Wrap(reinterpret_cast<xmlNodePtr>(attribute));
            return S_OK;
        }
    }
    return S_FALSE;
}

HRESULT AttributeMap::get_item(long index, MSXML2::IXMLDOMNode** item)
{
    if (item == nullptr)
        return NoOutput();
    xmlNodePtr node = cursor_.At(index);
    *item = node != nullptr ? document_.Wrap(node) : nullptr;
    return node != nullptr ? S_OK : S_FALSE;
}

HRESULT AttributeMap::get_length(long* length)
{
    if (length == nullptr)
        return NoOutput();
    *length = cursor_.Count();
    return S_OK;
}

} // namespace msxml
