// GenCAD files: the test pass, then every line parsed as a record of the
// section it stands in (the section starts and ends of the file switch it),
// with the units of each "UNITS" record applied so that measures convert with
// them, then the layer prefixes of every word; at last the whole import
// (pre-pass, main pass, pouring, finishing) into a design reset before and
// after it, and the same file through the command's entry (check, design
// kept aside, import, swap or restore).
#include <cstdint>
#include <cstdio>

#include "cadx/cadx.h"
#include "cadx/gencad_internal.h"
#include "frame/frame.h"
#include "fuzz_app.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    AppState* state = fuzz_app::state();
    fuzz_app::home();
    std::FILE* f = std::tmpfile();
    if (!f)
        return 0;
    if (size)
        std::fwrite(data, 1, size, f);
    std::rewind(f);
    gencad_units_reset();
    gencad_check_file(state, f);
    GencadReader* reader = gencad_reader_new(state, f);
    if (reader) {
        reader->quiet = 1;
        int section = kGcNoSection;
        GencadRecord record;
        while (gencad_next_line(reader)) {
            gencad_parse_record(reader, section, &record);
            if (record.kind == kGcKindStart)
                section = record.section_start;
            else if (record.kind == kGcKindEnd)
                section = kGcNoSection;
            else if (record.keyword == kGcUnits)
                gencad_units_apply(&record);
            for (int i = 0; i < reader->token_count; ++i) {
                std::int32_t number = 0;
                gencad_layer_prefix(reader->texts[i], &number);
            }
        }
        gencad_reader_free(reader);
    }
    std::rewind(f);
    app_job_reset(state);
    gencad_import(state, f);
    app_job_reset(state);
    std::fclose(f);
    // the command's whole entry: the file checked, the design kept aside and
    // brought back on failure
    const std::string path = fuzz_app::write_input("fuzz.cad", data, size);
    gencad_import_file(state, path.c_str());
    app_job_reset(state);
    gencad_units_reset();
    return 0;
}
