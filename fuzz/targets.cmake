# The libFuzzer targets of this folder: "name seed-folder libraries...". The
# seed folder is the one of tests/data/ that seeds the target (scripts/fuzz
# keeps its own copy of this table); the inputs that once showed a fault are
# in tests/data/fuzz/NAME/. fuzz/ builds the targets, tests/ builds the same
# sources with a plain main that replays those inputs and the seeds.
set(KORVEL_FUZZ_TARGETS
  "fuzz_msgdb_text msgdb corelib"
  "fuzz_msgdb_compiled msgdb corelib"
  "fuzz_pe_text pe_text ZemPE ZemGeom"
  "fuzz_pque_text pque_text ZemPE ZemGeom"
  "fuzz_pattern pattern corelib"
  "fuzz_macro macro boardshop_core"
  "fuzz_design design boardshop_core"
  "fuzz_library library boardshop_core"
  "fuzz_defaults defaults boardshop_core"
  "fuzz_apt_line apt_line boardshop_core"
  "fuzz_nc_words nc_words boardshop_core"
  "fuzz_fill_pattern fill_pattern boardshop_core"
  "fuzz_font_efn font_efn boardshop_core"
  "fuzz_font_shp font_shp boardshop_core"
  "fuzz_font_shx font_shx boardshop_core"
  "fuzz_font_ttf font_ttf boardshop_core"
  "fuzz_odb_lines odb boardshop_core"
  "fuzz_odb_block odb boardshop_core"
  "fuzz_odb_features odb boardshop_core"
  "fuzz_pads pads boardshop_core"
  "fuzz_pads_font pads_font boardshop_core"
  "fuzz_accel accel boardshop_core"
  "fuzz_dxf dxf boardshop_core"
  "fuzz_hpgl hpgl boardshop_core"
  "fuzz_gencad gencad boardshop_core"
  "fuzz_mentor mentor boardshop_core"
  "fuzz_bmp bmp platform"
  "fuzz_raster_bmp raster_bmp boardshop_core"
  "fuzz_profile profile platform"
  "fuzz_aoi_ini aoi_ini boardshop_core"
  "fuzz_aoi_job aoi_job boardshop_core"
  "fuzz_aoi_flag aoi_flag boardshop_core"
  "fuzz_arl arl boardshop_core")
