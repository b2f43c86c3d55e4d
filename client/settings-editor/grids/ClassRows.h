// A form or frame class's rows: the definition its constructor loads, made
// from the class's .def by grids/ClassRowsOf.h, once per class.
#pragma once

#include <string_view>

#include "vcl/Forms.h"

namespace scrivel
{

template <class C>
vcl::FormDefinition ClassRows();

} // namespace scrivel
