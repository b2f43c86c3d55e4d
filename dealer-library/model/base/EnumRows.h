// The one way an enumeration with fixed values is declared: a .def lists
// the enumeration and its values as rows, and including it after this
// header declares them where the include stands (at file scope, in a
// namespace or in a class). The values are part of the module's interface,
// so every one is written out.
//
//   DL_ENUM_BEGIN(Name, Underlying)        enum Name : Underlying {
//   DL_ENUM_CLASS_BEGIN(Name, Underlying)  enum class Name : Underlying {
//   DL_ENUM_VALUE(name, value)             name = value,
//   DL_ENUM_END()                          };
#pragma once

#define DL_ENUM_BEGIN(Name, Underlying)                                                                                \
    enum Name : Underlying                                                                                             \
    {
#define DL_ENUM_CLASS_BEGIN(Name, Underlying)                                                                          \
    enum class Name : Underlying                                                                                       \
    {
#define DL_ENUM_VALUE(name, value) name = value,
#define DL_ENUM_END()                                                                                                  \
    }                                                                                                                  \
    ;
