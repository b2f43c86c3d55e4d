// Resources compiled into a library (or the program) from its own
// definition files, found as FindResource / LoadString / LoadMenu find them
// at home. Nothing is read from a file at run time.
//
// A definition file (NAME.rc.def) is rows of the macros below, one row per
// string, dialog, control, menu item or data block; texts are UTF-8. The
// library includes it into a table, either in a .cpp of its own:
//
//     #include "win32ui/Resources.h"
//     #include "mylib_resource_files.h"   // only with RC_DATA rows
//     WIN32UI_RESOURCES_BEGIN
//     #include "MyLib.rc.def"
//     WIN32UI_RESOURCES_END
//
// or, letting CMake write that .cpp and embed the data files, with
//
//     win32ui_add_resources(mylib DEFINITIONS MyLib.rc.def IDS FormIds.h FILES res/arrow.png res/help.htm)
//
// Each file listed under FILES becomes the symbol win32ui_res_<file name
// with every non-alphanumeric character as '_'> (res/arrow.png:
// arrow_png), which RC_DATA rows name without the prefix. A window's ids
// are written once, in a header of constants that both its code and its
// rows include: IDS FormIds.h ... puts each such header ahead of the rows,
// so a row says RC_CONTROL("EDIT", FormIds::ID_NAME, ...) where it would
// have said the number.
//
// Rows:
//   RC_STRING(lang, id, "text")                          string-table entry
//   RC_DIALOG(id, lang, x, y, cx, cy, style, exStyle, "caption", "face", points)
//     RC_DIALOG_CLASS("class")        the dialog's window class
//     RC_DIALOG_MENU(menuId)          its menu
//     RC_DIALOG_CAPTION_ID(textId)    caption from the string table
//     RC_CONTROL("class", id, "text", style, exStyle, x, y, cx, cy)
//     RC_CONTROL_T("class", id, textId, style, exStyle, x, y, cx, cy)
//     RC_HIDDEN_CONTROL(...) / RC_HIDDEN_CONTROL_T(...)  the same, not visible
//   RC_END_DIALOG()
//   RC_MENU(id, lang)
//     RC_POPUP("text", flags) ... RC_END_POPUP()       nested as deep as needed
//     RC_MENUITEM("text", id, flags)
//     RC_SEPARATOR()
//   RC_END_MENU()
//   RC_DATA(type, id, lang, symbol)       bytes of an embedded file (RT_BITMAP,
//   RC_DATA_NAMED(type, "NAME", lang, symbol)   RT_ICON, RT_GROUP_ICON: PNG files;
//                                          RT_HTML, RT_RCDATA: as they are)
//
// Dialog positions and sizes are dialog units; a face makes the template
// DS_SETFONT. RC_CONTROL adds WS_CHILD | WS_VISIBLE to the style, as the
// resource compiler does; the hidden forms add only WS_CHILD. A control
// text given by id is the string-table text of the dialog's language (the
// usual fallback when it has none). Dialogs are held as DLGTEMPLATEEX,
// string tables as RT_STRING blocks of 16 UTF-16 entries (block id/16+1),
// menus in the MENUITEMTEMPLATE layout: as at home, so code that reads the
// bytes itself reads them unchanged.
//
// A library's HINSTANCE is its load address (ModuleOf); a null module in
// FindResource and LoadString is the program itself.
#pragma once

#include <cstddef>

#include "win32ui/windef.h"
#include "win32ui/winuser.h"

namespace win32ui
{

// The module (load address) of the library or program holding address.
HMODULE ModuleOf(const void* address);
// The program's own module, what a null HMODULE means.
HMODULE ProgramModule();

namespace resources
{

enum class Kind : unsigned char
{
    End,
    String,
    Dialog,
    DialogClass,
    DialogMenu,
    DialogCaptionId,
    Control,
    EndDialog,
    Menu,
    Popup,
    MenuItem,
    Separator,
    EndPopup,
    EndMenu,
    Data
};

// One row of a definition file. The macros fill it; nothing else should.
struct Row
{
    Kind kind = Kind::End;
    int lang = 0;
    long id = 0;
    long style = 0;
    long exStyle = 0;
    long x = 0, y = 0, cx = 0, cy = 0;
    long textId = -1; // -1: the text is `text`
    long points = 0;
    bool visible = true;
    const char* text = nullptr;
    const char* extra = nullptr; // class name, face
    LPCSTR type = nullptr;
    LPCSTR name = nullptr;
    const unsigned char* bytes = nullptr;
    std::size_t size = 0;
};

// Registers the rows for the module holding anchor while it lives.
class Table
{
public:
    Table(const Row* rows, std::size_t count, const void* anchor);
    ~Table();
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

private:
    const Row* rows_;
};

} // namespace resources
} // namespace win32ui

#define WIN32UI_RESOURCES_BEGIN                                                                                        \
    namespace                                                                                                          \
    {                                                                                                                  \
    const ::win32ui::resources::Row win32uiResourceRows[] = {
#define WIN32UI_RESOURCES_END                                                                                          \
    ::win32ui::resources::Row                                                                                          \
    {                                                                                                                  \
    }                                                                                                                  \
    }                                                                                                                  \
    ;                                                                                                                  \
    const ::win32ui::resources::Table win32uiResourceTable(                                                            \
        win32uiResourceRows, sizeof(win32uiResourceRows) / sizeof(win32uiResourceRows[0]), win32uiResourceRows);       \
    }

#define WIN32UI_RC_ROW(...) ::win32ui::resources::Row{__VA_ARGS__},
#define WIN32UI_RC_KIND(k) .kind = ::win32ui::resources::Kind::k

#define RC_STRING(lang_, id_, text_)                                                                                   \
    WIN32UI_RC_ROW(WIN32UI_RC_KIND(String), .lang = (lang_), .id = (id_), .text = (text_))
#define RC_DIALOG(id_, lang_, x_, y_, cx_, cy_, style_, exStyle_, caption_, face_, points_)                            \
    WIN32UI_RC_ROW(WIN32UI_RC_KIND(Dialog), .lang = (lang_), .id = (id_), .style = static_cast<long>(style_),          \
                   .exStyle = static_cast<long>(exStyle_), .x = (x_), .y = (y_), .cx = (cx_), .cy = (cy_),             \
                   .points = (points_), .text = (caption_), .extra = (face_))
#define RC_DIALOG_CLASS(class_) WIN32UI_RC_ROW(WIN32UI_RC_KIND(DialogClass), .extra = (class_))
#define RC_DIALOG_MENU(menu_) WIN32UI_RC_ROW(WIN32UI_RC_KIND(DialogMenu), .id = (menu_))
#define RC_DIALOG_CAPTION_ID(textId_) WIN32UI_RC_ROW(WIN32UI_RC_KIND(DialogCaptionId), .textId = (textId_))
#define WIN32UI_RC_CONTROL(visible_, class_, id_, textId_, text_, style_, exStyle_, x_, y_, cx_, cy_)                  \
    WIN32UI_RC_ROW(WIN32UI_RC_KIND(Control), .id = (id_), .style = static_cast<long>(style_),                          \
                   .exStyle = static_cast<long>(exStyle_), .x = (x_), .y = (y_), .cx = (cx_), .cy = (cy_),             \
                   .textId = (textId_), .visible = (visible_), .text = (text_), .extra = (class_))
#define RC_CONTROL(class_, id_, text_, style_, exStyle_, x_, y_, cx_, cy_)                                             \
    WIN32UI_RC_CONTROL(true, class_, id_, -1, text_, style_, exStyle_, x_, y_, cx_, cy_)
#define RC_CONTROL_T(class_, id_, textId_, style_, exStyle_, x_, y_, cx_, cy_)                                         \
    WIN32UI_RC_CONTROL(true, class_, id_, textId_, nullptr, style_, exStyle_, x_, y_, cx_, cy_)
#define RC_HIDDEN_CONTROL(class_, id_, text_, style_, exStyle_, x_, y_, cx_, cy_)                                      \
    WIN32UI_RC_CONTROL(false, class_, id_, -1, text_, style_, exStyle_, x_, y_, cx_, cy_)
#define RC_HIDDEN_CONTROL_T(class_, id_, textId_, style_, exStyle_, x_, y_, cx_, cy_)                                  \
    WIN32UI_RC_CONTROL(false, class_, id_, textId_, nullptr, style_, exStyle_, x_, y_, cx_, cy_)
#define RC_END_DIALOG() WIN32UI_RC_ROW(WIN32UI_RC_KIND(EndDialog))
#define RC_MENU(id_, lang_) WIN32UI_RC_ROW(WIN32UI_RC_KIND(Menu), .lang = (lang_), .id = (id_))
#define RC_POPUP(text_, flags_)                                                                                        \
    WIN32UI_RC_ROW(WIN32UI_RC_KIND(Popup), .style = static_cast<long>(flags_), .text = (text_))
#define RC_MENUITEM(text_, id_, flags_)                                                                                \
    WIN32UI_RC_ROW(WIN32UI_RC_KIND(MenuItem), .id = (id_), .style = static_cast<long>(flags_), .text = (text_))
#define RC_SEPARATOR() WIN32UI_RC_ROW(WIN32UI_RC_KIND(Separator))
#define RC_END_POPUP() WIN32UI_RC_ROW(WIN32UI_RC_KIND(EndPopup))
#define RC_END_MENU() WIN32UI_RC_ROW(WIN32UI_RC_KIND(EndMenu))
#define RC_DATA(type_, id_, lang_, symbol_)                                                                            \
    WIN32UI_RC_ROW(WIN32UI_RC_KIND(Data), .lang = (lang_), .id = (id_), .type = (type_),                               \
                   .bytes = win32ui_res_##symbol_, .size = win32ui_res_##symbol_##_size)
#define RC_DATA_NAMED(type_, name_, lang_, symbol_)                                                                    \
    WIN32UI_RC_ROW(WIN32UI_RC_KIND(Data), .lang = (lang_), .id = -1, .type = (type_), .name = (name_),                 \
                   .bytes = win32ui_res_##symbol_, .size = win32ui_res_##symbol_##_size)
