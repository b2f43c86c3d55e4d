// The store's two calls. The last error is per thread, like a system last
// error, so that lookups on several threads keep their own diagnosis.
#include "kevra/kevra.h"

#include "EntriesFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

namespace
{

thread_local kevra::Failure t_lastError;

int Refuse(const char* what)
{
    t_lastError.code = KEVRA_ERROR_BAD_ARGUMENT;
    t_lastError.extended = 0;
    t_lastError.text = std::string("password lookup refused: ") + what;
    return KEVRA_NO_ANSWER;
}

} // namespace

extern "C" KEVRA_EXPORT int fn_4(const char* application, const char* entry, const char* settingsFile,
                                 const char* /*section*/, const char* /*key*/, char* buffer, unsigned int* size)
{
    if (application == nullptr || *application == '\0')
    {
        return Refuse("no application name");
    }
    if (entry == nullptr || *entry == '\0')
    {
        return Refuse("no entry name");
    }
    if (buffer == nullptr || size == nullptr)
    {
        return Refuse("no buffer for the password");
    }
    try
    {
        kevra::Failure failure;
        const int result = kevra::LookUp({application, entry, settingsFile}, buffer, size, failure);
        if (result == KEVRA_NO_ANSWER)
        {
            t_lastError = std::move(failure);
        }
        else
        {
            t_lastError = kevra::Failure{};
        }
        return result;
    }
    catch (...)
    {
        // Nothing may leave a C boundary. The only thing that can throw is
        // memory running out; the short text needs no allocation.
        t_lastError.code = KEVRA_ERROR_CANNOT_READ;
        t_lastError.extended = ENOMEM;
        t_lastError.text = "out of memory";
        return KEVRA_NO_ANSWER;
    }
}

extern "C" KEVRA_EXPORT unsigned int fn_1(unsigned int* extended, char* text, unsigned int textSize)
{
    if (extended != nullptr)
    {
        *extended = t_lastError.extended;
    }
    if (text != nullptr && textSize > 0)
    {
        const std::size_t n = std::min<std::size_t>(t_lastError.text.size(), textSize - 1);
        std::memcpy(text, t_lastError.text.data(), n);
        text[n] = '\0';
    }
    return t_lastError.code;
}
