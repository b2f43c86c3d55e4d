#include "kit/DlgReferencePanel.h"

#include "velcore/helpers/Helpers.h"

#include <windows.h>

namespace korrin::refpanel
{
namespace
{
bool IsTrimmed(char c)
{
    const auto code = static_cast<unsigned char>(c);
    return (code >= 1 && code <= 32) || code == 127;
}
} // namespace

std::string Trim(const std::string& text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsTrimmed(text[begin]))
        ++begin;
    while (end > begin && IsTrimmed(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

unsigned ReadUnsigned(const std::string& text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    unsigned value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = value * 10u + static_cast<unsigned>(text[i] - '0');
    return value;
}

std::string FieldMessage(unsigned formatId, const std::string& label, unsigned secondId)
{
    std::string text = korrin::edit::FillIn(korrin::Text(formatId), label);
    if (secondId != 0)
        text += "\n" + korrin::Text(secondId);
    if (text.size() > MESSAGE_BUFFER - 1)
        text.resize(MESSAGE_BUFFER - 1);
    return text;
}

std::string LowerLatin(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

std::string LowerSystem(std::string text)
{
    if (!text.empty())
        CharLowerBuffA(text.data(), static_cast<DWORD>(text.size()));
    return text;
}
} // namespace korrin::refpanel
