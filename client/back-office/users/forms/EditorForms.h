// The client-code forms as the rights editor reaches them. Every rights
// editor gets them from its form maker (MakePermForms); InstallPermForms
// puts them back as that maker after a test put another one in place. The
// plug-in calls it once at start; a test that drives the editor with its
// forms calls it itself.
#pragma once

#include "users/PermsEditor.h"

#include <memory>

namespace korrin::forms
{
std::unique_ptr<korrin::perms::IPermForms> MakeEditorForms(CGlobalInfo* globalInfo);
void InstallPermForms();
} // namespace korrin::forms
