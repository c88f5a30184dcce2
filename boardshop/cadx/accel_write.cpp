// The ACCEL ASCII writer primitives: opening and closing objects at their
// indent, properties inline or on lines of their own, quoted texts, and the
// point lists of outlines. Coordinates are written in the bound program
// state's current unit and resolution, trimmed.
#include <cstdarg>
#include <string>

#include "cadx/accel_internal.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"

namespace {

struct AccelWriterState {
    AppState* app = nullptr;
    int indent = 0;  // of the last object opened with accel_write_open
};
AccelWriterState g_accelw;

// Every write goes through here: a failed one shows message 1 of the
// export's module once and gives 1.
int accelw_printf(std::FILE* out, const char* format, ...) __attribute__((format(printf, 2, 3)));
int accelw_printf(std::FILE* out, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const int n = std::vfprintf(out, format, args);
    va_end(args);
    if (n < 0 || std::ferror(out)) {
        accel_message(kAccelExportModule, 1, kSeverityError);
        return kAccelError;
    }
    return kAccelOk;
}

}  // namespace

// The file says MIL for mils and MM for every other unit: inches and
// database units are written in millimetres at their default resolution.
const char* accel_format_coord(std::int32_t value)
{
    AppState* app = g_accelw.app;
    const int unit = app && app->settings ? app->settings->unit_system : 0;
    if (unit == 0 || unit == 1)
        return unit_format_db_cur_trimmed(app, value);
    return unit_format_db_trimmed(value, 1, unit_default_resolution(1));
}

namespace {

const char* accelw_coord(std::int32_t value) { return accel_format_coord(value); }

}  // namespace

void accel_writer_bind(AppState* app) { g_accelw.app = app; }

AppState* accel_writer_app() { return g_accelw.app; }

int accel_writer_indent() { return g_accelw.indent; }

int accel_write_blanks(std::FILE* out, int indent)
{
    return accelw_printf(out, "%*s", indent > 0 ? indent : 0, "");
}

int accel_write_open(std::FILE* out, int object, int indent)
{
    g_accelw.indent = indent;
    if (accel_write_blanks(out, indent))
        return kAccelError;
    return accelw_printf(out, "(%s", accel_object_name(object));
}

int accel_write_open_line(std::FILE* out, int object, int indent)
{
    if (accel_write_open(out, object, indent))
        return kAccelError;
    return accel_write_newline(out);
}

int accel_write_open_named(std::FILE* out, int object, const char* name, int indent)
{
    if (accel_write_open(out, object, indent) || accel_write_quoted(out, name))
        return kAccelError;
    return accel_write_newline(out);
}

int accel_write_close(std::FILE* out) { return accelw_printf(out, ")\n"); }

int accel_write_close_at(std::FILE* out, int indent)
{
    if (accel_write_blanks(out, indent))
        return kAccelError;
    return accel_write_close(out);
}

int accel_write_point(std::FILE* out, std::int32_t x, std::int32_t y)
{
    // two calls: the coordinate text lives in one shared buffer
    if (accelw_printf(out, " (PT %s", accelw_coord(x)))
        return kAccelError;
    return accelw_printf(out, " %s)", accelw_coord(y));
}

int accel_write_point_line(std::FILE* out, std::int32_t x, std::int32_t y, int indent)
{
    if (accel_write_blanks(out, indent) || accelw_printf(out, "(PT %s", accelw_coord(x)))
        return kAccelError;
    return accelw_printf(out, " %s)\n", accelw_coord(y));
}

int accel_write_coord_prop(std::FILE* out, int object, std::int32_t value)
{
    return accelw_printf(out, " (%s %s)", accel_object_name(object), accelw_coord(value));
}

int accel_write_int_prop(std::FILE* out, int object, int n)
{
    return accelw_printf(out, " (%s %d)", accel_object_name(object), n);
}

int accel_write_string_prop(std::FILE* out, int object, const char* text)
{
    if (accelw_printf(out, " (%s", accel_object_name(object)) || accel_write_quoted(out, text))
        return kAccelError;
    return accelw_printf(out, ")");
}

int accel_write_keyword_prop(std::FILE* out, int object, int keyword)
{
    return accelw_printf(out, " (%s %s)", accel_object_name(object), accel_keyword_name(keyword));
}

int accel_write_angle_prop(std::FILE* out, int object, double degrees)
{
    return accelw_printf(out, " (%s %lf)", accel_object_name(object), degrees);
}

int accel_write_rotation(std::FILE* out, double degrees)
{
    return accelw_printf(out, " (%s %.1lf)", accel_object_name(kAoRotation), degrees);
}

int accel_write_coord_line(std::FILE* out, int object, std::int32_t value, int indent)
{
    if (accel_write_blanks(out, indent))
        return kAccelError;
    return accelw_printf(out, "(%s %s)\n", accel_object_name(object), accelw_coord(value));
}

int accel_write_keyword_line(std::FILE* out, int object, int keyword, int indent)
{
    if (accel_write_blanks(out, indent))
        return kAccelError;
    return accelw_printf(out, "(%s %s)\n", accel_object_name(object), accel_keyword_name(keyword));
}

int accel_write_string_line(std::FILE* out, int object, const char* text, int indent)
{
    if (accel_write_blanks(out, indent) || accelw_printf(out, "(%s", accel_object_name(object)) ||
        accel_write_quoted(out, text))
        return kAccelError;
    return accelw_printf(out, ")\n");
}

int accel_write_int_line(std::FILE* out, int object, int n, int indent)
{
    if (accel_write_blanks(out, indent))
        return kAccelError;
    return accelw_printf(out, "(%s %d)\n", accel_object_name(object), n);
}

// A backslash is written doubled and a double quote with a backslash before
// it, so that the reader gives back exactly the text.
int accel_write_quoted(std::FILE* out, const char* text)
{
    if (!text)
        return accelw_printf(out, " \"\"");
    std::string quoted = " \"";
    for (const char* p = text; *p; ++p) {
        if (*p == '"' || *p == '\\')
            quoted += '\\';
        quoted += *p;
    }
    quoted += '"';
    return accelw_printf(out, "%s", quoted.c_str());
}

int accel_write_word(std::FILE* out, const char* text)
{
    if (!text)
        return kAccelOk;
    return accelw_printf(out, " %s", text);
}

int accel_write_newline(std::FILE* out) { return accelw_printf(out, "\n"); }

int accel_write_raw(std::FILE* out, const char* text) { return accelw_printf(out, "%s", text); }

int accel_units_metric()
{
    AppState* app = g_accelw.app;
    return app && app->settings && app->settings->unit_system != 0;
}

std::int32_t accel_outline_tolerance() { return accel_units_metric() ? 5000 : 1270; }

int accel_write_point_lines(std::FILE* out, ListHead* vertices, std::int32_t ox, std::int32_t oy, int indent)
{
    VertexNode* first = vtx_first(vertices);
    VertexNode* last = vtx_last(vertices);
    if (!first)
        return kAccelOk;
    const bool closed = first != last && first->x == last->x && first->y == last->y;
    for (VertexNode* v = last; v; v = vtx_prev(v)) {
        if (v == first && closed)
            break;
        if (accel_write_point_line(out, v->x - ox, v->y - oy, indent))
            return kAccelError;
    }
    return kAccelOk;
}
