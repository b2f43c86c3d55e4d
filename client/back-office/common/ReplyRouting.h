// What the reply router needs of the dialogs it hands replies to: a tool
// dialog that takes part implements the interface of its part, and the
// router finds it among the tool dialogs by that interface. The catalogs'
// part, the catalog types and the fixed request number are in
// common/RoutedCatalogs.h, which the catalogs include.
#pragma once

#include "common/RoutedCatalogs.h"

class CAlert;
class IRequestInfo;

namespace korrin
{
// A tool dialog that sends rights-import commands (table "IMPORT").
class IRightsImportRouting
{
public:
    virtual ~IRightsImportRouting() = default;
    virtual void OnImportReply(const IRequestInfo& request, CAlert& data) = 0;
    // ---- import ----
    // A reply the server marked as failed, after the plug-in showed its
    // text: the server dropped the run's session.
    virtual void OnImportFailed(const IRequestInfo&) {}
    // (end of import)
};

} // namespace korrin
