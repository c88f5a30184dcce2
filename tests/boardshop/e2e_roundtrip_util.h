// Round trips through the exchange formats: the demo's saved design (what
// examples/demo.mac saves after its checks) exported in a format by the
// program, that file imported into a fresh design, and both designs
// compared: gerbv's pictures of each layer's RS-274-X export at 500 dpi
// over the board's area, and the components, placements and nets of the
// program's own reports. What a format cannot carry is named in its table,
// row by row, with the bound of what it may lose.
#pragma once

#include <string>
#include <vector>

namespace e2e_roundtrip {

// One layer of the saved design and its layer in the design read back.
struct RtLayerRow {
    const char* exported;  // the saved design's layer name
    const char* imported;  // its name in the imported design
    // Differing pixels left after eroding the difference by one pixel
    // (edges forgiven): 0 means the pictures agree; above 0 the format
    // loses that much, for the reason given.
    long bound;
    const char* reason;  // empty for a bound of 0
};

// What of the components and nets the format does not carry; an empty
// text means it carries that exactly.
struct RtPartsRule {
    const char* none;     // no component and no net comes back, for this reason
    const char* designators;  // components come back that were not exported, or go missing, for this reason
    const char* devices;  // device names differ, for this reason
    int steps;            // placements (centroid report, 0.0001 inch) may differ by this many steps
    const char* steps_reason;
};

struct RtFormat {
    const char* name;
    const char* file;           // the file (or archive) the export writes
    const char* export_macro;   // {file} stands for the file's name
    const char* import_macro;   // into an empty design
    std::vector<RtLayerRow> layers;
    RtPartsRule parts;
};

// True in a build with AddressSanitizer: the pictures are compared in the
// optimised build only.
bool rt_sanitized();

// Empty when the round trip can run, else why it is skipped (a sanitizer
// build, gerbv or ImageMagick missing).
std::string rt_skip_reason();

// The whole round trip of one format, its failures reported to GoogleTest.
void rt_check_format(const RtFormat& format);

}  // namespace e2e_roundtrip
