// The parse error object: a snapshot of the last load's outcome. It also
// answers IErrorInfo, so that the client can raise it as a _com_error:
//   IErrorInfoPtr info = doc->GetparseError();
//   throw _com_error(E_FAIL, info.Detach());
#include <atomic>

#include "Document.h"
#include "Errors.h"
#include "Text.h"

namespace msxml
{

namespace
{

class ParseErrorObject final : public MSXML2::IXMLDOMParseError, public IErrorInfo
{
public:
    explicit ParseErrorObject(ParseErrorRecord record) : record_(std::move(record)) {}

    HRESULT QueryInterface(REFIID riid, void** object) override
    {
        if (object == nullptr)
            return E_POINTER;
        if (riid == IID_IUnknown || riid == MSXML2::IID_IXMLDOMParseError)
            *object = static_cast<MSXML2::IXMLDOMParseError*>(this);
        else if (riid == IID_IErrorInfo)
            *object = static_cast<IErrorInfo*>(this);
        else
        {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ++refs_; }
    ULONG Release() override
    {
        const ULONG left = --refs_;
        if (left == 0)
            delete this;
        return left;
    }

    HRESULT get_errorCode(long* code) override { return Give(record_.errorCode, code); }
    HRESULT get_url(BSTR* url) override { return Give(record_.url, url); }
    HRESULT get_reason(BSTR* reason) override { return Give(record_.reason, reason); }
    HRESULT get_srcText(BSTR* text) override { return Give(record_.srcText, text); }
    HRESULT get_line(long* line) override { return Give(record_.line, line); }
    HRESULT get_linepos(long* column) override { return Give(record_.linepos, column); }
    HRESULT get_filepos(long* offset) override { return Give(record_.filepos, offset); }

    HRESULT GetGUID(GUID* guid) override
    {
        if (guid == nullptr)
            return E_POINTER;
        *guid = MSXML2::IID_IXMLDOMDocument2;
        return S_OK;
    }
    HRESULT GetSource(BSTR* source) override { return Give(std::u16string(u"msxml6.dll"), source); }
    HRESULT GetDescription(BSTR* description) override { return Give(record_.reason, description); }
    HRESULT GetHelpFile(BSTR* helpFile) override { return Give(std::u16string(), helpFile); }
    HRESULT GetHelpContext(DWORD* context) override
    {
        if (context == nullptr)
            return E_POINTER;
        *context = 0;
        return S_OK;
    }

private:
    ~ParseErrorObject() = default;

    static HRESULT Give(long value, long* out)
    {
        if (out == nullptr)
            return Fail(E_POINTER, "The result argument is null.");
        *out = value;
        return S_OK;
    }
    static HRESULT Give(const std::u16string& text, BSTR* out)
    {
        if (out == nullptr)
            return Fail(E_POINTER, "The result argument is null.");
        *out = NewBstr(text);
        return *out != nullptr ? S_OK : Fail(E_OUTOFMEMORY, "Out of memory.");
    }

    std::atomic<ULONG> refs_{1};
    ParseErrorRecord record_;
};

} // namespace

HRESULT Document::get_parseError(MSXML2::IXMLDOMParseError** error)
{
    if (error == nullptr)
        return Fail(E_POINTER, "The result argument is null.");
    *error = new ParseErrorObject(parseError_);
    return S_OK;
}

} // namespace msxml
