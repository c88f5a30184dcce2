// The export format the Gerber tests write in.
#pragma once

#include "model/model.h"
#include "photoplot/photoplot.h"

namespace gbr_test {

// RS-274-X, inches, 2.3 digits, leading zeros left out, absolute, "*" ending
// a block, CR LF line ends; coordinates modal or not and the header comments
// as asked; then the writer and the polarity state of a new export.
inline void rs274x_format(Settings* s, int modal, int header_comments)
{
    OutputFormats& f = s->formats;
    f.unit[0] = 0;
    f.zero[0] = 0;
    f.mode[0] = 0;
    f.type[0] = 1;
    f.integer_digits[0] = 2;
    f.decimal_digits[0] = 3;
    s->export_eob[0] = '*';
    s->export_cr = 1;
    s->export_modal[0] = modal;
    s->export_hdr_comments = header_comments;
    gbr_writer_export_reset();
    g_gbr_polarity = 0;
}

}  // namespace gbr_test
