// The text of an edit control: its bytes, the selection (an anchor and the
// caret, the caret being the end that moves), the lines of a multi-line
// edit (split at "\r\n", and, with a wrap width, where a line grows wider
// than it) and the one-step undo of the home edit control.
//
// Word wrap breaks a line after its last blank when the next character
// would not fit in the wrap width; blanks themselves may run past the edge,
// as at home. A word longer than the width is cut at the width.
//
// The undo record holds one change: the range the change inserted and the
// bytes it deleted there. Typing adds to the record while each character
// lands right after the previous ones (so one EM_UNDO takes back a run of
// typing) and Backspace/Delete grow its deleted bytes while they delete next
// to what was deleted; any other change starts a new record. Undoing swaps
// the inserted range with the deleted bytes and keeps the reverse as the
// new record, so an undo can itself be undone.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace win32ui::controls
{

class EditText
{
public:
    struct Undo
    {
        std::size_t pos = 0;
        std::size_t inserted = 0;
        std::string deleted;
        bool Empty() const { return inserted == 0 && deleted.empty(); }
    };

    const std::string& Text() const { return text_; }
    std::size_t Size() const { return text_.size(); }
    std::size_t Anchor() const { return anchor_; }
    std::size_t Caret() const { return caret_; }
    std::size_t SelStart() const { return anchor_ < caret_ ? anchor_ : caret_; }
    std::size_t SelEnd() const { return anchor_ < caret_ ? caret_ : anchor_; }
    bool HasSelection() const { return anchor_ != caret_; }
    const Undo& UndoRecord() const { return undo_; }
    bool CanUndo() const { return !undo_.Empty(); }

    // Replaces the whole text; the selection goes to the start and the undo
    // record is emptied (WM_SETTEXT).
    void Reset(const std::string& text);
    // Both ends clamped to the text.
    void Select(std::size_t anchor, std::size_t caret);
    // Replaces [start, end) with insert and puts the caret after it. With
    // undoable the change joins or starts the undo record; without, the
    // record is emptied.
    void Replace(std::size_t start, std::size_t end, const std::string& insert, bool undoable);
    // Takes back the recorded change (see above); false when there is none.
    // The restored bytes are left selected.
    bool UndoLast();
    void EmptyUndo() { undo_ = Undo(); }

    // Lines are wrapped at this many characters; 0 wraps nothing.
    void SetWrapColumns(std::size_t columns) { wrapColumns_ = columns; }
    std::size_t WrapColumns() const { return wrapColumns_; }

    // Lines of a multi-line edit: the index of each line's first byte.
    // An empty text has one line.
    std::vector<std::size_t> LineStarts() const;
    // The line holding byte index i (the last line for i past the end).
    std::size_t LineOf(std::size_t i) const;
    // First byte and length (without the line break) of line n; false when
    // there is no such line.
    bool Line(std::size_t n, std::size_t& start, std::size_t& length) const;
    std::size_t LineCount() const { return LineStarts().size(); }

    // The caret one step back or forward, a "\r\n" counting as one step in
    // a multi-line edit.
    std::size_t StepBack(std::size_t i, bool multiline) const;
    std::size_t StepForward(std::size_t i, bool multiline) const;

private:
    struct LineSpan
    {
        std::size_t start;
        std::size_t length; // without the "\r\n" of a hard break
    };
    std::vector<LineSpan> Spans() const;

    std::string text_;
    std::size_t wrapColumns_ = 0;
    std::size_t anchor_ = 0;
    std::size_t caret_ = 0;
    Undo undo_;
};

} // namespace win32ui::controls
