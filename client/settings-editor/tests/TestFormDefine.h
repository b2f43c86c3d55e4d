// The published fields and the constructor of a tests' form declared by
// TestFormDeclare.h: the constructor loads the form from its rows file.
// Included once per form (no include guard), after
//   #define TEST_FORM TMyTestForm
//   #define TEST_FORM_FIELDS "folder/MyTestFormFields.def"
//   #define TEST_FORM_ROWS "folder/MyTestForm.def"
// all of which it undefines again.

VCL_PUBLISH_BEGIN(TEST_FORM)
#define TEST_FORM_FIELD(type, name) VCL_FIELD(name)
#include TEST_FORM_FIELDS
#undef TEST_FORM_FIELD
VCL_HANDLER_LIST
VCL_PUBLISH_END()

TEST_FORM::TEST_FORM(vcl::TComponent* owner) : vcl::TForm(owner)
{
    static const vcl::FormRow rows[] = {
#include TEST_FORM_ROWS
    };
    LoadForm(vcl::Definition(TEST_FORM_ROWS, rows), Published());
}

#undef TEST_FORM_ROWS
#undef TEST_FORM_FIELDS
#undef TEST_FORM
