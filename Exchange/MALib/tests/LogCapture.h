// The database tests include the log capture by this name; it is the one
// shared by all tests (platform_test/LogCapture.h).
#pragma once

#include "platform_test/LogCapture.h"

using platform_test::LogCapture;
