// Puts the client-code forms into every rights editor made from now on
// (the editor's form maker). The plug-in calls it once at start; a test
// that drives the editor with its forms calls it itself.
#pragma once

namespace korrin::forms
{
void InstallPermForms();
} // namespace korrin::forms
