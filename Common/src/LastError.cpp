// The process-wide last error shared by every copy of the base library.
#include <ravek/lasterror.h>

#include <cstring>
#include <mutex>
#include <string>

namespace
{
struct LastError
{
    std::mutex lock;
    uint32_t code = 0;
    std::string text;
};

LastError& State()
{
    static LastError* e = new LastError; // never destroyed: used until exit
    return *e;
}
} // namespace

extern "C" __attribute__((visibility("default"))) void ravek_set_last_error(uint32_t code, const char* text)
{
    LastError& e = State();
    std::lock_guard<std::mutex> g(e.lock);
    e.code = code;
    e.text = text != nullptr ? text : "";
}

extern "C" __attribute__((visibility("default"))) uint32_t ravek_last_error_code(void)
{
    LastError& e = State();
    std::lock_guard<std::mutex> g(e.lock);
    return e.code;
}

extern "C" __attribute__((visibility("default"))) size_t ravek_last_error_text(char* buffer, size_t size)
{
    LastError& e = State();
    std::lock_guard<std::mutex> g(e.lock);
    if (buffer != nullptr && size != 0)
    {
        const size_t n = e.text.size() < size - 1 ? e.text.size() : size - 1;
        std::memcpy(buffer, e.text.data(), n);
        buffer[n] = '\0';
    }
    return e.text.size();
}
