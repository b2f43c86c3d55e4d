#include "velcore/plugin/PluginDescriptors.h"

#include <cstring>

#include "RecordMembers.h"

#include "PluginDescriptorsMembers.def"

// ---- CZntPluginNameInfo

CZntPluginNameInfo& CZntPluginNameInfo::operator=(const CZntPluginNameInfo& other)
{
    if (this != &other)
    {
        VEL_CZNTPLUGINNAMEINFO_FIELDS(VEL_COPY_FIELD)
    }
    return *this;
}

// The names kept as they are given.
#define VEL_NAME_ACCESSORS(stem, member)                                                                               \
    void CZntPluginNameInfo::Set##stem(const std::string& name)                                                        \
    {                                                                                                                  \
        member = name;                                                                                                 \
    }                                                                                                                  \
    std::string CZntPluginNameInfo::Get##stem() const                                                                  \
    {                                                                                                                  \
        return member;                                                                                                 \
    }
VEL_NAME_ACCESSORS(PluginFileName, m_pluginFileName)
VEL_NAME_ACCESSORS(FullPluginFileName, m_fullPluginFileName)
VEL_NAME_ACCESSORS(DBName, m_dbName)
VEL_NAME_ACCESSORS(InternalDBName, m_internalDBName)
#undef VEL_NAME_ACCESSORS

void CZntPluginNameInfo::SetRusViewName(const std::string& name)
{
    m_rusViewName = name;
}
void CZntPluginNameInfo::SetEngViewName(const std::string& name)
{
    m_engViewName = name;
}
std::string CZntPluginNameInfo::GetViewName(int language) const
{
    return language == 1049 ? m_rusViewName : m_engViewName;
}
void CZntPluginNameInfo::SetDllType(const DLL_TYPE& type)
{
    m_dllType = type;
}
DLL_TYPE CZntPluginNameInfo::GetDllType() const
{
    return m_dllType;
}

// ---- CZntPluginInfo

CZntPluginInfo::CZntPluginInfo(const CZntPluginInfo& other)
{
    VEL_CZNTPLUGININFO_FIELDS(VEL_COPY_FIELD);
}

CZntPluginInfo::~CZntPluginInfo()
{
    // The program may still hold the record: leave no entry callable.
    std::memset(static_cast<void*>(&m_table), 0, CLIENT2PL_EXPORTED_WORDS * sizeof(void*));
    m_hostValue1 = 0;
    m_hostValue2 = 0;
}

// The names are the name record's.
#define VEL_NAME_SETTER(stem)                                                                                          \
    void CZntPluginInfo::Set##stem(const std::string& name)                                                            \
    {                                                                                                                  \
        m_names.Set##stem(name);                                                                                       \
    }
#include "PluginNameSetters.def"
#undef VEL_NAME_SETTER

std::string CZntPluginInfo::GetPluginFileName() const
{
    return m_names.GetPluginFileName();
}
std::string CZntPluginInfo::GetFullPluginFileName() const
{
    return m_names.GetFullPluginFileName();
}
std::string CZntPluginInfo::GetDBName() const
{
    return m_names.GetInternalDBName();
}
std::string CZntPluginInfo::GetViewName() const
{
    return m_names.GetViewName(0);
}
DLL_TYPE CZntPluginInfo::GetDllType() const
{
    return m_names.GetDllType();
}
void CZntPluginInfo::SetDllType(const DLL_TYPE& type)
{
    m_names.SetDllType(type);
}
CZntPluginNameInfo CZntPluginInfo::GetPluginNameInfo() const
{
    return m_names;
}
int CZntPluginInfo::GetMenuBindingID() const
{
    return m_menuBindingId;
}
void CZntPluginInfo::SetMenuBindingID(int id)
{
    m_menuBindingId = id;
}

// ---- ZNT_FONT_SETTINGS

namespace
{
// Replaces target by a font of source's description; a null source or one
// that is not a font leaves the description all zero.
void CopyFont(HFONT& target, HFONT source)
{
    if (target)
    {
        DeleteObject(target);
        target = nullptr;
    }
    LOGFONTA description;
    static_assert(sizeof(LOGFONTA) == 60);
    std::memset(&description, 0, sizeof(description));
    // Another kind of object would fill the description with its own
    // record.
    if (source && GetObjectType(source) == OBJ_FONT)
        GetObjectA(source, sizeof(description), &description);
    target = CreateFontIndirectA(&description);
}
} // namespace

ZNT_FONT_SETTINGS::ZNT_FONT_SETTINGS(const ZNT_FONT_SETTINGS& other)
{
    *this = other;
}

ZNT_FONT_SETTINGS::~ZNT_FONT_SETTINGS()
{
#define VEL_DELETE_FONT(type, name, def, eq, stem)                                                                     \
    if (name)                                                                                                          \
        DeleteObject(name);
    VEL_ZNT_FONT_SETTINGS_FIELDS(VEL_DELETE_FONT)
#undef VEL_DELETE_FONT
}

ZNT_FONT_SETTINGS& ZNT_FONT_SETTINGS::operator=(const ZNT_FONT_SETTINGS& other)
{
    if (this != &other)
    {
#define VEL_COPY_FONT(type, name, def, eq, stem) CopyFont(name, other.name);
        VEL_ZNT_FONT_SETTINGS_FIELDS(VEL_COPY_FONT)
#undef VEL_COPY_FONT
    }
    return *this;
}

#define VEL_FONT_ACCESSORS(type, name, def, eq, stem)                                                                  \
    void ZNT_FONT_SETTINGS::stem(HFONT font)                                                                           \
    {                                                                                                                  \
        CopyFont(name, font);                                                                                          \
    }                                                                                                                  \
    HFONT ZNT_FONT_SETTINGS::stem() const                                                                              \
    {                                                                                                                  \
        return name;                                                                                                   \
    }
VEL_ZNT_FONT_SETTINGS_FIELDS(VEL_FONT_ACCESSORS)
#undef VEL_FONT_ACCESSORS

// ---- SEARCH_PARAMS

SEARCH_PARAMS searchParams;

SEARCH_PARAMS::SEARCH_PARAMS(const SEARCH_PARAMS& other)
{
    *this = other;
}

SEARCH_PARAMS& SEARCH_PARAMS::operator=(const SEARCH_PARAMS& other)
{
    if (this != &other)
    {
        VEL_SEARCH_PARAMS_FLAGS(VEL_COPY_FIELD)
        // Bounded, and terminated even when the source's text is not.
        std::strncpy(m_text, other.m_text, SEARCH_TEXT_SIZE - 1);
        m_text[SEARCH_TEXT_SIZE - 1] = '\0';
    }
    return *this;
}

bool SEARCH_PARAMS::operator==(const SEARCH_PARAMS& other) const
{
    return std::strncmp(m_text, other.m_text, SEARCH_TEXT_SIZE) == 0 VEL_EQUAL_TERMS(VEL_SEARCH_PARAMS_FLAGS);
}

void SEARCH_PARAMS::ResetSearchParams()
{
#define VEL_RESET_FLAG(type, name, def, eq, at) name = def;
    VEL_SEARCH_PARAMS_FLAGS(VEL_RESET_FLAG)
#undef VEL_RESET_FLAG
    std::strncpy(m_text, "", SEARCH_TEXT_SIZE);
}

void SEARCH_PARAMS::SetSearchText(const std::string& text)
{
    std::memset(m_text, 0, SEARCH_TEXT_SIZE);
    text.copy(m_text, SEARCH_TEXT_SIZE - 1);
}

std::string SEARCH_PARAMS::GetSearchText() const
{
    return std::string(m_text, strnlen(m_text, SEARCH_TEXT_SIZE));
}

// ---- convert

std::uint64_t convert(const FILETIME& time)
{
    return FileTimeTicks(time);
}
