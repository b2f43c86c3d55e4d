// A report started on the plug-in: listed, its parameters prepared (a
// dialog may ask them) and its request sent, or taken off the list again
// when it asked nothing. The report menu and the transaction tools start
// theirs alike. Window thread only.
#pragma once

class CPluginZNT;
class CReportInterface;

namespace korrin
{
void StartReport(CPluginZNT& plugin, CReportInterface* report);
} // namespace korrin
