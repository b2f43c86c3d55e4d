// VARIANT records and _variant_t.
#include <climits>
#include <string>

#include "Text.h"
#include "comutil.h"

namespace
{

// The gate for clearing, copying and converting. A kind added here also needs its ownership
// handled in VariantClear and VariantCopy, and its conversions in Convert.
bool KnownKind(VARTYPE vt)
{
    switch (vt)
    {
    case VT_EMPTY:
    case VT_NULL:
    case VT_I2:
    case VT_I4:
    case VT_INT:
    case VT_BOOL:
    case VT_BSTR:
    case VT_UNKNOWN:
        return true;
    default:
        return false;
    }
}

bool IsBlank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

// Folds only A to Z, and only in the first text; the second must already be in lower case.
bool EqualsIgnoringCase(std::u16string_view text, std::u16string_view lowerAscii)
{
    if (text.size() != lowerAscii.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        char16_t c = text[i];
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c - u'A' + u'a');
        if (c != lowerAscii[i])
            return false;
    }
    return true;
}

// The integer a text stands for: a decimal number with an optional sign,
// blanks around it allowed; for a boolean target also "true" and "false".
HRESULT ParseInteger(BSTR text, bool forBoolean, long long& value)
{
    std::u16string_view view = msxml::View(text);
    while (!view.empty() && IsBlank(view.front()))
        view.remove_prefix(1);
    while (!view.empty() && IsBlank(view.back()))
        view.remove_suffix(1);
    // The words are tried before sign and digits, so \"-true\" is a type mismatch.
    if (forBoolean && EqualsIgnoringCase(view, u"true"))
    {
        // True is -1 as an integer, the same value IntegerOf gives for a VT_BOOL.
        value = -1;
        return S_OK;
    }
    if (forBoolean && EqualsIgnoringCase(view, u"false"))
    {
        value = 0;
        return S_OK;
    }
    bool negative = false;
    if (!view.empty() && (view.front() == u'-' || view.front() == u'+'))
    {
        negative = view.front() == u'-';
        view.remove_prefix(1);
    }
    // Reached by a null or empty text, by blanks alone and by a sign with no digits.
    if (view.empty())
        return DISP_E_TYPEMISMATCH;
    unsigned long long magnitude = 0;
    for (const char16_t c : view)
    {
        if (c < u'0' || c > u'9')
            return DISP_E_TYPEMISMATCH;
        // Tests before multiplying, so the magnitude never passes LLONG_MAX and can be negated.
        // With 922337203685477580 read so far, a final 7 still fits and an 8 is an overflow.
        if (magnitude > (static_cast<unsigned long long>(LLONG_MAX) - (c - u'0')) / 10)
            return DISP_E_OVERFLOW;
        magnitude = magnitude * 10 + (c - u'0');
    }
    value = negative ? -static_cast<long long>(magnitude) : static_cast<long long>(magnitude);
    return S_OK;
}

// The integer value of a source of any kind that has one.
HRESULT IntegerOf(const VARIANT& source, bool forBoolean, long long& value)
{
    switch (source.vt)
    {
    case VT_EMPTY:
        value = 0;
        return S_OK;
    case VT_I2:
        value = source.iVal;
        return S_OK;
    case VT_I4:
        value = source.lVal;
        return S_OK;
    case VT_INT:
        value = source.intVal;
        return S_OK;
    case VT_BOOL:
        value = source.boolVal != VARIANT_FALSE ? -1 : 0;
        return S_OK;
    case VT_BSTR:
        return ParseInteger(source.bstrVal, forBoolean, value);
    // Null and object references have no integer value.
    default:
        return DISP_E_TYPEMISMATCH;
    }
}

// Builds a new value in out without freeing what was there, so out must own nothing and must not
// be the source. On failure it stays VT_EMPTY, because vt is set only once the payload is ready.
HRESULT Convert(const VARIANT& source, VARTYPE vt, VARIANT& out)
{
    VariantInit(&out);
    if (!KnownKind(source.vt) || !KnownKind(vt))
        return DISP_E_BADVARTYPE;
    if (vt == VT_EMPTY)
        return S_OK;
    // Null converts to null, and empty may become null; other pairs with null on one side are a
    // mismatch, since null does not turn into 0 or an empty text.
    if (source.vt == VT_NULL || vt == VT_NULL)
    {
        if (source.vt != VT_NULL && source.vt != VT_EMPTY)
            return DISP_E_TYPEMISMATCH;
        if (vt != VT_NULL)
            return DISP_E_TYPEMISMATCH;
        out.vt = VT_NULL;
        return S_OK;
    }
    // An object reference converts only to its own kind, and the copy adds a reference.
    if (vt == VT_UNKNOWN || source.vt == VT_UNKNOWN)
    {
        if (vt != source.vt)
            return DISP_E_TYPEMISMATCH;
        return VariantCopy(&out, &source);
    }
    if (vt == VT_BSTR)
    {
        std::u16string text;
        if (source.vt == VT_BSTR)
            text = msxml::View(source.bstrVal);
        else if (source.vt != VT_EMPTY)
        {
            // Numbers go to text through the integer value, so a true boolean becomes \"-1\". An
            // empty source skips this and gives an empty string.
            long long value = 0;
            const HRESULT hr = IntegerOf(source, false, value);
            if (FAILED(hr))
                return hr;
            text = msxml::Ascii(std::to_string(value));
        }
        out.bstrVal = msxml::NewBstr(text);
        if (out.bstrVal == nullptr)
            return E_OUTOFMEMORY;
        out.vt = VT_BSTR;
        return S_OK;
    }
    // The value is held wider than any target, so that range is checked before narrowing: the text
    // \"70000\" fits VT_I4 but overflows VT_I2.
    long long value = 0;
    const HRESULT hr = IntegerOf(source, vt == VT_BOOL, value);
    if (FAILED(hr))
        return hr;
    switch (vt)
    {
    case VT_I2:
        if (value < SHRT_MIN || value > SHRT_MAX)
            return DISP_E_OVERFLOW;
        out.iVal = static_cast<SHORT>(value);
        break;
    case VT_I4:
    case VT_INT:
        if (value < INT_MIN || value > INT_MAX)
            return DISP_E_OVERFLOW;
        if (vt == VT_I4)
            out.lVal = static_cast<LONG>(value);
        else
            out.intVal = static_cast<INT>(value);
        break;
    case VT_BOOL:
        // Any nonzero number is true, so the text \"2\" converts to VARIANT_TRUE.
        out.boolVal = value != 0 ? VARIANT_TRUE : VARIANT_FALSE;
        break;
    default:
        return DISP_E_BADVARTYPE;
    }
    out.vt = vt;
    return S_OK;
}

// The wrappers raise what the calls answer as failures.
void Raise(HRESULT hr)
{
    if (FAILED(hr))
        _com_issue_error(hr);
}

} // namespace

void VariantInit(VARIANT* value)
{
    // Overwrites without freeing. It is for raw records and for those whose content has just been
    // handed over or released.
    if (value == nullptr)
        return;
    value->vt = VT_EMPTY;
    value->wReserved1 = value->wReserved2 = value->wReserved3 = 0;
    value->llVal = 0;
}

HRESULT VariantClear(VARIANT* value)
{
    if (value == nullptr)
        return E_INVALIDARG;
    // A record of unknown kind is left as it is, since nothing tells what it owns.
    if (!KnownKind(value->vt))
        return DISP_E_BADVARTYPE;
    if (value->vt == VT_BSTR)
        SysFreeString(value->bstrVal);
    else if (value->vt == VT_UNKNOWN && value->punkVal != nullptr)
        value->punkVal->Release();
    // Leaves VT_EMPTY behind, so clearing the same record twice does not free twice.
    VariantInit(value);
    return S_OK;
}

HRESULT VariantCopy(VARIANT* target, const VARIANT* source)
{
    if (target == nullptr || source == nullptr)
        return E_INVALIDARG;
    if (target == source)
        return S_OK;
    if (!KnownKind(source->vt))
        return DISP_E_BADVARTYPE;
    // The copy gets its own string or reference before the target is cleared. A failed allocation
    // then leaves the target as it was, and clearing the target cannot release the last reference
    // to the object being copied.
    VARIANT copy = *source;
    if (source->vt == VT_BSTR && source->bstrVal != nullptr)
    {
        copy.bstrVal = SysAllocStringLen(source->bstrVal, SysStringLen(source->bstrVal));
        if (copy.bstrVal == nullptr)
            return E_OUTOFMEMORY;
    }
    else if (source->vt == VT_UNKNOWN && source->punkVal != nullptr)
        source->punkVal->AddRef();
    // The target must be an initialised record. If its kind is unknown it cannot be cleared, and
    // the finished copy is released again.
    const HRESULT hr = VariantClear(target);
    if (FAILED(hr))
    {
        VariantClear(&copy);
        return hr;
    }
    *target = copy;
    return S_OK;
}

HRESULT VariantChangeType(VARIANT* target, const VARIANT* source, unsigned short /*flags*/, VARTYPE vt)
{
    if (target == nullptr || source == nullptr)
        return E_INVALIDARG;
    VARIANT out;
    // Target and source may be the same record, as in ChangeType without a source, so the result
    // is complete in out before the target is cleared. A failed conversion keeps the old value.
    HRESULT hr = Convert(*source, vt, out);
    if (FAILED(hr))
        return hr;
    hr = VariantClear(target);
    if (FAILED(hr))
    {
        VariantClear(&out);
        return hr;
    }
    *target = out;
    return S_OK;
}

// ------------------------------------------------------------- _variant_t

_variant_t::_variant_t() noexcept
{
    VariantInit(this);
}

_variant_t::_variant_t(const VARIANT& source)
{
    VariantInit(this);
    // If this raises, the destructor does not run for the unfinished object, but a failed copy has
    // left the record empty and nothing leaks.
    Raise(VariantCopy(this, &source));
}

_variant_t::_variant_t(const _variant_t& source) : _variant_t(static_cast<const VARIANT&>(source))
{
}

_variant_t::_variant_t(_variant_t&& source) noexcept : tagVARIANT(source)
{
    // The base copy took over the pointers as they were; emptying the source without freeing
    // leaves one owner.
    VariantInit(&source);
}

_variant_t::_variant_t(VARIANT& source, bool copy)
{
    VariantInit(this);
    if (copy)
        Raise(VariantCopy(this, &source));
    else
    {
        // Without copy the value is taken over, and the caller's record ends up empty.
        static_cast<VARIANT&>(*this) = source;
        VariantInit(&source);
    }
}

_variant_t::_variant_t(short value, VARTYPE vt)
{
    VariantInit(this);
    SetInteger(value, vt);
}

_variant_t::_variant_t(long value, VARTYPE vt)
{
    VariantInit(this);
    SetInteger(value, vt);
}

_variant_t::_variant_t(int value, VARTYPE vt)
{
    VariantInit(this);
    SetInteger(value, vt);
}

_variant_t::_variant_t(bool value) noexcept
{
    VariantInit(this);
    this->vt = VT_BOOL;
    boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
}

_variant_t::_variant_t(const char* text)
{
    VariantInit(this);
    SetText(_com_util::ConvertStringToBSTR(text != nullptr ? text : ""));
}

_variant_t::_variant_t(const OLECHAR* text)
{
    VariantInit(this);
    // A null pointer counts as empty text, so a null copy can only mean a failed allocation.
    const BSTR copy = text != nullptr ? SysAllocString(text) : msxml::NewBstr(u"");
    if (copy == nullptr)
        _com_issue_error(E_OUTOFMEMORY);
    SetText(copy);
}

_variant_t::_variant_t(const _bstr_t& text)
{
    VariantInit(this);
    const BSTR copy = !text ? msxml::NewBstr(u"") : text.copy();
    if (copy == nullptr)
        _com_issue_error(E_OUTOFMEMORY);
    SetText(copy);
}

_variant_t::_variant_t(IUnknown* object, bool addRef) noexcept
{
    VariantInit(this);
    this->vt = VT_UNKNOWN;
    punkVal = object;
    // With addRef false the caller's own reference is taken over, and the destructor releases it.
    if (object != nullptr && addRef)
        object->AddRef();
}

_variant_t::~_variant_t()
{
    // The result is dropped: a destructor must not raise.
    VariantClear(this);
}

_variant_t& _variant_t::operator=(const VARIANT& source)
{
    Raise(VariantCopy(this, &source));
    return *this;
}

_variant_t& _variant_t::operator=(const _variant_t& source)
{
    // The cast selects the VARIANT overload; without it this operator would call itself.
    return *this = static_cast<const VARIANT&>(source);
}

_variant_t& _variant_t::operator=(_variant_t&& source) noexcept
{
    // Moving onto itself would otherwise free the value and then keep the emptied record.
    if (this != &source)
    {
        VariantClear(this);
        static_cast<VARIANT&>(*this) = source;
        VariantInit(&source);
    }
    return *this;
}

_variant_t& _variant_t::operator=(long value)
{
    Clear();
    SetInteger(value, VT_I4);
    return *this;
}

_variant_t& _variant_t::operator=(int value)
{
    Clear();
    SetInteger(value, VT_INT);
    return *this;
}

_variant_t& _variant_t::operator=(bool value)
{
    return *this = _variant_t(value);
}

_variant_t& _variant_t::operator=(const char* text)
{
    return *this = _variant_t(text);
}

_variant_t& _variant_t::operator=(const OLECHAR* text)
{
    // The temporary copies the text before the old value is freed, so the pointer may lead into
    // this variant's own string, and a failed allocation leaves the variant unchanged.
    return *this = _variant_t(text);
}

_variant_t& _variant_t::operator=(const _bstr_t& text)
{
    return *this = _variant_t(text);
}

// Neither this nor SetText frees an old value; callers start from an empty record. The kind is
// written last, so a kind refused here leaves the record empty.
void _variant_t::SetInteger(long value, VARTYPE kind)
{
    switch (kind)
    {
    case VT_I2:
        iVal = static_cast<SHORT>(value);
        break;
    case VT_I4:
        lVal = static_cast<LONG>(value);
        break;
    case VT_INT:
        intVal = static_cast<INT>(value);
        break;
    case VT_BOOL:
        boolVal = value != 0 ? VARIANT_TRUE : VARIANT_FALSE;
        break;
    default:
        _com_issue_error(E_INVALIDARG);
    }
    vt = kind;
}

void _variant_t::SetText(BSTR text)
{
    vt = VT_BSTR;
    bstrVal = text;
}

template <class T>
T _variant_t::ConvertTo(VARTYPE kind) const
{
    // Never cleared, which is right only while the kinds asked for are numbers and booleans that
    // own nothing.
    VARIANT out;
    Raise(Convert(*this, kind, out));
    switch (kind)
    {
    case VT_I2:
        return static_cast<T>(out.iVal);
    case VT_I4:
        return static_cast<T>(out.lVal);
    case VT_INT:
        return static_cast<T>(out.intVal);
    default:
        return static_cast<T>(out.boolVal != VARIANT_FALSE);
    }
}

_variant_t::operator short() const
{
    return ConvertTo<short>(VT_I2);
}

_variant_t::operator long() const
{
    return ConvertTo<long>(VT_I4);
}

_variant_t::operator int() const
{
    return ConvertTo<int>(VT_INT);
}

_variant_t::operator bool() const
{
    return ConvertTo<bool>(VT_BOOL);
}

_variant_t::operator _bstr_t() const
{
    // A string is copied, so the variant keeps its own. Any other kind is converted first, and the
    // new BSTR passes to the _bstr_t without a second copy.
    if (vt == VT_BSTR)
        return _bstr_t(bstrVal, true);
    VARIANT out;
    Raise(Convert(*this, VT_BSTR, out));
    return _bstr_t(out.bstrVal, false);
}

void _variant_t::Clear()
{
    Raise(VariantClear(this));
}

void _variant_t::ChangeType(VARTYPE kind, const _variant_t* source)
{
    Raise(VariantChangeType(this, source != nullptr ? source : this, 0, kind));
}

void _variant_t::Attach(VARIANT& source)
{
    // Releases the old value first; afterwards the content belongs to this variant and the source
    // is empty.
    Clear();
    static_cast<VARIANT&>(*this) = source;
    VariantInit(&source);
}

VARIANT _variant_t::Detach() noexcept
{
    // Ownership leaves with the returned record, which the caller must clear.
    VARIANT out = *this;
    VariantInit(this);
    return out;
}

VARIANT* _variant_t::GetAddress()
{
    // For calls that write a result through the pointer: they overwrite the record without freeing
    // it, so it must own nothing beforehand.
    Clear();
    return this;
}
