# The back office's resources, wherever a window's feature keeps them: the
# rows in <folder>/resources/*.rc.def, the ids headers they name (*Ids.h,
# beside the window's code) and the toolbar's files. Included by every
# program that links the plug-in's code with its texts, so that moving a
# window's rows or ids to its feature needs no other change.
file(GLOB_RECURSE KORRIN_RESOURCE_DEFS CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.rc.def)
list(FILTER KORRIN_RESOURCE_DEFS INCLUDE REGEX "/resources/[^/]*$")
list(FILTER KORRIN_RESOURCE_DEFS EXCLUDE REGEX "/tests/")
file(GLOB_RECURSE KORRIN_RESOURCE_IDS CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*Ids.h)
list(FILTER KORRIN_RESOURCE_IDS EXCLUDE REGEX "/tests/")
set(KORRIN_RESOURCE_FILES ${CMAKE_CURRENT_LIST_DIR}/plugin/resources/res/toolbar224.bin
    ${CMAKE_CURRENT_LIST_DIR}/plugin/resources/res/toolbar224.png)
