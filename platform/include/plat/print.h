// Printing: printers are page writers. Each printer has a name, driver and
// ports, a resolution, a technology (raster printer or plotter), a colour
// count and its paper sizes and bins; a printer DC draws a page of the
// printable size, and every finished page is written as a PNG into the print
// folder (SetPrintOutputFolder, or the folder a DOCINFO names as its output).
// The device mode and device names are plain records the caller may keep as
// bytes; their layout does not change between runs.
#pragma once

#include "plat/types.h"

#include <string>
#include <vector>

namespace plat {

constexpr int CCHDEVICENAME = 32;
constexpr int CCHFORMNAME = 32;

struct DEVMODE {
    char dmDeviceName[CCHDEVICENAME] = {};
    WORD dmSpecVersion = 0x0401;
    WORD dmDriverVersion = 1;
    WORD dmSize = 0;
    WORD dmDriverExtra = 0;
    DWORD dmFields = 0;
    short dmOrientation = 0;
    short dmPaperSize = 0;
    short dmPaperLength = 0;  // tenths of a millimetre
    short dmPaperWidth = 0;
    short dmScale = 0;
    short dmCopies = 0;
    short dmDefaultSource = 0;
    short dmPrintQuality = 0;  // > 0: dots per inch across
    short dmColor = 0;
    short dmDuplex = 0;
    short dmYResolution = 0;
    short dmTTOption = 0;
    short dmCollate = 0;
    char dmFormName[CCHFORMNAME] = {};
    WORD dmLogPixels = 0;
    DWORD dmBitsPerPel = 0;
    DWORD dmPelsWidth = 0;
    DWORD dmPelsHeight = 0;
    DWORD dmDisplayFlags = 0;
    DWORD dmDisplayFrequency = 0;
};

// Offsets in characters from the start of the block to the three names.
struct DEVNAMES {
    WORD wDriverOffset = 0;
    WORD wDeviceOffset = 0;
    WORD wOutputOffset = 0;
    WORD wDefault = 0;
};

struct DOCINFO {
    int cbSize = sizeof(DOCINFO);
    const char* lpszDocName = nullptr;
    const char* lpszOutput = nullptr;  // a folder for this document's pages
    const char* lpszDatatype = nullptr;
    DWORD fwType = 0;
};

using ABORTPROC = BOOL (*)(HDC hdc, int error);

constexpr DWORD DM_ORIENTATION = 0x00000001;
constexpr DWORD DM_PAPERSIZE = 0x00000002;
constexpr DWORD DM_PAPERLENGTH = 0x00000004;
constexpr DWORD DM_PAPERWIDTH = 0x00000008;
constexpr DWORD DM_SCALE = 0x00000010;
constexpr DWORD DM_COPIES = 0x00000100;
constexpr DWORD DM_DEFAULTSOURCE = 0x00000200;
constexpr DWORD DM_PRINTQUALITY = 0x00000400;
constexpr DWORD DM_COLOR = 0x00000800;
constexpr DWORD DM_DUPLEX = 0x00001000;
constexpr DWORD DM_YRESOLUTION = 0x00002000;
constexpr DWORD DM_TTOPTION = 0x00004000;
constexpr DWORD DM_COLLATE = 0x00008000;
constexpr DWORD DM_FORMNAME = 0x00010000;

constexpr short DMORIENT_PORTRAIT = 1;
constexpr short DMORIENT_LANDSCAPE = 2;
constexpr short DMCOLOR_MONOCHROME = 1;
constexpr short DMCOLOR_COLOR = 2;
constexpr short DMRES_DRAFT = -1;
constexpr short DMRES_LOW = -2;
constexpr short DMRES_MEDIUM = -3;
constexpr short DMRES_HIGH = -4;

constexpr short DMPAPER_LETTER = 1;
constexpr short DMPAPER_TABLOID = 3;
constexpr short DMPAPER_LEDGER = 4;
constexpr short DMPAPER_LEGAL = 5;
constexpr short DMPAPER_EXECUTIVE = 7;
constexpr short DMPAPER_A3 = 8;
constexpr short DMPAPER_A4 = 9;
constexpr short DMPAPER_A5 = 11;
constexpr short DMPAPER_B4 = 12;
constexpr short DMPAPER_B5 = 13;
constexpr short DMPAPER_CSHEET = 24;
constexpr short DMPAPER_DSHEET = 25;
constexpr short DMPAPER_ESHEET = 26;
constexpr short DMPAPER_USER = 256;

constexpr short DMBIN_UPPER = 1;
constexpr short DMBIN_ONLYONE = 1;
constexpr short DMBIN_LOWER = 2;
constexpr short DMBIN_MIDDLE = 3;
constexpr short DMBIN_MANUAL = 4;
constexpr short DMBIN_ENVELOPE = 5;
constexpr short DMBIN_ENVMANUAL = 6;
constexpr short DMBIN_AUTO = 7;
constexpr short DMBIN_TRACTOR = 8;
constexpr short DMBIN_SMALLFMT = 9;
constexpr short DMBIN_LARGEFMT = 10;
constexpr short DMBIN_LARGECAPACITY = 11;
constexpr short DMBIN_CASSETTE = 14;
constexpr short DMBIN_FORMSOURCE = 15;

// DeviceCapabilities queries.
constexpr WORD DC_PAPERS = 2;
constexpr WORD DC_PAPERSIZE = 3;   // POINT per paper, tenths of a millimetre
constexpr WORD DC_BINS = 6;
constexpr WORD DC_BINNAMES = 12;   // 24 characters per name
constexpr WORD DC_PAPERNAMES = 16; // 64 characters per name

constexpr int SETABORTPROC = 9;
constexpr int SP_ERROR = -1;
constexpr int SP_APPABORT = -2;
constexpr int SP_USERABORT = -3;
constexpr int SP_OUTOFDISK = -4;
constexpr int SP_OUTOFMEMORY = -5;

// A printer of this process. Colours: the device's NUMCOLORS (2 makes a
// black-and-white page).
struct PrinterInfo {
    std::string name;
    std::string driver = "pagepng";
    std::vector<std::string> ports{"PAGES:", "FILE:"};
    int dpi_x = 150;
    int dpi_y = 150;
    int technology = 2;  // DT_RASPRINTER; DT_PLOTTER is 0
    int colours = 256;
    bool bitblt = true;  // RC_BITBLT
    std::vector<short> papers{DMPAPER_LETTER, DMPAPER_LEGAL, DMPAPER_A4, DMPAPER_A3};
    std::vector<short> bins{DMBIN_AUTO, DMBIN_UPPER, DMBIN_LOWER};
    short default_paper = DMPAPER_LETTER;
};

// The printers start as "Page Printer" (colour, the default), "Mono Page
// Printer" and "Page Plotter"; tests may add their own or replace one of the
// same name, and choose the default.
void AddPrinter(const PrinterInfo& printer);
BOOL RemovePrinter(const char* name);
std::vector<std::string> PrinterNames();
BOOL SetDefaultPrinterName(const char* name);
std::string DefaultPrinterName();
// The system's "devices" entry of a printer: "driver,port1,port2…"; empty
// for an unknown printer.
std::string PrinterDevicesEntry(const char* device);
// Names and device mode of a printer (the default one when `device` is null
// or empty), as a print set-up dialog returns them.
BOOL GetPrinterSetup(const char* device, std::string* driver, std::string* name, std::string* port, DEVMODE* mode);
// Builds a DEVNAMES block (header followed by the three names) as bytes.
std::vector<BYTE> MakeDevNames(const char* driver, const char* device, const char* port);
int DeviceCapabilities(const char* device, const char* port, WORD capability, char* output, const DEVMODE* mode);

// Where pages go when the document names no folder; created on first use.
// The default is $KORVEL_PRINT_DIR, else "print" in the working directory.
void SetPrintOutputFolder(const char* folder);
std::string GetPrintOutputFolder();
// Paths of the pages the most recent document wrote, in order.
std::vector<std::string> LastPrintedPages();

int StartDoc(HDC hdc, const DOCINFO* doc);
int StartPage(HDC hdc);
int EndPage(HDC hdc);
int EndDoc(HDC hdc);
int AbortDoc(HDC hdc);
int SetAbortProc(HDC hdc, ABORTPROC proc);
// Only SETABORTPROC: the input is the abort procedure itself.
int Escape(HDC hdc, int escape, int in_size, const void* in, void* out);

}  // namespace plat
