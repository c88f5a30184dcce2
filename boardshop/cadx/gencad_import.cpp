// GenCAD import: the test that a file is GenCAD.
#include <cstdio>

#include "cadx/accel_internal.h"
#include "cadx/gencad_internal.h"
#include "frame/frame.h"

namespace {

// The test reads no further than this line number (255 lines).
constexpr std::int32_t kGciCheckLines = 256;

}  // namespace

// The first 255 lines must hold two section starts and no record that fails
// to parse in its section. A file that ends within them is taken as well
// when it passes: a short GenCAD file is as valid as a long one.
int gencad_check_file(AppState* app, std::FILE* file)
{
    GencadReader* reader = gencad_reader_new(app, file);
    if (!reader) {
        accel_message(kGcImportModule, 44, 1);
        std::rewind(file);
        return 1;
    }
    reader->quiet = 1;
    int sections = 0, error = 0;
    GencadRecord record;
    while (!error && reader->line_number < kGciCheckLines && gencad_read_line(reader)) {
        if (reader->token_count == 0)
            continue;
        const int section = gencad_section_code(reader->texts[0]);
        if (section == kGcNoSection)
            continue;
        ++sections;
        while (reader->line_number < kGciCheckLines && gencad_read_line(reader)) {
            if (reader->token_count && gencad_section_end_code(reader->texts[0]) != kGcNoSection)
                break;
            if (gencad_parse_record(reader, section, &record)) {
                error = 1;
                break;
            }
        }
    }
    gencad_reader_free(reader);
    std::rewind(file);
    return !error && sections >= 2;
}
