// The audit filters the plug-in keeps from one run of the client program to
// the next: the filter last applied with a search, and the filter of each
// log window that was open when the program closed, by window number.
//
// The file (see GetSettingsFilePath) is one XML document whose root
// <AuditorSettings> holds two elements:
//   <LastFilter>  one filter record
//   <Tabs>        one <Tab Number="n"> with a filter record per window,
//                 ascending by number
// (Files of older builds hold the two as top-level elements; they are read
// as well.)
// A filter record is <CInfoAuditLogFilter> with BeginTime, EndTime (UTC,
// "YYYY.MM.DD hh:mm:ss"), UserUid, AdminUid, DbUser, SearchText, Actions
// (one <Action> per identifier, ascending) and Parameters (one
// <Parameter Number="n">value</Parameter> per condition, ascending by
// number). The filter's language and page rows are not stored.
//
// Loading reads the file whole or not at all: a missing file, and an empty,
// damaged or foreign one, leave the members as they were; Load tells the
// two apart, the caller tells the person. Saving replaces the file as a
// whole or not at all (see XmlWindowsFileSaver).
//
// Used on the client program's window thread only; no lock.
#pragma once

#include "Domain/CInfoAuditLogFilter.h"
#include "Xml.h"

#include <cstddef>
#include <map>
#include <string>

class CAuditorSettings
{
public:
    static constexpr const char* FILE_NAME = "MAudit_2.0_settings.xml";

    // $XDG_DATA_HOME, else $HOME/.local/share, then
    // "/Telm Technologies/Tarvel/" and FILE_NAME. Empty (no file at all)
    // when neither variable holds an absolute folder.
    static std::string GetSettingsFilePath();

    // lastFilter: the default filter over the 30 days up to now (UTC);
    // tabs: empty.
    CAuditorSettings();

    // Reads the file into the members; tabs found are added (an entry of
    // the same number is replaced). A file that does not read whole as
    // these settings (empty, unreadable, not XML, or XML without either
    // part) changes nothing and answers the line (from 1) where its reading
    // stopped; 0 when it was read, and for an empty path or a missing file.
    std::size_t Load(const std::string& path);
    // Writes the members to the file, creating its missing folders (mode
    // 0700). False when the file could not be replaced; the old file is
    // then as it was. An empty path writes nothing and answers false.
    bool Save(const std::string& path) const;

    // The filter stored for the window, else lastFilter.
    const Maudit::CInfoAuditLogFilter& GetTabFilter(int number) const;

    // Appends one filter record to the element.
    static void WriteFilter(Library::Xml::ElementNode& element, const Maudit::CInfoAuditLogFilter& filter);
    // Reads the element's filter record into the filter: a time that is
    // missing or does not read keeps its value, a missing identifier reads
    // as 0 and a missing text as empty; actions and conditions are added to
    // those the filter holds.
    static void ReadFilter(const Library::Xml::ElementNode& element, Maudit::CInfoAuditLogFilter& filter);

    Maudit::CInfoAuditLogFilter lastFilter;
    std::map<int, Maudit::CInfoAuditLogFilter> tabs;
};
