// The helpers every reference catalog shares: the bounded questions, the
// yes-or-no box, the cells and the name parts of the replies.
#include "kit/ReferenceCatalog.h"

#include "Domain/FixedText.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace korrin::refcat
{
std::string FormatQuestion(unsigned textId, const std::string& first, const std::string& second)
{
    // The format is the plug-in's own text; the record's texts only ever
    // fill its conversions.
    const std::string format = korrin::catalog::Text(textId);
    std::vector<char> buffer(QUESTION_BUFFER, '\0');
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"
    std::snprintf(buffer.data(), buffer.size(), format.c_str(), first.c_str(), second.c_str());
#pragma GCC diagnostic pop
    return buffer.data();
}

bool AskYesNo(HWND owner, const std::string& question)
{
    return MessageBoxA(owner, question.c_str(), korrin::catalog::Text(TEXT_ATTENTION).c_str(),
                       MB_YESNO | MB_ICONWARNING) == IDYES;
}

void CopyCell(const std::string& text, char* buffer, unsigned size)
{
    if (buffer == nullptr || size == 0)
        return;
    const std::size_t length = std::min<std::size_t>(text.size(), size - 1);
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
}

std::string YesNoText(bool yes)
{
    return korrin::catalog::Text(yes ? TEXT_YES : TEXT_NO);
}

void ReadNamePart(CAlert& row, char (&part)[NAME_PART])
{
    std::string text;
    row >> text;
    Mivo::SetFixedText(part, text);
}

void ReadName(CAlert& row, Mivo::CInfoName& name)
{
    ReadNamePart(row, name.FirstName);
    ReadNamePart(row, name.MiddleName);
    ReadNamePart(row, name.LastName);
}

CAlert KeyRow(const char* key, int value)
{
    CAlert keys;
    keys << Pair(key, value);
    return Pair(korrin::catalog::PARAM_KEYROW, keys);
}

CAlert KeyRow(const char* key, const std::string& value)
{
    CAlert keys;
    keys << Pair(key, value);
    return Pair(korrin::catalog::PARAM_KEYROW, keys);
}
} // namespace korrin::refcat
