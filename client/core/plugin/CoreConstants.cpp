/*
 * Maps a path group number to its text key through cases generated from VEL_PATH_GROUPS; a number
 * outside that list gives "Default".
 */
#include "velcore/plugin/CoreConstants.h"

const char* PathGroupKey(int group)
{
    switch (group)
    {
#define VEL_PATH_GROUP_CASE(value, key)                                                                                \
    case value:                                                                                                        \
        return key;
        VEL_PATH_GROUPS(VEL_PATH_GROUP_CASE)
#undef VEL_PATH_GROUP_CASE
    default:
        return "Default";
    }
}
