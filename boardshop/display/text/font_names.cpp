// A font's file and face names as other subsystems read them.
#include "display/display.h"
#include "display/text/font.h"

const char* font_file_name_of(FontRec* font)
{
    return font ? font->file_name : nullptr;
}

const char* font_face_name_of(FontRec* font)
{
    return font ? font->face_name : nullptr;
}
