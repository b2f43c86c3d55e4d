// The options window: a list of pages on the left, the chosen page on the
// right. The program's own page (the table fonts it hands every plug-in)
// comes first, then the pages every loaded plug-in offers.
#pragma once

#include <string>

#include "windows.h"

namespace tarvel
{

class Program;

// Runs the options window over owner, modal. IDOK once every page shown
// accepted its values and saved them; IDCANCEL with nothing saved.
INT_PTR RunOptionsDialog(HWND owner, Program& program);

// A font's face and size in points, and back (96 pixels to the inch).
struct FontChoice
{
    std::string face;
    int points = 0;
};
FontChoice DescribeFont(HFONT font);
HFONT MakeFont(const FontChoice& choice);

} // namespace tarvel
