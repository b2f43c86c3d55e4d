// The rows a window's ids are written in once. Its ids header (FormIds.h)
// keeps its struct or namespace and includes the rows of its definition file
// (FormIds.def, in the resources folder beside the header) inside, so its
// code and its resource rows name the ids as before (FormIds::ID_NAME) and
// no number is typed twice:
//
//     #include "win32ui/IdRows.h"
//
//     struct FormIds
//     {
//     #include "resources/FormIds.def"
//     };
//
// Rows, each naming the type the constant has:
//   ID_MEMBER(type, NAME, value)     a member of the struct around it
//   ID_CONSTANT(type, NAME, value)   a constant of the namespace around it
//   ID_ENUM(Name, type)              an enum with that underlying type
//   ID_PLAIN_ENUM(Name)              an enum of no stated underlying type
//   ID_ANONYMOUS_ENUM(type)          an enum of no name
//     ID_ENUMERATOR(NAME, value)     one of its enumerators
//   ID_ENUM_END()
// Comments between the rows say what a group of ids is.
#pragma once

#define ID_MEMBER(type, name, value) static constexpr type name = value;
#define ID_CONSTANT(type, name, value) inline constexpr type name = value;
// clang-format off
#define ID_ENUM(name, type) enum name : type {
#define ID_PLAIN_ENUM(name) enum name {
#define ID_ANONYMOUS_ENUM(type) enum : type {
#define ID_ENUMERATOR(name, value) name = value,
#define ID_ENUM_END() };
// clang-format on
