// The class of a tests' form: a form whose component fields are the rows
// of a fields file, loaded from its rows file by TestFormDefine.h. Included
// once per form (no include guard), after
//   #define TEST_FORM TMyTestForm
//   #define TEST_FORM_FIELDS "folder/MyTestFormFields.def"
// both of which it undefines again, unless TEST_FORM_ROWS is defined too:
// then TestFormDefine.h follows in the same file and undefines all three.

class TEST_FORM : public vcl::TForm
{
public:
    explicit TEST_FORM(vcl::TComponent* owner);
    static const vcl::PublishedTable& Published();

#define TEST_FORM_FIELD(type, name) type* name = nullptr;
#include TEST_FORM_FIELDS
#undef TEST_FORM_FIELD
};

#ifndef TEST_FORM_ROWS
#undef TEST_FORM_FIELDS
#undef TEST_FORM
#endif
