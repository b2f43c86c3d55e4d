#include "TextResources.h"

#include "TextTable.h"

#include <iconv.h>

#include <cerrno>
#include <stdexcept>
#include <vector>

namespace
{
const Library::TextRow kMessages[] = {
#define MIVO_MESSAGE(id, english, russian) {id, english, russian},
#include "Messages.def"
#undef MIVO_MESSAGE
};

// UTF-8 to windows-1251, all or nothing: a text the code page cannot hold
// is a fault of the table itself and stops the build of the table.
std::string ToCp1251(const std::string& text)
{
    iconv_t cd = ::iconv_open("CP1251", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1))
        throw std::runtime_error("windows-1251 conversion is not available");
    std::vector<char> out(text.size() + 1);
    char* in = const_cast<char*>(text.data());
    std::size_t inLeft = text.size();
    char* dst = out.data();
    std::size_t outLeft = out.size();
    const std::size_t rc = ::iconv(cd, &in, &inLeft, &dst, &outLeft);
    ::iconv_close(cd);
    if (rc == static_cast<std::size_t>(-1) || inLeft != 0)
        throw std::runtime_error("message text cannot be written in windows-1251: " + text);
    return std::string(out.data(), out.size() - outLeft);
}

void Fill(std::map<unsigned, std::map<unsigned, std::string>>& messages, bool utf8)
{
    for (const Library::TextRow& row : kMessages)
    {
        std::map<unsigned, std::string> languages;
        for (unsigned language : {LANG_ENGLISH, LANG_RUSSIAN})
            languages[language] = utf8 ? std::string(row.In(language)) : ToCp1251(row.In(language));
        messages.emplace(row.id, std::move(languages));
    }
}

std::string Find(const std::map<unsigned, std::map<unsigned, std::string>>& messages, unsigned id, unsigned language)
{
    const auto row = messages.find(id);
    if (row == messages.end())
        return std::string();
    const auto text = row->second.find(language);
    return text == row->second.end() ? std::string() : text->second;
}

// The one object of each table, built by its first caller. A build that
// throws leaves the table unbuilt, and the next lookup tries again.
template <class Table>
const Table& Instance()
{
    static const Table table = []
    {
        Table built;
        built.InitMessageMap();
        return built;
    }();
    return table;
}
} // namespace

void TextResources::InitMessageMap()
{
    m_messages.clear();
    Fill(m_messages, false);
}

TextResources::~TextResources() = default;

std::string TextResources::Get(unsigned id, unsigned language)
{
    return Find(Instance<TextResources>().m_messages, id, language);
}

void TextResourcesUTF8::InitMessageMap()
{
    m_messages.clear();
    Fill(m_messages, true);
}

TextResourcesUTF8::~TextResourcesUTF8() = default;

std::string TextResourcesUTF8::Get(unsigned id, unsigned language)
{
    return Find(Instance<TextResourcesUTF8>().m_messages, id, language);
}

std::string LoadResourseString(int id, unsigned language, bool utf8)
{
    if (language == 0)
        language = LANG_ENGLISH;
    if (id < 0)
        return std::string();
    const unsigned key = static_cast<unsigned>(id);
    return utf8 ? TextResourcesUTF8::Get(key, language) : TextResources::Get(key, language);
}
