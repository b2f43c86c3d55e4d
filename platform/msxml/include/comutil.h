// _bstr_t and _variant_t: the counted text and the value record the client
// code hands to the document surface and gets back from it.
//
// Narrow text is bytes in code page 1251, as everywhere in the client; a
// BSTR is UTF-16. Converting narrow to wide is exact for every byte (a byte
// the code page leaves undefined becomes the C1 control of the same number);
// converting back turns a character code page 1251 cannot show into '?'.
//
// Copies of one _bstr_t share its text; a _bstr_t may be copied and
// destroyed on any thread, but one object is not changed on two threads at
// once.
#pragma once

#include <atomic>
#include <compare>

#include "msxml/Automation.h"

class _variant_t;

// Raises _com_error(hr) (comdef.h); never returns.
[[noreturn]] void _com_issue_error(HRESULT hr);

namespace _com_util
{
// A new BSTR of the code page 1251 text (null for null); free it with
// SysFreeString.
BSTR ConvertStringToBSTR(const char* text);
// A new code page 1251 copy of the text (null for null); free it with
// delete[].
char* ConvertBSTRToString(BSTR text);
} // namespace _com_util

class _bstr_t
{
public:
    _bstr_t() noexcept = default;
    _bstr_t(const _bstr_t& other) noexcept;
    _bstr_t(_bstr_t&& other) noexcept;
    _bstr_t(const char* text);
    _bstr_t(const OLECHAR* text);
    // copy false takes over the BSTR, which the _bstr_t then frees.
    _bstr_t(BSTR text, bool copy);
    ~_bstr_t();

    _bstr_t& operator=(const _bstr_t& other) noexcept;
    _bstr_t& operator=(_bstr_t&& other) noexcept;
    _bstr_t& operator=(const char* text);
    _bstr_t& operator=(const OLECHAR* text);

    _bstr_t& operator+=(const _bstr_t& other);
    _bstr_t operator+(const _bstr_t& other) const;
    friend _bstr_t operator+(const char* left, const _bstr_t& right);
    friend _bstr_t operator+(const OLECHAR* left, const _bstr_t& right);

    // The UTF-16 text; null for a null _bstr_t (a null BSTR is the empty
    // text). Valid while this object lives unchanged.
    operator const OLECHAR*() const noexcept;
    operator OLECHAR*() const noexcept;
    // The text in code page 1251, made on first use and kept with the text;
    // "" for a null _bstr_t (at home a null pointer, which C string calls do
    // not survive). Valid while this object lives unchanged.
    operator const char*() const;
    operator char*() const;

    // True only for a null _bstr_t.
    bool operator!() const noexcept;

    // Ordinal comparison of the UTF-16 units; null equals the empty text.
    bool operator==(const _bstr_t& other) const noexcept;
    bool operator==(const char* other) const;
    bool operator==(const OLECHAR* other) const noexcept;
    std::strong_ordering operator<=>(const _bstr_t& other) const noexcept;
    std::strong_ordering operator<=>(const char* other) const;
    std::strong_ordering operator<=>(const OLECHAR* other) const noexcept;

    // The length in UTF-16 units.
    unsigned int length() const noexcept;
    // A new BSTR of the text the caller frees (copy true), or the text
    // itself (copy false: valid while this object lives unchanged).
    BSTR copy(bool copy = true) const;
    // Replaces the text with a copy of text.
    void Assign(BSTR text);
    // Takes over text without copying; the old text is dropped.
    void Attach(BSTR text);
    // Hands the text over to the caller (who frees it) and becomes null.
    BSTR Detach() noexcept;
    // The text slot of an unshared text, to read or to replace in place.
    BSTR& GetBSTR();
    // Drops the text and answers its emptied slot, for a callee that fills
    // it with a new BSTR.
    BSTR* GetAddress();

private:
    struct Data;
    explicit _bstr_t(Data* data) noexcept : data_(data) {}
    void Drop() noexcept;
    static int Compare(const OLECHAR* a, unsigned int aLength, const OLECHAR* b, unsigned int bLength) noexcept;

    Data* data_ = nullptr;
};

// A VARIANT that frees what it holds. Conversions (to integers, booleans and
// text) follow VariantChangeType and raise _com_error when it fails.
class _variant_t : public tagVARIANT
{
public:
    _variant_t() noexcept;
    _variant_t(const VARIANT& source);
    _variant_t(const _variant_t& source);
    _variant_t(_variant_t&& source) noexcept;
    // copy false takes over the source's contents and leaves it empty.
    _variant_t(VARIANT& source, bool copy);
    // vt VT_I2 / VT_I4 / VT_INT, or VT_BOOL (any non-zero value is true).
    _variant_t(short value, VARTYPE vt = VT_I2);
    _variant_t(long value, VARTYPE vt = VT_I4);
    _variant_t(int value, VARTYPE vt = VT_INT);
    _variant_t(bool value) noexcept;
    _variant_t(const char* text);
    _variant_t(const OLECHAR* text);
    _variant_t(const _bstr_t& text);
    _variant_t(IUnknown* object, bool addRef = true) noexcept;
    ~_variant_t();

    _variant_t& operator=(const VARIANT& source);
    _variant_t& operator=(const _variant_t& source);
    _variant_t& operator=(_variant_t&& source) noexcept;
    _variant_t& operator=(long value);
    _variant_t& operator=(int value);
    _variant_t& operator=(bool value);
    _variant_t& operator=(const char* text);
    _variant_t& operator=(const OLECHAR* text);
    _variant_t& operator=(const _bstr_t& text);

    operator short() const;
    operator long() const;
    operator int() const;
    operator bool() const;
    operator _bstr_t() const;

    void Clear();
    // Converts in place (or from source into this).
    void ChangeType(VARTYPE vt, const _variant_t* source = nullptr);
    // Takes over source's contents (source becomes empty).
    void Attach(VARIANT& source);
    // Hands the contents over and becomes empty.
    VARIANT Detach() noexcept;
    VARIANT& GetVARIANT() noexcept { return *this; }
    // Clears and answers the record, for a callee that fills it.
    VARIANT* GetAddress();

private:
    void SetInteger(long value, VARTYPE vt);
    void SetText(BSTR text);
    template <class T>
    T ConvertTo(VARTYPE vt) const;
};
