// DXF files: the reader on the input, then, when it made a model, the whole
// conversion (blocks re-based and placed, every entity converted) into a
// design reset before and after every input. The first byte chooses the
// options (fill closed polylines, square lines to polygons, explode line
// types, sectorize by angle, flash every block), the rest is the file.
#include <cstdint>
#include <cstdio>

#include "cadx/dxf_internal.h"
#include "frame/frame.h"
#include "fuzz_app.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    AppState* state = fuzz_app::state();
    fuzz_app::home();
    if (size < 1 || size > (1u << 24))
        return 0;
    const std::uint8_t options = data[0];
    app_job_reset(state);
    DxfModel* model = dxf_read_memory(state, reinterpret_cast<const char*>(data + 1),
                                      static_cast<std::uint32_t>(size - 1), "fuzz.dxf");
    if (model) {
        model->fill_closed = options & 1;
        model->square_to_poly = (options >> 1) & 1;
        model->explode_line_types = (options >> 2) & 1;
        model->sect_by_angle = (options >> 3) & 1;
        model->sect_angle = 10;
        model->sect_distance = 6350;
        model->circle_threshold = 254000;
        for (DxfBlock* b = model->blocks; b; b = b->next)
            b->mode = (options & 0x10) ? kDxfModeFlash : (options & 0x20) ? kDxfModePart : kDxfModeExplode;
        dxf_model_fit_scale(model);
        dxf_blocks_rebase(model);
        dxf_import_convert(model);
        dxf_model_free(model);
    }
    app_job_reset(state);
    return 0;
}
