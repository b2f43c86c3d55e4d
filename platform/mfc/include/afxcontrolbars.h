// The control bars of the class library the client code names: the
// toolbar and its images (afxtoolbar.h).
#pragma once

#include "afxtoolbar.h"
