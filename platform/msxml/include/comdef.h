// The COM error the client code catches: _com_error, raised by the smart
// pointers and by the wrapper calls of the document interfaces when a call
// fails, carrying the result code and the error record the failing object
// left (its description and source).
#pragma once

#include <string>

#include "comip.h"
#include "comutil.h"

class _com_error
{
public:
    // Takes over the caller's reference to info unless addRef is true.
    explicit _com_error(HRESULT hr, IErrorInfo* info = nullptr, bool addRef = false) noexcept;
    _com_error(const _com_error& other) noexcept;
    _com_error& operator=(const _com_error& other) noexcept;
    virtual ~_com_error();

    HRESULT Error() const noexcept { return hr_; }
    // The code of an "IDispatch error #n" result, 0 for any other.
    WORD WCode() const noexcept { return HRESULTToWCode(hr_); }
    // A new reference to the error record, or null.
    IErrorInfo* ErrorInfo() const noexcept;
    // From the error record; empty when there is none.
    _bstr_t Description() const;
    _bstr_t Source() const;
    // The standard text of the result code in code page 1251, as the home
    // system words it ("Unspecified error", "Invalid pointer", ...), or
    // "Unknown error 0x%08X". Valid while this object lives.
    const char* ErrorMessage() const;

    static HRESULT WCodeToHRESULT(WORD code) noexcept;
    static WORD HRESULTToWCode(HRESULT hr) noexcept;

private:
    HRESULT hr_;
    IErrorInfo* info_;
    mutable std::string message_;
};

// Raises _com_error(hr) with the calling thread's error record
// (GetErrorInfo), as the wrapper calls do after a failed call on object.
[[noreturn]] void _com_issue_errorex(HRESULT hr, IUnknown* object, REFIID iid);

_COM_SMARTPTR_TYPEDEF(IUnknown, IID_IUnknown);
_COM_SMARTPTR_TYPEDEF(IErrorInfo, IID_IErrorInfo);
