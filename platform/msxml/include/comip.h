// _com_ptr_t: the counted reference to one interface that the client code
// holds documents, nodes and lists in. It calls Release when it lets go,
// converts between interfaces by QueryInterface, and raises _com_error
// (comdef.h) where the home one does: E_POINTER for a call through an empty
// reference, and any failure of a conversion other than "no such
// interface" (which leaves the reference empty).
//
// An interface I names its identifier as I::iid.
#pragma once

#include <memory>
#include <type_traits>

#include "msxml/ComBase.h"

[[noreturn]] void _com_issue_error(HRESULT hr);

template <class I>
class _com_ptr_t
{
public:
    typedef I Interface;

    static const IID& GetIID() noexcept { return I::iid; }

    _com_ptr_t() noexcept = default;
    // Takes a new reference (null stays empty).
    _com_ptr_t(I* object) noexcept : p_(object)
    {
        if (p_ != nullptr)
            p_->AddRef();
    }
    // addRef false takes over the caller's reference.
    _com_ptr_t(I* object, bool addRef) noexcept : p_(object)
    {
        if (p_ != nullptr && addRef)
            p_->AddRef();
    }
    _com_ptr_t(const _com_ptr_t& other) noexcept : _com_ptr_t(other.p_) {}
    _com_ptr_t(_com_ptr_t&& other) noexcept : p_(other.p_) { other.p_ = nullptr; }
    // Another interface of the same object.
    template <class J, class = std::enable_if_t<!std::is_same_v<I, J>>>
    _com_ptr_t(const _com_ptr_t<J>& other)
    {
        From(other.GetInterfacePtr());
    }
    template <class J, class = std::enable_if_t<std::is_base_of_v<IUnknown, J> && !std::is_same_v<I, J>>>
    _com_ptr_t(J* other)
    {
        From(other);
    }
    // A new object of the class (CoCreateInstance); a failure other than
    // E_NOINTERFACE raises _com_error.
    explicit _com_ptr_t(const CLSID& clsid, IUnknown* outer = nullptr, DWORD context = CLSCTX_ALL)
    {
        const HRESULT hr = CreateInstance(clsid, outer, context);
        if (FAILED(hr) && hr != E_NOINTERFACE)
            _com_issue_error(hr);
    }
    ~_com_ptr_t()
    {
        if (p_ != nullptr)
            p_->Release();
    }

    _com_ptr_t& operator=(I* object) noexcept
    {
        if (object != nullptr)
            object->AddRef();
        Reset(object);
        return *this;
    }
    _com_ptr_t& operator=(const _com_ptr_t& other) noexcept { return *this = other.p_; }
    _com_ptr_t& operator=(_com_ptr_t&& other) noexcept
    {
        if (this != std::addressof(other))
        {
            Reset(other.p_);
            other.p_ = nullptr;
        }
        return *this;
    }
    template <class J, class = std::enable_if_t<!std::is_same_v<I, J>>>
    _com_ptr_t& operator=(const _com_ptr_t<J>& other)
    {
        _com_ptr_t converted(other);
        return *this = static_cast<_com_ptr_t&&>(converted);
    }
    template <class J, class = std::enable_if_t<std::is_base_of_v<IUnknown, J> && !std::is_same_v<I, J>>>
    _com_ptr_t& operator=(J* other)
    {
        _com_ptr_t converted(other);
        return *this = static_cast<_com_ptr_t&&>(converted);
    }

    // Takes over the caller's reference (addRef false) or a new one.
    void Attach(I* object) noexcept { Reset(object); }
    void Attach(I* object, bool addRef) noexcept
    {
        if (object != nullptr && addRef)
            object->AddRef();
        Reset(object);
    }
    // Hands the reference over to the caller and becomes empty.
    I* Detach() noexcept
    {
        I* object = p_;
        p_ = nullptr;
        return object;
    }
    void AddRef()
    {
        if (p_ == nullptr)
            _com_issue_error(E_POINTER);
        p_->AddRef();
    }
    void Release()
    {
        if (p_ == nullptr)
            _com_issue_error(E_POINTER);
        p_->Release();
        p_ = nullptr;
    }

    HRESULT CreateInstance(const CLSID& clsid, IUnknown* outer = nullptr, DWORD context = CLSCTX_ALL) noexcept
    {
        Reset(nullptr);
        I* object = nullptr;
        const HRESULT hr = CoCreateInstance(clsid, outer, context, I::iid, reinterpret_cast<void**>(&object));
        p_ = SUCCEEDED(hr) ? object : nullptr;
        return hr;
    }
    template <class J>
    HRESULT QueryInterface(const IID& iid, J*& out) const noexcept
    {
        return QueryInterface(iid, &out);
    }
    template <class J>
    HRESULT QueryInterface(const IID& iid, J** out) const noexcept
    {
        if (out == nullptr)
            return E_POINTER;
        *out = nullptr;
        if (p_ == nullptr)
            return E_POINTER;
        return p_->QueryInterface(iid, reinterpret_cast<void**>(out));
    }

    I* GetInterfacePtr() const noexcept { return p_; }
    I*& GetInterfacePtr() noexcept { return p_; }
    operator I*() const noexcept { return p_; }
    explicit operator bool() const noexcept { return p_ != nullptr; }
    I& operator*() const
    {
        if (p_ == nullptr)
            _com_issue_error(E_POINTER);
        return *p_;
    }
    I* operator->() const
    {
        if (p_ == nullptr)
            _com_issue_error(E_POINTER);
        return p_;
    }
    // Drops the reference and answers the emptied slot, for a callee that
    // fills it with a new reference.
    I** operator&() noexcept
    {
        Reset(nullptr);
        return &p_;
    }

    bool operator==(I* other) const noexcept { return p_ == other; }

private:
    template <class J>
    void From(J* other)
    {
        if (other == nullptr)
            return;
        if constexpr (std::is_convertible_v<J*, I*>)
        {
            p_ = other;
            p_->AddRef();
        }
        else
        {
            const HRESULT hr = other->QueryInterface(I::iid, reinterpret_cast<void**>(&p_));
            if (FAILED(hr))
            {
                p_ = nullptr;
                if (hr != E_NOINTERFACE)
                    _com_issue_error(hr);
            }
        }
    }
    void Reset(I* object) noexcept
    {
        I* old = p_;
        p_ = object;
        if (old != nullptr)
            old->Release();
    }

    I* p_ = nullptr;
};

// Interface##Ptr for an interface; the identifier argument is the one the
// interface names as its iid.
#define _COM_SMARTPTR_TYPEDEF(Interface, IID) typedef _com_ptr_t<Interface> Interface##Ptr
