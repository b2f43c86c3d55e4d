// The records that cross between the client program, the client core and
// the plug-ins: a plug-in's names, the program's descriptor of a loaded
// plug-in, the client's font set and the parameters of a find in a table.
#pragma once

#include "velcore/plugin/PluginTables.h"
#include "velcore/records/RecordShape.h"

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>

// The kind of a plug-in library; the program gives the values meaning.
enum DLL_TYPE : int
{
    DLL_TYPE_PLUGIN = 1,
};

#include "velcore/rows/PluginDescriptors.def"

// The names of one plug-in, filled by the program at start-up.
class VELCORE_API CZntPluginNameInfo
{
public:
    VEL_RECORD_DECLARE(CZntPluginNameInfo, CONSTRUCTOR, COPY, ASSIGN, EQUALITY)
    virtual ~CZntPluginNameInfo();

    void SetPluginFileName(const std::string& name);
    std::string GetPluginFileName() const;
    void SetFullPluginFileName(const std::string& name);
    std::string GetFullPluginFileName() const;
    void SetDBName(const std::string& name);
    std::string GetDBName() const;
    void SetInternalDBName(const std::string& name);
    std::string GetInternalDBName() const;
    void SetRusViewName(const std::string& name);
    void SetEngViewName(const std::string& name);
    // The Russian name for 1049, the English one for any other language.
    std::string GetViewName(int language) const;
    void SetDllType(const DLL_TYPE& type);
    DLL_TYPE GetDllType() const;

    VEL_DECLARE_FIELDS(VEL_CZNTPLUGINNAMEINFO_FIELDS)
};

// The program's descriptor of a loaded plug-in.
class VELCORE_API CZntPluginInfo
{
public:
    CZntPluginInfo();
    // The entry table starts zeroed; everything else is copied.
    CZntPluginInfo(const CZntPluginInfo& other);
    virtual ~CZntPluginInfo();
    // Copies nothing when equal, so the menu binding stays.
    CZntPluginInfo& operator=(const CZntPluginInfo& other);
    // The host values and flags and the names.
    bool operator==(const CZntPluginInfo& other) const;
    bool operator!=(const CZntPluginInfo& other) const;

    std::string GetPluginFileName() const;
    void SetPluginFileName(const std::string& name);
    std::string GetFullPluginFileName() const;
    void SetFullPluginFileName(const std::string& name);
    void SetDBName(const std::string& name);
    // The internal database name: the one the plug-in's requests use.
    std::string GetDBName() const;
    void SetInternalDBName(const std::string& name);
    void SetRusViewName(const std::string& name);
    void SetEngViewName(const std::string& name);
    // The English view name.
    std::string GetViewName() const;
    DLL_TYPE GetDllType() const;
    void SetDllType(const DLL_TYPE& type);
    CZntPluginNameInfo GetPluginNameInfo() const;
    int GetMenuBindingID() const;
    void SetMenuBindingID(int id);

    _CLIENT2PL_FUNC m_table{};
    VEL_DECLARE_FIELDS(VEL_CZNTPLUGININFO_FIELDS)
};

// The client's five fonts. The set owns its fonts: a setter stores a font
// made from the given one, never the caller's handle.
class VELCORE_API ZNT_FONT_SETTINGS
{
public:
    VEL_RECORD_DECLARE(ZNT_FONT_SETTINGS, CONSTRUCTOR, COPY, DESTRUCTOR, ASSIGN)

    // A null handle, or one that is not a font, stores a font made from the
    // all-zero description.
#define VEL_FONT_ACCESSORS(type, name, def, eq, stem)                                                                  \
    void stem(HFONT font);                                                                                             \
    HFONT stem() const;
    VEL_ZNT_FONT_SETTINGS_FIELDS(VEL_FONT_ACCESSORS)
#undef VEL_FONT_ACCESSORS

    VEL_DECLARE_FIELDS(VEL_ZNT_FONT_SETTINGS_FIELDS)
};

inline constexpr std::size_t SEARCH_TEXT_SIZE = 256;

// The text and options of a find in a table window. The plug-ins share the
// one instance searchParams by address, so the layout is fixed.
class VELCORE_API SEARCH_PARAMS
{
public:
    VEL_RECORD_DECLARE(SEARCH_PARAMS, CONSTRUCTOR, COPY, ASSIGN)
    // The text exactly, and the flags but the first-search one.
    bool operator==(const SEARCH_PARAMS& other) const;
    bool operator!=(const SEARCH_PARAMS& other) const;
    void ResetSearchParams();

    // Cut to 255 characters.
    void SetSearchText(const std::string& text);
    std::string GetSearchText() const;
    void SetSearchFlag(bool on) { m_searchFlag = on; }
    bool GetSearchFlag() const { return m_searchFlag != 0; }
    void SetMatchWholeWord(bool on) { m_matchWholeWord = on; }
    bool GetMatchWholeWord() const { return m_matchWholeWord != 0; }
    void SetFirstSearchStatus(bool on) { m_firstSearch = on; }
    bool GetFirstSearchStatus() const { return m_firstSearch != 0; }
    void SetNumberFlag(bool on) { m_numberFlag = on; }
    bool GetNumberFlag() const { return m_numberFlag != 0; }
    bool IsSearchDown() const { return m_searchDown != 0; }
    bool IsSearchUp() const { return m_searchDown == 0; }
    void InvertSearchDown() { m_searchDown = m_searchDown ? 0 : 1; }
    void SetAllColumns(bool on) { m_allColumns = on; }
    bool GetAllColumns() const { return m_allColumns != 0; }

    char m_text[SEARCH_TEXT_SIZE] = {};
    VEL_DECLARE_FIELDS(VEL_SEARCH_PARAMS_FLAGS)
};

static_assert(sizeof(SEARCH_PARAMS) == 262);
static_assert(std::is_standard_layout_v<SEARCH_PARAMS>);
#define VEL_SEARCH_FLAG_OFFSET(type, name, def, eq, at) static_assert(offsetof(SEARCH_PARAMS, name) == at);
VEL_SEARCH_PARAMS_FLAGS(VEL_SEARCH_FLAG_OFFSET)
#undef VEL_SEARCH_FLAG_OFFSET

// The find of the process, built with the defaults when the library loads.
extern VELCORE_API SEARCH_PARAMS searchParams;

// The ticks of a FILETIME: the low part in bits 0-31, the high in 32-63.
VELCORE_API std::uint64_t convert(const FILETIME& time);
