// Failures of the document objects: each leaves the thread's error record
// (description and source "msxml6.dll") before it answers its code, so the
// wrapper calls raise a _com_error that says what went wrong.
#pragma once

#include <string>
#include <string_view>

#include "msxml/ComBase.h"

namespace msxml
{

HRESULT Fail(HRESULT hr, std::u16string_view description);
HRESULT Fail(HRESULT hr, std::string_view asciiDescription);
// The failures most calls share: a null result argument, no memory.
HRESULT NoOutput();
HRESULT OutOfMemory();
// The standard text of a result code, or null.
const char* StandardMessage(HRESULT hr);

// The IErrorInfo calls of an object that tells of a failure: its
// description, the source "msxml6.dll", the GUID given, no help file. They
// leave no error record of their own: they are read while one is handled.
class ErrorInfoCalls : public IErrorInfo
{
public:
    HRESULT GetGUID(GUID* guid) override;
    HRESULT GetSource(BSTR* source) override;
    HRESULT GetDescription(BSTR* description) override;
    HRESULT GetHelpFile(BSTR* helpFile) override;
    HRESULT GetHelpContext(DWORD* helpContext) override;

protected:
    ErrorInfoCalls(const GUID& guid, std::u16string description) : guid_(guid), description_(std::move(description)) {}
    ~ErrorInfoCalls() = default;

private:
    GUID guid_;
    std::u16string description_;
};

} // namespace msxml
