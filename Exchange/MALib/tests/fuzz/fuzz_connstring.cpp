// Connection-string masking, the builder's parsing of additional
// parameters and the table-hint blanking over arbitrary text: no fault, the
// statement keeps its length, and a masked string never shows a value that
// followed a password key.
#include "Command.h"
#include "ODBCConnectionStringBuilder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);

    // A password entry after whatever the text holds is always hidden: the
    // masked string holds no more copies of its value than the text itself.
    const auto count = [](const std::string& haystack)
    {
        int n = 0;
        for (std::size_t pos = haystack.find("SECRETVALUE"); pos != std::string::npos;
             pos = haystack.find("SECRETVALUE", pos + 1))
            ++n;
        return n;
    };
    if (count(CODBCConnectionStringBuilder::MaskSecrets(text + ";PWD=SECRETVALUE;")) > count(text))
        std::abort();

    stDBInitialize settings;
    settings.Server = "127.0.0.1";
    settings.Base = "db";
    settings.User = "u";
    settings.Password = text;
    settings.AdditionalParameters = text;
    settings.SSLMode = "require";
    settings.CertPass = text;
    const CODBCConnectionStringBuilder builder(settings);
    builder.ToString(false);
    builder.ToString(true);

    std::string statement = text;
    CommandText::BlankNoLockHints(statement);
    if (statement.size() != text.size())
        std::abort();
    return 0;
}
