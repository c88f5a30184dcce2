// CADIF export: the form writer every CADIF record goes through, the file
// unit and real-number conventions, and the archive's keyword tables.
#include <cassert>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "frame/frame.h"
#include "pads/cadif_export.h"

// Text is built up as nested parenthesised forms: an opening call writes the keyword and pushes an
// entry on g_cadif.forms, value calls add to the innermost form, and cadif_close writes the
// parenthesis and pops the entry. The short-hand writers chain these steps with ||, so the first
// non-zero result skips the rest and travels up to the caller. Failures meet in cadif_write_error,
// which keeps its state in the same global, so two exports cannot be interleaved. Design
// coordinates become file units in cadif_unit, and real numbers become an integer mantissa with a
// power of ten.
CadifWriter g_cadif;

namespace {

// Words that may follow an opening parenthesis. The lookup scans from the start, so order does not
// matter, but it matches exactly and by case: a new form needs its keyword here first.
const char* const kCadifObjectKeywords[] = {
    "ACIDTRAP", "ALLOWANNOTN", "ALLOWCONSTR", "ALLOWCOPPER", "ALLOWFIGURE", "ALLOWHATCH", "ALLOWROUTE",
    "ALLOWS", "ALLOWTEXT", "ALTERNATE", "ANNOFIG", "ANNOTNCOL", "APPLICATION", "ARC", "AREA", "AREACOMPS",
    "AREAHEIGHTS", "AREASIDE", "AREATYPE", "AREAWEIGHT", "ATTR", "ATTRDISP", "ATTRIBUTE", "ATTRLIB",
    "BAREBOARD", "BAROFFSET", "BOARDTECH", "BOTATTRCOL", "BOTCOMPFIGCOL", "BOTELECLAYER", "BOTSURFLAYER",
    "BOUNDARY", "BOUNDWIDTH", "BOX", "CADIF", "CADIFTIME", "CATEGORY", "CATREF", "CHARACTER", "CHARGAP",
    "CIRCLE", "COLOR", "COLORLIST", "COLORRULE", "COLORSETTINGS", "COMPDEFN", "COMPINST", "COMPONENT",
    "COMPPIN", "COMPPINREF", "COMPREF", "COMPROTN", "COMPSWAP", "COMPTEXT", "CONDUCTORCOL", "CONNCOL",
    "CONNECTION", "CONSTRCOL", "COPHATCH", "COPPER", "COPPERTEXT", "COVERGLAZECOL", "CREATETIME", "CTRLAREACOL",
    "CUTOUT", "DATASET", "DEFALTERNATE", "DEPTH", "DESCRIPTION", "DESIGN", "DESIGNORIGIN", "DETAILNAME",
    "DISPLAYSETTINGS", "DRAWLAYER", "DRILL", "DRILLDRAW", "DRILLLAYER", "DRILLLAYERLIST", "DRILLLETTER",
    "DRILLPAD", "DRILLSEP", "DRILLSIZE", "DRILLSYMBOL", "DRILLTOL", "DROPVIA", "E", "ELAPSEDTIME", "ERRORCOL",
    "ERRORLIST", "FIGURECOL", "FILEINFO", "FILLEDFIGURE", "FILLTYPE", "FILLVISN", "FIRST", "FIXED", "FONT",
    "FONTDESC", "FONTREF", "FONTSYMBOL", "FONTSYMBOLREF", "FORMAT", "FREECONDANNOTEXT", "GLBLAYER",
    "GLOBALLAYERS", "GRIDPAPERCOL", "GROUPCOL", "HATCHCOL", "HEIGHT", "HZONE", "ID", "IDENTLAYER",
    "INNERPADSUPP", "INSERTDATA", "IPUNITS", "ISFLIPPED", "ISLAND", "ISPLANE", "ISVISIBLE", "JOBDESC",
    "JOBFILE", "JOBNAME", "JOINS", "JUNCPT", "JUNCPTREF", "JUSTIFY", "KEEPIN", "LARGECOMP", "LASTEDITTIME",
    "LAYER", "LAYERDESC", "LAYERDISPORDER", "LAYERNUMREF", "LAYERRANGE", "LAYERREF", "LAYERSTACK", "LAYERUSAGE",
    "LEADFORM", "LINESPACE", "LINEWIDTHVISN", "LOCATECOL", "LOCATION", "MATERIALLIB", "MATRIXCOL",
    "MAXTEARWIDTH", "MEMORYROUTE", "MINNECKLENGTH", "MINUNNECKLENGTH", "MINTRACKWIDTH", "MIRRORED", "MITERING",
    "NAME", "NET", "NETJOINS", "NETLIST", "NETNAMEREF", "NODE", "OPENSHAPE", "OPUNITS", "ORIENTATION",
    "ORIGINALNAME", "OUTLINECOL", "PACKAGE", "PACKALT", "PACKALTDESC", "PACKALTREF", "PACKALTTERM", "PACKDESC",
    "PACKREF", "PACKTECH", "PACKTERM", "PAD", "PADANNULR", "PADASSIGN", "PADBACK", "PADCLEAR", "PADCODE",
    "PADCODEDESC", "PADCODELIB", "PADCODEREF", "PADCOL", "PADCONNECT", "PADDECLUTTER", "PADFINGER", "PADNORMAL",
    "PADNUM", "PADOBLONG", "PADOCTGON", "PADOVERSIZE", "PADROUND", "PADSHAPE", "PADSQUARE", "PADSTYLEREF",
    "PADSYMBOL", "PADSYMREF", "PADTECH", "PADUSRDEF", "PAPER", "PAPERSCALE", "PART", "PARTDESC", "PARTREF",
    "PARTTERM", "PATH", "PATHFIGURE", "PATTERNDEF", "PITCH", "PLANE", "PLANETYPE", "POLARCOORD", "POLYGON",
    "POSITION", "POWERROUTE", "POWERSIGNAL", "PPCLEARANCE", "PPDISP", "PPPATHWIDTH", "PPSIGNAL", "PREFIX", "PT",
    "RECTANGLE", "REFHEIGHT", "REFWIDTH", "RGB", "ROTATION", "ROUTE", "ROUTECOL", "SCREENSETTINGS", "SHAPE",
    "SHEETDIELCOL", "SIDE", "SIGNAL", "SIGNALLIST", "SIGNALREF", "SPECIALTREECOL", "SPOTTYPE", "STDSYMBOL",
    "STRING", "STROKEWIDTH", "STYLEINFO", "STYLESIZE", "SWAPLAYER", "SWAPLAYERLIST", "SYMBOL", "SYMBOLTEXT",
    "SYMDATA", "SYMDESC", "SYMFIG", "SYMLABEL", "SYMLAYER", "SYMNAME", "SYMREF", "SYSTEMGRID", "TECHDESC",
    "TECHNOLOGY", "TECHRULES", "TEMPLATECOL", "TESTPTCOL", "TEXTCOL", "TEXTINFO", "TEXTSTYLE", "TEXTWIDHTRATIO",
    "TIEWIDTH", "TIMESTAMP", "TOPATTRCOL", "TOPCOMPFIGCOL", "TOPELECLAYER", "TOPSURFLAYER", "TRACKGRID",
    "TRACKRESTRICT", "UNIT", "UNITFACTOR", "UNITPLACES", "UNITTYPE", "VERTEX", "VIA", "VIACOL", "VIAGRID",
    "VIAHOLES", "VIAPADCODE", "VIAREF", "VIARESTRICT", "VISIBLE", "VZONE", "WCNWIDTH", "WIDTH", "WILDCARDNET",
    "WILDCARDNETCOL", "WILDCARDNETEXC", "WIREBONDCOL", "WIREBONDLIMS", "WORLDVIEWCOL", "ZONEINFO",
};
// Words that may stand bare inside a form, kept apart from the form names: TRUE passes
// cadif_keyword but trips the assertion in cadif_open.
const char* const kCadifValueKeywords[] = {
    "BOARD_AREA", "BOTH_AREA", "BOTTOM", "BOTTOM_RESIST", "BY_DEFAULT", "BY_PAD", "CLEAR", "CR_INDEPENDENT",
    "CS_MANUAL", "DOCUMENT", "DRILL_DWG", "DRILL_ID", "ELECTRICAL", "IMPERIAL", "JUST_START", "MEM_NORM_AXIAL",
    "METRIC", "PAD_ANNULAR", "PADSUP_PART", "PCB", "PLACEMENT", "POWER_PLANE", "PP_NEGATIVE", "PWR_PARALLEL",
    "RESTRICT_NONE", "ROUND_SPOT", "SHOW_SOLID", "SHOW_THICK", "SILKSCREEN", "SMD", "SPLIT", "SPLIT_PLANE",
    "THRU", "TOP_RESIST", "TOP_TO_BOTTOM", "TRUE", "TRUE_TEXT", "UNLAYERED", "UPPERLEFT", "ZONE_ALPHA",
    "ZONE_NUM",
};

bool cadif_in(const char* const* table, std::size_t n, const char* word)
{
    for (std::size_t i = 0; i < n; ++i)
        if (std::strcmp(table[i], word) == 0)
            return true;
    return false;
}

// A 0 means the stream took the text; stdio buffers, so a disk error can surface at a later write
// or at closing.
int cadif_put(std::FILE* f, const char* text)
{
    if (std::fputs(text, f) < 0)
        return cadif_write_error();
    return 0;
}

}  // namespace

int cadif_object_keyword_known(const char* keyword)
{
    return keyword && cadif_in(kCadifObjectKeywords, std::size(kCadifObjectKeywords), keyword);
}

int cadif_value_keyword_known(const char* keyword)
{
    return keyword && cadif_in(kCadifValueKeywords, std::size(kCadifValueKeywords), keyword);
}

// A message without text gives an empty string and a null argument is formatted as "", so neither
// reaches the formatter as a null pointer.
void cadif_show(int module, int number, int severity, const char* argument)
{
    int help = 0;
    const char* format = msg_get(module, number, &help, nullptr, nullptr);
    char text[kPathSize + 512];
    str_format(text, sizeof text, format ? format : "", argument ? argument : "");
    msg_show(text, severity, help);
}

// Returns 1 even when the message was already shown, so callers can return its result directly.
// Nothing here clears write_failed; an export must start with it at 0 for its first failure to be
// reported.
int cadif_write_error()
{
    if (!g_cadif.write_failed) {
        g_cadif.write_failed = 1;
        cadif_show(kCadifModule, 1, kSeverityError, nullptr);
    }
    return 1;
}

long cadif_unit(std::int32_t value)
{
    // Five database units make one file unit, rounded to the nearest: 7 gives 9 / 5 = 1 and 8
    // gives 10 / 5 = 2. Negative values are rounded by magnitude, so -8 gives -2 and mirrored
    // points stay symmetric. The wider type keeps v + 2 and -v from overflowing at the ends of the
    // 32-bit range.
    const long long v = value;
    return v >= 0 ? long((v + 2) / 5) : -long((-v + 2) / 5);
}

// Finds m and e with x close to m * 10^e. 2.54 grows to 25.4 and then 254, giving 254 and -2;
// 2500000 shrinks once, giving 250000 and 1. A third never turns integral and stops at 333333 and
// -6.
void cadif_real_parts(double x, long* mantissa, int* exponent)
{
    int e = 0;
    // Infinities and NaN are written as zero, since lround has no usable result for them.
    if (!std::isfinite(x))
        x = 0.0;
    if (x > 1000000.0) {
        while (x > 1000000.0) {
            x /= 10.0;
            ++e;
        }
    } else {
        // at most 20 digits: a value that never turns integral stops there
        for (int i = 0; i < 20 && x < 100000.0; ++i) {
            const double whole = std::trunc(x);
            // The tolerance grows with the value, absorbing the binary error that repeated
            // multiplying leaves. It also means a magnitude up to 0.000001 counts as integral at
            // once and comes out as mantissa 0.
            if (std::fabs(x - whole) <= (std::fabs(whole) + 1.0) * 0.000001)
                break;
            x *= 10.0;
            --e;
        }
    }
    *mantissa = std::lround(x);  // halves away from zero
    *exponent = e;
}

// The line break comes before the form, so a nested form starts its own line and closing
// parentheses gather behind the last value. The indent must not be negative; cadif_start sends
// those inline.
int cadif_open(std::FILE* f, const char* keyword, int indent)
{
    assert(cadif_object_keyword_known(keyword));
    if (std::fputc('\n', f) == EOF || std::fprintf(f, "%*s(%s", indent, "", keyword) < 0)
        return cadif_write_error();
    // Pushed only after the write succeeded. The entry keeps the pointer, not a copy, so the
    // keyword must outlive the form; string literals do.
    g_cadif.forms.push_back(CadifForm{keyword, indent});
    return 0;
}

int cadif_open_inline(std::FILE* f, const char* keyword)
{
    assert(cadif_object_keyword_known(keyword));
    if (std::fprintf(f, " (%s", keyword) < 0)
        return cadif_write_error();
    g_cadif.forms.push_back(CadifForm{keyword, -1});
    return 0;
}

// Closes the innermost form, whether it was opened inline or on its own line, so calls must pair
// with the opens in reverse order.
int cadif_close(std::FILE* f)
{
    assert(!g_cadif.forms.empty());
    // With assertions compiled out, this test still keeps pop_back off an empty vector, which
    // would be undefined.
    if (!g_cadif.forms.empty())
        g_cadif.forms.pop_back();
    return cadif_put(f, ")");
}

// Null text writes nothing and succeeds, so cadif_form_value then leaves a form with just its
// keyword, such as (NAME). The text goes out unquoted and unescaped.
int cadif_value(std::FILE* f, const char* text)
{
    if (!text)
        return 0;
    if (std::fprintf(f, " %s", text) < 0)
        return cadif_write_error();
    return 0;
}

int cadif_keyword(std::FILE* f, const char* value_keyword)
{
    assert(cadif_value_keyword_known(value_keyword));
    return cadif_value(f, value_keyword);
}

// Null text still writes an empty pair of quotes, unlike cadif_value. A double quote inside gets a
// backslash in front, so it does not end the string early.
int cadif_quoted(std::FILE* f, const char* text)
{
    if (cadif_put(f, " \""))
        return 1;
    for (const char* c = text; c && *c; ++c)
        if ((*c == '"' && std::fputc('\\', f) == EOF) || std::fputc(*c, f) == EOF)
            return cadif_write_error();
    return cadif_put(f, "\"");
}

int cadif_int(std::FILE* f, long value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%ld", value);
    return cadif_value(f, text);
}

int cadif_small(std::FILE* f, int value)
{
    if (std::fprintf(f, " %d", value) < 0)
        return cadif_write_error();
    return 0;
}

// Takes coordinates already in file units; database coordinates go through cadif_point_db instead,
// or they would come out five times too large.
int cadif_point(std::FILE* f, long x, long y)
{
    return cadif_open_inline(f, "PT") || cadif_int(f, x) || cadif_int(f, y) || cadif_close(f);
}

// The point (50, -8) is written as (PT 10 -2).
int cadif_point_db(std::FILE* f, std::int32_t x, std::int32_t y)
{
    return cadif_point(f, cadif_unit(x), cadif_unit(y));
}

// 2.54 is written as (E 254 -2).
int cadif_real(std::FILE* f, double x)
{
    long m = 0;
    int e = 0;
    cadif_real_parts(x, &m, &e);
    return cadif_open_inline(f, "E") || cadif_int(f, m) || cadif_small(f, e) || cadif_close(f);
}

// Prefix and number are joined without a space: "NCU" and 12 give NCU12. The buffer holds 47
// characters and longer text is cut, so prefixes must stay short.
int cadif_id(std::FILE* f, const char* prefix, long number)
{
    char text[48];
    std::snprintf(text, sizeof text, "%s%ld", prefix, number);
    return cadif_value(f, text);
}

namespace {

// Indent 0 still starts a new line; a negative indent is what selects the inline form.
int cadif_start(std::FILE* f, const char* keyword, int indent)
{
    return indent >= 0 ? cadif_open(f, keyword, indent) : cadif_open_inline(f, keyword);
}

}  // namespace

// Like the short-hands below, it stops at the first failed step. A failure after the opening skips
// the close too, so the form stays on g_cadif.forms.
int cadif_form(std::FILE* f, const char* keyword, int indent)
{
    return cadif_start(f, keyword, indent) || cadif_close(f);
}

int cadif_form_value(std::FILE* f, const char* keyword, int indent, const char* text)
{
    return cadif_start(f, keyword, indent) || cadif_value(f, text) || cadif_close(f);
}

int cadif_form_keyword(std::FILE* f, const char* keyword, int indent, const char* value_keyword)
{
    return cadif_start(f, keyword, indent) || cadif_keyword(f, value_keyword) || cadif_close(f);
}

int cadif_form_quoted(std::FILE* f, const char* keyword, int indent, const char* text)
{
    return cadif_start(f, keyword, indent) || cadif_quoted(f, text) || cadif_close(f);
}

int cadif_form_small(std::FILE* f, const char* keyword, int indent, int value)
{
    return cadif_start(f, keyword, indent) || cadif_small(f, value) || cadif_close(f);
}

int cadif_form_int(std::FILE* f, const char* keyword, int indent, long value)
{
    return cadif_start(f, keyword, indent) || cadif_int(f, value) || cadif_close(f);
}

int cadif_form_id(std::FILE* f, const char* keyword, int indent, const char* prefix, long number)
{
    return cadif_start(f, keyword, indent) || cadif_id(f, prefix, number) || cadif_close(f);
}

int cadif_form_real(std::FILE* f, const char* keyword, int indent, double value)
{
    return cadif_start(f, keyword, indent) || cadif_real(f, value) || cadif_close(f);
}

// Takes database units, unlike cadif_form_int, which writes its number unscaled.
int cadif_position(std::FILE* f, int indent, std::int32_t x, std::int32_t y)
{
    return cadif_start(f, "POSITION", indent) || cadif_point_db(f, x, y) || cadif_close(f);
}

// The lower corner goes first, then the upper. Each coordinate is rounded on its own, so the
// written width can differ by one unit from the rounded width: 2 to 8 becomes 0 to 2, though 6
// alone rounds to 1.
int cadif_box(std::FILE* f, int indent, const Box& box)
{
    return cadif_start(f, "BOX", indent) || cadif_point_db(f, box.minx, box.miny) ||
           cadif_point_db(f, box.maxx, box.maxy) || cadif_close(f);
}

// Changes the caller's buffer in place, so it must be writable, and returns the same pointer for
// use inside a call. The length is kept: A/B(1) becomes A_B_1_. Different names can become equal,
// as A/B and A;B do.
char* cadif_safe_name(char* name)
{
    if (!name || str_is_blank(name))
        return name;
    for (char* c = name; *c; ++c)
        if (std::strchr("*?'\"\\/;&()|^<>{}~", *c))
            *c = '_';
    return name;
}
