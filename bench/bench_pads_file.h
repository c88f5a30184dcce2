// A PADS ASCII board for the import benchmarks: small two-pin parts on a
// 20-mil grid, one signal per name, the first signals joining two parts each
// and, with a large part, the next joining one of its pins to a small part.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

struct BenchPadsBoard {
    int parts = 0;     // two-pin parts R1..
    int signals = 0;
    int big_pins = 0;  // pins of the one large part U1, 32 to a row 50 mil apart (0: none)
    std::function<std::string(int)> signal_name;
};

inline std::string bench_pads_file(const BenchPadsBoard& b)
{
    std::string out =
        "!PADS-POWERPCB-V3.0-MILS! DESIGN DATABASE ASCII FILE 1.0\n"
        "*PCB*        GENERAL PARAMETERS OF THE PCB DESIGN\nMAXIMUMLAYER 2\n"
        "*PARTDECAL*  ITEMS OF THE PART DECALS\nD I 0 0 0 2 1 0 0\nT0 0\nT100 0\nPAD 0 3\n-2 60 R 30\n-1 60 R\n"
        "0 60 R\n";
    char line[160];
    if (b.big_pins > 0) {
        std::snprintf(line, sizeof line, "B I 0 0 0 %d 1 0 0\n", b.big_pins);
        out += line;
        for (int k = 0; k < b.big_pins; ++k) {
            std::snprintf(line, sizeof line, "T%d %d\n", k % 32 * 50, k / 32 * 50);
            out += line;
        }
        out += "PAD 0 3\n-2 30 R 15\n-1 30 R\n0 30 R\n";
    }
    out += "*PARTTYPE*   ITEMS OF THE PART TYPES\nT D X Y 0 0 0\n";
    if (b.big_pins > 0)
        out += "TB B X Y 0 0 0\n";
    out += "*PART*       ITEMS OF THE PARTS\n";
    if (b.big_pins > 0)
        out += "U1 TB 6000 0 0 U N 0 0 0 0 0\n";
    for (int c = 0; c < b.parts; ++c) {
        std::snprintf(line, sizeof line, "R%d T %d %d 0 U N 0 0 0 0 0\n", c + 1, (c % 200) * 20, (c / 200) * 20);
        out += line;
    }
    // the large part's pins are met in a scattered order
    out += "*ROUTE*      ONE CONNECTION A NET\n";
    for (int n = 0; n < b.signals; ++n) {
        out += "*SIGNAL* " + b.signal_name(n) + " 0 0\n";
        const int p = 2 * n, q = 2 * n + 1;
        if (q < b.parts) {
            std::snprintf(line, sizeof line, "R%d.1 R%d.1\n%d %d 1 10 0\n%d %d 31 10 0\n", p + 1, q + 1,
                          (p % 200) * 20, (p / 200) * 20, (q % 200) * 20, (q / 200) * 20);
            out += line;
        } else if (const int k = n - b.parts / 2; k < b.big_pins) {
            const int pin = k * 389 % b.big_pins, r = k % b.parts;
            std::snprintf(line, sizeof line, "U1.%d R%d.2\n%d %d 1 10 0\n%d %d 31 10 0\n", pin + 1, r + 1,
                          6000 + pin % 32 * 50, pin / 32 * 50, (r % 200) * 20 + 100, (r / 200) * 20);
            out += line;
        }
    }
    return out +
           "*MISC*       MISCELLANEOUS PARAMETERS\nLAYER MILS\n{\nLAYER 1\n{\nLAYER_NAME Top\nLAYER_TYPE ROUTING\n}\n"
           "LAYER 2\n{\nLAYER_NAME Bottom\nLAYER_TYPE ROUTING\n}\n}\n*END*\n";
}
