// Rights descriptions: what a user or a template may do on one security
// class or on a whole market, the permission-letter helpers, and the record
// that keeps a market's rights and its classes' rights consistent.
#pragma once

#include "velcore/records/PluginPerm.h"
#include "velcore/records/RecordShape.h"
#include "velcore/records/UserRecords.h"

#include "Domain/CInfoSecurityTag.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

class PERM_DESC;
class MARKET_STRING_MODES;

#include "velcore/rows/PermDesc.def"

// A permission text is a string of one-letter rights.

// Appends ch; false, and nothing changed, for NUL or a letter already there.
VELCORE_API bool AddPerm(std::string& perms, char ch);
// Erases the first ch; false when there is none.
VELCORE_API bool DelPerm(std::string& perms, char ch);
// The same on a zero-terminated text in a buffer of bufferSize bytes. A
// result that would not fit (with its terminator), a null buffer or one
// without a terminator is not written, and the answer is false.
VELCORE_API bool AddPerm(char* const buffer, char ch, std::size_t bufferSize);
VELCORE_API bool DelPerm(char* const buffer, char ch, std::size_t bufferSize);
VELCORE_API bool HasPerm(const std::string& perms, const char& ch);
// Every letter of chars is in perms; true for an empty or null list.
VELCORE_API bool HasPerms(const std::string& perms, const char* chars);

// How the classes of one market differ in their rights.
class VELCORE_API MARKET_STRING_MODES
{
public:
    VEL_RECORD_DECLARE(MARKET_STRING_MODES, CONSTRUCTOR, COPY, MOVES, DESTRUCTOR, ASSIGN)

    // 0, or 2 / 3 (the "C" / "S" level) when the classes disagree on them.
    // m_modeLevelClass names the class that set the level; the common and
    // partial modes are the letters every / some class holds.
    VEL_DECLARE_FIELDS(VEL_MARKET_STRING_MODES_FIELDS)
};

// The rights of one security class or of one market.
class VELCORE_API PERM_DESC
{
public:
    // The longest firm code the plug-ins let a person type; nothing here
    // enforces it.
    static const int LIMIT_FIRM_LENGTH = 12;

    VEL_RECORD_DECLARE(PERM_DESC, CONSTRUCTOR, DESTRUCTOR)
    // The copy has a market modes record of its own.
    PERM_DESC(const PERM_DESC& other);
    // Copies nothing when equal; keeps the target's market modes record.
    PERM_DESC& operator=(const PERM_DESC& other);
    // ExcFC, MarketName, FirmID2 and the market modes take no part.
    bool operator==(const PERM_DESC& other) const;
    bool operator!=(const PERM_DESC& other) const;
    // Code and Name.
    bool compare(const PERM_DESC& other) const;

    void SetID(int id) { m_id = id; }
    int GetID() const { return m_id; }
    void SetQtyCodes(int count) { m_qtyCodes = count; }
    int GetQtyCodes() const { return m_qtyCodes; }
    void SetBehaviorSpecial(std::int64_t flags) { m_behaviorSpecial = flags; }
    std::int64_t GetBehaviorSpecial() const { return m_behaviorSpecial; }
    void SetBehavior(std::int64_t flags) { m_behavior = flags; }
    std::int64_t GetBehavior() const { return m_behavior; }
    void SetType(int type) { m_type = type; }
    int GetType() const { return m_type; }
    void SetSubType(int subType) { m_subType = subType; }
    int GetSubType() const { return m_subType; }
    void SetCode(const std::string& code) { m_code = code; }
    const std::string& GetCode() const { return m_code; }
    void SetName(const std::string& name) { m_name = name; }
    const std::string& GetName() const { return m_name; }
    void SetFirmCode(const std::string& code) { m_firmCode = code; }
    const std::string& GetFirmCode() const { return m_firmCode; }
    void SetFxcFC(const std::string& code) { m_excFC = code; }
    const std::string& GetExcFC() const { return m_excFC; }
    void SetCodeAtDealer(const std::string& code) { m_codeAtDealer = code; }
    const std::string& GetCodeAtDealer() const { return m_codeAtDealer; }
    void SetMarketName(const std::string& name) { m_marketName = name; }
    const std::string& GetMarketName() const { return m_marketName; }
    void SetFirmID2(const std::string& id) { m_firmID2 = id; }
    const std::string& GetFirmID2() const { return m_firmID2; }
    void SetTags(const Mivo::CInfoUserSeccTag& tags) { m_tags = tags; }
    const Mivo::CInfoUserSeccTag& GetTags() const { return m_tags; }
    Mivo::CInfoUserSeccTag& GetTagsForEdit() { return m_tags; }

    _TEMPLATE_PERMS_TYPE GetRole() const { return m_role; }
    // The role the letters give: none, other, client ("C") or super ("S").
    void SetRoleUpToMode();
    void SetRoleNotDefined();

    const std::string& GetMode() const { return m_mode; }
    // Stores a different text; the role follows unless it is not defined.
    void SetMode(const std::string& mode);
    // The free helpers on the mode; the role follows a change unless it is
    // not defined.
    bool AddPerm(char ch);
    bool DelPerm(char ch);
    bool HasPerm(const char& ch) const;
    bool HasPerms(const char* chars) const;

    // Type 27, sub-type 4.
    bool IsDirectChat() const;

    VEL_DECLARE_FIELDS(VEL_PERM_DESC_FIELDS)
    // Only a market's description has one, made by
    // CInfoUserMarketsClasses::SetParameterToMarketFromClasses. Owned; a user
    // may free it and set the pointer to null.
    MARKET_STRING_MODES* m_marketModes = nullptr;

private:
    static _TEMPLATE_PERMS_TYPE GetType(const std::string& mode);
};

// The rights of one market with those of each of its classes.
class VELCORE_API CInfoUserMarketsClasses
{
public:
    // One class of a market: its rights and its client codes, kept ascending
    // without repeats by the two set operations.
    class ClassPermsDescription
    {
    public:
        ClassPermsDescription();
        ClassPermsDescription(const ClassPermsDescription& other);
        ~ClassPermsDescription();
        ClassPermsDescription& operator=(const ClassPermsDescription& other);

        // Null changes nothing.
        void AddSetOfClientsCodes(const std::set<std::string>* codes);
        void DelSetOfClientsCodes(const std::set<std::string>* codes);
        // The description back to the defaults and no codes; m_value stays.
        void Clear();

        VEL_DECLARE_FIELDS(VEL_CLASS_PERMS_DESCRIPTION_FIELDS)
    };
    using VelClassPermsDescriptions = std::map<int, ClassPermsDescription>;

    VEL_RECORD_DECLARE(CInfoUserMarketsClasses, CONSTRUCTOR, COPY, DESTRUCTOR, ASSIGN)

    PERM_DESC* GetMarketPerm();
    // 1 with the class's type and special behaviour; 0, outputs untouched,
    // for a class that is not there.
    int GetClassFlags(int classId, int& type, long long& behaviorSpecial) const;
    std::vector<std::string>* GetVecOfClientCodesForClassID(int classId);
    // The market's view of its classes: codes, firm codes, modes, role, tags.
    void SetParameterToMarketFromClasses();
    // The market's edits pushed down to its classes.
    void SetParameterToClassesFromMarket();
    // Market description back to the defaults, no classes; the code lists
    // and the market modes record stay.
    void Clear();

    VEL_DECLARE_FIELDS(VEL_USER_MARKETS_CLASSES_FIELDS)

private:
    void SetParameterToMarketFromClasses_CC();
    void SetParameterToClassesFromMarket_CC();
};

// A permission letter with the number of the text that names it.
class VELCORE_API CLASS_MARKET_PERM_DESC
{
public:
    VEL_RECORD_DECLARE(CLASS_MARKET_PERM_DESC, CONSTRUCTOR, COPY, DESTRUCTOR, EQUALITY)
    // Both copy only when the two differ; null copies nothing.
    CLASS_MARKET_PERM_DESC& operator=(const CLASS_MARKET_PERM_DESC& other);
    CLASS_MARKET_PERM_DESC& operator=(const CLASS_MARKET_PERM_DESC* other);
    // By the letter as a signed value, then by the number.
    bool operator<(const CLASS_MARKET_PERM_DESC& other) const;

    void SetPermRes(char perm, int res);

    VEL_DECLARE_FIELDS(VEL_CLASS_MARKET_PERM_DESC_FIELDS)
};

// One right of a role: role, permission and its value.
class VELCORE_API UserPermData
{
public:
    VEL_RECORD_DECLARE(UserPermData, CONSTRUCTOR, COPY, MOVES, DESTRUCTOR, ASSIGN, EQUALITY)
    UserPermData(int roleId, int permId, int value);

    VEL_DECLARE_FIELDS(VEL_USER_PERM_DATA_FIELDS)
};
