// The editor's small modal dialogs: a client code or the global setting, a
// trading-session period, and a new template with its code and
// description. Each is made for its call (the template dialog at its
// first call, then kept), fitted to its controls, shown modally, and hands
// back the answer.
#pragma once

#include "dialogs/EditIQ.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

namespace scrivel
{

class TformInputClientCodeWithGlobalOption : public vcl::TForm
{
public:
    explicit TformInputClientCodeWithGlobalOption(vcl::TComponent* owner);
    static const vcl::PublishedTable& Published();

#define FORM_FIELDS "dialogs/ClientCodeWithGlobalFields.def"
#include "dialogs/FormMembers.h"

    char delimiter = '\0';
};

class TformInputSessionPeriod : public vcl::TForm
{
public:
    explicit TformInputSessionPeriod(vcl::TComponent* owner);
    static const vcl::PublishedTable& Published();

#define FORM_FIELDS "dialogs/SessionPeriodFields.def"
#include "dialogs/FormMembers.h"
};

class TFormAddingTemplate : public vcl::TForm
{
public:
    explicit TFormAddingTemplate(vcl::TComponent* owner);
    ~TFormAddingTemplate() override;
    static const vcl::PublishedTable& Published();

#define FORM_FIELDS "dialogs/AddingTemplateFields.def"
#include "dialogs/FormMembers.h"

    // Codes are whole numbers from 1 to 65535 when a description is given.
    bool numericCodes = false;
};

// "<GENERAL>" for the global setting, else the trimmed code (possibly
// empty); true on OK. Without the choice only a client code is asked.
bool InputClientCodeWithGlobalOption(AnsiString& result, bool offerChoice, char delimiter);
// The chosen period's text; true on OK.
bool InputSessionPeriod(AnsiString& result, const vcl::TStrings& periods);
// The modal result; on OK the code (12 characters) and the description
// (50), both trimmed.
int InputNewTemplate(bool numericCodes, AnsiString& code, AnsiString& description);

} // namespace scrivel
