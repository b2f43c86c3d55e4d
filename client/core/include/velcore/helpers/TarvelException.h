// The exceptions the client core and the plug-ins throw and catch. Their
// texts come from the string table of the module whose resources are
// current (AfxGetResourceHandle) when they are built, so each plug-in
// supplies its own wording: 60002 for a source position, 60001 for a failed
// system call.
#pragma once

#include "velcore/records/RecordShape.h"

#include <cstdint>
#include <stdexcept>
#include <string>

namespace Library::Utils
{

class VELCORE_API CTarvelException : public std::runtime_error
{
public:
    explicit CTarvelException(const std::string& text);
    explicit CTarvelException(const char* text);
    // String 60002 filled with the line and the file's name (without its
    // folders), then a line break and text when text is not null.
    CTarvelException(const char* file, int line, const char* text);
    CTarvelException(const CTarvelException&) = default;
    CTarvelException& operator=(const CTarvelException&) = default;
    ~CTarvelException() override;

private:
    static std::string GetFileLineErrMsg(const char* file, int line, const char* text);
};

class VELCORE_API CLastErrorException : public CTarvelException
{
public:
    // Reads the last error first; the text is string 60001 filled with the
    // function's name and that code.
    explicit CLastErrorException(const char* function);
    CLastErrorException(const CLastErrorException&) = default;
    CLastErrorException& operator=(const CLastErrorException&) = default;
    ~CLastErrorException() override;

    std::uint32_t GetLastErrorCode() const { return m_lastError; }

private:
    CLastErrorException(const char* function, std::uint32_t code);

    std::uint32_t m_lastError = 0;
};

// Thrown when the server reports that access from the client's address is
// prohibited.
class VELCORE_API CBannedIpAddressExeption : public CTarvelException
{
public:
    explicit CBannedIpAddressExeption(const char* text);
    CBannedIpAddressExeption(const CBannedIpAddressExeption&) = default;
    CBannedIpAddressExeption& operator=(const CBannedIpAddressExeption&) = default;
    ~CBannedIpAddressExeption() override;
};

// A plug-in's local store (its copy of the server's records) could not take
// what a reply brought: memory or room ran out. The plug-in base catches it
// around every reply handler; the store no longer matches the server, so
// the person is told and the connection is dropped. The deriving store
// gives the text (what()).
class VELCORE_API CStoreException : public std::exception
{
public:
    CStoreException() = default;
    CStoreException(const CStoreException&) = default;
    CStoreException& operator=(const CStoreException&) = default;
    ~CStoreException() override;
};

} // namespace Library::Utils
