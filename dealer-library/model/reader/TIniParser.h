// The keyword tables of the settings reader: section and parameter keywords
// by code, the parts of compound names, the price-type texts and the
// group-parameter table. The tables are built once while the module loads,
// from IniKeywords.def, and only read afterwards; every accessor is safe
// to call from any thread.
//
// Above the tables stands the settings reader of one firm's library: the
// text becomes a dictionary of sections (names and keys compared without
// regard to case, each kept in its first spelling), the sections are sorted
// into groups by the shape of their names, and the storage hub reads and
// edits them here. A reader belongs to one hub and is used by one thread at
// a time; it takes no lock. Group entries point into the dictionary, whose
// nodes never move, so they stay valid until their section is removed.
//
// The text read is copied once into a buffer that every section read from
// it shares; a section's parameters are views into that buffer, kept flat
// and sorted (IniSection.h), so a load allocates per section, not per
// parameter. Values written by edits belong to their section. The buffer
// lives as long as any section, or copy of one, that points into it, so a
// copy taken from the reader stays valid after the reader reloads or goes.
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "FlatByName.h"
#include "MdlTypes.h"
#include "StringUtils.h"
#include "ValueTypes.h"

class TMemory;

namespace DL
{
enum EIniSectCodeNum : int32_t
{
#define SECT_CODE(id, code, text) id = code,
#include "IniKeywords.def"
#undef SECT_CODE
    iscNone = 114,
};

enum ETemplateType : int32_t
{
    ettClientTemplate = 1,
    ettMarginTemplate = 2,
    ettRestrictionTemplate = 3,
    ettCommissionScaleTemplate = 4,
};

// Section name to its parameters, names compared without regard to case;
// the nodes never move.
using TIniSections = std::map<std::string, TSettingsSection, StringMapComparerFunc>;
// The lines of the ClientCval section, names compared byte by byte.
using TClientCvalSection = std::map<std::string, std::string>;

// The line grammar of the settings text: sections and their parameters go
// into the dictionary (their texts in a copy of the text the sections
// share), the lines of the first ClientCval section into cval.
// A null dictionary does nothing. A leading UTF-8 byte-order mark is
// skipped; the rest of the text is taken as bytes.
void ParseSettings_T(std::string_view text, char comment, TIniSections* sections, TClientCvalSection& cval);
// The sections a read made into an empty dictionary, in the dictionary's
// order: the order the text's headers made them in, with the few that came
// out of place merged in. Empty when the dictionary held sections before,
// or when so many came out of place that walking the dictionary is
// cheaper. Walking it visits what a walk of the dictionary visits, in the
// same order, without going from node to node.
using TSectionOrder = std::vector<TIniSections::iterator>;
// The grammar, also handing back the sections' order.
void ParseSettings_T(std::string_view text, char comment, TIniSections* sections, TClientCvalSection& cval,
                     TSectionOrder* order);
// The same grammar over a text handed over: the sections keep the string
// itself instead of a copy.
void ParseSettingsText(std::string&& text, char comment, TIniSections* sections, TClientCvalSection& cval,
                       TSectionOrder* order = nullptr);
// A volatility slope: strike deviation and volatility ratio; ordered
// ascending by strike deviation.
using TVolatilitySlopes = std::pair<double, double>;
bool SortVolSlopes(const TVolatilitySlopes& a, const TVolatilitySlopes& b);

// The grammar the reader parses through.
extern void (*const ParseSettings)(std::string_view, char, TIniSections*, TClientCvalSection&);
} // namespace DL

class TIniParser
{
public:
    enum EIniParamCodeNum : int32_t
    {
#define PARAM_CODE(id, code, text) id = code,
#include "IniKeywords.def"
#undef PARAM_CODE
        ipcNone = 205,
    };

    enum EPartIniSectCodeNum : int32_t
    {
#define PART_SECT_CODE(id, code, text) id = code,
#include "IniKeywords.def"
#undef PART_SECT_CODE
    };

    enum EPartIniParamCodeNum : int32_t
    {
#define PART_PARAM_CODE(id, code, text) id = code,
#include "IniKeywords.def"
#undef PART_PARAM_CODE
    };

    // How a template parameter name meets its keyword.
    enum EGroupParamMatch : int32_t
    {
        gpmExact = 0,
        gpmPrefix = 1,
        gpmSuffix = 2,
    };

    // One row of the group-parameter table.
    struct TSupParamAndSectCodes
    {
        int32_t paramCode;
        int32_t matchKind;
        int32_t sectCode;
    };

    static constexpr size_t SECT_CODE_COUNT = DL::iscNone;
    static constexpr size_t PARAM_CODE_COUNT = ipcNone;
    static constexpr size_t PART_SECT_CODE_COUNT = 21;
    static constexpr size_t PART_PARAM_CODE_COUNT = 7;
    static constexpr size_t PRICE_TYPE_COUNT = 8;
    static constexpr size_t GROUP_TYPE_COUNT = 9;

    // The keyword as written and in upper case; the empty text for a code
    // outside the table.
    static const std::string& GetIniSectCode(DL::EIniSectCodeNum code);
    static const std::string& GetIniSectCodeUp(DL::EIniSectCodeNum code);
    static const std::string& GetPartIniSectCode(EPartIniSectCodeNum code);
    static const std::string& GetPartIniSectCodeUp(EPartIniSectCodeNum code);
    static const std::string& GetIniParamCode(EIniParamCodeNum code);
    static const std::string& GetIniParamCodeUp(EIniParamCodeNum code);
    static const std::string& GetPartIniParamCode(EPartIniParamCodeNum code);
    static const std::string& GetPartIniParamCodeUp(EPartIniParamCodeNum code);

    // The code of a price-type text, exact case; 0 for any other text.
    static MDL_PriceType GetPriceType(const std::string& text);
    // The text of codes 0..7; the empty text of code 0 for a larger code.
    static const std::string& GetPriceTypeString(MDL_PriceType type);
    static bool IsPriceType(MDL_PriceType type);

    // The section-name suffix of a template kind: 0, or 4 (output kept) for
    // a kind that has none.
    static int32_t GetPartIniSectCodeNum__XXX_Template(EPartIniSectCodeNum* part, DL::ETemplateType type);

    // The group-parameter table: nine lists indexed by group type.
    static const std::vector<std::vector<TSupParamAndSectCodes>>& GetSupParamAndSectCodes();

    // The builders answer the empty text when their table is complete (it
    // is built when the module loads) or the error text of its gaps.
    static std::string SetIniSectionCodes();
    static std::string SetPartIniSectionCodes();
    static std::string SetIniParamCodes();
    static std::string SetPartIniParamCodes();
    static std::string SetPriceTypes();

    // The building steps themselves, open to tests: a table and its
    // upper-case twin from (code, text) rows, or both price-type tables.
    struct KeywordRow
    {
        int32_t code;
        const char* text;
    };
    static std::string BuildKeywordTable(std::span<const KeywordRow> rows, size_t count, const char* message,
                                         std::vector<std::string>& table, std::vector<std::string>& twin);
    static std::string BuildPriceTypes(std::span<const KeywordRow> rows, std::vector<std::string>& toText,
                                       std::map<std::string, MDL_PriceType>& toCode);

    // ---- The reader of one library's settings text ----

    using TSectionIt = DL::TIniSections::iterator;
    using TSectionCIt = DL::TIniSections::const_iterator;
    using TSectionPtr = DL::TSettingsSection*;

    // The group a section name belongs to.
    enum ESectType : int32_t
    {
        estClient = 0,
        estClientTemplate = 1,
        estGlobal = 2,
        estMargin = 3,
        estMarginTemplate = 4,
        estRestrictionTemplate = 5,
        estCommissionScaleBoards = 6,
        estVolumeBasedCommission = 7,
        estSetOfInstruments = 8,
        estNone = 9,
    };

    // Whose margin settings a margin section holds.
    enum ESectSubType : int32_t
    {
        esstGeneral = 0,
        esstPrefix = 1,
        esstClient = 2,
        esstNone = 3,
    };

    // The groups: every map keyed byte by byte.
    using TLimitKindMap = std::map<uint64_t, TSectionPtr>;
    using TSectionByName = std::map<std::string, TSectionPtr>;
    using TLimitKindsByName = std::map<std::string, TLimitKindMap>;
    // The clients, the largest group by far, are held flat: a load fills
    // the group with an append a client, where a tree would allocate a node
    // and rebalance.
    using TClientsByName = DL::TFlatByName<TSectionPtr>;
    using TTemplateIt = TSectionByName::iterator;
    using TMarginTemplateIt = TLimitKindsByName::iterator;

    // Source kinds of the constructor.
    static constexpr int SOURCE_FILE = 1;
    static constexpr int SOURCE_TEXT = 2;

    // An empty reader; the keyword tables are built with the module.
    TIniParser();
    // Source type 1: source names a file; 2: source is the NUL-terminated
    // settings text. The flags have no effect. Throws CErrors when the
    // keyword tables are incomplete.
    TIniParser(const char* source, int sourceType, char comment, unsigned flags);
    TIniParser(const TIniParser&) = delete;
    TIniParser& operator=(const TIniParser&) = delete;
    ~TIniParser();

    // True when a text was read (a file that opened, or a text).
    bool Init(const char* source, int sourceType, char comment, unsigned flags);
    // The text itself, which may hold any byte.
    bool InitFromText(std::string_view text, char comment);
    // A text handed over: the reader keeps the string instead of a copy.
    bool InitFromText(std::string&& text, char comment);
    // A null text reads as the empty one.
    bool InitFromText(const char* text, char comment)
    {
        return InitFromText(text == nullptr ? std::string_view() : std::string_view(text), comment);
    }

    // ---- Dictionary ----
    TSectionIt GetIniSectionsBegin()
    {
        return m_sections.begin();
    }
    TSectionIt GetIniSectionsEnd()
    {
        return m_sections.end();
    }
    TSectionCIt GetIniSectionsCBegin() const
    {
        return m_sections.cbegin();
    }
    TSectionCIt GetIniSectionsCEnd() const
    {
        return m_sections.cend();
    }
    const DL::TIniSections& GetSections() const
    {
        return m_sections;
    }

    // Upper-case names sorted; names as written sorted; the upper-case form
    // of each written name in that order. Rebuilt only at load and at the
    // reload of the restriction templates.
    const std::vector<std::string>& GetIniSectionNames() const
    {
        return names().up;
    }
    const std::vector<std::string>& GetIniSectionNamesNotUpper() const
    {
        return names().written;
    }
    const std::vector<std::string>& GetIniSectionNamesUpperOrdered() const
    {
        return names().upOrdered;
    }
    // Each section whose name begins with prefix and ends with suffix (both
    // in capitals, the name's ASCII letters taken in either case), as
    // visit(name as written, section), in the dictionary's order (that of
    // the upper-case names): the sections as they stand, walked without the
    // lists above, which a large library's load would otherwise build
    // beside its text and its sections.
    template <class Visit>
    void ForEachSectionFramedBy(std::string_view prefix, std::string_view suffix, Visit visit) const
    {
        for (const auto& [name, section] : m_sections)
        {
            const std::string_view written(name);
            if (written.size() >= prefix.size() + suffix.size() && DL::StartsWithUpper(written, prefix) &&
                DL::StartsWithUpper(written.substr(written.size() - suffix.size()), suffix))
            {
                visit(name, section);
            }
        }
    }
    // Frees the three lists until they are asked for again, when they are
    // built anew from the dictionary: for a reader whose sections stay as
    // they were when the lists were built (a library read to be stored),
    // whose lists would come back the same.
    void DropSectionNames()
    {
        m_names = SectionNames();
    }
    const DL::TClientCvalSection& GetCValSection() const
    {
        return m_cval;
    }

    TSectionIt FindIniSection(const std::string& name);
    TSectionCIt FindIniSection(const std::string& name) const;
    TSectionIt FindIniSection(DL::EIniSectCodeNum code);
    TSectionCIt FindIniSection(DL::EIniSectCodeNum code) const;
    // The parameters, or the always-empty section.
    const DL::TSettingsSection& FindIniSectionRef(const std::string& name) const;
    const DL::TSettingsSection& FindIniSectionRef(DL::EIniSectCodeNum code) const;
    bool IsSectionExist(TSectionCIt it) const
    {
        return it != m_sections.end();
    }
    bool IsSectionExist(const std::string& name) const;
    DL::TSettingsSection GetIniSection(const std::string& name) const;
    DL::TSettingsSection GetIniSection(DL::EIniSectCodeNum code) const;
    // Whether a section of the name, in any case, is there now.
    bool DoesSectionEmpty(const std::string& name) const;
    // The first parameter named key (any case), split at commas with
    // spaces removed and empty items kept.
    static std::vector<std::string> GetIniSettingByKey(const DL::TSettingsSection* section, const std::string& key);
    // Every section name followed by a NUL, then one more NUL. When the list
    // does not fit into size bytes nothing of it is written (two NULs, an
    // empty list, when at least two bytes fit) and the answer is the size it
    // needs; otherwise the number of bytes written. A null buffer only
    // measures.
    long GetIniSectionNames(char* buffer, size_t size) const;
    // Appends the names (in dictionary order) that begin with prefix, any
    // case; with cut the prefix is removed and empty rests are skipped.
    void GetSectionNamesFromParser(std::vector<std::string>& names, const std::string& prefix, bool cut) const;

    // ---- Typed getters: the default for a missing section or parameter
    // and (except for strings) for an empty value ----
    const DL::TSettingsSection* SectionOf(const std::string& name) const;
    const DL::TSettingsSection* SectionOf(TSectionCIt it) const;
    static const DL::TSettingsSection* SectionOf(const DL::TSettingsSection* section)
    {
        return section;
    }
    static const DL::TSettingsSection* SectionOf(const DL::TSettingsSection& section)
    {
        return &section;
    }
    // The value text of a parameter, or null; valid while the parameter
    // stays in the section.
    static DL::TIniFound FindParam(const DL::TSettingsSection* section, const std::string& key);
    static DL::TIniFound FindParam(const DL::TSettingsSection* section, EIniParamCodeNum code);

    template <class Section, class Key>
    char GetIniParamChar(const Section& section, const Key& key, char def) const
    {
        const DL::TIniFound v = FindParam(SectionOf(section), keyText(key));
        return v == nullptr || v->empty() ? def : (*v)[0];
    }
    template <class Section, class Key>
    const std::string& GetIniParamString(const Section& section, const Key& key, const std::string& def) const
    {
        const DL::TIniFound v = FindParam(SectionOf(section), keyText(key));
        return v == nullptr ? def : paramString(*v);
    }
    template <class Section, class Key>
    int32_t GetIniParamInt(const Section& section, const Key& key, int32_t def) const
    {
        const DL::TIniFound v = FindParam(SectionOf(section), keyText(key));
        return v == nullptr || v->empty() ? def : ReadInt(*v);
    }
    template <class Section, class Key>
    bool GetIniParamBool(const Section& section, const Key& key, bool def) const
    {
        const DL::TIniFound v = FindParam(SectionOf(section), keyText(key));
        return v == nullptr || v->empty() ? def : ReadInt(*v) != 0;
    }
    template <class Section, class Key>
    double GetIniParamDouble(const Section& section, const Key& key, double def) const
    {
        const DL::TIniFound v = FindParam(SectionOf(section), keyText(key));
        return v == nullptr || v->empty() ? def : ReadDouble(*v);
    }
    // strtol in base 10 kept to 32 bits; a text without a number reads 0.
    static int32_t ReadInt(const std::string& text);
    static int32_t ReadInt(const DL::TIniText& text);
    // strtod in the C locale; a text without a number reads 0.
    static double ReadDouble(const std::string& text);
    static double ReadDouble(const DL::TIniText& text);

    // Stores the value's text under key (an existing key, any case, keeps
    // its spelling); the dictionary's end does nothing.
    void SetIniParam(TSectionIt section, const std::string& key, const std::string& value);
    void SetIniParam(TSectionIt section, const std::string& key, const char* value);
    void SetIniParam(TSectionIt section, const std::string& key, int32_t value);
    void SetIniParam(TSectionIt section, const std::string& key, double value);

    // ---- Groups ----
    const TSectionByName& GetGlobalSettings() const
    {
        return m_global;
    }
    const TClientsByName& GetClientSettings() const
    {
        return m_clients;
    }
    const TSectionByName& GetClientTemplateSettings() const
    {
        return m_clientTemplates;
    }
    const TLimitKindMap& GetMarginGlobalSettings() const
    {
        return m_marginGeneral;
    }
    const TLimitKindsByName& GetMarginClientSettings() const
    {
        return m_marginClients;
    }
    const TLimitKindsByName& GetMarginPrefixClientSettings() const
    {
        return m_marginPrefixes;
    }
    const TLimitKindsByName& GetMarginTemplateSettings() const
    {
        return m_marginTemplates;
    }
    const std::map<std::string, TMarginTemplateIt>& GetMarginTemplateWithClientCodeSettings() const
    {
        return m_marginTemplatesByClient;
    }
    const TSectionByName& GetRestrictionTemplateSettings() const
    {
        return m_restrictionTemplates;
    }
    const std::map<int32_t, TTemplateIt>& GetClientTemplateWithLeverageSettings() const
    {
        return m_clientTemplatesByLeverage;
    }
    const std::map<int32_t, TMarginTemplateIt>& GetMarginTemplateWithLeverageSettings() const
    {
        return m_marginTemplatesByLeverage;
    }
    const std::map<uint16_t, TTemplateIt>& GetClientTemplateSettingsByTemplateID() const
    {
        return m_clientTemplatesById;
    }
    const std::map<uint16_t, TTemplateIt>& GetRestrictionTemplateSettingsByTemplateID() const
    {
        return m_restrictionTemplatesById;
    }
    const std::map<uint16_t, TMarginTemplateIt>& GetMarginTemplateSettingsByTemplateID() const
    {
        return m_marginTemplatesById;
    }
    const TLimitKindMap& GetEmptyLimitKindMap() const
    {
        return m_emptyLimitKinds;
    }

    bool GetSectionDictionary(ESectType type, const TSectionByName** out) const;
    // For type 2 the global group's entry, else the dictionary's section;
    // null when missing.
    const DL::TSettingsSection* FindIniSection(DL::EIniSectCodeNum code, ESectType type) const;
    // The group of the section's name and the parts that the group uses;
    // outputs the group does not use are left alone.
    ESectType GetSectionsGroupNum(TSectionCIt section, std::string& globalName, std::string& clientCode,
                                  std::string& templateName, int32_t& number, ESectSubType& subType) const;
    static ESectType ClassifySectionName(const std::string& name, std::string& globalName, std::string& clientCode,
                                         std::string& templateName, int32_t& number, ESectSubType& subType);
    void AddSectionIntoSectionsGroup(TSectionIt section);
    void AddSectionIntoSectionsGroup_Body(TSectionIt section, ESectType type, ESectSubType subType,
                                          const std::string& globalName, const std::string& clientCode,
                                          const std::string& templateName, int32_t number);
    void RemoveSectionFromSectionsGroup(TSectionIt section);
    void RemoveSectionFromSectionsGroup_Body(TSectionIt section, ESectType type, ESectSubType subType,
                                             const std::string& globalName, const std::string& clientCode,
                                             const std::string& templateName, int32_t number);
    void DivideSectionsIntoGroups();
    // Whether the section's "CLIENTS" list names the client exactly; the
    // sorted list is kept per section name until the next reload.
    bool FindTemplateString(const std::string& sectionName, const std::string& clientCode);
    // Drops the sorted list FindTemplateString keeps for the section, after
    // its "CLIENTS" key was written.
    void ForgetTemplateClientList(const std::string& sectionName);
    // After the "CLIENTS" key of a template's main section was written (its
    // list before in oldClients, null when it had none): files the template
    // anew in the client index, as removing and adding the sections would
    // (codes it held and no longer lists go, codes it lists now and no
    // other template holds come). sections are those that filing anew
    // would take, main among them; a list is read only from a margin
    // template's limit-kind-0 section. False, nothing changed, when another
    // of them would be read as the template's limit kind 0 too, or the
    // group holds another section as main's limit kind 0: only filing them
    // all anew gives their answer.
    bool RefileTemplateClients(TSectionIt main, const std::vector<TSectionIt>& sections, const std::string* oldClients);
    // The well-known global sections: upper-case keyword to keyword.
    static const std::map<std::string, std::string>& GetGlobSectCodes();

    // ---- Section names ----
    static void GetClientSettingsSectionCode(std::string* out, const std::string& client);
    static void GetClientTemplateSectionCode(std::string* out, const std::string& name);
    static void GetRestrictionTemplateSectionCode(std::string* out, const std::string& name);
    static void GetMarginClientSettingsSectionCode(std::string* out, const std::string& client,
                                                   unsigned long limitKind);
    static void GetMarginTemplateSectionCode(std::string* out, const std::string& name, unsigned long limitKind);
    static std::string GetTPScaleSectionName(const std::string& plan, const std::string& board);
    static void GetSectionHeader(std::string* out, DL::EIniSectCodeNum code);
    // True when a client template lists exactly this leverage; out gets the
    // template's name.
    bool GetTemplateClientSectionByLeverage(double leverage, std::string* out) const;
    // The upper-case name of the first section there now that starts with
    // prefix and ends with suffix (both compared in upper case), or "".
    std::string DoesSectionExist(std::string prefix, std::string suffix) const;
    // 0 when at least one section was appended, else 4.
    int32_t GetSectionFromParser(std::vector<const DL::TSettingsSection*>* out, std::string name, bool byPart) const;
    // key=value of every parameter, each followed by a NUL, then one more
    // NUL; a missing or empty section writes one NUL and answers 0. Bounded
    // as GetIniSectionNames.
    long GetIniSection(const char* name, char* buffer, size_t size) const;

    // ---- Edits ----
    // 0; 15 when the old name is missing; 16 when the new name belongs to
    // another section (nothing changes). Groups and name lists stay.
    int32_t RenameIniSection(const std::string& oldName, const std::string& newName);
    int32_t RenameClientTemplate(const std::string& oldName, const std::string& newName);
    int32_t RenameMarginTemplate(const std::string& oldName, const std::string& newName);
    // False when the old key is missing or the new key is another entry's.
    bool RenameGlobalSection(const std::string& oldKey, const std::string& newKey);
    void RemoveIniSection(TSectionIt section);
    void RemoveIniSection(const std::string& name);
    // An existing section (any case) keeps its parameters.
    TSectionIt AddIniSection(const std::string& name, const DL::TSettingsSection& parameters);
    TSectionIt FindOrCreateIniSection(const std::string& name);
    static void ChangeIniParamValueListByKey(DL::TSettingsSection* section, const std::string& key,
                                             const std::string& values, bool replace, bool keepOrder);
    int32_t SetTemplateParamToAllLimitKinds(DL::ETemplateType type, const std::string& templateName,
                                            EIniParamCodeNum parameter, const std::string& value);
    // The sections SetTemplateParamToAllLimitKinds writes: the template's
    // main section when it exists, then every section whose name starts
    // with the main one's and "_LimitKind_" (any case), in dictionary
    // order; none for an empty name or a kind without a suffix.
    std::vector<TSectionIt> TemplateSectionsOfAllLimitKinds(DL::ETemplateType type, const std::string& templateName);
    static void GetRowFromSection(std::string* out, const std::string& name, const DL::TSettingsSection& parameters);
    static void GetRowFromTemplateSection(std::string* out, const std::string& name,
                                          const DL::TSettingsSection& parameters);
    static void SettingIntValueToStr(std::string* out, EIniParamCodeNum parameter, int32_t value);
    // The value (or the default) copied with its NUL: its length, or, when
    // it does not fit into size bytes, the size it needs (then only an empty
    // text is written, when one byte fits).
    long GetIniParamString(const char* section, const char* key, char* buffer, size_t size,
                           const char* defaultValue) const;
    void ReloadRestrictionsTemplates(const TIniParser* source);
    // Rebuilds the name lists and drops the client lists read per section,
    // after sections were added, removed or renamed or their clients edited.
    void RefreshSectionNames();
    // Every section as GetRowFromSection writes it, in dictionary order;
    // the ClientCval lines under their own header before that section's.
    std::string GetCanonicalText() const;
    // The same text appended to text. With apart, a second ClientCval
    // section is headed by another spelling of the name, one that sorts
    // after the first section's byte by byte: an ordering that drops a
    // section named again and puts names of one rank in byte order (the
    // stored order) then keeps both, the first first. The name as held
    // stays the first header's, unless it has no capital letter.
    void AppendCanonicalText(std::string& text, bool apart = false) const;

    // ---- Portfolio-risk settings ----
    void SetPortfolioRiskConfigSettings(const MDL_PortfolioRiskConfigSettings* record, TSectionIt section,
                                        std::string tradeAccount);
    // A new record from the keys, registered in memory with its lists.
    void GetPortfolioRiskConfigSettings(MDL_PortfolioRiskConfigSettings** out, const DL::TSettingsSection* keys,
                                        TMemory* memory) const;

private:
    struct Tables;
    static const Tables& tables();

    static const std::string& keyText(const std::string& key)
    {
        return key;
    }
    static const std::string& keyText(EIniParamCodeNum code)
    {
        return GetIniParamCode(code);
    }
    static std::string keyText(const char* key)
    {
        return key == nullptr ? std::string() : std::string(key);
    }
    // The three name lists, built from the dictionary when first asked for
    // after a load or a refresh (most loads never ask).
    struct SectionNames
    {
        std::vector<std::string> up;
        std::vector<std::string> upOrdered;
        std::vector<std::string> written;
        bool ready = false;
    };
    const SectionNames& names() const;
    // Before a section is added, removed or renamed: the lists keep the
    // names as of their last rebuild, so they are built first if a rebuild
    // is still owed.
    void keepSectionNames()
    {
        names();
    }
    void clearAll();
    // The value as a std::string the reader keeps until its next load, one
    // per value asked for: callers of the string getter hold a reference.
    const std::string& paramString(const DL::TIniText& value) const;
    // Drops the lists; the next ask rebuilds them from the dictionary.
    void InitSectionNames();
    // Sorts every section into its group, visiting them in the order
    // given, which is the dictionary's, or walking the dictionary when
    // none is.
    void divideSections(const DL::TSectionOrder* order);
    // Sorts section names by their bytes; they come in dictionary order.
    static void sortByBytes(std::vector<const std::string*>& names);
    template <class Index, class It>
    static void eraseRefsTo(Index& index, It target);

    DL::TIniSections m_sections;
    DL::TClientCvalSection m_cval;
    mutable SectionNames m_names;
    mutable std::map<const char*, std::string> m_paramStrings;

    TSectionByName m_global;
    TClientsByName m_clients;
    TSectionByName m_clientTemplates;
    TLimitKindMap m_marginGeneral;
    TLimitKindsByName m_marginClients;
    TLimitKindsByName m_marginPrefixes;
    TLimitKindsByName m_marginTemplates;
    std::map<std::string, TMarginTemplateIt> m_marginTemplatesByClient;
    TSectionByName m_restrictionTemplates;
    std::map<int32_t, TTemplateIt> m_clientTemplatesByLeverage;
    std::map<int32_t, TMarginTemplateIt> m_marginTemplatesByLeverage;
    std::map<uint16_t, TTemplateIt> m_clientTemplatesById;
    std::map<uint16_t, TTemplateIt> m_restrictionTemplatesById;
    std::map<uint16_t, TMarginTemplateIt> m_marginTemplatesById;
    std::map<std::string, std::vector<std::string>> m_templateClientLists;

    const DL::TSettingsSection m_emptySection{};
    const TLimitKindMap m_emptyLimitKinds{};
};
