# Cross build for 64-bit Windows with Debian's mingw-w64 toolchain (the
# "posix" thread model, which std::thread needs). Test programs run under
# wine64 through scripts/wine-run.sh, which CTest puts in front of each.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(HESTOR_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${HESTOR_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${HESTOR_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${HESTOR_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${HESTOR_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run.sh)
