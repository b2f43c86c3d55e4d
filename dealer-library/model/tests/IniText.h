// A settings reader over a settings text, as the tests of the caches build
// their libraries.
#pragma once

#include <memory>
#include <string>

#include "TIniParser.h"

inline std::unique_ptr<TIniParser> fromText(const std::string& text)
{
    auto reader = std::make_unique<TIniParser>();
    reader->InitFromText(text, ';');
    return reader;
}
