// The exception classes of the raise family: their texts, cut to size.

#include "kerbo/Errors.h"

#include <cstdio>
#include <cstring>

namespace
{

void CopyCut(char* target, std::size_t size, const char* text)
{
    std::snprintf(target, size, "%s", text ? text : "");
}

} // namespace

CEmptyError::CEmptyError(std::int32_t code, const char* text) : mivo::Exception(""), code_(code)
{
    CopyCut(text_, sizeof text_, text);
}

CEmptyError::CEmptyError(const CEmptyError& other) : mivo::Exception(other), code_(other.code_)
{
    std::memcpy(text_, other.text_, sizeof text_);
}

CEmptyError::~CEmptyError() = default;

const char* CEmptyError::what() const noexcept
{
    return text_;
}

CError::CError(std::int32_t code, const char* text, const char* file, std::int32_t line)
    : CEmptyError(code, text), line_(line)
{
    CopyCut(file_, sizeof file_, file);
}

CError::CError(const CError& other) : CEmptyError(other), line_(other.line_)
{
    std::memcpy(file_, other.file_, sizeof file_);
}

CError::~CError() = default;
COSError::~COSError() = default;
CSocError::~CSocError() = default;
