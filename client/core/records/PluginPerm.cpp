#include "velcore/PluginPerm.h"

#include <utility>

PLUGIN_PERM::PLUGIN_PERM() = default;
PLUGIN_PERM::PLUGIN_PERM(const PLUGIN_PERM& other) = default;
PLUGIN_PERM::PLUGIN_PERM(PLUGIN_PERM&& other) noexcept = default;
PLUGIN_PERM::~PLUGIN_PERM() = default;
PLUGIN_PERM& PLUGIN_PERM::operator=(const PLUGIN_PERM& other) = default;
PLUGIN_PERM& PLUGIN_PERM::operator=(PLUGIN_PERM&& other) noexcept = default;
