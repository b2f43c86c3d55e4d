// A fixture on one frame of a test form and that frame's grid, named by
// the frame's field on the form and the grid's field on the frame, over
// the frames' fixture (its form) or a folder's own (a FramesFormTest, its
// frames). A test's own set-up follows this one's.
#pragma once

namespace scrivel::testing
{

// What a pointer field points at.
template <class Field>
struct FieldTarget;
template <class Owner, class Target>
struct FieldTarget<Target * Owner::*>
{
    using type = Target;
};

template <class Base, auto FrameField, auto GridField>
class GridFrameTest : public Base
{
protected:
    using Frame = typename FieldTarget<decltype(FrameField)>::type;
    using Grid = typename FieldTarget<decltype(GridField)>::type;

    void SetUp() override
    {
        Base::SetUp();
        if (this->HasFatalFailure())
            return;
        frame = TestForm().*FrameField;
        grid = frame->*GridField;
    }

    Frame* frame = nullptr;
    Grid* grid = nullptr;

private:
    auto& TestForm()
    {
        if constexpr (requires { this->frames; })
            return *this->frames;
        else
            return *this->form;
    }
};

} // namespace scrivel::testing
