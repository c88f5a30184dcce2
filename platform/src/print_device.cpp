// Printers as page writers: the printer list, device modes and device names,
// printer and information DCs with their page size and resolution, device
// capabilities, and the document calls (StartDoc, StartPage, EndPage, EndDoc,
// AbortDoc) with the abort procedure. Each finished page is written as a PNG
// named after the job and page number into the print folder.
#include "plat/image.h"
#include "plat/print.h"

#include "gdi_internal.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <strings.h>

namespace plat::detail {

// Acts as a set of printers whose pages are bitmaps in memory. CreateDC merges the caller's device
// mode into the printer's defaults, works out the page geometry and gives the DC a bitmap of the
// printable area; a side table keeps the mode, abort procedure and font for that DC. StartDoc
// attaches a job, StartPage whitens the bitmap and EndPage saves it as a numbered PNG. EndDoc
// keeps the files, while AbortDoc or releasing the DC in mid-job deletes them. The printer list,
// default name, folder and last pages are shared by the whole process.
struct Printer {
    PrinterInfo info;
};

// Belongs to the DC from StartDoc until EndDoc, AbortDoc or the DC's release deletes it. A DC has
// at most one job, and files lists just the pages that were saved.
struct PrintJob {
    int id = 0;
    std::string name;
    std::string folder;
    bool page_open = false;
    int pages = 0;
    std::vector<std::string> files;
};

// What a printer DC needs beyond the general Dc record, found by data_of.
struct PrinterDcData {
    DEVMODE mode;
    ABORTPROC abort = nullptr;
    Font* font = nullptr;  // the DC's default font, sized for its resolution
};

namespace {

struct PaperSize {
    short code;
    int w, h;  // tenths of a millimetre, portrait
    const char* name;
};

// Sizes are inches times 254: Letter is 8.5 by 11 inches, giving 2159 by 2794. Ledger is Tabloid
// with the sides exchanged, so it is wider than high before any orientation is applied.
const PaperSize kPapers[] = {
    {DMPAPER_LETTER, 2159, 2794, "Letter"},   {DMPAPER_TABLOID, 2794, 4318, "Tabloid"},
    {DMPAPER_LEDGER, 4318, 2794, "Ledger"},   {DMPAPER_LEGAL, 2159, 3556, "Legal"},
    {DMPAPER_EXECUTIVE, 1842, 2667, "Executive"}, {DMPAPER_A3, 2970, 4200, "A3"},
    {DMPAPER_A4, 2100, 2970, "A4"},           {DMPAPER_A5, 1480, 2100, "A5"},
    {DMPAPER_B4, 2570, 3640, "B4 (JIS)"},     {DMPAPER_B5, 1820, 2570, "B5 (JIS)"},
    {DMPAPER_CSHEET, 4318, 5588, "C size sheet"}, {DMPAPER_DSHEET, 5588, 8636, "D size sheet"},
    {DMPAPER_ESHEET, 8636, 11176, "E size sheet"},
};

const char* bin_name(short bin)
{
    switch (bin) {
    case DMBIN_UPPER: return "Upper tray";
    case DMBIN_LOWER: return "Lower tray";
    case DMBIN_MIDDLE: return "Middle tray";
    case DMBIN_MANUAL: return "Manual feed";
    case DMBIN_ENVELOPE: return "Envelope";
    case DMBIN_ENVMANUAL: return "Envelope manual";
    case DMBIN_AUTO: return "Automatic";
    case DMBIN_TRACTOR: return "Tractor";
    case DMBIN_LARGECAPACITY: return "Large capacity";
    case DMBIN_CASSETTE: return "Cassette";
    case DMBIN_FORMSOURCE: return "Form source";
    default: return "Tray";
    }
}

// Null for a code not in the table; callers supply their own fallback.
const PaperSize* paper_of(short code)
{
    for (const PaperSize& p : kPapers)
        if (p.code == code) return &p;
    return nullptr;
}

constexpr double kMarginInch = 0.25;  // unprintable border on every side

// Starts with three printers, the first of them the default. The output folder comes from the
// environment when the variable is set and not empty, otherwise it is "print" under the current
// directory.
struct PrintState {
    std::vector<std::shared_ptr<Printer>> printers;
    std::string default_name;
    std::string folder;
    int next_job = 1;
    std::vector<std::string> last_pages;
    PrintState()
    {
        PrinterInfo colour;
        colour.name = "Page Printer";
        // Copied from the colour printer, so the two differ just in name and number of colours.
        PrinterInfo mono = colour;
        mono.name = "Mono Page Printer";
        mono.colours = 2;
        PrinterInfo plot;
        plot.name = "Page Plotter";
        plot.technology = DT_PLOTTER;
        plot.colours = 8;
        plot.bitblt = false;
        plot.dpi_x = plot.dpi_y = 100;
        plot.papers = {DMPAPER_LETTER, DMPAPER_TABLOID, DMPAPER_A4, DMPAPER_A3, DMPAPER_CSHEET, DMPAPER_DSHEET};
        plot.bins = {DMBIN_FORMSOURCE};
        for (const PrinterInfo& p : {colour, mono, plot}) printers.push_back(std::make_shared<Printer>(Printer{p}));
        default_name = colour.name;
        if (const char* env = std::getenv("KORVEL_PRINT_DIR"); env && *env) folder = env;
        else folder = "print";
    }
};

PrintState& ps()
{
    // Allocated once and not freed, so it is still there for code that runs while other statics
    // are being destroyed at exit.
    static PrintState* s = new PrintState;
    return *s;
}

std::shared_ptr<Printer> find_printer(const char* name)
{
    // A null or empty name means the default printer. Callers that need an explicit name test for
    // that before calling.
    if (!name || !*name) name = ps().default_name.c_str();
    for (const auto& p : ps().printers)
        if (strcasecmp(p->info.name.c_str(), name) == 0) return p;
    return nullptr;
}

void copy_name(char* dst, std::size_t size, const std::string& s)
{
    // Cuts the name to fit with its closing zero; size must be at least 1, or size - 1 wraps
    // round.
    std::size_t n = std::min(size - 1, s.size());
    std::memcpy(dst, s.data(), n);
    dst[n] = 0;
}

DEVMODE default_mode(const PrinterInfo& info)
{
    DEVMODE m;
    copy_name(m.dmDeviceName, CCHDEVICENAME, info.name);
    m.dmSize = WORD(sizeof(DEVMODE));
    // Marks which fields hold values. Paper width and length are left out, so the paper code
    // decides the size until a caller sets them.
    m.dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_DEFAULTSOURCE | DM_PRINTQUALITY | DM_YRESOLUTION | DM_COLOR |
                 DM_COPIES | DM_SCALE;
    m.dmOrientation = DMORIENT_PORTRAIT;
    m.dmPaperSize = info.default_paper;
    m.dmScale = 100;
    m.dmCopies = 1;
    m.dmDefaultSource = info.bins.empty() ? DMBIN_AUTO : info.bins.front();
    m.dmPrintQuality = short(info.dpi_x);
    m.dmYResolution = short(info.dpi_y);
    m.dmColor = info.colours == 2 ? DMCOLOR_MONOCHROME : DMCOLOR_COLOR;
    return m;
}

// Page geometry of a printer DC in device pixels.
struct PageGeometry {
    int dpi_x, dpi_y;
    int phys_w, phys_h;  // whole paper
    int off_x, off_y;    // printable area's offset
    int res_w, res_h;    // printable area
    double size_w_mm, size_h_mm;
};

// Works out the page from mode and printer, in device pixels. Letter at 300 dpi is 2159 / 254 *
// 300 = 2550 by 3300 pixels of paper; the border is 75 on each side, which leaves 2400 by 3150
// printable, or 203.2 by 266.7 mm.
PageGeometry geometry(const PrinterInfo& info, const DEVMODE& m)
{
    PageGeometry g;
    // Negative qualities are symbolic levels such as draft or high, not dots per inch, so they
    // fall back to the printer's own resolution.
    const bool quality = (m.dmFields & DM_PRINTQUALITY) && m.dmPrintQuality > 0;
    g.dpi_x = quality ? m.dmPrintQuality : info.dpi_x;
    // The vertical resolution comes from its own field first, then from the print quality, then
    // from the printer. A mode that marks just a quality of 600 gives 600 by 600.
    g.dpi_y = (m.dmFields & DM_YRESOLUTION) && m.dmYResolution > 0 ? m.dmYResolution : quality ? g.dpi_x : info.dpi_y;
    // Letter size, kept when the paper code is not in the table.
    int w = 2159, h = 2794;
    if (const PaperSize* p = paper_of((m.dmFields & DM_PAPERSIZE) ? m.dmPaperSize : info.default_paper)) {
        w = p->w;
        h = p->h;
    }
    if ((m.dmFields & DM_PAPERWIDTH) && m.dmPaperWidth > 0) w = m.dmPaperWidth;
    if ((m.dmFields & DM_PAPERLENGTH) && m.dmPaperLength > 0) h = m.dmPaperLength;
    // Comes after the explicit width and length, so those too are given for portrait and exchanged
    // for landscape.
    if ((m.dmFields & DM_ORIENTATION) && m.dmOrientation == DMORIENT_LANDSCAPE) std::swap(w, h);
    g.phys_w = int(std::lround(w / 254.0 * g.dpi_x));
    g.phys_h = int(std::lround(h / 254.0 * g.dpi_y));
    g.off_x = int(std::lround(kMarginInch * g.dpi_x));
    g.off_y = int(std::lround(kMarginInch * g.dpi_y));
    // Paper smaller than its two borders still gets one pixel, so the bitmap's size and the
    // division into millimetres keep a positive value.
    g.res_w = std::max(1, g.phys_w - 2 * g.off_x);
    g.res_h = std::max(1, g.phys_h - 2 * g.off_y);
    g.size_w_mm = g.res_w * 25.4 / g.dpi_x;
    g.size_h_mm = g.res_h * 25.4 / g.dpi_y;
    return g;
}

PrinterDcData* data_of(Dc* dc);

struct PrinterDcTable {
    std::vector<std::pair<Dc*, PrinterDcData>> rows;
};

PrinterDcTable& table()
{
    static PrinterDcTable* t = new PrinterDcTable;
    return *t;
}

// The pointer aims into a vector: creating or releasing another printer DC can move the rows, so
// fetch it again after calling out.
PrinterDcData* data_of(Dc* dc)
{
    for (auto& r : table().rows)
        if (r.first == dc) return &r.second;
    return nullptr;
}

void discard_pages(PrintJob* job)
{
    std::error_code ec;
    // Errors are ignored, so a file already gone does not stop the rest from being removed.
    for (const std::string& f : job->files) std::filesystem::remove(f, ec);
    job->files.clear();
}

void page_clear(Dc* dc)
{
    // Sets every pixel to white, the blank sheet.
    if (dc->page) std::fill(dc->page->px.begin(), dc->page->px.end(), 0xFFFFFFu);
}

}  // namespace

// Answers device capability queries for a printer DC; any other DC gets 0. The geometry is worked
// out from the stored mode on each call, so sizes and resolutions agree with each other.
int printer_caps(const Dc* dc, int index)
{
    Dc* d = const_cast<Dc*>(dc);
    PrinterDcData* data = data_of(d);
    if (!dc->printer || !data) return 0;
    const PrinterInfo& info = dc->printer->info;
    PageGeometry g = geometry(info, data->mode);
    switch (index) {
    case DRIVERVERSION: return 0x400;
    case TECHNOLOGY: return info.technology;
    case HORZRES: return g.res_w;
    case VERTRES: return g.res_h;
    // Physical size of the printable area, not of the paper: 203 for Letter at 300 dpi.
    case HORZSIZE: return int(std::lround(g.size_w_mm));
    case VERTSIZE: return int(std::lround(g.size_h_mm));
    case LOGPIXELSX: return g.dpi_x;
    case LOGPIXELSY: return g.dpi_y;
    case PHYSICALWIDTH: return g.phys_w;
    case PHYSICALHEIGHT: return g.phys_h;
    case PHYSICALOFFSETX: return g.off_x;
    case PHYSICALOFFSETY: return g.off_y;
    case BITSPIXEL: return info.colours == 2 ? 1 : 24;
    case PLANES: return 1;
    case NUMCOLORS: return info.colours;
    case NUMBRUSHES:
    case NUMPENS: return -1;
    // 0 tells the program that the device cannot take bitmaps, as with the plotter.
    case RASTERCAPS: return info.bitblt ? (RC_BITBLT | RC_BANDING | RC_SCALING) : 0;
    default: return 0;
    }
}

void printer_dc_release(Dc* dc)
{
    if (dc->job) {
        // A job still open ends like an abort: pages already saved are removed from disk.
        discard_pages(dc->job);
        delete dc->job;
        dc->job = nullptr;
    }
    auto& rows = table().rows;
    if (PrinterDcData* data = data_of(dc); data && data->font) {
        // The stock mark that protected the font while the DC lived is taken off before deleting.
        // This has to come before the rows are erased, because data points into them.
        data->font->stock = false;
        DeleteObject(obj_handle(data->font));
    }
    rows.erase(std::remove_if(rows.begin(), rows.end(), [dc](const auto& r) { return r.first == dc; }), rows.end());
    if (dc->page) {
        // Undoes CreateDC's steps: the protection goes first, then the DC's own reference, then
        // the bitmap.
        dc->page->stock = false;
        obj_unref(dc->page);
        DeleteObject(obj_handle(dc->page));
        dc->page = nullptr;
    }
    dc->printer.reset();
}

}  // namespace plat::detail

namespace plat {

using namespace detail;

HDC CreateDC(const char* driver, const char* device, const char* port, const DEVMODE* mode)
{
    (void)port;
    auto is_display = [](const char* s) { return s && strcasecmp(s, "DISPLAY") == 0; };
    if (is_display(driver) || is_display(device)) {
        Dc* d = dc_new(DcKind::Info);
        return dc_handle(d);
    }
    // An empty name must be refused here, because find_printer would take it to mean the default
    // printer.
    if (!device || !*device) return nullptr;
    std::shared_ptr<Printer> p = find_printer(device);
    if (!p) return nullptr;
    Dc* d = dc_new(DcKind::Printer);
    // The DC shares ownership of the printer, so removing or replacing that printer in the list
    // does not pull it from under an open DC.
    d->printer = p;
    PrinterDcData data;
    data.mode = default_mode(p->info);
    if (mode) {
        // Fields the caller marks override the printer's defaults.
        const DWORD f = mode->dmFields;
        if (f & DM_ORIENTATION) data.mode.dmOrientation = mode->dmOrientation;
        if (f & DM_PAPERSIZE) data.mode.dmPaperSize = mode->dmPaperSize;
        if (f & DM_PAPERWIDTH) {
            data.mode.dmPaperWidth = mode->dmPaperWidth;
            // default_mode does not mark this field and geometry() skips unmarked ones, so the bit
            // has to be set along with the value.
            data.mode.dmFields |= DM_PAPERWIDTH;
        }
        if (f & DM_PAPERLENGTH) {
            data.mode.dmPaperLength = mode->dmPaperLength;
            data.mode.dmFields |= DM_PAPERLENGTH;
        }
        if (f & DM_DEFAULTSOURCE) data.mode.dmDefaultSource = mode->dmDefaultSource;
        if ((f & DM_PRINTQUALITY) && mode->dmPrintQuality > 0) {
            data.mode.dmPrintQuality = mode->dmPrintQuality;
            // The quality sets both directions, since the default vertical resolution is already
            // marked and would otherwise stay. An explicit vertical value is applied afterwards
            // and wins: quality 600 with 300 vertical gives 600 by 300.
            data.mode.dmYResolution = mode->dmPrintQuality;
        }
        if ((f & DM_YRESOLUTION) && mode->dmYResolution > 0) data.mode.dmYResolution = mode->dmYResolution;
        if (f & DM_COPIES) data.mode.dmCopies = mode->dmCopies;
        if (f & DM_COLOR) data.mode.dmColor = mode->dmColor;
    }
    PageGeometry g = geometry(p->info, data.mode);
    // The default font: the system font's 16-pixel cell at 96 per inch, kept
    // at the same size on the page.
    LOGFONT lf;
    // At 300 dpi this is 16 * 300 / 96 = 50 pixels; at 100 dpi the division rounds down to 16.
    lf.lfHeight = 16 * g.dpi_y / 96;
    lf.lfWeight = FW_BOLD;
    std::strncpy(lf.lfFaceName, "DejaVu Sans", LF_FACESIZE - 1);
    data.font = font_of(ToObj(CreateFontIndirect(&lf)));
    if (data.font) {
        data.font->stock = true;  // lives as long as the DC
        // The new font gains its reference before the old one loses its own and is replaced in the
        // DC's state.
        obj_ref(data.font);
        obj_unref(d->st.font);
        d->st.font = data.font;
    }
    // Recorded before the page is made, the step that can fail, because printer_dc_release finds
    // the font through this row.
    table().rows.push_back({d, data});
    // The bitmap covers the printable area alone, so drawing at 0, 0 lands inside the border and
    // the saved PNG has no margins.
    d->page = bitmap_new(g.res_w, g.res_h, p->info.colours == 2 ? 1 : 24);
    if (!d->page) {
        dc_delete(d);
        return nullptr;
    }
    d->page->stock = true;  // the DC's own page; the caller cannot delete it
    obj_ref(d->page);
    page_clear(d);
    d->colour_device = p->info.colours != 2;
    return dc_handle(d);
}

void AddPrinter(const PrinterInfo& printer)
{
    if (printer.name.empty()) return;
    // A printer with the same name, ignoring case, is replaced, and the new one goes to the end of
    // the list.
    RemovePrinter(printer.name.c_str());
    ps().printers.push_back(std::make_shared<Printer>(Printer{printer}));
}

BOOL RemovePrinter(const char* name)
{
    auto& v = ps().printers;
    auto it = std::remove_if(v.begin(), v.end(), [name](const auto& p) {
        // A null name matches nothing, so the call then returns FALSE.
        return name && strcasecmp(p->info.name.c_str(), name) == 0;
    });
    if (it == v.end()) return FALSE;
    v.erase(it, v.end());
    return TRUE;
}

std::vector<std::string> PrinterNames()
{
    std::vector<std::string> names;
    for (const auto& p : ps().printers) names.push_back(p->info.name);
    return names;
}

BOOL SetDefaultPrinterName(const char* name)
{
    // An empty name is refused here; find_printer would answer it with the present default. The
    // printer's own spelling is what gets stored.
    auto p = name && *name ? find_printer(name) : nullptr;
    if (!p) return FALSE;
    ps().default_name = p->info.name;
    return TRUE;
}

std::string DefaultPrinterName()
{
    auto p = find_printer(nullptr);
    // Empty when the default printer has been removed from the list.
    return p ? p->info.name : std::string();
}

std::string PrinterDevicesEntry(const char* device)
{
    if (!device || !*device) return {};
    auto p = find_printer(device);
    if (!p) return {};
    std::string s = p->info.driver;
    // Gives the driver and then the ports, separated by commas: driver "drv" with ports "A" and
    // "B" becomes "drv,A,B".
    for (const std::string& port : p->info.ports) s += "," + port;
    return s;
}

// A null or empty device asks for the default printer. Outputs the caller does not want may be
// null, and on FALSE none of them is written.
BOOL GetPrinterSetup(const char* device, std::string* driver, std::string* name, std::string* port, DEVMODE* mode)
{
    auto p = find_printer(device);
    if (!p) return FALSE;
    if (driver) *driver = p->info.driver;
    if (name) *name = p->info.name;
    if (port) *port = p->info.ports.empty() ? std::string() : p->info.ports.front();
    if (mode) *mode = default_mode(p->info);
    return TRUE;
}

// Builds one block: the header, then three zero-terminated names, with offsets counted from the
// start of the block. With an 8-byte header and driver "ab", the driver is at 8 and the device at
// 11.
std::vector<BYTE> MakeDevNames(const char* driver, const char* device, const char* port)
{
    std::string names[3] = {driver ? driver : "", device ? device : "", port ? port : ""};
    std::vector<BYTE> block(sizeof(DEVNAMES));
    DEVNAMES dn;
    WORD at = WORD(sizeof(DEVNAMES));
    WORD* offsets[3] = {&dn.wDriverOffset, &dn.wDeviceOffset, &dn.wOutputOffset};
    for (int i = 0; i < 3; ++i) {
        *offsets[i] = at;
        block.insert(block.end(), names[i].begin(), names[i].end());
        block.push_back(0);
        at = WORD(block.size());
    }
    // The header goes in last, since its offsets are known only once the names before them have
    // been added.
    std::memcpy(block.data(), &dn, sizeof dn);
    return block;
}

// With a null output just the number of entries is returned, so a caller can ask first and then
// allocate. The buffer must hold that many entries: a WORD for codes, a POINT for sizes, 64 bytes
// for a paper name and 24 for a bin name.
int DeviceCapabilities(const char* device, const char* port, WORD capability, char* output, const DEVMODE* mode)
{
    (void)port;
    (void)mode;
    auto p = find_printer(device);
    if (!p || !device || !*device) return -1;
    const PrinterInfo& info = p->info;
    switch (capability) {
    case DC_PAPERS:
        if (output)
            for (std::size_t i = 0; i < info.papers.size(); ++i)
                std::memcpy(output + i * sizeof(WORD), &info.papers[i], sizeof(WORD));
        return int(info.papers.size());
    case DC_BINS:
        if (output)
            for (std::size_t i = 0; i < info.bins.size(); ++i)
                std::memcpy(output + i * sizeof(WORD), &info.bins[i], sizeof(WORD));
        return int(info.bins.size());
    case DC_PAPERSIZE:
        if (output)
            for (std::size_t i = 0; i < info.papers.size(); ++i) {
                const PaperSize* ps_ = paper_of(info.papers[i]);
                // A code without a known size gives 0 by 0 rather than being left out, so entry i
                // matches entry i of DC_PAPERS.
                POINT pt{ps_ ? ps_->w : 0, ps_ ? ps_->h : 0};
                std::memcpy(output + i * sizeof(POINT), &pt, sizeof pt);
            }
        return int(info.papers.size());
    case DC_PAPERNAMES:
        if (output)
            for (std::size_t i = 0; i < info.papers.size(); ++i) {
                const PaperSize* ps_ = paper_of(info.papers[i]);
                // The slot is cleared whole, so no old bytes follow a short name.
                std::memset(output + i * 64, 0, 64);
                copy_name(output + i * 64, 64, ps_ ? ps_->name : "");
            }
        return int(info.papers.size());
    case DC_BINNAMES:
        if (output)
            for (std::size_t i = 0; i < info.bins.size(); ++i) {
                std::memset(output + i * 24, 0, 24);
                copy_name(output + i * 24, 24, bin_name(info.bins[i]));
            }
        return int(info.bins.size());
    default: return -1;
    }
}

// Null or empty goes back to "print".
void SetPrintOutputFolder(const char* folder) { ps().folder = folder && *folder ? folder : "print"; }
std::string GetPrintOutputFolder() { return ps().folder; }
std::vector<std::string> LastPrintedPages() { return ps().last_pages; }

int StartDoc(HDC hdc, const DOCINFO* doc)
{
    Dc* d = dc_of(hdc);
    // Refuses a DC that is not a printer or that already has a job, since a second one would
    // replace the first without freeing it.
    if (!d || d->kind != DcKind::Printer || d->job) return SP_ERROR;
    // An output named in the document is taken as a folder and comes before the general setting.
    std::string folder = doc && doc->lpszOutput && *doc->lpszOutput ? doc->lpszOutput : ps().folder;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // The outcome is judged here rather than by the creation's error, so a folder that already
    // exists is fine.
    if (!std::filesystem::is_directory(folder, ec)) return SP_ERROR;
    auto* job = new PrintJob;
    // Numbers run on for the whole process, so two jobs in one run do not write to the same file
    // name.
    job->id = ps().next_job++;
    job->name = doc && doc->lpszDocName ? doc->lpszDocName : "";
    job->folder = folder;
    d->job = job;
    ps().last_pages.clear();
    return job->id;
}

int StartPage(HDC hdc)
{
    Dc* d = dc_of(hdc);
    if (!d || !d->job || d->job->page_open) return SP_ERROR;
    d->job->page_open = true;
    // The bitmap is reused for all pages, so what the last page drew must be wiped here.
    page_clear(d);
    return 1;
}

int EndPage(HDC hdc)
{
    Dc* d = dc_of(hdc);
    if (!d || !d->job || !d->job->page_open) return SP_ERROR;
    PrintJob* job = d->job;
    // Closed before the abort procedure runs: if that calls EndPage it is refused, and if it calls
    // EndDoc the job ends without coming back here.
    job->page_open = false;
    PrinterDcData* data = data_of(d);
    if (data && data->abort) {
        const BOOL go_on = data->abort(hdc, 0);
        // The procedure may have ended the job or deleted the DC itself.
        if (dc_of(hdc) != d || d->job != job) return go_on ? SP_ERROR : SP_APPABORT;
        if (!go_on) {
            AbortDoc(hdc);
            return SP_APPABORT;
        }
    }
    // Counted after the abort check, so page numbers start at 1. Page 2 of job 3 is saved as
    // job0003-page002.png.
    ++job->pages;
    char name[64];
    std::snprintf(name, sizeof name, "job%04d-page%03d.png", job->id, job->pages);
    std::string path = (std::filesystem::path(job->folder) / name).string();
    if (!SaveBitmapPNG(reinterpret_cast<HBITMAP>(d->page), path.c_str())) {
        // A page that cannot be saved ends the whole job and removes the pages saved before it.
        AbortDoc(hdc);
        return SP_OUTOFDISK;
    }
    job->files.push_back(path);
    // Updated after each page, so the list can be read while the job is still running.
    ps().last_pages = job->files;
    return 1;
}

int EndDoc(HDC hdc)
{
    Dc* d = dc_of(hdc);
    if (!d || !d->job) return SP_ERROR;
    if (d->job->page_open) {
        // A page left open is finished first. If that fails the job may already be gone, so its
        // result is returned without touching the job again.
        int r = EndPage(hdc);
        if (r <= 0) return r;
    }
    ps().last_pages = d->job->files;
    delete d->job;
    d->job = nullptr;
    return 1;
}

// Ends the job and deletes the pages it has saved, so LastPrintedPages is empty afterwards.
int AbortDoc(HDC hdc)
{
    Dc* d = dc_of(hdc);
    if (!d || !d->job) return SP_ERROR;
    discard_pages(d->job);
    ps().last_pages.clear();
    delete d->job;
    d->job = nullptr;
    return 1;
}

// Stores the procedure that EndPage asks before saving a page; null means nobody is asked. It
// belongs to the DC rather than the job, so it stays for later documents.
int SetAbortProc(HDC hdc, ABORTPROC proc)
{
    Dc* d = dc_of(hdc);
    PrinterDcData* data = d ? data_of(d) : nullptr;
    if (!data) return SP_ERROR;
    data->abort = proc;
    return 1;
}

int Escape(HDC hdc, int escape, int in_size, const void* in, void* out)
{
    (void)in_size;
    (void)out;
    // Other escapes return 0, which means not supported.
    if (escape != SETABORTPROC) return 0;
    ABORTPROC proc = nullptr;
    // The in argument is the procedure's address itself, not a pointer to a variable holding it.
    if (in) proc = reinterpret_cast<ABORTPROC>(const_cast<void*>(in));
    return SetAbortProc(hdc, proc);
}

}  // namespace plat
