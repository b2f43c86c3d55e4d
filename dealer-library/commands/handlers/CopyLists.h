// Copies of lists the function layer hands out into the list fields of
// reply records, made before the handler hands the function layer's memory
// back. They only read that memory: freeing it stays with the caller.
#pragma once

#include "MdlTypes.h"
#include "Records.h"

#include <vector>

// Appends one text a text of the array, in array order, after the items the
// list already holds; the list reserves room for the array's count.
void Copy_MDL_To_TDL(const MDL_Array<char*>& source, TextList& target);
// Appends one element a client of the array: its code and a copy of its
// trade accounts (a null array appends nothing).
void Copy_MDL_To_TDL(const MDL_Array<MDL_ClientCodeToTrdAccList>* source,
                     std::vector<TDL_StringToArrayStrings>& target);
