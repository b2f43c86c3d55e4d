#include "FirmManager.h"

#include "Memory.h"
#include "TIniParser.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace DL
{

namespace
{
// The comment mark of library texts.
constexpr char kComment = ';';
} // namespace

TInfoStorage::TInfoStorage() : m_parser(std::make_unique<TIniParser>()), m_memory(std::make_unique<TMemory>()) {}

TInfoStorage::~TInfoStorage() = default;

bool TInfoStorage::LoadFromText(const std::string& text)
{
    return m_parser->InitFromText(text, kComment);
}

bool TInfoStorage::LoadFromFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return !file.bad() && LoadFromText(text);
}

std::string TInfoStorage::SaveToText() const
{
    // The reader's canonical rendering, laid out as library files are kept
    // on the server: CR LF line ends and an empty line closing each section.
    const std::string canonical = m_parser->GetCanonicalText();
    std::string text;
    text.reserve(canonical.size() + canonical.size() / 8 + 4);
    bool inSection = false;
    std::size_t start = 0;
    while (start < canonical.size())
    {
        std::size_t end = canonical.find('\n', start);
        if (end == std::string::npos)
            end = canonical.size();
        const std::string_view line(canonical.data() + start, end - start);
        if (!line.empty() && line.front() == '[' && inSection)
            text += "\r\n";
        if (!line.empty() && line.front() == '[')
            inSection = true;
        text.append(line);
        text += "\r\n";
        start = end + 1;
    }
    if (inSection)
        text += "\r\n";
    return text;
}

TFirmManager& TFirmManager::Instance()
{
    static TFirmManager manager;
    return manager;
}

void TFirmManager::AddInfoStorage(const std::string& firm, std::unique_ptr<TInfoStorage> library)
{
    m_libraries[firm] = std::move(library);
}

TInfoStorage* TFirmManager::Find(const std::string& firm)
{
    const auto found = m_libraries.find(firm);
    return found == m_libraries.end() ? nullptr : found->second.get();
}

bool TFirmManager::Remove(const std::string& firm)
{
    return m_libraries.erase(firm) != 0;
}

} // namespace DL

namespace
{
int32_t FileLibrary(const char* firm, std::unique_ptr<DL::TInfoStorage> library, bool loaded)
{
    if (!loaded)
        return MDL_NO_FIRM_LIBRARY;
    DL::TFirmManager::Instance().AddInfoStorage(firm, std::move(library));
    return MDL_OK;
}
} // namespace

int32_t MDL_LoadSettingsForFirm(const char* firm, const char* source, int32_t kind)
{
    if (firm == nullptr || source == nullptr)
        return MDL_INVALID_ARGUMENT;
    if (kind == TIniParser::SOURCE_TEXT)
        return MDL_LoadSettingsForFirmFromText(firm, source);
    if (kind != TIniParser::SOURCE_FILE)
        return MDL_INVALID_ARGUMENT;
    auto library = std::make_unique<DL::TInfoStorage>();
    const bool loaded = library->LoadFromFile(source);
    return FileLibrary(firm, std::move(library), loaded);
}

int32_t MDL_LoadSettingsForFirmFromText(const char* firm, const std::string& text)
{
    if (firm == nullptr)
        return MDL_INVALID_ARGUMENT;
    auto library = std::make_unique<DL::TInfoStorage>();
    const bool loaded = library->LoadFromText(text);
    return FileLibrary(firm, std::move(library), loaded);
}

int32_t MDL_SaveSettingsToMemory(const char* firm, char** text)
{
    if (firm == nullptr || text == nullptr)
        return MDL_INVALID_ARGUMENT;
    DL::TInfoStorage* library = DL::TFirmManager::Instance().Find(firm);
    if (library == nullptr)
        return MDL_NO_FIRM_LIBRARY;
    const std::string rendered = library->SaveToText();
    char* out = library->Memory().ConstructString(rendered.size() + 1);
    std::memcpy(out, rendered.c_str(), rendered.size() + 1);
    *text = out;
    return MDL_OK;
}

int32_t MDL_FreeMemory(const char* firm, void** holder)
{
    DL::TInfoStorage* library = firm == nullptr ? nullptr : DL::TFirmManager::Instance().Find(firm);
    if (library == nullptr)
        return MDL_NO_FIRM_LIBRARY;
    return library->Memory().FreeMemory(holder);
}

int32_t MDL_FinishWorkWithFirm(const char* firm)
{
    if (firm == nullptr)
        return MDL_INVALID_ARGUMENT;
    return DL::TFirmManager::Instance().Remove(firm) ? MDL_OK : MDL_NOT_FOUND;
}
