/*
 * Edits the text in place, keeps the undo record in step with it, and works out lines on demand.
 * Reset, Replace and UndoLast change the bytes, and each leaves the selection and the undo record
 * matching the new text. The line queries go through Spans, which scans the whole text again at
 * every call. Nothing about lines is cached, so neither an edit nor a new wrap width needs a
 * refresh. All indexes are byte offsets.
 */
#include "controls/basic/EditText.h"

#include <algorithm>

namespace win32ui::controls
{

void EditText::Reset(const std::string& text)
{
    text_ = text;
    anchor_ = caret_ = 0;
    undo_ = Undo();
}

void EditText::Select(std::size_t anchor, std::size_t caret)
{
    anchor_ = std::min(anchor, text_.size());
    caret_ = std::min(caret, text_.size());
}

void EditText::Replace(std::size_t start, std::size_t end, const std::string& insert, bool undoable)
{
    start = std::min(start, text_.size());
    // An end before start is raised to start, which turns the call into a plain insertion.
    end = std::min(std::max(start, end), text_.size());
    std::string removed = text_.substr(start, end - start);

    if (!undoable)
    {
        undo_ = Undo();
    }
    else
    {
        // The deletion is recorded before the insertion so that typing over a selection is one
        // step. Replacing "abc" at 2 with "x" first leaves pos 2, deleted "abc", inserted 0; the
        // insertion at 2 then joins and makes inserted 1, and one undo brings "abc" back.
        if (!removed.empty())
        {
            bool onlyDeleted = undo_.inserted == 0 && !undo_.deleted.empty();
            if (onlyDeleted && start == undo_.pos)
            {
                // Delete key after Delete key: the record grows to the right.
                undo_.deleted += removed;
            }
            else if (onlyDeleted && end == undo_.pos)
            {
                // Backspace after Backspace: it grows to the left.
                undo_.deleted = removed + undo_.deleted;
                undo_.pos = start;
            }
            else
            {
                undo_.deleted = removed;
                undo_.pos = start;
            }
            // What the record had inserted is no longer where it was.
            undo_.inserted = 0;
        }
        if (!insert.empty())
        {
            // Inserted where the record deleted, or right before or after
            // what it inserted: the inserted range stays one piece.
            bool joins = start == undo_.pos || (undo_.inserted > 0 && start == undo_.pos + undo_.inserted);
            if (joins)
            {
                undo_.inserted += insert.size();
            }
            else
            {
                undo_.pos = start;
                undo_.inserted = insert.size();
                undo_.deleted.clear();
            }
        }
    }

    text_.replace(start, end - start, insert);
    anchor_ = caret_ = start + insert.size();
}

bool EditText::UndoLast()
{
    if (undo_.Empty())
        return false;
    Undo last = undo_;
    std::size_t pos = std::min(last.pos, text_.size());
    std::size_t end = std::min(pos + last.inserted, text_.size());
    std::string removed = text_.substr(pos, end - pos);
    text_.replace(pos, end - pos, last.deleted);
    undo_.pos = pos;
    undo_.inserted = last.deleted.size();
    undo_.deleted = removed;
    anchor_ = pos;
    caret_ = pos + last.deleted.size();
    return true;
}

// With a wrap width of 5, "hello world" gives {0, 6} and {6, 5}: the blank at index 5 stays on the
// first line. "abcdefgh" has no blank to break after and is cut into {0, 5} and {5, 3}.
std::vector<EditText::LineSpan> EditText::Spans() const
{
    std::vector<LineSpan> spans;
    std::size_t start = 0;
    for (;;)
    {
        std::size_t hard = text_.find("\r\n", start);
        std::size_t end = hard == std::string::npos ? text_.size() : hard;
        // Soft breaks inside [start, end).
        while (wrapColumns_ > 0 && end - start > wrapColumns_)
        {
            std::size_t limit = start + wrapColumns_;
            std::size_t next = limit;
            if (text_[limit] == ' ')
            {
                // Blanks past the edge stay on the line.
                while (next < end && text_[next] == ' ')
                    ++next;
            }
            else
            {
                std::size_t blank = text_.rfind(' ', limit - 1);
                if (blank != std::string::npos && blank >= start)
                    next = blank + 1;
            }
            // Blanks that run up to the end of the line stay on it; breaking here would add an
            // empty line after them.
            if (next >= end)
                break;
            spans.push_back({start, next - start});
            start = next;
        }
        spans.push_back({start, end - start});
        if (hard == std::string::npos)
            return spans;
        // A text that ends in "\r\n" goes round once more and gets an empty last line: "a\r\n"
        // gives {0, 1} and {3, 0}.
        start = hard + 2;
    }
}

std::vector<std::size_t> EditText::LineStarts() const
{
    std::vector<std::size_t> starts;
    for (const LineSpan& span : Spans())
        starts.push_back(span.start);
    return starts;
}

std::size_t EditText::LineOf(std::size_t i) const
{
    // The first start is 0, so upper_bound never returns begin() and the subtraction cannot wrap.
    // An index on a "\r\n" belongs to the line before the break.
    std::vector<std::size_t> starts = LineStarts();
    auto it = std::upper_bound(starts.begin(), starts.end(), i);
    return static_cast<std::size_t>(it - starts.begin()) - 1;
}

bool EditText::Line(std::size_t n, std::size_t& start, std::size_t& length) const
{
    std::vector<LineSpan> spans = Spans();
    if (n >= spans.size())
        return false;
    start = spans[n].start;
    length = spans[n].length;
    return true;
}

std::size_t EditText::StepBack(std::size_t i, bool multiline) const
{
    if (i == 0)
        return 0;
    if (multiline && i >= 2 && text_[i - 1] == '\n' && text_[i - 2] == '\r')
        return i - 2;
    return i - 1;
}

std::size_t EditText::StepForward(std::size_t i, bool multiline) const
{
    if (i >= text_.size())
        return text_.size();
    if (multiline && i + 1 < text_.size() && text_[i] == '\r' && text_[i + 1] == '\n')
        return i + 2;
    return i + 1;
}

} // namespace win32ui::controls
