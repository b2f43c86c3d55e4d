#pragma once
// The exceptions of the raise family (ravek/errors.h), kept in the base
// layer so that it can catch them without reaching up into the library.
// Thrown by value with their exact class, so a handler can tell an OS error
// or a socket error from a plain one.

#include "kerbo/Exception.h"

#include <cstdint>

class CEmptyError : public mivo::Exception
{
public:
    static constexpr std::size_t kTextSize = 4096; // at most 4095 characters

    CEmptyError(std::int32_t code, const char* text);
    CEmptyError(const CEmptyError& other);
    ~CEmptyError() override;

    const char* what() const noexcept override;
    std::int32_t GetCode() const { return code_; }
    const char* GetErrorDesc() const { return text_; }

private:
    std::int32_t code_;
    char text_[kTextSize];
};

class CError : public CEmptyError
{
public:
    static constexpr std::size_t kFileSize = 512; // at most 511 characters

    CError(std::int32_t code, const char* text, const char* file, std::int32_t line);
    CError(const CError& other);
    ~CError() override;

    const char* GetFile() const { return file_; }
    std::int32_t GetLine() const { return line_; }

private:
    char file_[kFileSize];
    std::int32_t line_;
};

class COSError : public CError
{
public:
    using CError::CError;
    ~COSError() override;
};

class CSocError : public CError
{
public:
    using CError::CError;
    ~CSocError() override;
};
