// The named texts that the client core's windows, dialogs and rights code
// share: where the last folders and the find dialog's position are kept,
// the keys of the own-role reply, and the colour of highlighted texts.
#pragma once

#include "velcore/records/RecordShape.h"

// "Pathes.ini" in the client program's folder keeps the last folder used
// per path group, in this section.
inline constexpr char PATHS_INI_FILE[] = "Pathes.ini";
inline constexpr char PATHS_INI_SECTION[] = "LOADING_DLG_PATH";

// PATH_GROUP(group value, key)
#define VEL_PATH_GROUPS(PATH_GROUP)                                                                                    \
    PATH_GROUP(0, "Default")                                                                                           \
    PATH_GROUP(1, "PathGR1")                                                                                           \
    PATH_GROUP(2, "PathGR2")                                                                                           \
    PATH_GROUP(3, "PathGR3")                                                                                           \
    PATH_GROUP(4, "PathGR4")                                                                                           \
    PATH_GROUP(5, "PathGR5")                                                                                           \
    PATH_GROUP(6, "PathGR6")                                                                                           \
    PATH_GROUP(7, "PATH_FOR_AUDIT_EXPORT")

// The key of a path group; a value outside 1-7 reads the default key.
VELCORE_API const char* PathGroupKey(int group);

// The find dialog's last screen position in "Tarvel.ini" of the program's
// folder: section "Search", keys "X" and "Y" (left and top).
inline constexpr char TARVEL_INI_FILE[] = "Tarvel.ini";
inline constexpr char SEARCH_SECTION[] = "Search";
inline constexpr char SEARCH_KEY_X[] = "X";
inline constexpr char SEARCH_KEY_Y[] = "Y";

// The keys of the reply to the administrator's own-role request.
inline constexpr char MY_ROLE_KEY_ADMIN[] = "Admin";
inline constexpr char MY_ROLE_KEY_NO_RIGHTS[] = "NoRights";
inline constexpr char MY_ROLE_KEY_SUB_BROKER[] = "SubBroker";

// The text colour of one highlighted static item of a dialog, as
// HexToCOLORREF reads it (red 0x20, green 0x40, blue 0x80).
inline constexpr char HIGHLIGHT_TEXT_COLOR[] = "0x204080";
