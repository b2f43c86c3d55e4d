// Arbitrary bytes through the text decoders that see outside text: Base64
// decoding in place, XML escaping with its UTF-8 detection and windows-1251
// conversion, the UTF-8 check and the code-page conversion. Nothing may
// crash or write outside its buffer.
#include "Utils/StringUtils.h"
#include "Win32Linux.h"
#include "XmlString.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    const std::string zeroTerminated = text.c_str(); // up to the first zero byte

    std::vector<char> buffer(zeroTerminated.begin(), zeroTerminated.end());
    buffer.push_back('\0');
    const int n = Library::Utils::_base64Decode(buffer.data());
    if (n < 0 || static_cast<std::size_t>(n) > zeroTerminated.size())
        std::abort();

    xmlstring x(text);
    if (std::string(x).size() > zeroTerminated.size() * 7)
        std::abort();
    x.GetUTF8();

    // Either direction answers a text; plain printable ASCII maps to itself.
    const bool utf8 = IsUTF8(zeroTerminated.c_str());
    IconvConvert(zeroTerminated, !utf8);
    bool ascii = true;
    for (char c : zeroTerminated)
        ascii = ascii && c >= 32 && c <= 126;
    if (ascii && IconvConvert(zeroTerminated, false) != zeroTerminated)
        std::abort();

    std::string b64 = Library::Utils::_base64Encode(text);
    std::vector<char> round(b64.begin(), b64.end());
    round.push_back('\0');
    const int m = Library::Utils::_base64Decode(round.data());
    if (std::string(round.data(), static_cast<std::size_t>(m)) != text)
        std::abort();
    return 0;
}
