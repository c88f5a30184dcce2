// Small operations of the ACCEL exchange that the other CAD importers and
// exporters use as well.
#include <cstdio>

#include "cadx/cadx.h"
#include "design/footprint.h"
#include "model/model.h"
#include "model/records.h"

double accel_str_to_double(const char* text)
{
    double value = 0.0;
    if (!text || std::sscanf(text, "%lf", &value) != 1)
        return 0.0;
    return value;
}

char* accel_indent(char* buffer, char ch, int n)
{
    int i = 0;
    for (; i < n; ++i)
        buffer[i] = ' ';
    buffer[i] = ch;
    buffer[i + 1] = '\0';
    return buffer;
}

double accel_rad_to_deg(double x) { return x * 180.0 * 0.3183098861837907; }

void tango_clear_pin_nets(LibList* parts)
{
    if (!parts)
        return;
    for (FootprintDef* part = parts->first; part; part = part->next) {
        if (!part->pins)
            continue;
        for (CompPin* pin = static_cast<CompPin*>(part->pins->first); pin; pin = pin->next)
            if (pin->net)
                pin->net = nullptr;
    }
}
