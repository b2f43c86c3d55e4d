// Every record class that a request object may hold, for the expansions
// of RequestCatalogTypes.def.
#pragma once

#include "velcore/KeyRecords.h"
#include "velcore/ReferenceRecords.h"
#include "velcore/RoleRecords.h"
#include "velcore/UserRecords.h"
#include "velcore/WebRecords.h"

#include "Domain/CInfoActiveUser.h"
#include "Domain/CInfoCalendar.h"
#include "Domain/CInfoFirm.h"
#include "Domain/CInfoGroupClasses.h"
#include "Domain/CInfoOrg.h"
#include "Domain/CInfoRolePerm.h"
#include "Domain/CInfoSecurityTag.h"
#include "Domain/CInfoUser.h"
#include "Domain/CInfoVendle.h"

#include <string>
