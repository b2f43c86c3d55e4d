// The comparison page of two texts of a dealer-library settings file: an
// earlier text on the left, a later one on the right, written side by side
// as an XHTML page, line against line (no alignment of inserted lines), each
// line coloured by how its section or key differs between the two files,
// with buttons that jump from one block of differences to the next.
//
// Each text is read into a tree of sections and keys (ParseIniText); two
// difference trees say what each side holds that the other lacks or holds
// with another value; every line is then classified on its own against them.
//
// One object serves one page: its trees are not cleared by a second call.
// Window thread only (it reads the plug-in's resources).
#pragma once

#include "IniDiffIds.h"
#include "Xml.h"

#include "windows.h"

#include <istream>
#include <optional>
#include <ostream>
#include <string>

class CGlobalInfo;

// The text of the module's resource of type HTML with that number, whole;
// empty when it cannot be found or loaded.
std::string LoadHtmlResource(HMODULE module, int id);

// Reads one settings text into the tree under root, which should be empty.
// Blanks are removed from every line; comments (";", "#") and empty lines
// are skipped; a section without keys is dropped; the first of two equal
// keys (or sections) wins; keys before the first header go to the root.
// After a section was dropped, key lines are ignored until the next new
// section header. Throws Library::Utils::CTarvelException "read error" when
// the stream fails other than at its end.
void ParseIniText(std::istream& in, Library::Xml::DocumentNode& root);

class CIniDiff : public IniDiffIds
{
public:
    enum Side
    {
        LEFT,
        RIGHT
    };
    // What ClassifyLine answers.
    enum Status
    {
        ONLY_LEFT = 0,  // "delete"
        ONLY_RIGHT = 1, // "new"
        CHANGED = 2,    // "change"
        EQUAL = 3,      // "equal"
        UNKNOWN = 4     // no class
    };
    // The global info gives the module the page's style and script come
    // from; null reads them from the program.
    explicit CIniDiff(CGlobalInfo* globalInfo);
    CIniDiff(const CIniDiff&) = delete;
    CIniDiff& operator=(const CIniDiff&) = delete;

    // Both texts use a line feed alone between lines. Writes the whole page.
    void WriteHtml(const std::string& left, const std::string& right, std::ostream& out);
    void Init(const std::string& left, const std::string& right);
    // The status of one line of a side; a section header line also becomes
    // that side's current section. Throws before Init.
    int ClassifyLine(const std::string& line, Side side);
    // One table row; a number of 0 is a half past the end of its text.
    void WriteRow(std::ostream& out, int leftNumber, const std::string& leftLine, int leftStatus, int rightNumber,
                  const std::string& rightLine, int rightStatus);

    static void WriteCell(std::ostream& out, const std::string& className, const std::string& content, int columnSpan,
                          int id);
    static std::string EscapeHtml(const std::string& text);
    // Empty for UNKNOWN (and anything outside the statuses).
    static std::string StatusClassName(int status);

private:
    // The id the text cell of line `number` gets: a new mark when it starts
    // a block of differences, else 0.
    int MarkFor(int number, int status);
    std::optional<std::string>& CurrentSection(Side side) { return side == LEFT ? m_leftSection : m_rightSection; }

    bool m_initialised = false;
    Library::Xml::DocumentNode m_leftTree;
    Library::Xml::DocumentNode m_rightTree;
    Library::Xml::DocumentNode m_leftDiff;
    Library::Xml::DocumentNode m_rightDiff;
    // Unset until the side's first section header: its keys are looked up at
    // the root then.
    std::optional<std::string> m_leftSection;
    std::optional<std::string> m_rightSection;
    int m_markCounter = 0;
    // The line of the last marked or continued cell; 0 when none.
    int m_lastMarkedLine = 0;
    CGlobalInfo* m_globalInfo;
};
