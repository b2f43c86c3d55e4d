// The exports "EXPORT_CLIENT_CODES" and "EXPORT_NEWS_AGENCIES": plain text
// lines folded from the rows as they are fetched, in slices, with progress
// told to the requesting user. One export of a name runs per user and port
// at a time; a second request with "STOP_EXPORT" stops it.
//
// Their statements are built here so that their texts can be checked as
// they stand.
#pragma once

#include "ReportFrame.h"

#include <string>
#include <vector>

// The statement of the client-code export. today: the local date as
// YYYYMMDD.
std::string ExportClientCodesStatement(bool useFirms, int today);
// The statement of the news-agency export, the codes (if any) bound.
std::string ExportNewsAgenciesStatement(const std::vector<std::string>& codes, std::vector<ReportValue>& values);

// A slice of the export text is cut at every this many rows.
constexpr long long kExportSliceRows = 0x20000;
