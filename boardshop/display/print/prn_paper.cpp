// The paper of the printer set-up: the table of the Windows paper sizes, the
// paper and printable area as the print dialog shows them, and that text in
// inches to the quarter or in millimetres.
#include "display/print/prn.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <strings.h>
#include <vector>

#include "frame/frame.h"
#include "plat/font.h"
#include "plat/gdi.h"
#include "plat/print.h"

namespace {

// Answers which sheet the chosen printer will use. prn_paper_info copies the set-up's device mode,
// lays the orientation, paper and bin overrides over it, checks paper and bin against the driver's
// lists, looks the size up in the table and then lets the printer itself replace the printable
// area. prn_paper_text turns that result into one line of text. Lengths are tenths of a
// millimetre; the unit only picks how they are shown. The query has a side effect: checked paper
// and bin overrides go back into the shared set-up.
constexpr std::int32_t kPaperIn = 1, kPaperMm = 2;
// The unprintable margin the table's sizes lose on each page, tenths of a
// millimetre.
constexpr std::int32_t kPaperMargin = 127;
// A driver's paper or bin list longer than this is taken as damage.
constexpr int kPaperListMax = 1000;

// Row order is the rule here: a Windows paper code is its row index plus one, so Letter (1) is row
// 0 and A4 (9) is row 8. The two reserved rows hold the places of codes 48 and 49; taking them out
// would shift the sizes after them.
const PaperSize kPaperTable[kPaperSizes] = {
    {"Letter, 8 1/2 x 11 in.", 2159, 2794, kPaperIn},
    {"Letter Small, 8 1/2 x 11 in.", 2159, 2794, kPaperIn},
    {"Tabloid, 11 x 17 in.", 2794, 4318, kPaperIn},
    {"Ledger, 17 x 11 in.", 4318, 2794, kPaperIn},
    {"Legal, 8 1/2 x 14 in.", 2159, 3556, kPaperIn},
    {"Statement, 5 1/2 x 8 1/2 in.", 1397, 2159, kPaperIn},
    {"Executive, 7 1/4 x 10 1/2 in.", 1842, 2667, kPaperIn},
    {"A3, 297 x 420 mm", 2970, 4200, kPaperMm},
    {"A4, 210 x 297 mm", 2100, 2970, kPaperMm},
    {"A4 Small, 210 x 297 mm", 2100, 2970, kPaperMm},
    {"A5, 148 x 210 mm", 1480, 2100, kPaperMm},
    {"B4, 250 x 354 mm", 2500, 3540, kPaperMm},
    {"B5, 182 x 257 mm", 1820, 2570, kPaperMm},
    {"Folio, 8 1/2 x 13 in.", 2159, 3302, kPaperIn},
    {"Quarto, 215 x 275 mm", 2150, 2750, kPaperMm},
    {"10 x 14 in.", 2540, 3556, kPaperIn},
    {"11 x 17 in.", 2794, 4318, kPaperIn},
    {"Note, 8 1/2 x 11 in.", 2159, 2794, kPaperIn},
    {"Envelope #9, 3 7/8 x 8 7/8 in.", 984, 2254, kPaperIn},
    {"Envelope #10, 4 1/8 x 9 1/2 in.", 1048, 2413, kPaperIn},
    {"Envelope #11, 4 1/2 x 10 3/8 in.", 1143, 2635, kPaperIn},
    {"Envelope #12, 4 3/4 x 11 in.", 1206, 2794, kPaperIn},
    {"Envelope #14, 5 x 11 1/2 in.", 1270, 2921, kPaperIn},
    {"C size sheet 17 x 22 in.", 4318, 5588, kPaperIn},
    {"D size sheet 22 x 34 in.", 5588, 8636, kPaperIn},
    {"E size sheet 34 x 44 in.", 8636, 11176, kPaperIn},
    {"Envelope DL, 110 x 220 mm", 1100, 2200, kPaperMm},
    {"Envelope C5, 162 x 229 mm", 1620, 2290, kPaperMm},
    {"Envelope C3, 324 x 458 mm", 3240, 4580, kPaperMm},
    {"Envelope C4, 229 x 324 mm", 2290, 3240, kPaperMm},
    {"Envelope C6, 114 x 162 mm", 1140, 1620, kPaperMm},
    {"Envelope C65, 114 x 229 mm", 1140, 2290, kPaperMm},
    {"Envelope B4, 250 x 353 mm", 2500, 3530, kPaperMm},
    {"Envelope B5, 176 x 250 mm", 1760, 2500, kPaperMm},
    {"Envelope B6, 176 x 125 mm", 1760, 1250, kPaperMm},
    {"Envelope, 110 x 230 mm", 1100, 2300, kPaperMm},
    {"Envelope Monarch, 3 7/8 x 7 1/2 in.", 984, 1905, kPaperIn},
    {"6 3/4 Envelope, 3 5/8 x 6 1/2 in.", 921, 1651, kPaperIn},
    {"US Std Fanfold, 14 7/8 x 11 in.", 3778, 2794, kPaperIn},
    {"German Std Fanfold, 8 1/2 x 12 in.", 2159, 3048, kPaperIn},
    {"German Legal Fanfold, 8 1/2 x 13 in.", 2159, 3302, kPaperIn},
    {"B4 (ISO), 250 x 353 mm", 2500, 3530, kPaperMm},
    {"Japanese Postcard, 100 x 148 mm", 1000, 1480, kPaperMm},
    {"9 x 11 in.", 2286, 2794, kPaperIn},
    {"10 x 11 in.", 2540, 2794, kPaperIn},
    {"15 x 11 in.", 3810, 2794, kPaperIn},
    {"Envelope Invite, 220 x 220 mm", 2200, 2200, kPaperMm},
    {"RESERVED--DO NOT USE", 0, 0, kPaperIn},
    {"RESERVED--DO NOT USE", 0, 0, kPaperIn},
    {"Letter Extra, 9 1/2 x 12 in.", 2413, 3048, kPaperIn},
    {"Legal Extra, 9 1/2 x 15 in.", 2413, 3810, kPaperIn},
    {"Tabloid Extra, 11.69 x 18 in.", 2969, 4572, kPaperIn},
    {"A4 Extra, 9.27 x 12.69 in.", 2355, 3223, kPaperIn},
    {"Letter Transverse, 8 1/2 x 11 in.", 2159, 2794, kPaperIn},
    {"A4 Transverse, 210 x 297 mm", 2100, 2970, kPaperMm},
    {"Letter Extra Transverse, 9 1/2 x 12 in.", 2413, 3048, kPaperIn},
    {"SuperA/A4, 227 x 356 mm", 2270, 3560, kPaperMm},
    {"SuperB/A3, 305 x 487 mm", 3050, 4870, kPaperMm},
    {"Letter Plus, 8 1/2 x 12.69 in.", 2159, 3223, kPaperIn},
    {"A4 Plus, 210 x 330 mm", 2100, 3300, kPaperMm},
    {"A5 Transverse, 148 x 210 mm", 1480, 2100, kPaperMm},
    {"B5 (JIS) Transverse, 182 x 257 mm", 1820, 2570, kPaperMm},
    {"A3 Extra, 322 x 445 mm", 3220, 4450, kPaperMm},
    {"A5 Extra, 174 x 235 mm", 1740, 2350, kPaperMm},
    {"B5 (ISO) Extra, 201 x 276 mm", 2010, 2760, kPaperMm},
    {"A2, 420 x 594 mm", 4200, 5940, kPaperMm},
    {"A3 Transverse, 297 x 420 mm", 2970, 4200, kPaperMm},
    {"A3 Extra Transverse 322 x 445 mm", 3220, 4450, kPaperMm},
};

// 1 when `value` is among the driver's list for `capability` (papers or bins);
// a list the driver cannot give, or longer than kPaperListMax, lists nothing.
int paper_listed(const PrinterSetup* rec, const plat::DEVMODE* dm, plat::WORD capability, short value)
{
    int n = plat::DeviceCapabilities(rec->device, rec->port, capability, nullptr, dm);
    // The count is tested before it sizes the vector, as DeviceCapabilities reports failure as -1,
    // which would turn into a huge std::size_t.
    if (n <= 0 || n > kPaperListMax)
        return 0;
    std::vector<short> list(std::size_t(n), 0);
    plat::DeviceCapabilities(rec->device, rec->port, capability, reinterpret_cast<char*>(list.data()), dm);
    for (short v : list)
        if (v == value)
            return 1;
    return 0;
}

// Tenths of a millimetre in whole inches and quarters: a remainder from 1/8,
// 3/8 or 5/8 shows as 1/4, 1/2 or 3/4, from 7/8 as the next whole inch.
void paper_inches(std::int32_t tenths_mm, char* out, int size)
{
    // An inch is 254 tenths of a millimetre. Letter less its margin, 2032 x 2667, gives 8 and
    // 10.5, shown as 8 and 10 1/2; 2255 gives 8.878, whose remainder passes 0.875, so it shows as
    // 9.
    const double inches = tenths_mm / 254.0;
    long whole = long(inches);
    const double rest = inches - double(whole);
    const char* quarter = "";
    if (rest >= 0.875)
        ++whole;
    else if (rest >= 0.625)
        quarter = " 3/4";
    else if (rest >= 0.375)
        quarter = " 1/2";
    else if (rest >= 0.125)
        quarter = " 1/4";
    std::snprintf(out, std::size_t(size), "%ld%s", whole, quarter);
}

}  // namespace

// Codes count from 1, so 0, negatives and codes past the table give null. The result points into
// the constant table and is not to be freed.
const PaperSize* prn_paper_size(int dmpaper)
{
    return dmpaper >= 1 && dmpaper <= kPaperSizes ? &kPaperTable[dmpaper - 1] : nullptr;
}

void prn_paper_info(PaperInfo* out)
{
    if (!out)
        return;
    std::memset(out, 0, sizeof *out);
    // These ones stand where nothing better is found. With neither a device mode nor a context the
    // printable area stays 1 x 1, and the last two tests make the paper 128 x 128.
    out->paper_height = out->paper_width = 1;
    out->printable_height = out->printable_width = 1;
    out->header_height = 1;
    out->unit = kPaperIn;
    PrinterSetup* rec = prn_setup();
    plat::DEVMODE dm;
    int have_mode = 0;
    if (rec->mode && rec->mode_size > 0) {
        // The smaller size bounds the copy, so a short mode is not read past its end and a long
        // one does not overrun dm.
        std::size_t n = std::size_t(rec->mode_size) < sizeof dm ? std::size_t(rec->mode_size) : sizeof dm;
        std::memcpy(static_cast<void*>(&dm), rec->mode, n);
        have_mode = 1;
    }
    {
        // An override replaces the device mode's own value, and its bit in dmFields tells the
        // driver that the member counts.
        if (prn_orientation() != kPrinterNoMode) {
            dm.dmOrientation = short(prn_orientation());
            dm.dmFields |= plat::DM_ORIENTATION;
        }
        if (prn_paper_size_override() != kPrinterNoMode) {
            dm.dmPaperSize = short(prn_paper_size_override());
            dm.dmFields |= plat::DM_PAPERSIZE;
        }
        if (prn_paper_bin() != kPrinterNoMode) {
            dm.dmDefaultSource = short(prn_paper_bin());
            dm.dmFields |= plat::DM_DEFAULTSOURCE;
        }
        have_mode = have_mode || dm.dmFields != 0;
    }
    char validate[16] = {};
    // On is the default handed to ini_read; a value other than On, in whatever letter case, turns
    // the check off.
    ini_read("Plotter", "ValidatePaperSize", "On", validate, sizeof validate);
    if (have_mode && !strcasecmp(validate, "On")) {
        if (!paper_listed(rec, &dm, plat::DC_BINS, dm.dmDefaultSource))
            dm.dmDefaultSource = 0;
        // Size 0 passes unchecked; another size that the driver does not list becomes Letter, so
        // A3 (8) on a printer without it turns into 1.
        if (dm.dmPaperSize != 0 && !paper_listed(rec, &dm, plat::DC_PAPERS, dm.dmPaperSize))
            dm.dmPaperSize = plat::DMPAPER_LETTER;
        // The checked values stay in the set-up for the next device context.
        if (prn_paper_size_override() != kPrinterNoMode)
            prn_paper_size_set(dm.dmPaperSize);
        // Only an override that was set is written back; without one the corrected value stays in
        // this local device mode.
        if (prn_paper_bin() != kPrinterNoMode)
            prn_paper_bin_set(dm.dmDefaultSource);
    }
    if (have_mode) {
        if (const PaperSize* paper = prn_paper_size(dm.dmPaperSize)) {
            str_copy_n(out->name, paper->name, sizeof out->name);
            out->paper_width = paper->width;
            out->paper_height = paper->height;
            out->unit = paper->unit;
            out->printable_width = paper->width - kPaperMargin;
            out->printable_height = paper->height - kPaperMargin;
        }
    }
    // An information context answers questions about the device without output to it. When none
    // can be made, the table's figures above stand.
    plat::HDC ic = plat::CreateIC(rec->driver, rec->device, rec->port, have_mode ? &dm : nullptr);
    if (ic) {
        out->printable_width = plat::GetDeviceCaps(ic, plat::HORZSIZE) * 10;
        out->printable_height = plat::GetDeviceCaps(ic, plat::VERTSIZE) * 10;
        plat::TEXTMETRIC tm;
        // VERTRES divides below, so a device that reports 0 rows keeps the header height of 1.
        const int vres = plat::GetDeviceCaps(ic, plat::VERTRES);
        if (plat::GetTextMetrics(ic, &tm) && vres > 0) {
            const double line = double(tm.tmHeight + tm.tmExternalLeading);
            // Pixels become tenths of a millimetre through the page height: a 50 pixel line on
            // 3300 rows over 279 mm is 10 * 50 * 279 / 3300 = 42.3, rounded to 42.
            out->header_height =
                std::int32_t(std::lround(10.0 * line * plat::GetDeviceCaps(ic, plat::VERTSIZE) / vres));
        }
        plat::DeleteDC(ic);
    }
    // A printable area wider than it is high is read as landscape, and the paper's sides change
    // places: Letter's 2159 x 2794 becomes 2794 x 2159. This has to come before the two tests
    // below, which compare side with side.
    if (out->printable_width > out->printable_height) {
        std::int32_t t = out->paper_width;
        out->paper_width = out->paper_height;
        out->paper_height = t;
    }
    // Paper no wider than its printable area cannot be the sheet in use, so the table's name is
    // dropped and the width worked out from the device: a printable 2800 gives 2927.
    if (out->paper_width <= out->printable_width) {
        out->name[0] = 0;
        out->unit = kPaperIn;
        out->paper_width = out->printable_width + kPaperMargin;
    }
    if (out->paper_height <= out->printable_height) {
        out->name[0] = 0;
        out->unit = kPaperIn;
        out->paper_height = out->printable_height + kPaperMargin;
    }
}

char* prn_paper_text(const PaperInfo* info, char* out, int size)
{
    // A null buffer comes back as it is, and a null info gives an empty string.
    if (!out || size <= 0)
        return out;
    out[0] = 0;
    if (!info)
        return out;
    char w[32], h[32];
    // A4 sized from the table alone reads "A4, 210 x 297 mm [197.3 x 284.3]", from 1973 x 2843.
    if (info->unit == kPaperMm) {
        std::snprintf(w, sizeof w, "%0.1lf", info->printable_width * 0.1);
        std::snprintf(h, sizeof h, "%0.1lf", info->printable_height * 0.1);
    } else {
        paper_inches(info->printable_width, w, sizeof w);
        paper_inches(info->printable_height, h, sizeof h);
    }
    std::snprintf(out, std::size_t(size), "%s [%s x %s]", info->name, w, h);
    return out;
}
