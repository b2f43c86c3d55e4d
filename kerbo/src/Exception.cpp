#include "kerbo/Exception.h"

#include <cstdlib>
#include <cstring>

namespace mivo
{

namespace
{
const char kNoMemoryText[] = "Memory allocation for exception description has been failed";
}

Exception::Exception(const char* text) : message_(kNoMemoryText), owned_(false)
{
    Assign(text ? text : "");
}

Exception::Exception(const Exception& other) : std::exception(other), message_(kNoMemoryText), owned_(false)
{
    if (other.owned_)
        Assign(other.message_);
}

Exception::~Exception()
{
    if (owned_)
        std::free(const_cast<char*>(message_));
}

const char* Exception::what() const noexcept
{
    return message_;
}

void Exception::Assign(const char* text)
{
    const std::size_t size = std::strlen(text) + 1;
    // malloc rather than new: running out of memory must not throw from here.
    char* copy = static_cast<char*>(std::malloc(size));
    if (!copy)
        return;
    std::memcpy(copy, text, size);
    message_ = copy;
    owned_ = true;
}

} // namespace mivo
