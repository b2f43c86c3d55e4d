// The thread's error record, _com_error and the standard texts of results.
#include <atomic>
#include <cstdio>
#include <string>

#include "ComObject.h"
#include "Errors.h"
#include "Text.h"
#include "comdef.h"
#include "win32ui/winbase_ui.h"

namespace
{

class ErrorRecord final : public msxml::ComObject<msxml::ErrorInfoCalls>
{
public:
    explicit ErrorRecord(std::u16string description) : ComObject(GUID_NULL, std::move(description)) {}

private:
    // Being private, the destructor rules out stack objects and a direct delete from outside; a
    // record ends through Release.
    ~ErrorRecord() override = default;
};

// Hands out a fresh BSTR that the caller must free. On E_OUTOFMEMORY the output has been set to
// null.
HRESULT Give(const std::u16string& text, BSTR* out)
{
    if (out == nullptr)
        return E_POINTER;
    *out = msxml::NewBstr(text);
    return *out != nullptr ? S_OK : E_OUTOFMEMORY;
}

// The record of the calling thread; released when the thread ends.
struct ThreadRecord
{
    ~ThreadRecord()
    {
        if (info != nullptr)
            info->Release();
    }
    IErrorInfo* info = nullptr;
};
// One slot per thread, so SetErrorInfo and GetErrorInfo need no lock.
thread_local ThreadRecord tRecord;

} // namespace

HRESULT SetErrorInfo(ULONG /*reserved*/, IErrorInfo* info)
{
    // The new record gains its reference before the old one loses its own, so setting the same
    // object again cannot destroy it. A null info just clears the slot.
    if (info != nullptr)
        info->AddRef();
    IErrorInfo* old = tRecord.info;
    tRecord.info = info;
    if (old != nullptr)
        old->Release();
    return S_OK;
}

// Moves the slot's reference to the caller, who must release it. A second call without a new
// record in between therefore gives null and S_FALSE.
HRESULT GetErrorInfo(ULONG /*reserved*/, IErrorInfo** info)
{
    if (info == nullptr)
        return E_INVALIDARG;
    *info = tRecord.info;
    tRecord.info = nullptr;
    return *info != nullptr ? S_OK : S_FALSE;
}

namespace msxml
{

// Stores the description for the thread and returns hr unchanged, so a method can fail with
// "return Fail(...)". The code itself is not kept in the record.
HRESULT Fail(HRESULT hr, std::u16string_view description)
{
    auto* record = new ErrorRecord(std::u16string(description));
    SetErrorInfo(0, record);
    // The slot took its own reference, so the one from creation is given up here; otherwise the
    // record would leak.
    record->Release();
    return hr;
}

HRESULT Fail(HRESULT hr, std::string_view asciiDescription)
{
    return Fail(hr, Ascii(asciiDescription));
}

HRESULT NoOutput()
{
    return Fail(E_POINTER, "The result argument is null.");
}

HRESULT OutOfMemory()
{
    return Fail(E_OUTOFMEMORY, "Out of memory.");
}

HRESULT ErrorInfoCalls::GetGUID(GUID* guid)
{
    if (guid == nullptr)
        return E_POINTER;
    *guid = guid_;
    return S_OK;
}

HRESULT ErrorInfoCalls::GetSource(BSTR* source)
{
    return Give(u"msxml6.dll", source);
}

HRESULT ErrorInfoCalls::GetDescription(BSTR* description)
{
    return Give(description_, description);
}

HRESULT ErrorInfoCalls::GetHelpFile(BSTR* helpFile)
{
    return Give(std::u16string(), helpFile);
}

HRESULT ErrorInfoCalls::GetHelpContext(DWORD* helpContext)
{
    if (helpContext == nullptr)
        return E_POINTER;
    *helpContext = 0;
    return S_OK;
}

const char* StandardMessage(HRESULT hr)
{
// Each entry of the included list becomes one if statement, so the first match wins. A code not
// listed falls through to null, and ErrorMessage then builds a text.
#define MSXML_MESSAGE(code, text)                                                                                      \
    if (hr == (code))                                                                                                  \
        return text;
#include "Messages.def"
#undef MSXML_MESSAGE
    return nullptr;
}

} // namespace msxml

// --------------------------------------------------------------- _com_error

_com_error::_com_error(HRESULT hr, IErrorInfo* info, bool addRef) noexcept : hr_(hr), info_(info)
{
    if (info_ != nullptr && addRef)
        info_->AddRef();
}

_com_error::_com_error(const _com_error& other) noexcept : hr_(other.hr_), info_(other.info_)
{
    if (info_ != nullptr)
        info_->AddRef();
}

_com_error& _com_error::operator=(const _com_error& other) noexcept
{
    if (this != &other)
    {
        // Adding before releasing keeps the record alive when both errors share it.
        if (other.info_ != nullptr)
            other.info_->AddRef();
        if (info_ != nullptr)
            info_->Release();
        hr_ = other.hr_;
        info_ = other.info_;
        // The cached message belongs to the old code; clearing it makes ErrorMessage build a new
        // one.
        message_.clear();
    }
    return *this;
}

_com_error::~_com_error()
{
    if (info_ != nullptr)
        info_->Release();
}

// The caller gets a reference of its own and must release it when the result is not null.
IErrorInfo* _com_error::ErrorInfo() const noexcept
{
    if (info_ != nullptr)
        info_->AddRef();
    return info_;
}

namespace
{

// A text of the error record, empty when there is no record or it has none.
_bstr_t RecordText(IErrorInfo* info, HRESULT (IErrorInfo::*get)(BSTR*))
{
    BSTR text = nullptr;
    // The getter returned a BSTR for its caller to own, so the _bstr_t adopts it instead of
    // copying.
    if (info != nullptr && SUCCEEDED((info->*get)(&text)))
        return _bstr_t(text, false);
    return _bstr_t();
}

} // namespace

_bstr_t _com_error::Description() const
{
    return RecordText(info_, &IErrorInfo::GetDescription);
}

_bstr_t _com_error::Source() const
{
    return RecordText(info_, &IErrorInfo::GetSource);
}

// The text is made on first use and kept. The returned pointer belongs to this object and lasts
// until it is assigned to or destroyed.
const char* _com_error::ErrorMessage() const
{
    if (message_.empty())
    {
        if (const char* text = msxml::StandardMessage(hr_))
            message_ = text;
        else if (const WORD code = WCode())
            message_ = "IDispatch error #" + std::to_string(code);
        else
        {
            char buffer[32];
            // The longest result is 16 + 8 characters and a terminator, 25 bytes, so it fits.
            std::snprintf(buffer, sizeof buffer, "Unknown error 0x%08X", static_cast<unsigned>(hr_));
            message_ = buffer;
        }
    }
    return message_.c_str();
}

// Codes 0x0200-0xFFFF of FACILITY_ITF are the "IDispatch error #n" results.
HRESULT _com_error::WCodeToHRESULT(WORD code) noexcept
{
    // 0xFDFF is the last code that stays within the facility: 0x80040200 + 0xFDFF = 0x8004FFFF.
    // Larger codes become the base value.
    return code >= 0xFE00 ? static_cast<HRESULT>(0x80040200L) : static_cast<HRESULT>(0x80040200L + code);
}

// Undoes WCodeToHRESULT: 0x80040205 gives 5. Zero stands both for the base value and for results
// outside the range, so ErrorMessage treats it as no code.
WORD _com_error::HRESULTToWCode(HRESULT hr) noexcept
{
    const auto value = static_cast<DWORD>(hr);
    return (value >= 0x80040200u && value <= 0x8004FFFFu) ? static_cast<WORD>(value - 0x80040200u) : 0;
}

void _com_issue_error(HRESULT hr)
{
    throw _com_error(hr);
}

void _com_issue_errorex(HRESULT hr, IUnknown* /*object*/, REFIID /*iid*/)
{
    IErrorInfo* info = nullptr;
    // S_FALSE counts as success in COM, so the test is against S_OK itself.
    if (GetErrorInfo(0, &info) != S_OK)
        info = nullptr;
    // GetErrorInfo passed its reference on and emptied the thread's slot, so the exception takes
    // it over without another AddRef.
    throw _com_error(hr, info, false);
}
