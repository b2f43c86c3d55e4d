// The handlers every classes-with-securities frame of the editing window
// runs: a grid of class codes, the all-or-list radio group and the memo of
// the selected class's securities. A binding attaches itself to one frame's
// events and edits one list of the model through it; a list kept as
// class-and-text pairs is edited through a working copy written back after
// every change, so the model always holds what the frame shows.
//
// Threads: the window thread only.
#pragma once

#include <functional>
#include <memory>

#include "frames/classes/ClassesWithSecuritiesFrames.h"
#include "model/SectionRecords.h"
#include "resources/Texts.h"
#include "frames/ListMemoHelpers.h"

namespace scrivel
{

class TSecuritiesFamilyBinding
{
public:
    // question: asked before a class is deleted; exitNode: the option-tree
    // node whose page the frame's exit check keeps in view, -1 for no check.
    TSecuritiesFamilyBinding(TClassesMemoFrame& frame, TextId question, int exitNode);

    void Bind(TAllowedSecurityList& list);
    void Bind(TOwnedList<TBoardTag>& pairs);
    // Shows the list; the changed flag is cleared.
    void Fill();

    // Codes come only from Add: typed code characters are refused.
    void SetCodesFromAddOnly(bool on) { codesFromAddOnly_ = on; }
    // The delete question ends with the class and ")".
    void SetQuestionNamesClass(bool on) { questionNamesClass_ = on; }
    // Shows no list: an empty grid, the memo cleared and disabled, the
    // radio group disabled on "by list".
    void Unbind();

    bool Changed() const { return changed_; }
    TClassesMemoFrame& Frame() { return frame_; }
    TAllowedSecurityList* List() { return list_; }

    void GridKeyPress(vcl::TObject* sender, char& key);
    void GridSelectCell(vcl::TObject* sender, int col, int row, bool& canSelect);
    void GridSetEditText(vcl::TObject* sender, int col, int row, const AnsiString& value);
    void GridExit(vcl::TObject* sender);
    void RadioClick(vcl::TObject* sender);
    void RadioExit(vcl::TObject* sender);
    void MemoExit(vcl::TObject* sender);
    void AddClick(vcl::TObject* sender);
    void DeleteClick(vcl::TObject* sender);
    void FrameExit(vcl::TObject* sender);

private:
    void WriteBack();

    TClassesMemoFrame& frame_;
    TextId question_;
    int exitNode_;
    TAllowedSecurityList* list_ = nullptr;
    TOwnedList<TBoardTag>* pairs_ = nullptr;
    TAllowedSecurityList copy_;
    bool changed_ = false;
    bool codesFromAddOnly_ = false;
    bool questionNamesClass_ = false;
    // The binding moves the selection itself: no row is being left.
    bool moving_ = false;
    // The list as the page was filled (HeldSecurities).
    THeldValues held_;
};

// A refused value's message shown, and the focus back on the control that
// holds it (where it can take the focus).
void RefuseAt(vcl::TWinControl& control, const AnsiString& message);

// Whether a text typed for the settings file holds the character the file
// cannot keep in a value; when it does the reason is shown and the control
// focused again.
bool RefuseUnstorableText(const AnsiString& text, vcl::TWinControl& control);

// An open in-place editor acts on Enter and Escape itself, before the
// grid's key-press handler sees them: they are handed to that handler from
// the key-down event instead. True when the handler took the key.
bool RouteEditorKeyToKeyPress(vcl::TStringGrid& grid, WORD& key, const std::function<void(char&)>& keyPress);

// The option tree's node of the open editing window; null without a
// window, its tree or such a node.
vcl::TTreeNode* WindowNode(int index);

// The option tree's node of the open editing window selected (nothing
// without a window or such a node).
void SelectWindowNode(int index);

} // namespace scrivel
