// The class library's extensions, as client code includes them: the
// window classes of afxwin.h and the control bars.
#pragma once

#include "afxcontrolbars.h"
#include "afxwin.h"
