// The parse error object: a snapshot of the last load's outcome. It also
// answers IErrorInfo, so that the client can raise it as a _com_error:
//   IErrorInfoPtr info = doc->GetparseError();
//   throw _com_error(E_FAIL, info.Detach());
#include "ComObject.h"
#include "Document.h"
#include "Errors.h"
#include "Text.h"

namespace msxml
{

namespace
{

class ParseErrorObject final : public ComObject<MSXML2::IXMLDOMParseError>, public ErrorInfoCalls
{
public:
    explicit ParseErrorObject(ParseErrorRecord record)
        : ErrorInfoCalls(MSXML2::IID_IXMLDOMDocument2, record.reason), record_(std::move(record))
    {
    }

    // Both interfaces stand on the one count of references.
    HRESULT QueryInterface(REFIID riid, void** object) override
    {
        if (object != nullptr && riid == IID_IErrorInfo)
        {
            *object = static_cast<IErrorInfo*>(this);
            AddRef();
            return S_OK;
        }
        return ComObject::QueryInterface(riid, object);
    }
    ULONG AddRef() override { return ComObject::AddRef(); }
    ULONG Release() override { return ComObject::Release(); }

    HRESULT get_errorCode(long* code) override { return Give(record_.errorCode, code); }
    HRESULT get_url(BSTR* url) override { return Give(record_.url, url); }
    HRESULT get_reason(BSTR* reason) override { return Give(record_.reason, reason); }
    HRESULT get_srcText(BSTR* text) override { return Give(record_.srcText, text); }
    HRESULT get_line(long* line) override { return Give(record_.line, line); }
    HRESULT get_linepos(long* column) override { return Give(record_.linepos, column); }
    HRESULT get_filepos(long* offset) override { return Give(record_.filepos, offset); }

private:
    ~ParseErrorObject() override = default;

    static HRESULT Give(long value, long* out)
    {
        if (out == nullptr)
            return NoOutput();
        *out = value;
        return S_OK;
    }
    static HRESULT Give(const std::u16string& text, BSTR* out)
    {
        if (out == nullptr)
            return NoOutput();
        *out = NewBstr(text);
        return *out != nullptr ? S_OK : OutOfMemory();
    }

    ParseErrorRecord record_;
};

} // namespace

HRESULT Document::get_parseError(MSXML2::IXMLDOMParseError** error)
{
    if (error == nullptr)
        return NoOutput();
    *error = new ParseErrorObject(parseError_);
    return S_OK;
}

} // namespace msxml
