// The inspection machine's camtek.ini: the bytes are the file in the program
// folder. Every single key, table and runtime parameter is read, and a small
// scan area is tiled with the frame sizes and overlaps the file gives.
#include "fuzz_app.h"

#include "inspect/aoi_ini.h"
#include "inspect/aoi_layer.h"
#include "inspect/aoi_records.h"
#include "inspect/aoi_tile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz_app::home();
    fuzz_app::write_input("camtek.ini", data, size);
    plat::test_begin();  // message boxes answer by default
    char text[kAoiText];
    aoi_ini_frame_width();
    aoi_ini_frame_height();
    aoi_ini_overlap_x_min();
    aoi_ini_overlap_y_min();
    aoi_ini_table_width();
    aoi_ini_table_height();
    aoi_ini_file_convention(text);
    aoi_ini_station(text);
    aoi_ini_version(text);
    aoi_ini_server_port(text);
    ListHead list{};
    aoi_ini_server_ips(&list);
    aoi_texts_clear(&list);
    for (int type = 0; type < 2; ++type) {
        aoi_resolution_table(&list, type);
        aoi_pairs_clear(&list);
    }
    aoi_magnification_table(&list);
    aoi_pairs_clear(&list);
    aoi_calibration_table(&list);
    aoi_pairs_clear(&list);
    for (int keep = 0; keep < 2; ++keep) {
        aoi_ini_params(&list, keep);
        aoi_params_clear(&list);
    }
    AoiLayer* layer = aoi_layer_new();
    layer->resolution = 3;
    layer->rotation = 1;
    aoi_layer_mag_text(layer, text);
    AoiScanArea* area = aoi_area_new();
    area->rect = Box{0, 1000 * 12700, 3000 * 12700, 0};
    aoi_scan_area_set_origin(layer, area, 0, 1000 * 12700, 3000 * 12700, 0);
    aoi_scan_area_tile(layer, area);
    aoi_area_free(area);
    aoi_layer_free(layer);
    return 0;
}
