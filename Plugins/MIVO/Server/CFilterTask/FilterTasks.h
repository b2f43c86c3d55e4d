// The tasks of the user filter, one class per kind of condition. Each keeps
// what its condition needs (copies, except the mode list of CFTModes,
// which the caller keeps alive until the task is joined) and its run finds
// the users that pass that one condition.
#pragma once

#include "CFilterTask.h"

#include <set>
#include <string>
#include <vector>

// Users with a client code matching the code (at most 13 characters) in
// the match mode of dbo.clientcode_filter.
class CFTClientCode final : public CFilterTask
{
public:
    CFTClientCode(MHDX& request, const std::string& code, int mode);
    void run() override;

private:
    std::string m_code;
    int m_mode;
};

// Enabled users whose plug-in permission 0 of the module has the value,
// explicitly or through the default row of user -1.
class CFTPluginRights final : public CFilterTask
{
public:
    CFTPluginRights(MHDX& request, int moduleType, int moduleId, int value);
    void run() override;

private:
    int m_moduleType;
    int m_moduleId;
    int m_value;
};

// Users of every role group that holds one of the trade roles.
class CFTTradeRoles final : public CFilterTask
{
public:
    CFTTradeRoles(MHDX& request, const std::set<int>& roles);
    void run() override;

private:
    std::set<int> m_roles;
};

// Enabled ordinary users matching the search text.
class CFTBySubstring final : public CFilterTask
{
public:
    CFTBySubstring(MHDX& request, const std::string& text, bool exactMatch, bool allColumns);
    void run() override;

private:
    std::string m_text;
    bool m_exactMatch;
    bool m_allColumns;
};

// Users of platform 1 with the two-factor provider.
class CFTAuthType final : public CFilterTask
{
public:
    CFTAuthType(MHDX& request, int authId);
    void run() override;

private:
    int m_authId;
};

// Users of the crypto type.
class CFTCryptoType final : public CFilterTask
{
public:
    CFTCryptoType(MHDX& request, const std::string& cryptoType);
    void run() override;

private:
    std::string m_cryptoType;
};

// Enabled ordinary users who never logged on or not within the days
// (at most 100000).
class CFTLastLogin final : public CFilterTask
{
public:
    CFTLastLogin(MHDX& request, int days);
    void run() override;

private:
    int m_days;
};

// Enabled users not linked under a master user.
class CFTUsersSelectParent final : public CFilterTask
{
public:
    explicit CFTUsersSelectParent(MHDX& request);
    void run() override;
};

// Enabled users whose power-of-attorney dates pass the pairs that take
// part (operator one of the five comparisons, date not empty).
class CFTValidDate final : public CFilterTask
{
public:
    CFTValidDate(MHDX& request, const std::string& beginOperator, const std::string& beginDate,
                 const std::string& endOperator, const std::string& endDate);
    void run() override;
    // A pair takes part in the condition.
    static bool PairTakesPart(const std::string& op, const std::string& date);

private:
    std::string m_beginOperator;
    std::string m_beginDate;
    std::string m_endOperator;
    std::string m_endDate;
};

// Enabled ordinary users whose mode letters pass every entry; the letter
// 'n' is judged through the roles of the user's trade role group.
class CFTModes final : public CFilterTask
{
public:
    CFTModes(MHDX& request, const std::vector<FindMode_t>& modes);
    void run() override;
    // The condition of the entries; with nflag the 'n' entries set it (1
    // wanted, -1 not) and add nothing.
    std::string GetCondition(int* nflag) const;
    // The enabled users of the groups with a role that has (nflag > 0) or
    // lacks the letter 'n'.
    std::set<unsigned int> GetRolesNAPerms(int nflag);

private:
    const std::vector<FindMode_t>& m_modes;
};
