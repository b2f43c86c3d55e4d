// The base of the report builders: one builder writes one report run at
// once as an XML text (when XML output is on) and as an XLSX workbook of one
// or more sheets, with the shared cell styles, the report texts, the title
// and the page header and footer of every sheet, and the label/value rows.
//
// Texts: the XML text is windows-1251 with its values escaped (xmlstring);
// the workbook's cells take windows-1251 text unescaped, which the
// spreadsheet writer escapes and converts itself. GRSTR gives the texts of
// the message table in that unescaped windows-1251 form.
//
// A builder belongs to one request thread and is never shared; the only
// thing builders of different requests share is the read-only message
// table. A builder with a temporary file keeps it in a folder of its own
// (mode 0700) and removes both when it is destroyed, on every path.
#pragma once

#include "Win32Linux.h"
#include "workbook.h"

#include <map>
#include <string>
#include <vector>

class ReportXMLBase
{
public:
    // tempFileName: empty for a workbook built in memory, else the name of
    // the file (in a new private folder) the workbook is built in.
    ReportXMLBase(unsigned language, const SYSTEMTIME& reportTime, const std::string& creatorName, bool xml,
                  const std::vector<int>& columnWidths, const std::string& tempFileName = std::string());
    virtual ~ReportXMLBase();
    ReportXMLBase(const ReportXMLBase&) = delete;
    ReportXMLBase& operator=(const ReportXMLBase&) = delete;

    // Writes the XML head, the first sheet and the title.
    virtual void InitReportTitle() = 0;
    // The XML element an empty report closes (none here).
    virtual void NullXMLData() {}
    bool DataPresent() const { return dataCount != 0; }
    // The "no records" row at the current row (not advanced); counts as data.
    void AddNullData();

    // Sheets and cells, always on the sheet added last.
    sxl::worksheet AddNewSheet(const std::string& title);
    void CreateNewSheet(int headerTextId, bool resetRow, const std::string& title, int printFrom, int printTo);
    void SetHeader(const std::string& text);
    // The title spans columns 1 to lastColumn.
    void SetTitle(const std::string& text, int rowHeight, int row, int lastColumn = 2);
    void SetSectionTitle(const std::string& text, int row);
    // style 0: the common style.
    void SetWideText(int row, const std::string& text, unsigned style);
    void SetWorksheetDataDefault(int row, const std::string& label, const std::string& value, unsigned style);
    // One table row: the cells from column 1 on, all in style; a height
    // of 0 leaves the row's height to the reader.
    void SetWorksheetRow(int row, const std::vector<std::string>& cells, unsigned style, int height);
    // A 45-point row: the label and the three name parts on three lines.
    void SetUserName(const std::string& label, const std::string& name1, const std::string& name2,
                     const std::string& name3, int row);

    // The text of the message table in the report's language, unescaped
    // windows-1251; stays valid for the builder's life.
    const std::string& GRSTR(int id);
    // "YYYY-MM-DD..." -> "DD.MM.YYYY"; "YYYY-MM-DDThh:mm:ss" -> "DD.MM.YYYY
    // hh:mm:ss". Too short a text throws std::out_of_range.
    static std::string StrDBDateToStrReportDate(const std::string& text);
    static std::string StrDBTimeToStrReportTime(const std::string& text);
    // A text of the message table with each "%s" replaced by the next value
    // (a value is never read as a format).
    static std::string FillInTexts(const std::string& text, const std::vector<std::string>& values);

    // The finished workbook's bytes; false (logged) when it could not be
    // had, out then holds nothing usable.
    bool GetExcelBinary(std::vector<unsigned char>& out);

    // Appends an attribute: a blank, the name, "=", the value in quotes. The
    // value is written as given: escape free text before.
    void XmlAttribute(const char* name, const std::string& value);
    void XmlAttribute(const char* name, long long value);

    // Style ids, registered with the workbook on first use.
    unsigned GetTitleStyleID();
    unsigned GetSectionTitleNoBorderStyleID();
    unsigned GetSectionTitleUnderlineStyleID();
    unsigned GetTitleSmallFontStyleID();
    unsigned GetCommonStyleID();
    unsigned GetCommonCenterStyleID();
    unsigned GetCommonBoldStyleID();
    unsigned GetCommonNoBorderStyleID();
    unsigned GetCommonNoBorderBoldStyleID();
    unsigned GetCommonUnderlineStyleID();
    unsigned GetUnderlineBoldStyleID();
    unsigned GetFullBorderID();
    unsigned GetBottomBorderID();
    unsigned GetMicroFontID();

    bool XmlEnabled() const { return xmlEnabled; }
    const std::string& TempFilePath() const { return tempFilePath; }

    // The report's date as DD.MM.YYYY and time as hh:mm:ss.
    std::string ReportDate() const;
    std::string ReportClock() const;

    std::string xmlText;
    int currentRow = 3;
    int dataCount = 0;

protected:
    static constexpr int lineHeight = 15;
    static constexpr int maxSheetRows = 1000000;
    // The XML declaration every report text starts with.
    static constexpr const char* xmlDeclaration = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>";
    const std::string emptyText;

    unsigned language;
    SYSTEMTIME reportTime;
    bool xmlEnabled;
    std::vector<int> columnWidths;
    std::string tempFolder;
    std::string tempFilePath;
    sxl::workbook workbook;

private:
    // The styles, fonts and borders of the getters (rows of the .cpp's
    // tables); 0 until registered.
    unsigned StyleOf(int kind);
    unsigned FontOf(int kind);
    unsigned BorderOf(int kind);
    sxl::worksheet Active();

    unsigned styleIds[12] = {};
    unsigned fontIds[6] = {};
    unsigned borderIds[4] = {};
    std::map<int, std::string> textCache;
};
