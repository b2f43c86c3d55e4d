// One firm's dealer library in interpreted form: the settings reader over
// the library text, the parameter registry, the settings caches and the
// members that the firm-wide parameters and the global sections are read
// into once, when the library is built. Accessors answer from the members
// and the reader; the library writer renders the whole library back into
// settings text in the stored order.
//
// Contract: a hub is built completely or not at all (the constructor throws
// a CErrors list or a standard exception); it is used by one thread at a
// time, and even its const lookups may fill memos. Results it hands out are
// registered in its memory registry and live until they come back through
// FreeMemory or the hub ends.
#pragma once

#include "HubCallShapesClients.h"
#include "HubCallShapesCommissions.h"
#include "HubCallShapesOrders.h"
#include "HubCallShapesRestrictions.h"
#include "HubCallShapesSets.h"
#include "HubCallShapesTemplates.h"
#include "HubRecords.h"
#include "HubServices.h"
#include "HubUserSettings.h"
#include "MDepoCount.h"
#include "Memory.h"
#include "SettingTypes.h"
#include "StorageTypes.h"
#include "TIniLogicParser.h"
#include "TIniParser.h"
#include "TIniSettingCacheMargin.h"
#include "ValueTypes.h"

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class TUniversalParser;
class TLogWriter;
class CErrors;

namespace DL
{
class TCacheOfCommScales;
class TCacheOfCommScalesBoards;
class TCacheOfClientMarginRestrictions;
class TCacheOfSecurityRestrictions;
class TCacheOfRestrictions;
class TCacheOfTariffPlans;
class TCacheOfTariffPlansWithCommRates;
class TBoardTariffTable;
struct TClientSecurityRestrictions;
struct TClientMarginRestrictionsBody;
struct TRestrictions;
struct TSideToClassListWithAll;
struct TSideToRepoTermAndClassList;
struct TSideToSecListWithAll;
struct TPartnersAndSettleCodes;
struct TQtyToClassListAndSecList;
struct TRestOrdVolumeByAvgTurnover;

struct TClientCommSettings;
class TCacheOfClientSettings;
struct TBoardListForIteration;
struct TRepoCommRates;

// The client context of one engine question: the template identifiers (when
// the library uses client settings profiles), the leverage, the client code
// and the limit kind, and the settings the hub resolves for it on first use.
// A context reflects the settings as they were when each slot was filled.
struct TClientSettingsData
{
    // A null client code gives an empty code.
    TClientSettingsData(const std::optional<TClientTemplateIds>& templateIds, double leverage, const char* clientCode,
                        int limitKind);

    // Equal identifiers (or none on both sides), leverages less than 0.01
    // apart, equal codes and limit kinds; the resolved slots take no part.
    bool operator==(const TClientSettingsData& other) const;

    std::optional<TClientTemplateIds> templateIds;
    double leverage = 0;
    std::string clientCode;
    int limitKind = 0;
    mutable TClientMarginRestrictions* marginRestrictions = nullptr;
    mutable TClientMarginRestrictionsBody* marginBody = nullptr;
    mutable TClientCommSettings* commSettings = nullptr;
    // The commission cache commSettings was found in, held with it: a cache
    // the hub has let go of (after an edit of General) lives on while a
    // context holds one of its records, and no longer.
    mutable std::shared_ptr<const TCacheOfClientSettings> commCache;
    mutable TRestrictions* restrictions = nullptr;
    mutable TClientSecurityRestrictions* securityRestrictions = nullptr;
};

// A parameter of a template section is keyed in the template tables by this
// number plus its parameter code; smaller keys are section codes.
constexpr unsigned long kHubParamKey = TIniParser::SECT_CODE_COUNT;

class TStorageHub : public IHubServices
{
public:
    using TSection = TSettingsSection;
    using TGlobalRenderer = void (TStorageHub::*)(const TSection* section, std::string* text) const;
    using TClientTemplateRenderer = void (TStorageHub::*)(std::string* text, TIniParser::ESectType,
                                                          const TClientSecurityRestrictions*,
                                                          const TClientSecurityRestrictions*, bool) const;
    using TMarginTemplateRenderer = void (TStorageHub::*)(std::string* text, TIniParser::ESectType,
                                                          const TClientMarginRestrictionsBody*,
                                                          const TClientMarginRestrictionsBody*, bool) const;
    using TRestrictionTemplateRenderer = void (TStorageHub::*)(std::string* text, TIniParser::ESectType,
                                                               const TRestrictions*, const TRestrictions*, bool) const;
    using TSectionParser = void (TStorageHub::*)(const TSection& section);

    // The five bindings of sections to members. A renderer bound to a
    // placeholder is listed in the matching "AsRead" set: its section is
    // written back as the reader holds it.
    struct TDispatchTables
    {
        std::map<EIniSectCodeNum, TGlobalRenderer> global;
        std::map<unsigned long, TClientTemplateRenderer> clientTemplate;
        std::map<unsigned long, TMarginTemplateRenderer> marginTemplate;
        std::map<unsigned long, TRestrictionTemplateRenderer> restrictionTemplate;
        std::map<std::string, TSectionParser> parse;
        std::set<EIniSectCodeNum> globalAsRead;
        // The upper-case keyword of every global section bound above.
        std::map<std::string, EIniSectCodeNum> globalByName;
    };

    // Source type 1: the path of a settings file; 2: the settings text.
    // A file that cannot be read, or another type, throws a CErrors list.
    TStorageHub(const char* source, int sourceType);
    // The library text itself, which may hold any byte.
    explicit TStorageHub(const std::string& text);
    // A library text handed over: the reader keeps it instead of a copy.
    explicit TStorageHub(std::string&& text);
    // The hub over a reader that has read its library (ReadSettingsText).
    explicit TStorageHub(std::unique_ptr<TIniParser> parser);
    // A library text handed over, read as a hub reads it; the reader keeps
    // the text instead of a copy.
    static std::unique_ptr<TIniParser> ReadSettingsText(std::string&& text);
    ~TStorageHub() override;
    TStorageHub(const TStorageHub&) = delete;
    TStorageHub& operator=(const TStorageHub&) = delete;

    // The tables as this build binds them.
    static TDispatchTables BuildDispatchTables();
    // Every section and parameter the reader supports must be bound; the
    // messages of the missing bindings, one per line, are thrown as one
    // CErrors list. sectionsWithoutRenderer receives the restriction
    // sections that need no renderer.
    static void CheckDispatchTables(const TDispatchTables& tables, std::set<EIniSectCodeNum>& sectionsWithoutRenderer);

    // ---- IHubServices ----
    const char* GetMainSubstituteCurrency(const char* code) const override;
    const std::string& GetMainCurrency() const override { return m_baseCurrency; }
    bool IsUseClientSettingsProfiles() const override { return m_useClientSettingsProfiles; }
    int32_t CreditLag(const char* clientCode) const override;
    const std::set<TVolumeBasedCommission>* FindVolumeBasedCommissionSettings(ESettingsType kind,
                                                                              const std::string& name) const override;

    // ---- Frame ----
    TIniParser* GetOldParserPointer() const { return m_parser.get(); }
    void ActivateLog(TLogWriter* writer) { m_logWriter = writer; }
    void DeactivateLog() { m_logWriter = nullptr; }
    TLogWriter* LogWriter() const { return m_logWriter; }
    int32_t FreeMemory(void** address) { return m_memory.FreeMemory(address); }
    // How many handed-out blocks the registry still holds.
    std::size_t RegisteredBlocks() const { return m_memory.Count(); }
    // The whole library as settings text in the stored order (CR LF, an
    // empty line after each section), registered in the memory registry:
    // 0; 3 for a null out; 1 when the text cannot be put in order (nothing
    // is handed out then).
    int32_t SaveSettingsToMemory(char** out);
    // The same text as a string; false, with the reason, when the order
    // cannot be made.
    bool RenderLibrary(std::string& text, std::string* error = nullptr) const;
    // The sections as the hub holds them, not yet in the stored order:
    // RenderLibrary is this text put through NormalizeSettingsText. Lets a
    // caller that needs the hub no more drop it before the ordering, which
    // holds the text about three times over itself.
    void RenderUnordered(std::string& text) const;

    // ---- Sections of clients and templates rendered from parsed records ----
    // One section: the settings the record holds through the renderers,
    // the keys no renderer takes as read, in the order of their upper-case
    // names; without a record the rows as read. Kinds: the writer's, the
    // table's and the one rendered for; a template gets its "Clients" line
    // (a margin template by its limit-kind-0 rows, baseRows).
    template <class Record, class Renderer>
    void GetRowFromSettings(std::string* out, TIniParser::ESectType callKind, TIniParser::ESectType tableKind,
                            TIniParser::ESectType renderedKind, const std::string& name, const Record* base,
                            const TSection* rows, const Record* record,
                            const std::map<unsigned long, Renderer>& renderers, bool flag,
                            const TSection* baseRows = nullptr) const;
    using TSectionNameBuilder = void (*)(std::string*, const std::string&, unsigned long);
    // What one rendering of the library keeps: the reader's section names
    // as written by the address of their rows, and the margin owners
    // written so far.
    struct TRenderContext
    {
        // By the address of the section, sorted: a large library has a
        // section a few lines, and a map would add a node for each.
        std::vector<std::pair<const TSection*, const std::string*>> names;
        const std::string* NameOf(const TSection* section) const
        {
            const auto found = std::lower_bound(names.begin(), names.end(), section,
                                                [](const auto& entry, const TSection* key)
                                                { return std::less<const TSection*>()(entry.first, key); });
            return found != names.end() && found->first == section ? found->second : nullptr;
        }
        std::set<std::string> marginOwners;
    };
    // Every limit kind of a margin owner, from its record and its rows, the
    // sections separated by an empty line.
    void GetRowFromAllLkSettings(std::string* out, TIniParser::ESectType clientKind, TIniParser::ESectType templateKind,
                                 TSectionNameBuilder clientBuilder, TSectionNameBuilder templateBuilder,
                                 TIniParser::ESectType renderedKind, const std::string& name,
                                 const TIniParser::TLimitKindMap* rows, const TClientMarginRestrictions* records,
                                 const std::map<unsigned long, TMarginTemplateRenderer>& renderers,
                                 const TRenderContext* context = nullptr) const;
    void PrepareRendering(TRenderContext& context) const;
    // Whether the sections of a template of the kind, its limit-kind-0 rows
    // baseRows (null when not read), are written without a client list.
    static bool IsMarginTemplateWithoutClientList(TIniParser::ESectType kind, const TSection* baseRows);
    // The text of a client, template or margin section of the reader (out
    // empty for nothing to write, and for margin sections an owner already
    // written); false for a section of another group.
    bool RenderOwnedSection(const std::string& name, const TSection& section, TRenderContext& context,
                            std::string& out) const;

    // One global section with its header through the renderer tables.
    void SettingToStrGlobalSettings(const TSection* section, std::string* out, EIniSectCodeNum code) const;

    // ---- The General section (renderer and parse member) ----
    void SettingToStrGlobalGeneral(const TSection* section, std::string* text) const;
    void ParseGlobalGeneral(const TSection& section);

    // ---- The calls of the function layer that reach the hub ----
    // Getters answer 3 for a null out; "SetConsiderRiskLevelFor..." answers
    // 19 while "InformClientsAboutShortPos" is off; the complex-instrument
    // flag, the valuation sign and the minimum margin rate are (also) kept
    // in the General text; "SetSecPricePriorityToGlobal" takes 0 or 1.
#define HUB_CALL(name, ...) int32_t name(HUB_CALL_PARAMS(__VA_ARGS__));
    // A call under another name is served by its member's own row.
#define HUB_CALL_AS(name, member, ...)
    // A call the firm's storage serves itself declares nothing here.
#define HUB_CALL_FACADE(name, ...)
#include "HubCalls.def"
#undef HUB_CALL_FACADE
#undef HUB_CALL_AS
#undef HUB_CALL
    // Registry pass-throughs.
    int32_t GetCharParamFromGlobalSection(char* out, EIniSectCodeNum code, unsigned slot) const;
    int32_t SetCharParamToGlobalSection(char value, EIniSectCodeNum code, unsigned slot);

    // ---- Global code lists kept as section keys ----
    void SettingToStrClientCval(const TSection* section, std::string* text) const;
    void SettingToStrNegDealClassesGlob(const TSection* section, std::string* text) const;
    void SettingToStrTransferBoardGlob(const TSection* section, std::string* text) const;
    void SettingToStrIgnoreChecks(const TSection* section, std::string* text) const;
    void ParseNegDealClasses(const TSection& section);
    void ParseTransferBoard(const TSection& section);
    void ParseBrokerQuoteBoard(const TSection& section);
    void ParseClientCVal(const TClientCvalSection& clients);

    // ---- Class kinds and lookups over the lists the constructor built ----
    // Bits of a class's property mask.
    static bool IsRepoCcpClass(uint64_t kind)
    {
        return (kind & (uint64_t{1} << 6)) != 0;
    }
    static bool IsRpcClass(uint64_t kind)
    {
        return (kind & (uint64_t{1} << 8)) != 0;
    }
    static bool IsOrcbClass(uint64_t kind)
    {
        return (kind & (uint64_t{1} << 12)) != 0;
    }
    static bool IsRepoClass(uint64_t kind)
    {
        return (kind & ((uint64_t{1} << 7) | (uint64_t{1} << 12))) != 0;
    }
    static bool IsRpcCcpClass(uint64_t kind)
    {
        return (kind & (uint64_t{1} << 33)) != 0;
    }
    bool IsClassWithoutPartExec(const std::string& classCode) const
    {
        return m_classesWithoutPartExec.count(classCode) != 0;
    }
    bool IsInSpotClasses(const char* classCode) const;
    // The main instrument of a replaceable instrument, else the code itself.
    std::string GetMainInstrumetnByReplaceableInstruments(const std::string& code) const;
    // False for a null class, or when neither a class nor the "<ALL>"
    // entry has percentages; out is (-1, -1) unless an entry gives them.
    bool GetMarketToLimitOrderPricePercent(const char* classCode, TMarketToLimitOrderPricePercent& out) const;
    // The code and both coefficients of every record whose coefficients are
    // not both 1, in input order: 0; 3 for a null out; 4 for an empty input
    // or when none is copied (the empty list is handed out then).
    int32_t GetInstrumentListWithCoefficientsFromInstrumentListWithWeightAndRestrictions(
        const MDL_Array<MDL_SecWithWeightAndRestrictions>* in, MDL_Array<MDL_SecWithCoeffs>** out);

    // ---- Margin settings that apply to a client context ----
    // The context's margin record (the client's own, else the global one),
    // kept in the context; keyed by the margin template when the library
    // uses client settings profiles and the context has template ids.
    // The cache key of a client context: the client with its template of the
    // slot (0 client, 1 margin, 2 restriction template) where the library
    // uses settings profiles, with its leverage otherwise.
    TIniCacheItemID ContextCacheKey(const TClientSettingsData& context, std::size_t slot) const;
    TClientMarginRestrictions* GetPClientMarginRestrictions(const TClientSettingsData& context) const;
    // The body of the context's limit kind, else of kind 0; null for none.
    TClientMarginRestrictionsBody* GetPClientMarginRestrictionsBody(const TClientSettingsData& context) const;
    // The body's "NegativeMoneyToShort" mode; 0 without a body, or for a
    // class its list (or, for a list of one item, the base body's list)
    // leaves out. A null class answers the mode.
    int32_t NegativeMoneyToShort(const TClientSettingsData& context, const char* classCode) const;

    // ---- Settings bodies of clients and templates ----
    // 3 for a null or empty code; 10 (client) or 21 (template) for a code
    // over 12 characters; then out gets the settings or null: 0, 20 for a
    // missing client section, 15 for a missing template.
    int32_t GetMarginSettingsByCode(const char* code, bool isTemplate, TClientMarginRestrictions*& out) const;
    // The limit-kind-0 body; out is left alone unless the answer is 0.
    int32_t GetMarginTemplateSettings(const char* code, bool isTemplate, TClientMarginRestrictionsBody*& out) const;
    int32_t GetClientTemplateSettings(const char* code, bool isTemplate, TClientSecurityRestrictions*& out) const;
    TClientSettingsData GetClientSettingsData(const char* clientCode, double leverage,
                                              const std::optional<TClientTemplateIds>& templateIds,
                                              int limitKind) const;

    // ---- Plain readers of members the constructor set (the others in HubReaders.def) ----
#define HUB_READER(reader, member, ...)                                                                                \
    __VA_ARGS__ reader() const                                                                                         \
    {                                                                                                                  \
        return member;                                                                                                 \
    }
#define HUB_FLAG_READER(reader, member) HUB_READER(reader, member, bool)
#include "HubGeneralAccessors.def"
#undef HUB_FLAG_READER
    bool IsRublesEquivalent(const char* code) const;
    bool IsMetal(const std::string& code) const
    {
        return m_metalCurrencies.count(code) != 0;
    }
    bool IsClientInIgnoreChecks(const char* client) const;
    bool IsIgnoreCalendarForSettleCode(const std::string& code) const;
    const std::vector<TCounterpartyLimit>* GetCounterpartyLimits() const;
    // The "<ALL>" entry (when set) and the per-class entries.
    bool GetMarketToLimitDefault(TMarketToLimitOrderPricePercent* out) const;
    bool IsClassWithoutLimitKinds(const std::string& classCode) const;

    TBoardTariffTable& BoardTariffs()
    {
        return *m_boardTariffs;
    }

    // ---- Complex instruments and the light load ----
    // Lines name + "_CLASSES_" + classes = instruments (key in any case);
    // lines without classes or instruments are passed over and the first
    // line of a name wins.
    static void ParseGroupsOfInstrumentsAndClasses(const TSection& section,
                                                   TGroupOfInstrumentsAndClassesStorage& storage);
    void ParseGroupsOfInstrumentsAndClasses(const TSection& section);
    void ParseComplexInstruments(const TSection& section);
    void ParseComplexInstruments_Lite(const TIniParser& reader);
    // The qualified clients and the General "ClientCval" mode of reader.
    void ParseClientCVal_Lite(const TIniParser& reader);
    // The reader takes over the restriction templates of source (none for
    // a null source); the template logic and the restriction cache are
    // built anew over it.
    void ReloadRestrictionTemplates(const TIniParser* source);
    // Takes over from a library text only its complex-instrument settings,
    // restriction templates and qualified clients, with the General keys
    // that govern them: 0; 3 for a null text; 1 when it fails on the way
    // (what was taken over by then stays).
    int32_t InitLite(const char* text);

    // ---- Trade accounts exempt from checks and additional currencies ----
    // "IGNORETRDACC": trade account (as written) to its codes; lines
    // without a value are passed over.
    void ParseSectionIgnoreTrdAcc(const TSection& section);
    // "AddMultiCurrency": upper-case tag to its upper-case currencies; the
    // first line of a tag wins.
    void ParseAddMultiCurrency(const TSection& section);

    // ---- Pre-trade sections and futures client codes by firm ----
    // Rows "FLOODCONTROL,client,a,b,c" (flood control of the client; the
    // value 0 zeroes a) and "client,text,number,code" (pre-trade settings);
    // rows of another shape are passed over, a later row of a client wins.
    void ParseSectionPreTrade(const TSection& section, int kind);
    // The kind's pre-trade settings by ascending client code; false when
    // it has none.
    bool GetPreTradeSettingsList(int kind, std::vector<std::pair<std::string, TPreTradeSettings>>& out) const;
    // "ChangeFutClientCodes_" + firm, or the plain section with a "FIRM"
    // row; the first section of a firm wins.
    void ParseChangeFutClientCodes(const std::string& name, const TSection& section);
    // The client with the mark whether another firm lists it too.
    std::pair<std::string, bool> GetPairClientCodeWithEDPNumber(const std::string& firm,
                                                                const std::string& client) const;
    bool IsFirmWithEDP(const std::string& firm) const;
    // Per firm: client to its trade-account list as written, and trade
    // account to its client.
    using TFutClientCodes = std::unordered_map<std::string, std::string>;
    using TFutTrdAccCodes = std::unordered_map<std::string, std::pair<std::string, bool>>;

    // ---- Portfolio-risk sections ----
    // One section that takes part: its name as written, its base asset and
    // the trade accounts that override its parameters.
    struct TRiskSection
    {
        std::string name;
        std::string baseAsset;
        std::set<std::string> tradeAccounts;
    };
    // The sections by role, each list in name order.
    struct TRiskSections
    {
        std::vector<TRiskSection> templatesWithBase;
        std::vector<TRiskSection> baseAssetSections;
        std::vector<TRiskSection> templatesWithoutBase;
        std::string globalName;
        std::set<std::string> globalTradeAccounts;
    };
    // Collects the sections and links the assets they name to their base
    // asset (the first section in name order wins), then reads the
    // parameters of every section and of every overriding trade account.
    void ParsePortfolioRiskConfigs();
    void GetAllRiskIDFromIniFile(TRiskSections& all);
    void ParsePortfolioDefaultRiskConfigs(const std::string& section, const std::string& baseAsset,
                                          TRiskConfig& config) const;
    // account's keys are account + "_" + key; a key it does not give takes
    // the section's value.
    void ParsePortfolioRiskConfigsForAllTradeAccounts(const std::string& section, const std::string& account,
                                                      const std::string& baseAsset, const TRiskConfig& common,
                                                      TRiskConfig& config) const;
    // False for a missing, empty or odd list (of kind 0 to 3).
    bool FillVolatilitySlopes(const std::string& section, const std::string& prefix, int kind,
                              TRiskConfig& config) const;
    // [PREFIX_]SPREAD_leg_leg or SPREAD_asset_leg_leg (a word in brackets
    // may hold "_") = rate[,rate[,number]]; false for anything else.
    static bool ParseSpreadLine(const std::string& prefix, const std::string& baseAsset, const std::string& key,
                                const std::string& value, TSpreadLine& line);
    void ParseSpreadLinesForSection(const std::string& section, const std::string& prefix, const std::string& baseAsset,
                                    std::vector<TSpreadLine>& lines) const;
    void FillDefaultSpreadLine(const std::string& section, const std::string& prefix, const std::string& base,
                               const std::string& other, const std::string& firstLeg, const std::string& secondLeg,
                               TSpreadLine& line, double fallback) const;
    // The spot lists of the base-assets sections, by client ("DEFAULT"
    // for the global section); the first section in name order wins.
    void FillBaseAssets();
    // The pairs of "PORTFOLIOSPREADORDER" by ascending rank.
    void FillPortfolioSpreadOrder();

    // ---- Tag lists and the indexes derived once the library is read ----
    // Reads one tag-list section into storage: a key whose upper-case form
    // does not begin with prefix is passed over, the rest of the key is the
    // tag; valuesAreTags counts the listed codes as tags as well.
    void ParseTagToStrListSection(EIniSectCodeNum section, const std::string& prefix, bool valuesAreTags,
                                  TTagToStrListStorage& storage);
    // "UseTotalBalance" (any case) is on for exactly "1"; any other key is
    // a commitment tag, and its first line wins.
    void ParseAddZadolgBoards(const TSection& section);
    // The storage of a tag-list section, null for any other section.
    const TTagToStrListStorage* GetTagStorage(EIniSectCodeNum section) const;
    // Tag to codes of "BoardTag" and "SecToBoard", by section keyword.
    const std::map<std::string, std::map<std::string, std::set<std::string>, StringMapComparerFunc>>&
    GetTagListsBySection() const
    {
        return m_tagListsBySection;
    }
    // ---- Edits of the General section's lines ----
    // The lines as they stand (none without the section), to tell whether
    // an edit changed them.
    std::vector<std::pair<std::string, std::string>> GeneralLines() const;
    // After an edit of the lines: the margin records and the commission
    // records took the section's values when they were parsed, so they are
    // read again at their next request and the engine answers as the text
    // now reads. The members a save writes from are kept as they are.
    void GeneralEdited();
    // A value a save writes from a member or the parameter registry, set
    // in the General lines as well (null: no line), for the records that
    // read it there; then as GeneralEdited.
    void GeneralLineEdited(TIniParser::EIniParamCodeNum key, const char* value);

    const std::set<std::string>& GetAllTags() const
    {
        RefreshSectionIndexes();
        return m_allTags;
    }
    // Per owner (margin template, client, or empty for General): tag to
    // its boards.
    const std::map<std::string, std::map<std::string, std::set<std::string>, StringMapComparerFunc>>& GetTagBoards()
        const
    {
        RefreshSectionIndexes();
        return m_tagBoards;
    }
    // Every limit kind a limit section names, ascending.
    const std::vector<int>& GetAllFirmLimitKinds() const
    {
        RefreshSectionIndexes();
        return m_allFirmLimitKinds;
    }
    bool IsTxLimitKindEqualForAllTemplates() const
    {
        RefreshSectionIndexes();
        return m_txLimitKindEqualForAllTemplates;
    }
    bool IsAnyMainMarginClassesSetInTemplates() const
    {
        RefreshSectionIndexes();
        return m_mainMarginClassesSetInTemplates;
    }
    bool IsSpecialLimitKindsListSetInTemplates() const
    {
        RefreshSectionIndexes();
        return m_specialLimitKindsSetInTemplates;
    }
    const std::set<std::string>& GetAllSecsWithDiscs() const
    {
        RefreshSectionIndexes();
        return m_allSecsWithDiscs;
    }

    // ---- Plain readers of the members, after the types they answer ----
#include "HubReaders.def"
#undef HUB_READER

private:
    // Placeholders of the families whose members have not landed.
    void SettingToStrAsRead(const TSection* section, std::string* text) const;
    void SettingToStrTemplateNothing(std::string* text) const
    {
        text->clear();
    }
    void ParseNothing(const TSection&)
    {
    }

#define HUB_Landed_GLOBAL(member)
#define HUB_Pending_GLOBAL(member)                                                                                     \
    void member(const TSection* section, std::string* text) const                                                      \
    {                                                                                                                  \
        SettingToStrAsRead(section, text);                                                                             \
    }
#define HUB_GLOBAL_RENDER(code, member, state) HUB_##state##_GLOBAL(member)
#define HUB_GLOBAL_RENDER_AGAIN(code, member)
#define HUB_TEMPLATE_PLACEHOLDER(member, record)                                                                       \
    void member(std::string* text, TIniParser::ESectType, const record*, const record*, bool) const                    \
    {                                                                                                                  \
        SettingToStrTemplateNothing(text);                                                                             \
    }
#define HUB_CLIENT_TEMPLATE_Landed(member)
#define HUB_CLIENT_TEMPLATE_Pending(member) HUB_TEMPLATE_PLACEHOLDER(member, TClientSecurityRestrictions)
#define HUB_CLIENT_TEMPLATE_Empty(member) HUB_TEMPLATE_PLACEHOLDER(member, TClientSecurityRestrictions)
#define HUB_CLIENT_TEMPLATE_RENDER(key, member, state) HUB_CLIENT_TEMPLATE_##state(member)
#define HUB_MARGIN_TEMPLATE_Landed(member)
#define HUB_MARGIN_TEMPLATE_Pending(member) HUB_TEMPLATE_PLACEHOLDER(member, TClientMarginRestrictionsBody)
#define HUB_MARGIN_TEMPLATE_RENDER(key, member, state) HUB_MARGIN_TEMPLATE_##state(member)
#define HUB_MARGIN_TEMPLATE_RENDER_AGAIN(key, member)
#define HUB_RESTRICTION_TEMPLATE_Landed(member)
#define HUB_RESTRICTION_TEMPLATE_Pending(member) HUB_TEMPLATE_PLACEHOLDER(member, TRestrictions)
#define HUB_RESTRICTION_TEMPLATE_Empty(member) HUB_TEMPLATE_PLACEHOLDER(member, TRestrictions)
#define HUB_RESTRICTION_TEMPLATE_RENDER(key, member, state) HUB_RESTRICTION_TEMPLATE_##state(member)
#define HUB_Landed_PARSE(member)
#define HUB_Pending_PARSE(member)                                                                                      \
    void member(const TSection& section)                                                                               \
    {                                                                                                                  \
        ParseNothing(section);                                                                                         \
    }
#define HUB_Empty_PARSE(member) HUB_Pending_PARSE(member)
#define HUB_PARSE(code, member, state) HUB_##state##_PARSE(member)
#include "HubDispatch.def"
#undef HUB_PARSE
#undef HUB_Empty_PARSE
#undef HUB_Pending_PARSE
#undef HUB_Landed_PARSE
#undef HUB_RESTRICTION_TEMPLATE_RENDER
#undef HUB_RESTRICTION_TEMPLATE_Empty
#undef HUB_RESTRICTION_TEMPLATE_Pending
#undef HUB_RESTRICTION_TEMPLATE_Landed
#undef HUB_MARGIN_TEMPLATE_RENDER_AGAIN
#undef HUB_MARGIN_TEMPLATE_RENDER
#undef HUB_MARGIN_TEMPLATE_Pending
#undef HUB_MARGIN_TEMPLATE_Landed
#undef HUB_CLIENT_TEMPLATE_RENDER
#undef HUB_CLIENT_TEMPLATE_Empty
#undef HUB_CLIENT_TEMPLATE_Pending
#undef HUB_CLIENT_TEMPLATE_Landed
#undef HUB_TEMPLATE_PLACEHOLDER
#undef HUB_GLOBAL_RENDER_AGAIN
#undef HUB_GLOBAL_RENDER
#undef HUB_Pending_GLOBAL
#undef HUB_Landed_GLOBAL

    // A list of codes handed out: 0; 3 for a null out; an empty list gives
    // emptyCode (0 with an empty array, or 4 and nothing).
    int32_t HandOutCodes(const std::set<std::string>& codes, MDL_Array<char*>** out, int32_t emptyCode);

    // Construction steps.
    void ReadCurrencies();
    void DispatchGlobalSections(const TDispatchTables& tables);
    void ReadGeneralRows(int firstRow, int lastRow);
    void ReadGlobalLists();
    void ReadClientLags();
    void ReadSecurityRestrictionSections();
    void ReadCounterpartyLimits();
    void ReadTranoutTags();
    void ReadAddCommonSecTrdAcc();
    void ReadMarketToLimitOrderPricePercent();
    void ReadKeyedSections();
    void ReadVolatilityChangeScenarios();
    void DeriveIndexes();
    void ReadTagLists();
    // The tags the tag lists name, taken again from the lists as they stand
    // after an edit of one of them replaced its tags.
    void TagListsEdited();
    void CollectNamedTags() const;
    void ReadTariffPlanSection(const TIniSections::value_type& section, const std::string& upper);
    void ReadLimitSection(const TSection& section, const std::string& owner, bool isGeneral,
                          const DL::TIniFound generalLimitKinds, std::set<int>& limitKinds) const;
    // The tags, tag boards, limit kinds, margin-template marks and
    // securities with discounts are derived from the sections as they stand;
    // an edit that may change them marks them stale and the next read
    // derives them again.
    void RebuildSectionIndexes() const;
    void RefreshSectionIndexes() const
    {
        if (m_sectionIndexesStale)
            RebuildSectionIndexes();
    }
    void SectionIndexesEdited()
    {
        m_sectionIndexesStale = true;
    }

    // General lines with writing rules of their own.
    void WriteNettingTypeLine(std::string& out) const;
    void WriteThresMarginCoeffLine(std::string& out) const;
    void WriteVolatilityChangeScenariosLine(std::string& out) const;
    void WriteBaseDiscCoeffLine(std::string& out) const;

    // General rows with reading rules of their own (value null: absent).
    void ReadIncludeAccruedInt(const DL::TIniFound value);
    void ReadCreditLags(const DL::TIniFound value);
    void ReadSettlCodesRegardlessCalendar(const DL::TIniFound value);
    void ReadDetailedDebugLog(const DL::TIniFound value);
    void ReadMDPlusDefaultNettingType(const DL::TIniFound value);
    void ReadBaseDiscCoeff(const DL::TIniFound value);
    void ReadThresMarginCoeff(const DL::TIniFound value);
    void ReadMultiCurrInstrClasses(const DL::TIniFound value);

    static std::vector<std::string> SplitCodesOf(const std::string& text);
    // The General section of the reader, created when missing.
    TIniParser::TSectionIt GeneralSection();
    const TSection* FindSection(const char* name) const;
    // Whether the library has a General section: one with lines, or one a
    // save writes from members alone. A General an edit left without lines
    // is dropped by a save, so it counts as missing. The getters that
    // answer "no General" ask this.
    bool IsGeneralWritten() const;

    // Readers and registry.
    std::unique_ptr<TIniParser> m_parser;
    std::unique_ptr<TIniLogicParser> m_logicParser;
    std::unique_ptr<TUniversalParser> m_universalParser;
    TLogWriter* m_logWriter = nullptr;
    mutable TMemory m_memory;

    // Dispatch.
    TDispatchTables m_tables;
    std::set<EIniSectCodeNum> m_sectionsWithoutRenderer;

    // Caches.
    std::unique_ptr<TCacheOfCommScales> m_commScalesCache;
    std::unique_ptr<TCacheOfCommScalesBoards> m_commScalesBoardsCache;
    std::unique_ptr<TCacheOfClientMarginRestrictions> m_clientMarginCache;
    std::unique_ptr<TCacheOfSecurityRestrictions> m_securityRestrictionsCache;
    std::unique_ptr<TCacheOfRestrictions> m_restrictionsCache;
    std::unique_ptr<TCacheOfTariffPlans> m_tariffPlansCache;
    std::unique_ptr<TCacheOfTariffPlansWithCommRates> m_tariffPlansWithCommRatesCache;
    std::unique_ptr<TBoardTariffTable> m_boardTariffs;

    // Currencies.
    std::string m_baseCurrency = "SUR";
    std::set<std::string> m_rublesEquivalents{"SUR", "RUR", "RUB"};
    std::set<std::string> m_metalCurrencies{"GLD", "PLD", "PLT", "SLV"};
    std::map<std::string, std::string> m_substitutableCurrencies;
    std::set<std::string> m_clientsNoMultiCurrency;

    // General parameters (rows of the parameter table, in its order).
    bool m_useTSCommForTrade = false;
    std::vector<std::string> m_ignoreTSCommForTradeClasses;
    std::vector<std::string> m_minTSCommClasses;
    std::vector<std::string> m_ignoreMinTSCommForClasses;
    TRowListWithAll m_includeAccruedIntClasses;
    double m_brokerCommissionVat = 0;
    bool m_supportMultiCurrency = false;
    bool m_useCommissionScale = false;
    std::map<std::string, TCreditType> m_clientLag;
    std::map<std::string, TCreditType> m_clientLagByPrefix;
    int32_t m_clientCvalMode = 1;
    bool m_rstrNMBuy = false;
    bool m_checkMaxCredit = false;
    bool m_transmitExchangeCollateralForMDPlus = false;
    bool m_checkMaxTotalCredit = false;
    bool m_notUseZadolgMoneyForMargin = false;
    bool m_limitsInLots = true;
    bool m_ignoreRestShortSecurity = false;
    bool m_ignoreCoefForMargin = false;
    bool m_shortMoneyToBuyLong = false;
    bool m_longMoneyToSellShort = false;
    bool m_rstrOpenPos = false;
    bool m_supportCvalClients = false;
    bool m_transferAddLimits = false;
    bool m_correctMaxTotalCredit = false;
    bool m_changeSecLot = false;
    double m_clientMarketOrderPercent = 0;
    bool m_useAddPercentForMarketSell = false;
    bool m_repoUseFaceValue = false;
    bool m_useCvalClientsForLimitKinds = false;
    bool m_invertCCPOperation = true;
    std::vector<std::string> m_stopOrdersCalcLimitClasses;
    bool m_useOnlyMoneyLimitForOldMargin = false;
    bool m_enableOptionsPerevorot = false;
    bool m_enableDiscountPerevorot = false;
    bool m_closeOppDirCurrPositions = false;
    bool m_showTradeCommission = false;
    bool m_useModifiedCommissionCalculation = true;
    TFastStringList m_derivativesClassesUsingCommRatesFromTS;
    bool m_useBondPlacementReducedMoexRate = false;
    bool m_useClientSettingsProfiles = false;
    TFastStringList m_addLockedBoardsClasses;
    bool m_useMarginClassWithoutClosingPrice = false;
    bool m_useMarginClassStatusCheck = false;
    std::string m_mainMarginClassesText;
    std::string m_addMainMarginClassesText;
    std::set<std::string> m_mainMarginClasses;
    std::set<std::string> m_classesWithPriceExportForMarketOrders;
    std::set<std::string> m_repoLengthDiscountClasses;
    std::string m_buySellRepoTSCommClassesText;
    std::string m_discountTrdAcc;
    bool m_usePgo = false;
    bool m_changeFutClientCodes = false;
    bool m_changeClientCodesStrict = false;
    bool m_calcDerivativesPosPrice = true;
    bool m_calcVarMargin = false;
    bool m_checkBuySellForPriceLimit = false;
    bool m_positionKeepingInCalendarDays = false;
    bool m_positionKeepingInCalendarDaysForAllMarkets = false;
    TFastStrAndPrefixList m_settlCodesRegardlessCalendar;
    bool m_checkClient = false;
    bool m_detailedDebugLog = false;
    int32_t m_detailedDebugLogLevel = 50;
    bool m_consSettlDatesInReportNettingCheck = false;
    bool m_nonMargCurrNotInCollateral = false;
    bool m_priorityTemplateCommForRepo = false;
    bool m_mdPlusCurrRiskNetting = true;
    double m_mdPlusMinMarginCalcRate = 0.5;
    int32_t m_mdPlusDefaultNettingType = 1;
    bool m_useOwnAssetDiscInSets = false;
    bool m_reqDebtReductionForRepoProlongation = false;
    bool m_doNotUsePrevPriceOnCenterPriceAbsence = false;
    bool m_futuresDiscountFromCollateralAmount = false;
    bool m_acceptClosePeriodOrders = true;
    bool m_emptyClientAllowed = true;
    bool m_ignoreRepoLen = false;
    bool m_rstrCashDebtForComplexReport = true;
    bool m_writeDebugInfo = false;
    bool m_calcNegDeal = false;
    bool m_informClientsAboutShortPos = false;
    bool m_allowPosClosingForPropClients = false;
    TSecurityDiscountsExParams m_securityDiscountsExParams;
    bool m_useDiscCoeffForCHRates = false;
    bool m_clientMarketOrder = false;
    double m_thresMarginCoeff = 10.0;
    bool m_useMarginalSignsFromDiscSettings = false;
    bool m_doNotApplyCoeffToOwnDiscounts = false;
    bool m_exchangeFeesInPortfolioValue = false;
    bool m_considerRiskLevelForShortPosInforming = false;
    bool m_recalcCHRiskRatesIntoAssetRiskCurr = false;
    bool m_complexInstrAccessByBitmaskInLeverage = false;
    bool m_complexInstrumentsAccessControl = false;
    std::set<std::string> m_ignoreChecksClients;
    std::set<std::string> m_clientCvals;
    std::set<std::string> m_negDealClasses;
    std::set<std::string> m_transferBoards;
    std::set<std::string> m_brokerQuoteBoards;
    TRowListWithAll m_classesWithMultiCurrInstruments;
    bool m_calcOptionsPremium = false;
    bool m_premOptSimpleAccounting = false;
    std::set<std::string> m_complexInstrumentsTypesWithoutRestrictions;
    std::vector<std::string> m_reservePerevorotGoClasses;
    std::vector<std::string> m_spotClasses;
    std::set<std::string> m_classesWithoutPartExec;
    std::set<std::string> m_auctionClasses;
    std::set<std::string> m_classesWithIncreasedFundBlockingForOrders;
    std::unordered_set<std::string> m_useOpenFXRateClasses;

    // General keys of the parse member and the General text.
    bool m_checkForAllLimitKinds = false;
    bool m_checkUser = false;
    bool m_extendedSubClient = false;
    bool m_subBrokerGenerateClient = false;
    bool m_commissionScaleJump = false;
    TRowListWithAll m_allowedPartners;
    TRowListWithAll m_prohibitedPartners;
    std::set<std::string> m_allowedIsinPrefixes;
    std::map<std::string, TIniParser::EIniParamCodeNum> m_generalParamCodes;
    double m_volatilityChangeScenarios[2] = {100.0, 100.0};

    // Global sections read by the constructor.
    std::map<std::string, TSecurityRestrictions> m_limitAllowedSecurityByClasses;
    std::map<std::string, TSecurityRestrictions> m_assetSecuritiesByClasses;
    std::map<std::string, TSecurityRestrictions> m_restShortSecuritiesByClasses;
    std::map<std::string, TSecurityRestrictions> m_limitAllowedSecurityByInstruments;
    std::map<std::string, TSecurityRestrictions> m_assetSecuritiesByInstruments;
    std::map<std::string, TSecurityRestrictions> m_restShortSecuritiesByInstruments;
    std::vector<TCounterpartyLimit> m_counterpartyLimits;
    std::vector<TTranoutTag> m_tranoutTags;
    std::map<std::string, std::set<std::string>, StringMapComparerFunc> m_addRepoBoards;
    std::map<std::string, std::set<std::string>, StringMapComparerFunc> m_addLockedBoards;
    std::vector<TCommonSecRec> m_commonSecRecs;
    std::vector<TAdditionalSecTrdaccRec> m_addCommonSecTrdAccRecs;
    std::vector<TAdditionalSecTrdaccRec*> m_addCommonSecTrdAccRecPtrs;
    bool m_addCommonSecTrdAccEmpty = true;
    std::vector<std::string> m_currBoards;
    std::vector<std::string> m_quantityNotInLotsClasses;
    bool m_marketToLimitDefaultSet = false;
    TMarketToLimitOrderPricePercent m_marketToLimitDefault;
    std::map<std::string, TMarketToLimitOrderPricePercent> m_marketToLimitOrderPricePercent;
    std::map<std::string, TAddMarketMarginalZadolg> m_addMarketMarginalZadolg;
    std::vector<std::string> m_classesWithoutLimitKinds;
    std::set<std::string> m_ignoreDelayedUSTradesClasses;
    std::set<std::string> m_restrictSecuritiesProportionInCollateralClasses;
    std::set<std::string> m_classesWithTradeCurrency;
    std::map<std::string, std::string> m_replaceableInstruments;
    mutable std::vector<TClientTemplateNames> m_clientTemplateNames;

    std::map<std::string, std::set<std::string>> m_ignoreTrdAcc;
    std::map<std::string, std::set<std::string>> m_addMultiCurrency;

    // Portfolio-risk sections.
    std::map<std::string, TChBaToPtBa> m_childToParentBaseAssets;
    std::map<std::string, TPortRiskConfig> m_portRiskConfigs;
    std::map<std::string, std::map<std::string, TSpotParams>> m_spotParams;
    std::vector<TPortfolioSpread> m_portfolioSpreadOrder;

    // Pre-trade sections and futures client codes.
    std::map<int, std::map<std::string, TPreTradeSettings>> m_preTradeSettings;
    std::map<int, std::map<std::string, TFloodControlSettings>> m_floodControlSettings;
    std::map<std::string, TSubBrokerData> m_preTradeClients;
    std::map<std::string, TFutClientCodes> m_changeFutClientCodesByFirm;
    std::map<std::string, TFutTrdAccCodes> m_changeFutClientCodesByTrdAcc;

    // Complex instruments.
    TGroupOfInstrumentsAndClassesStorage m_complexInstruments;
    TGroupOfInstrumentsAndClassesStorage m_groupsOfInstrumentsAndClasses;

    // Tag lists and the indexes derived from every section.
#define HUB_TAG_LIST(section, prefix, values, member) TTagToStrListStorage member;
#include "HubTagLists.def"
#undef HUB_TAG_LIST
    std::set<std::string> m_allTagsBySettings;
    std::map<std::string, std::map<std::string, std::set<std::string>, StringMapComparerFunc>> m_tagListsBySection;
    std::map<std::string, std::set<std::string>, StringMapComparerFunc> m_addZadolgBoards;
    bool m_assessTotalDebtByMarket = false;
    std::set<std::string> m_brokerCommissionTags;
    // Derived again on the first read after an edit marked them stale.
    mutable bool m_sectionIndexesStale = false;
    mutable std::set<std::string> m_allTags;
    mutable std::map<std::string, std::map<std::string, std::set<std::string>, StringMapComparerFunc>> m_tagBoards;
    mutable std::vector<int> m_allFirmLimitKinds;
    mutable bool m_txLimitKindEqualForAllTemplates = true;
    mutable bool m_mainMarginClassesSetInTemplates = false;
    mutable bool m_specialLimitKindsSetInTemplates = false;
    mutable std::set<std::string> m_allSecsWithDiscs;

    // Each settings family declares its own helpers and state in a file of
    // its own, so the families grow apart. Each file starts private and
    // leaves the access private.
    // clang-format off
#include "StorageHubTemplates.inc"
#include "StorageHubRestrictions.inc"
#include "StorageHubOrders.inc"
#include "StorageHubCommissions.inc"
#include "StorageHubClients.inc"
#include "StorageHubSets.inc"
#include "StorageHubTemplateScoped.inc"
#include "StorageHubEngineQueries.inc"
    // clang-format on
};
} // namespace DL
