// The headers nearly every unit of the command tests opens (the command
// layer, the firm manager, the payload dump, GoogleTest): a dozen seconds of
// parsing each, done once for the program, precompiled.
#pragma once

#include "ExecDealerAPI.h"
#include "FirmManager.h"
#include "PayloadDump.h"

#include "ModuleInterface.h"

#include <platform_test/PlatformTest.h>

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>
