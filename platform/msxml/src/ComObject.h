// The IUnknown calls of the objects of ours: they answer IUnknown, the
// interface I and the interfaces Also it derives from; references are
// counted and the object is deleted with the last one. The arguments of the
// constructor go to I (an implementation of it).
#pragma once

#include <atomic>
#include <utility>

#include "msxml/ComBase.h"

namespace msxml
{

template <class I, class... Also>
class ComObject : public I
{
public:
    HRESULT QueryInterface(REFIID riid, void** object) override
    {
        if (object == nullptr)
            return E_POINTER;
        if (riid == IID_IUnknown || riid == I::iid || ((riid == Also::iid) || ...))
        {
            *object = static_cast<I*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++refs_; }
    ULONG Release() override
    {
        const ULONG left = --refs_;
        if (left == 0)
            delete this;
        return left;
    }

protected:
    template <class... Args>
    explicit ComObject(Args&&... args) : I(std::forward<Args>(args)...)
    {
    }
    virtual ~ComObject() = default;

private:
    std::atomic<ULONG> refs_{1};
};

} // namespace msxml
