// Two-factor providers: the provider the platform uses for one client
// platform, and the provider chosen for one user on one platform. Both
// hold the plain provider record.
#pragma once

#include "DomainObject.h"
#include "DomainTables.h"

#include <string>

namespace Mivo
{

class CInfo2AuthProvider
{
public:
    CInfo2AuthProvider() = default;
    explicit CInfo2AuthProvider(int platformId) : PlatformId(platformId) {}
    CInfo2AuthProvider(int platformId, int authId, int authScenario)
        : PlatformId(platformId), AuthId(authId), AuthScenario(authScenario)
    {
    }
    CInfo2AuthProvider(const CInfo2AuthProvider&) = default;
    CInfo2AuthProvider& operator=(const CInfo2AuthProvider&) = default;

    // All six fields equal, texts byte for byte.
    bool operator==(const CInfo2AuthProvider& other) const;
    bool operator!=(const CInfo2AuthProvider& other) const { return !(*this == other); }
    bool operator<(const CInfo2AuthProvider& other) const { return PlatformId < other.PlatformId; }

    int PlatformId = -1;
    int AuthId = -1;
    int AuthScenario = -1;
    std::string Description;
    std::string DescriptionEng;
    int Priority = -1;
};

// The provider of one client platform; keyed by the platform, whose key
// cannot be changed.
class CInfoMivo2AuthProvider : public DomainObject<CInfoMivo2AuthProvider>
{
public:
    static constexpr const char* TABLE_NAME = DomainTables::Mivo_CInfoMivo2AuthProvider;

    CInfoMivo2AuthProvider() = default;
    explicit CInfoMivo2AuthProvider(int platformId) : Provider(platformId) {}
    CInfoMivo2AuthProvider(int platformId, int authId, int authScenario) : Provider(platformId, authId, authScenario) {}
    CInfoMivo2AuthProvider(const CInfoMivo2AuthProvider&) = default;
    CInfoMivo2AuthProvider& operator=(const CInfoMivo2AuthProvider&) = default;

    int GetUniqueKey() const override { return Provider.PlatformId; }
    // The platform is the key; it is not changed this way.
    void SetUniqueKey(const int&) override {}

    bool operator==(const CInfoMivo2AuthProvider& other) const { return Provider == other.Provider; }
    bool operator!=(const CInfoMivo2AuthProvider& other) const { return !(*this == other); }
    bool operator<(const CInfoMivo2AuthProvider& other) const { return Provider < other.Provider; }

    CInfo2AuthProvider Provider;
};

// The provider chosen for one user on one platform; keyed by the platform.
class CInfoUser2AuthProvider : public DomainObject<CInfoUser2AuthProvider>
{
public:
    static constexpr const char* TABLE_NAME = DomainTables::Mivo_CInfoUser2AuthProvider;
    // The filter key under which requests name a user.
    static constexpr const char* FILTER_USERID = "userId";

    CInfoUser2AuthProvider() = default;
    CInfoUser2AuthProvider(int userId, int platformId) : UserId(userId), Provider(platformId) {}
    CInfoUser2AuthProvider(int userId, int platformId, int authId, int authScenario)
        : UserId(userId), Provider(platformId, authId, authScenario)
    {
    }
    CInfoUser2AuthProvider(const CInfoUser2AuthProvider&) = default;
    CInfoUser2AuthProvider& operator=(const CInfoUser2AuthProvider&) = default;

    int GetUniqueKey() const override { return Provider.PlatformId; }
    void SetUniqueKey(const int&) override {}

    bool operator==(const CInfoUser2AuthProvider& other) const
    {
        return UserId == other.UserId && Provider == other.Provider;
    }
    bool operator!=(const CInfoUser2AuthProvider& other) const { return !(*this == other); }
    // By user, then by platform.
    bool operator<(const CInfoUser2AuthProvider& other) const;

    int UserId = -1;
    CInfo2AuthProvider Provider;
};

} // namespace Mivo
