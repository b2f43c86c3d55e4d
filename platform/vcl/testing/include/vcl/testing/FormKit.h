// The VCL surface's test kit, on the window model's (win32ui_testing):
// a fixture, components of a form by name, and modal steps by component
// name for win32ui::testing::RunModal. Component names show in
// win32ui::testing::WindowTree, as "name=..." after a window's class.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "vcl/Forms.h"
#include "win32ui/testing/TestKit.h"

namespace vcl::testing
{

// A clean model for each test, the text language back at 1049, the
// process's format settings following the regional settings; the forms
// and components a test left owned by Application are freed after it.
class FormTest : public win32ui::testing::ModelTest
{
protected:
    void SetUp() override;
    void TearDown() override;
};

// A component owned by root or by one of its components (frames included)
// by name; "Frame1.Button" names a component of a frame. Null when none.
TComponent* FindByName(TComponent& root, const std::string& path);
// The same as a class; fails the test (and answers null) when there is none
// of that name or it is of another class.
template <class T>
T* ComponentOf(TComponent& root, const std::string& path)
{
    TComponent* c = FindByName(root, path);
    T* typed = dynamic_cast<T*>(c);
    EXPECT_NE(typed, nullptr) << (c == nullptr ? "no component " : "another class for ") << path;
    return typed;
}

// Steps of a modal script, each naming a component of the form whose modal
// loop runs (the innermost one). A name the form lacks fails the test with
// the window tree.
win32ui::testing::Step TypeInto(std::string name, std::string text); // focus it, type the 1251 text
win32ui::testing::Step Click(std::string name);                      // a left click on its centre
win32ui::testing::Step PressKey(std::string name, UINT vk, bool shift = false, bool control = false);
// A click on the text of a tree view's node at an absolute index.
win32ui::testing::Step SelectNode(std::string tree, int absoluteIndex);
// A click at the centre of a grid cell's CellRect.
win32ui::testing::Step ClickCell(std::string grid, int col, int row);
// Typing into the grid's open in-place editor (fails when it is closed).
win32ui::testing::Step TypeIntoEditor(std::string grid, std::string text);

} // namespace vcl::testing
