// The library text a hub saves, as the hub tests compare it.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "StorageHub.h"

inline std::string Saved(const DL::TStorageHub& hub)
{
    std::string text;
    std::string error;
    EXPECT_TRUE(hub.RenderLibrary(text, &error)) << error;
    return text;
}
