// The netlist file: header, net names and netlist points.
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "frame/frame.h"
#include "odb/odb_netlist.h"

namespace {

constexpr double kOdbZeroRadius = 1e-6;
const char kOdbSideLetters[] = "TDB";
const char kOdbExposureLetters[] = "ecps";
const char* const kOdbPointWords[] = {"v", "f", "t", "m", "x", "e"};

// the position of the letter (any case) in letters, -1 when none
int odb_letter_index(const char* letters, char ch)
{
    for (int i = 0; letters[i]; ++i)
        if (std::tolower(static_cast<unsigned char>(letters[i])) == std::tolower(static_cast<unsigned char>(ch)))
            return i;
    return -1;
}

// a word field of the current line, 0 at the line end
int odb_netlist_word(OdbRecordFile* file, char* word, int size)
{
    const char *start, *end;
    if (!file->field(&start, &end))
        return 0;
    std::snprintf(word, size_t(size), "%.*s", int(end - start), start);
    return 1;
}

}  // namespace

void OdbNetPoint::Clear()
{
    net = 0;
    radius = x = y = 0;
    side = 0;
    width = height = 0;
    end_point = 0;
    exposure = 0;
    comment = 0;
    sx = sy = sr = 0;
    std::memset(flags, 0, sizeof flags);
    access = 4;
}

int OdbNetPoint::Write(OdbRecordFile* file)
{
    file->write_int_bare(net);
    file->write_real(radius);
    file->write_point(x, y);
    file->write_char(side >= 0 && side <= 2 ? kOdbSideLetters[side] : 'T');
    if (std::fabs(radius) < kOdbZeroRadius)
        file->write_point(width, height);
    file->write_flag_char(end_point, 'E', 'M', true);
    file->write_char(exposure >= 0 && exposure <= 3 ? kOdbExposureLetters[exposure] : 'e');
    if (comment)
        file->write_char('C');
    file->write_cstr(" staggered");
    file->write_real(sx);
    file->write_point(sy, sr);
    if (flags[0])
        file->write_char('V');
    if (flags[3])
        file->write_char('M');
    else if (flags[2])
        file->write_char('T');
    file->line_end();
    return 1;
}

int OdbNetPoint::Read(OdbRecordFile* file, OdbName* token)
{
    if (!odb_parse_int32(token->c_str(), &net))
        file->report_error("Missing net number in netlist record");
    file->get_coord_field(&radius);
    file->get_point_field(&x, &y);
    char ch = 0;
    file->read_char(&ch);
    int index = ch ? odb_letter_index(kOdbSideLetters, ch) : -1;
    if (index >= 0)
        side = index;
    else
        file->report_error("Value not valid");
    if (std::fabs(radius) < kOdbZeroRadius)
        file->get_point_field(&width, &height);
    file->get_flag(&end_point, 'E', 'M');
    ch = 0;
    file->read_char(&ch);
    index = ch ? odb_letter_index(kOdbExposureLetters, ch) : -1;
    if (index >= 0)
        exposure = index;
    else
        file->report_error("Value not valid");
    char word[kOdbTokenMax + 1];
    while (odb_netlist_word(file, word, sizeof word)) {
        if (strcasecmp(word, "c") == 0) {
            comment = 1;
            continue;
        }
        if (strcasecmp(word, "staggered") == 0) {
            file->get_point_field(&sx, &sy);
            file->get_coord_field(&sr);
            continue;
        }
        if (strcasecmp(word, "by") == 0) {
            if (file->peek_char(file->delimiters()) != '=')
                continue;
            file->take_char();
            ch = 0;
            file->read_char(&ch);
            const int access_letter = ch ? odb_letter_index("cs" "ba", ch) : -1;
            if (access_letter >= 0)
                access = access_letter;  // c 0, s 1, b 2, a 3
            else
                file->report_error("Value not valid");
            continue;
        }
        bool known = false;
        for (int i = 0; i < 6; ++i)
            if (strcasecmp(word, kOdbPointWords[i]) == 0) {
                flags[i] = 1;
                known = true;
            }
        if (!known)
            file->report_error("Extraneous data on input line");
    }
    return file->read_record_name(token);
}

void OdbNetlistFile::Clear()
{
    optimize = staggered = 0;
    nets.Clear();
    points.Clear();
}

int OdbNetlistFile::Write(OdbRecordFile* file)
{
    file->printf("H optimize %c staggered %c\n", optimize ? 'y' : 'n', staggered ? 'y' : 'n');
    nets.Write(file);
    file->write_comment("");
    file->write_comment("Netlist points");
    file->write_comment("");
    OdbEach<OdbNetPoint> each(points);
    while (OdbNetPoint* point = each.Next())
        point->Write(file);
    return 1;
}

int OdbNetlistFile::Read(OdbRecordFile* file, OdbName* token)
{
    if (token->equals("H")) {
        char word[kOdbTokenMax + 1];
        while (odb_netlist_word(file, word, sizeof word)) {
            if (strcasecmp(word, "optimize") == 0)
                file->get_flag(&optimize, 'Y', 'N');
            else if (strcasecmp(word, "staggered") == 0)
                file->get_flag(&staggered, 'Y', 'N');
            else
                file->report_error("Invalid netlist file header record");
        }
        file->read_record_name(token);
    } else {
        file->report_error("Invalid netlist file header record");
    }
    if (token->is_char('$'))
        nets.Read(file, token);
    while (!token->empty()) {
        OdbNetPoint* point = new OdbNetPoint;
        if (!point) {
            file->report_error(msg_status_text(7));
            file->skip_line();
            file->read_record_name(token);
            continue;
        }
        points.Add(point);
        point->Read(file, token);
    }
    return 1;
}
