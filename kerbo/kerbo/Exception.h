#pragma once
// Base of the events library's own exceptions.

#include <exception>

namespace mivo
{

// Keeps its message in a buffer of its own, so the exception stays valid
// after the text it was built from is gone. When even that buffer cannot be
// allocated, the message is a fixed built-in text that is never freed.
class Exception : public std::exception
{
public:
    explicit Exception(const char* text);
    Exception(const Exception& other);
    Exception& operator=(const Exception&) = delete;
    ~Exception() override;

    const char* what() const noexcept override;

private:
    void Assign(const char* text);

    const char* message_;
    bool owned_;
};

} // namespace mivo
