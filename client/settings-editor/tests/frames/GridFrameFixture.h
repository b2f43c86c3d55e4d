// A fixture on one frame of a test form and that frame's grid, named by
// the frame's field on the form and the grid's field on the frame, over
// the frames' fixture (its form) or a folder's own (a FramesFormTest, its
// frames). A test's own set-up follows this one's. A fixture on several
// frames declares each as a FormControl.
#pragma once

#include <memory>
#include <tuple>

namespace scrivel::testing
{

// What a pointer field points at, and whose field it is.
template <class Field>
struct FieldTarget;
template <class Owner, class Target>
struct FieldTarget<Target * Owner::*>
{
    using type = Target;
    using owner = Owner;
};

// A control of a test form reached from the form through pointer fields (a
// frame, or a frame's grid), looked up at each use: the fixture declares it
// beside the form's pointer, and the form its set-up makes is the one the
// control is found on.
template <auto FormField, auto... ControlFields>
class FormControl
{
    using Form = typename FieldTarget<decltype(FormField)>::owner;
    using Control =
        typename FieldTarget<std::tuple_element_t<sizeof...(ControlFields),
                                                  std::tuple<decltype(FormField), decltype(ControlFields)...>>>::type;

public:
    explicit FormControl(const std::unique_ptr<Form>& form) : form(form) {}

    Control* get() const { return ((form.get()->*FormField)->*...->*ControlFields); }
    Control* operator->() const { return get(); }
    Control& operator*() const { return *get(); }
    operator Control*() const { return get(); }

private:
    const std::unique_ptr<Form>& form;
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
