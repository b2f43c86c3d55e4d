// An output stream of the XML writer that keeps what it is given, for the
// tests that look at the text written.
#pragma once

#include "XmlIo.h"

#include <cstddef>
#include <string>

namespace audittest
{

class MemoryStream : public Library::XmlIo::COutputStream
{
public:
    std::size_t Write(const char* data, std::size_t length) override
    {
        text.append(data, length);
        return length;
    }
    std::string text;
};

} // namespace audittest
