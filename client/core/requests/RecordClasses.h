// Every record class that a request object may hold, for the expansions
// of RequestCatalogTypes.def.
#pragma once

#include "velcore/records/KeyRecords.h"
#include "velcore/records/ReferenceRecords.h"
#include "velcore/records/RoleRecords.h"
#include "velcore/records/UserRecords.h"
#include "velcore/records/WebRecords.h"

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
