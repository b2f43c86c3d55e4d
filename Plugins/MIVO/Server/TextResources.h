// The module's bilingual message table (Messages.def): texts by message id
// in English (1033) and Russian (1049), held twice: in the one-byte
// Cyrillic code page windows-1251, the form replies and error messages
// carry, and in UTF-8 for the report documents.
//
// Each table is built on its first lookup, once per process (concurrent
// first callers wait for that build), and is read-only afterwards, so
// lookups from any thread take no lock. A missing id or language is no
// error: the lookup answers an empty text.
#pragma once

#include <map>
#include <string>

// Language ids of the message table.
inline constexpr unsigned LANG_ENGLISH = 1033;
inline constexpr unsigned LANG_RUSSIAN = 1049;

// The table in windows-1251.
class TextResources
{
public:
    // The text of id in language, or empty.
    static std::string Get(unsigned id, unsigned language);
    void InitMessageMap();
    ~TextResources();

private:
    std::map<unsigned, std::map<unsigned, std::string>> m_messages;
};

// The same table in UTF-8.
class TextResourcesUTF8
{
public:
    static std::string Get(unsigned id, unsigned language);
    void InitMessageMap();
    ~TextResourcesUTF8();

private:
    std::map<unsigned, std::map<unsigned, std::string>> m_messages;
};

// The text of message id in language (0 means 1033) from the UTF-8 table
// (utf8) or the windows-1251 table; empty when the table has no such id, or
// no text of the id in that language. A negative id finds nothing.
std::string LoadResourseString(int id, unsigned language, bool utf8);
