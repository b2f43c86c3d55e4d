// A main window for the tests: it records what each editing session was
// handed (the file, the name, its place, the hold and view-only flags, the
// library box) and ends the session as the test scripted: cancelled, the
// hold given back; accepted, the scripted bytes written over the settings
// file and handed to the host when the library is held. The local file is
// deleted in every case, as the editor's own window does.
#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "grids/EditorWindow.h"

namespace scrivel::testing
{

struct EditSession
{
    std::string path;
    std::string name;
    int index = -1;
    bool held = false;
    bool viewOnly = false;
    // The settings file as the session found it.
    std::string file;
    // The library box's items, "|" between them.
    std::string libraryBox;
    bool accepted = false;
    // What SaveDealerLibFile answered (accepted and held sessions only).
    std::optional<bool> saved;
    bool fileLeft = false;
};

class TRecordingEditorWindow : public TformDealerEdit
{
public:
    explicit TRecordingEditorWindow(vcl::TComponent* owner);
    ~TRecordingEditorWindow() override;
    static const vcl::PublishedTable& Published();

    // Registers the class as the editor's main window and forgets what
    // earlier tests recorded.
    static void Install();
    static std::vector<EditSession>& Sessions();
    // Decides each session: the bytes to accept with, none to cancel.
    // Without a script every session is cancelled.
    using Script = std::function<std::optional<std::string>(const EditSession&)>;
    static Script& Decide();
    // The groups of instruments the window knows; the windows made, and
    // how many are alive.
    static std::set<std::string>& Groups();
    static int& Made();
    static int& Alive();
    // The option-tree nodes the frames selected, by absolute index.
    static std::vector<int>& SelectedNodes();

    bool EditLibrary(const AnsiString& path, const AnsiString& name, int index, bool held, bool viewOnly) override;
    bool GroupOfInstrumentsExists(const AnsiString& name) const override;
    bool GroupsOfInstrumentsChangeCheck(const AnsiString& group, const std::optional<AnsiString>& newName,
                                        AnsiString& message) override;
    bool ComplexInstrumentTypeChangeCheck(const AnsiString& code, const std::optional<AnsiString>& newCode,
                                          AnsiString& message) override;
    void SelectOptionNode(vcl::TTreeNode* node) override;
};

} // namespace scrivel::testing
