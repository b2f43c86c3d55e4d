#include "CInfo2AuthProvider.h"

namespace Mivo
{

bool CInfo2AuthProvider::operator==(const CInfo2AuthProvider& other) const
{
    return PlatformId == other.PlatformId && AuthId == other.AuthId && AuthScenario == other.AuthScenario &&
           Description == other.Description && DescriptionEng == other.DescriptionEng && Priority == other.Priority;
}

bool CInfoUser2AuthProvider::operator<(const CInfoUser2AuthProvider& other) const
{
    if (UserId != other.UserId)
        return UserId < other.UserId;
    return Provider.PlatformId < other.Provider.PlatformId;
}

} // namespace Mivo
