// Placed text: a style (font, height, width), attributes that share a style
// and carry a placement, and the text with its characters. Setters answer 1.
#pragma once

#include "sysgeom.h"
#include "sysstr.h"

class SYS_TextStyle {
public:
    SYS_TextStyle() : height(0), width(0) {}
    SYS_TextStyle(const SYS_TextStyle&) = default;
    SYS_TextStyle& operator=(const SYS_TextStyle&) = default;

    SYS_String GetFont() const { return font; }
    long GetHeight() const { return height; }
    long GetWidth() const { return width; }
    int SetFont(const SYS_String& f)
    {
        font = f;
        return 1;
    }
    int SetHeight(long h)
    {
        height = h;
        return 1;
    }
    int SetWidth(long w)
    {
        width = w;
        return 1;
    }

private:
    SYS_String font;
    long height;  // base units
    long width;   // base units
};

// The style is referred to, not owned: attributes set from one style share it.
class SYS_TextAttributes {
public:
    SYS_TextAttributes() : style(nullptr) {}
    SYS_TextAttributes(const SYS_TextAttributes&) = default;
    SYS_TextAttributes& operator=(const SYS_TextAttributes&) = default;

    const SYS_TextStyle* GetStyle() const { return style; }
    int SetStyle(const SYS_TextStyle& s)
    {
        style = &s;
        return 1;
    }
    SYS_Position GetPosition() const { return position; }
    int SetPosition(const SYS_Position& p)
    {
        position = p;
        return 1;
    }

private:
    const SYS_TextStyle* style;
    SYS_Position position;
};

class SYS_Text : public SYS_TextAttributes {
public:
    SYS_Text() = default;
    SYS_Text(const SYS_Text&) = default;
    SYS_Text& operator=(const SYS_Text&) = default;

    SYS_String GetString() const { return text; }
    int SetString(const SYS_String& s)
    {
        text = s;
        return 1;
    }

private:
    SYS_String text;
};
