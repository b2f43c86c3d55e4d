// The client exceptions: their texts come from the string table of the
// module whose resources are current, so each plug-in words them itself.
#include "velcore/helpers/TarvelException.h"
#include "velcore/helpers/InlineHelpers.h"

#include "afx.h"

#include <string>
#include <variant>
#include <vector>

namespace Library::Utils
{
namespace
{

constexpr int kLastErrorText = 60001;
constexpr int kFileLineText = 60002;

using FormatArg = std::variant<long long, std::string>;

std::string ArgText(const FormatArg& arg)
{
    return std::holds_alternative<long long>(arg) ? std::to_string(std::get<long long>(arg))
                                                  : std::get<std::string>(arg);
}

// The table's text fills its conversions with the arguments in order. The
// text is data of a module, not code: only "%d"/"%i"/"%u" and "%s" (with
// "%%") take arguments, anything else is copied, and a missing argument
// leaves the conversion as written, so no wording can read past them.
std::string FillText(const std::string& format, const std::vector<FormatArg>& args)
{
    std::string out;
    std::size_t next = 0;
    for (std::size_t i = 0; i < format.size(); ++i)
    {
        const char c = format[i];
        if (c != '%' || i + 1 >= format.size())
        {
            out += c;
            continue;
        }
        const char kind = format[i + 1];
        if (kind == '%')
        {
            out += '%';
            ++i;
        }
        else if ((kind == 'd' || kind == 'i' || kind == 'u' || kind == 's') && next < args.size())
        {
            out += ArgText(args[next++]);
            ++i;
        }
        else
            out += c;
    }
    return out;
}

std::string CurrentText(int id)
{
    return LoadStringLang(AfxGetResourceHandle(), id);
}

std::string LastErrorMessage(const char* function, DWORD code)
{
    return FillText(CurrentText(kLastErrorText), {FormatArg(std::string(function != nullptr ? function : "")),
                                                  FormatArg(static_cast<long long>(code))});
}

} // namespace

CTarvelException::CTarvelException(const std::string& text) : std::runtime_error(text)
{
}

CTarvelException::CTarvelException(const char* text) : std::runtime_error(text != nullptr ? text : "")
{
}

CTarvelException::CTarvelException(const char* file, int line, const char* text)
    : std::runtime_error(GetFileLineErrMsg(file, line, text))
{
}

CTarvelException::~CTarvelException() = default;

CStoreException::~CStoreException() = default;

std::string CTarvelException::GetFileLineErrMsg(const char* file, int line, const char* text)
{
    std::string name = file != nullptr ? file : "";
    const std::size_t slash = name.find_last_of("\\/");
    if (slash != std::string::npos)
        name.erase(0, slash + 1);
    std::string message =
        FillText(CurrentText(kFileLineText), {FormatArg(static_cast<long long>(line)), FormatArg(name)});
    if (text != nullptr)
        message += std::string("\n") + text;
    return message;
}

// The last error is read before anything else can change it.
CLastErrorException::CLastErrorException(const char* function)
    : CLastErrorException(function, static_cast<std::uint32_t>(GetLastError()))
{
}

CLastErrorException::CLastErrorException(const char* function, std::uint32_t code)
    : CTarvelException(LastErrorMessage(function, code)), m_lastError(code)
{
}

CLastErrorException::~CLastErrorException() = default;

CBannedIpAddressExeption::CBannedIpAddressExeption(const char* text) : CTarvelException(text)
{
}

CBannedIpAddressExeption::~CBannedIpAddressExeption() = default;

} // namespace Library::Utils
