// The audit plug-in's XML reader over whatever a saved file holds: a parse
// succeeds or fails as a whole (a refused buffer leaves the document empty),
// never reads past the buffer, and a tree it built saves to a document that
// parses again.
#include "XmlFiles.h"
#include "XmlParser.h"

#include "ClientFuzz.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
class TextSaver : public Library::Xml::Saver
{
public:
    TextSaver() : Saver(true, false) {}
    bool Write(const std::string& text) override
    {
        out += text;
        return true;
    }
    bool Refused() const { return HasRefused(); }
    std::string out;
};

// The document as the settings file saves it.
std::string Saved(Library::Xml::DocumentNode& document, bool& refused)
{
    TextSaver saver;
    saver.Save(document);
    refused = saver.Refused();
    return saver.out;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // A copy of its own, so that a read past the end is seen by the sanitizer.
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    Library::Xml::Buffer buffer(size > 0 ? bytes.data() : nullptr, size);
    Library::Xml::DocumentNode document;
    Library::Xml::Parser parser;
    if (!parser.Parse(buffer, document))
    {
        clientfuzz::Require(document.GetChildren().empty(), "a refused buffer left nodes in the document");
        return 0;
    }
    bool refused = false;
    const std::string once = Saved(document, refused);
    if (refused || once.empty())
        return 0;
    const std::string again(once);
    Library::Xml::Buffer savedBuffer(again.data(), again.size());
    Library::Xml::DocumentNode reread;
    Library::Xml::Parser second;
    if (!second.Parse(savedBuffer, reread) && std::getenv("CLIENTFUZZ_SHOW"))
        std::fprintf(stderr, "saved:\n%s\n", once.c_str());
    clientfuzz::Require(second.Parse(savedBuffer, reread), "a saved document does not parse again");
    return 0;
}
