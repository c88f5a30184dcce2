// D-code numbering of the aperture table: index 0..9989 <-> D10..D9999, with
// D70..D73 placed between D19/D20 and D29/D30 as the table lists them.
#include "aperture/aperture.h"

#include <cstdio>

#include "frame/frame.h"

int apt_dcode_of_index(int index)
{
    if (index < 0)
        return -1;
    if (index <= 9)
        return index + 10;
    if (index <= 11)
        return index + 60;   // 10, 11 -> D70, D71
    if (index <= 21)
        return index + 8;    // 12..21 -> D20..D29
    if (index <= 23)
        return index + 50;   // 22, 23 -> D72, D73
    if (index <= 63)
        return index + 6;    // 24..63 -> D30..D69
    return index + 10;       // 64.. -> D74..
}

int apt_index_of_dcode(int dcode)
{
    if (dcode >= 10 && dcode <= 19)
        return dcode - 10;
    if (dcode == 70 || dcode == 71)
        return dcode - 60;
    if (dcode >= 20 && dcode <= 29)
        return dcode - 8;
    if (dcode == 72 || dcode == 73)
        return dcode - 50;
    if (dcode >= 30 && dcode <= 69)
        return dcode - 6;
    if (dcode >= 74 && dcode <= 9999)
        return dcode - 10;
    return -1;
}

// "D<n>" for an index that holds a defined aperture in the design's table, cut to
// length - 1 characters; "" otherwise. The text lives until the next call.
const char* apt_dcode_text(AppState* app, int index, int length)
{
    static char text[16];
    text[0] = '\0';
    ApertureTable* table = app ? app->apertures : nullptr;
    if (length <= 1 || !table || !apt_table_valid_index(table, index) || !apt_table_get(table, index) ||
        apt_table_entry_undefined(table, index))
        return text;
    std::snprintf(text, sizeof text, "D%d", apt_dcode_of_index(index));
    if (length < int(sizeof text))
        text[length - 1] = '\0';
    return text;
}
