// The firm registry of the dealer-library function layer and its frame
// calls. A firm's library is a storage that owns the library's storage hub
// and the typed settings model built from the hub's settings reader.
//
// Contract: at most one library per firm code, codes compared byte by byte
// ("ABC" and "abc" are two firms). A library is built completely before it
// replaces the firm's previous one; a build that fails leaves by an
// exception (a CErrors list or a standard exception) and the previous
// library stays. The registry takes no lock of its own; the module calls it
// only while it holds its module lock, so no two calls overlap (only
// MDL_NormaliseSettingsText, which reads and writes nothing shared, runs
// without it). Texts handed out by MDL_SaveSettingsToMemory belong to the
// library's memory registry until they come back through MDL_FreeMemory or
// the library is dropped.
#pragma once

#include "HubCallShapes.h"
#include "MdlTypes.h"
#include "Memory.h"
#include "StorageHub.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class TLogWriter;
class MDepoCount;

namespace DLTypes
{
class General;
class MarginTemplate;
class SetOfInstruments;
} // namespace DLTypes

namespace DL
{
class TStorageHub;
class Storage;

// Records of the engine queries of the storage.
struct TClientSettingsData;
struct TClientCommSettings;
struct TBoardListForIteration;
struct TRepoCommRates;
struct TRepoParams;
struct TDiscountsEx;
struct TEffectiveDiscounts;
class TVolumeBasedCommission;

// One loaded library: its hub and, when built, its typed model.
class TInfoStorage
{
public:
    // Source type 1: a settings file; 2: the settings text.
    TInfoStorage(const char* source, int sourceType, bool withModel);
    // The settings text itself, which may hold any byte.
    TInfoStorage(const std::string& text, bool withModel);
    // A settings text handed over: the reader keeps it instead of a copy.
    TInfoStorage(std::string&& text, bool withModel);
    // A settings text read already (TStorageHub::ReadSettingsText).
    TInfoStorage(std::unique_ptr<TIniParser> reader, bool withModel);
    TInfoStorage(const TInfoStorage&) = delete;
    TInfoStorage& operator=(const TInfoStorage&) = delete;

    // Builds a new library the same way and only then replaces this one;
    // a build that throws leaves this one as it was.
    bool Refresh(const char* source, int sourceType, bool withModel);

    void ActivateLog(TLogWriter* writer);
    void DeactivateLog();
    int32_t SaveSettingsToMemory(char** out);
    // Takes over the complex-instrument settings, restriction templates
    // and qualified clients of a library text (the hub's InitLite).
    int32_t InitLite(const char* text);
    int32_t FreeMemory(void** holder);

    TStorageHub& Hub();
    // Null when no model was built.
    Storage* Model();

    // ---- The typed model's own members ----
    // They read or change the model alone, never the settings file; a
    // storage built without a model uses the one the hub builds for its
    // sets.
    const DLTypes::General& GetGeneralSection();
    std::map<std::string, DLTypes::SetOfInstruments> GetSetOfInstruments();
    // Null when the model has no global set of that name.
    const DLTypes::SetOfInstruments* GetSetOfInstruments(const std::string& setName);
    std::map<std::string, DLTypes::SetOfInstruments> GetSetOfInstrumentsByTemplate(const std::string& templateName);
    const DLTypes::SetOfInstruments* GetSetOfInstrumentsByTemplate(const std::string& templateName,
                                                                   const std::string& setName);
    std::map<std::string, DLTypes::SetOfInstruments> GetSetOfInstrumentsByTemplateEx(const std::string& templateName);
    // A set of that name is left as it is.
    void AddSetOfInstruments(const std::string& setName);
    void AddSetOfInstrumentsByTemplate(const std::string& templateName, const std::string& setName);
    void RemoveSetOfInstruments(const std::string& setName);
    void RemoveSetOfInstrumentsByTemplate(const std::string& templateName, const std::string& setName);
    void AddMarginTemplateToMapOfMarginTemplates(const std::string& name);
    void RemoveMarginTemplateToMapOfMarginTemplates(const std::string& name);
    // The template of the identifier when one is given, else that of the
    // leverage, else the client's own; null for the global settings.
    const DLTypes::MarginTemplate* GetMarginTemplate(const std::string& clientCode, double leverage,
                                                     const unsigned short* templateId);

    // ---- Engine queries with logic of their own ----
    // A missing code gets the neutral answer (false, null or the shared
    // empty set) without asking the hub; a code the hub takes as text is
    // passed as an empty one when null.
    const std::set<std::string>& AddMultiCurrency(const char* code, const char* currency, TClientSettingsData& context);
    bool IsClassWithTradeCurrency(const char* classCode);
    const char* GetSubBroker(const char* clientCode);
    const std::set<std::string>& GetAddZadolgBoards(const char* board);
    const std::set<std::string>& GetAddLockedBoards(const char* board);
    const std::set<std::string>& GetAddREPOBoards(const char* board);
    bool IsInCurrBoards(TClientSettingsData& context, const char* board);
    bool IsAddREPOBoards(const char* board, const char* repoBoard);
    // The codes and prefixes of the board's additional non-marginal boards;
    // null for a board without them.
    const std::set<std::string>* GetAddNonMarginalBoard(const char* board);
    bool UseAddLockedBoards(TClientSettingsData& context, const char* classCode);
    bool IsVolumeBasedCommForClass(const std::set<TVolumeBasedCommission>& entries, const char* classCode);
    bool GetRepoPerDayCommissionSettings(TClientSettingsData& context, const char* classCode, TRepoCommRates* out);
    bool GetRepoScaleByClassesSettings(TClientSettingsData& context, const char* classCode, short term,
                                       TRepoCommRates* out);
    // Copies of what the hub keeps in one record it reuses, so that a later
    // call does not change an earlier answer.
    std::vector<std::string> GetStopOrdersCalcLimitClasses();
    TBoardListForIteration CommissionScaleBoards(TClientSettingsData& context, const char* classCode,
                                                 const char* secCode, const char* clientCode);
    TClientCommSettings ClientCommSettings(TClientSettingsData& context, const char* clientCode, const char* classCode,
                                           const std::vector<std::string>& groups, bool flag);
    // The callback is called with the currency and its equivalents until
    // it answers true (the Ex form asks the currency itself first).
    bool IterateRublesEquivalents(const std::string& currency, std::function<bool(const std::string&)> callback);
    bool IterateRublesEquivalentsEx(const std::string& currency, std::function<bool(const std::string&)> callback);
    // The main currency of a code ("RUB" and "RUR" the main rouble code),
    // replaced by the firm's substitute currency when one is set.
    std::string GetMainCurrWithSubstCurr(const std::string& currency);
    // The same for the base currency of the typed model's General section.
    std::string GetBaseCurrWithSubstCurr();
    // The hub's effective discounts in the base currency.
    int GetEffectiveDiscountsEx(const char* clientCode, const char* secCode, const char* classCode, bool forceUnit,
                                bool rateGiven, int limitKind, double longRate, double shortRate, MDepoCount longCount,
                                MDepoCount shortCount, TClientSettingsData& context, TDiscountsEx& out);
    int GetEffectiveDiscountsEx2(const TEffectiveDiscounts& settings, const char* clientCode, bool forceUnit,
                                 bool rateGiven, double longRate, double shortRate, MDepoCount longCount,
                                 MDepoCount shortCount, TDiscountsEx& out);
    // The sets that apply to a client, each with the firm-wide coefficient
    // and scenarios where it sets none; the model is not changed.
    std::map<std::string, DLTypes::SetOfInstruments> GetEffectiveSetOfInstrumentsByClient(
        const std::string& clientCode, double leverage, const unsigned short* templateId);
    // The value of a REPO's second part; the storage's settings play no part.
    double CalcSecondPartRepoValue(double value, const TRepoParams& params);

    // The hub's calls, forwarded unchanged.
#define HUB_CALL(name, ...) int32_t name(HUB_CALL_PARAMS(__VA_ARGS__));
#include "HubCalls.def"
#undef HUB_CALL
#include "EngineQueries.inc"

private:
    struct Impl;
    struct pImplDeleter
    {
        void operator()(Impl* impl) const;
    };
    template <class... Source>
    static Impl* Build(bool withModel, Source&&... source);
    // The model, or the one the hub built for its sets when none was.
    Storage& TypedModel();

    std::unique_ptr<Impl, pImplDeleter> m_impl;
};

class TFirmManager
{
public:
    TFirmManager();
    TFirmManager(const TFirmManager&) = delete;
    TFirmManager& operator=(const TFirmManager&) = delete;

    // Builds the firm's library and files it, dropping the one filed
    // before; never null. Throws std::invalid_argument for a null code and
    // whatever the build throws, leaving the registry as it was.
    TInfoStorage* AddInfoStorage(const char* firm, const char* source, int sourceType);
    TInfoStorage* AddInfoStorage(const char* firm, const std::string& text);
    // Null for a null code or a firm without a library.
    TInfoStorage* GetInfoStorage(const char* firm);
    // 0 when the firm's library was dropped, 4 when it had none.
    int32_t FinishWorkWithFirm(const char* firm);
    void ActivateLog(TLogWriter* writer);
    void DeactivateLog();

private:
    struct Impl;
    struct pImplDeleter
    {
        void operator()(Impl* impl) const;
    };
    TInfoStorage* File(const char* firm, std::unique_ptr<TInfoStorage> storage);

    std::unique_ptr<Impl, pImplDeleter> m_impl;
};
} // namespace DL

// The one registry of the process, built when the module is loaded.
extern DL::TFirmManager m_firmManager;

// Builds a library from source (kind 2: the library text; kind 1: a file
// name) and files it under firm: 0. A library that cannot be built (a file
// that cannot be read, an unknown kind, settings that cannot be
// interpreted) throws, and the firm's earlier library stays.
int32_t MDL_LoadSettingsForFirm(const char* firm, const char* source, int32_t kind);
// The same for a text that may hold any byte.
int32_t MDL_LoadSettingsForFirmFromText(const char* firm, const std::string& text);
// Why the settings reader cannot take a text whole: a NUL byte in it (the
// reader ends names and values at NULs, so what follows one would be lost),
// or a text that is not empty but yields no section at all (binary
// garbage, or a file of another kind).
enum class ESettingsTextFault
{
    None,
    NulByte,
    NoSection,
};
// The text as the module stores it: 0 with text replaced by the rendering
// of the library loaded from it, in the stored order, the text that
// MDL_SaveSettingsToMemory hands out for that library (which renders as
// itself again). A text the reader cannot take whole answers
// MDL_INVALID_ARGUMENT with the reason in *fault (when given); otherwise
// what MDL_SaveSettingsToMemory would answer (1 when it cannot be put in
// order). The library is built apart from the registry and dropped at
// once, so no firm's library is touched and the call needs no lock; a text
// that cannot be built throws as MDL_LoadSettingsForFirmFromText does. The
// text is handed to the reader rather than copied (after any answer but 0
// it is left empty), and the library is dropped before its rendering is
// put in order, so a large text is never held as text twice beside its
// parsed form.
int32_t MDL_NormaliseSettingsText(std::string& text, ESettingsTextFault* fault = nullptr);
using DL::kLargeSettingsText;
// What a large store freed (its text, the parsed library, the rendering)
// goes back to the system, as DL::GiveBackFreedMemory says.
void MDL_GiveBackFreedMemory();
// 0 for a firm with a library, 2 without; it writes no file (the module's
// file commands store libraries).
int32_t MDL_SaveSettingsToFile(const char* firm);
// The firm's library as settings text in the stored order into *text (the
// library's memory registry owns it): 0; 2 when no library is filed; 3 for
// a null out; 1 when the text cannot be put in order (nothing handed out).
int32_t MDL_SaveSettingsToMemory(const char* firm, char** text);
// Takes back what the firm's library handed out: 2 without a library,
// otherwise the memory registry's answer (0 released, 3, 4).
int32_t MDL_FreeMemory(const char* firm, void** holder);
// Drops and frees the firm's library: 0, or 4 when none is filed.
int32_t MDL_FinishWorkWithFirm(const char* firm);

// The calls of HubCalls.def for a firm: 2 when it has no library, else the
// hub's answer.
#define HUB_CALL(name, ...) int32_t MDL_##name(HUB_CALL_FIRM_PARAMS(__VA_ARGS__));
#define HUB_CALL_SWAPPED(name, s1, s2) HUB_CALL(name, s2, s1)
#include "HubCalls.def"
#undef HUB_CALL_SWAPPED
#undef HUB_CALL

namespace DL
{
// Runs the call of HubCalls.def named name for the firm, reading its
// arguments from text; code gets the call's answer and out what it handed
// out, as text. False, with nothing called, for an unknown name or
// arguments that do not read.
// handed, when given, receives the blocks the call handed out, which the
// caller hands back through MDL_FreeMemory.
bool InvokeHubCall(const std::string& name, const char* firm, const std::vector<std::string>& args, int32_t& code,
                   std::string& out, std::vector<void*>* handed = nullptr);
// The blocks the firm's memory registry holds; 0 for a firm without a
// library.
std::size_t HubRegisteredBlocks(const char* firm);
// The names of the calls, in ascending order.
std::vector<std::string> HubCallNames();
} // namespace DL
