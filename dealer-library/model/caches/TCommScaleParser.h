// Commission scales: the reader of one scale section and the names of the
// scale sections, the cache of the scales that apply to clients with the
// library's global scale, and the caches of the boards that share a scale.
// Like every settings cache they take no lock and their const lookups fill
// maps: one thread at a time, with the reader they were built over.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "IniSettingCache.h"
#include "MdlTypes.h"
#include "StorageTypes.h"
#include "TIniParser.h"

// Reads scale sections of one library; built for a lookup and discarded.
// Every scale returned is a new object owned by the caller, null when the
// section does not exist or has no keys.
class TCommScaleParser
{
public:
    explicit TCommScaleParser(const TIniParser& reader) : m_reader(reader) {}

    // Whether a key of a scale section is a step (a threshold number), and
    // whether it is any key the scale holds (amounts, flag, steps).
    static bool IsScaleStepKey(const std::string& key);
    static bool IsScaleKey(const std::string& key);

    std::unique_ptr<DL::TCommScale> CommScaleFromSection(const std::string& name) const;
    std::unique_ptr<DL::TCommScale> PersonalCommScale(const std::string& client) const;
    std::unique_ptr<DL::TCommScale> GlobalCommScale() const;
    // By template identifier when one is given, else by leverage and then
    // by the client lists of the template scale sections (from byClient
    // when given, as TemplateScalesByClient built it).
    std::unique_ptr<DL::TCommScale> TemplateCommScale(
        const std::string& client, const uint16_t* templateId, double leverage,
        const std::unordered_map<std::string, std::string>* byClient = nullptr) const;
    // Client code to the first template scale section whose client list
    // names it, in the reader's order of section names.
    std::unordered_map<std::string, std::string> TemplateScalesByClient() const;
    // The longest client-code prefix with a scale section.
    std::unique_ptr<DL::TCommScale> PrefixCommScale(const std::string& client) const;

private:
    std::unique_ptr<DL::TCommScale> templateScale(const std::string& templateName) const;

    const TIniParser& m_reader;
};

namespace DL
{
// The boards that share a scale with an asked board.
struct TBoardListForIteration
{
    std::unordered_set<std::string> m_boards;
    std::vector<int32_t> m_list;
    // 1 the board is listed in a group, 2 it is not.
    int32_t m_kind = 2;
    bool m_secondFlag = false;
};

class TCacheOfCommScales : public AIniSettingCacheMaster<TCommScale>
{
public:
    TCacheOfCommScales(TIniParser* reader, IHubServices* hub);
    ~TCacheOfCommScales() override;

    std::unique_ptr<TCommScale> ParseGlobalSettings() const;
    // Only values above zero change the scale; they are stored ×100.
    void SetMinMaxTurnover(const MDL_ScaleCommExParams* params);
    // The caller has checked that the volumes start at 0 and rise.
    void SetScaleRates(const MDL_ArrayOfScaleRates* rates);
    // Appends the global scale's lines.
    void MakeSettingsString(std::string* text) const;
    // The global scale emptied (its section was removed).
    void ClearGlobalSettings();
    // Scales kept for requests are parsed again on their next request,
    // after an edit of the sections they come from.
    void ForgetClientScales();
    // The same after an edit of client lists alone: the scales kept for
    // requests are parsed again, and of the template scales by client only
    // those of the clients given change, each to its section (the
    // upper-case name; none when empty).
    void ForgetClientScales(const std::map<std::string, std::string>& templateScales);
    // Every request's scale is kept under its key, the global one too.
    TCommScale* GetIniSetting(const TIniCacheItemID& request) { return FindOrParse(request, true); }

protected:
    std::pair<TCommScale*, EParsedRecordKind> ParseSettingsForClient(const TIniCacheItemID& request) const override;

private:
    std::unique_ptr<TCommScale> m_globalScale;
    // Scanned once: a client's template scale section.
    std::unordered_map<std::string, std::string> m_templateScaleByClient;
    // The scales parsed for requests, owned here.
    mutable std::vector<std::unique_ptr<TCommScale>> m_parsed;
};

// The board groups of one tariff plan's boards section (the library's own
// for the empty plan).
class TCacheOfTariffPlanCommScalesBoards
{
public:
    static const std::string PROHIBITED_BOARDS;

    TCacheOfTariffPlanCommScalesBoards(const TIniParser& reader, const std::string& plan);
    // 1 for a listed board; 0 and the entry of every listed board otherwise.
    int32_t GetIniSetting(const TIniCacheItemID& request, TBoardListForIteration& answer) const;

private:
    std::map<std::string, TBoardListForIteration> m_boards;
};

class TCacheOfCommScalesBoards
{
public:
    explicit TCacheOfCommScalesBoards(const TIniParser& reader) : m_reader(reader) {}
    // The plan is the request's template name; always 1.
    int32_t GetIniSetting(const TIniCacheItemID& request, TBoardListForIteration& answer);

private:
    const TIniParser& m_reader;
    std::map<std::string, std::unique_ptr<TCacheOfTariffPlanCommScalesBoards>> m_plans;
};
} // namespace DL
