// The server management catalog with its panel, as its window shows it, for
// the tests of the panel on the peer and on the real server.
#pragma once

#include "common/catalogs/CatalogVENDLE.h"
#include "tests/CatalogPanelSupport.h"
#include "vendles/DlgVENDLE.h"

using PanelVendle = template_test::CatalogWithPanel<CCatalogVENDLE, CDlgVENDLE>;
