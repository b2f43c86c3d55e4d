#include "kit/Services.h"

#include "velcore/plugin/GlobalInfo.h"

namespace korrin
{
namespace
{
Services* g_services = nullptr;
SettingsPageMaker g_pageMaker = nullptr;
} // namespace

Services* TheServices()
{
    return g_services;
}

void SetServices(Services* services)
{
    g_services = services;
}

Services* ServicesOf(CGlobalInfo* globalInfo)
{
    return globalInfo != nullptr ? dynamic_cast<Services*>(globalInfo->GetPluginInfo()) : nullptr;
}
void SetSettingsPageMaker(SettingsPageMaker maker)
{
    g_pageMaker = maker;
}

SettingsPageMaker TheSettingsPageMaker()
{
    return g_pageMaker;
}
} // namespace korrin
