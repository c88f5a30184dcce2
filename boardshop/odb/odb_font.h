// The job's stroke font (fonts/standard): its sizes and characters with
// their strokes, and the design font "ODB++ standard" built from it on
// first use. Lengths are inches as read.
#pragma once

#include <cstdint>

#include "odb/odb_text.h"

struct AppState;
struct FontRec;

// LINE xs ys xe ye P|N R|S width
class OdbFontStroke : public OdbCloneable<OdbFontStroke, OdbRecord> {
public:
    void Clear() override;
    int Write(OdbRecordFile* file) override;
    int Read(OdbRecordFile* file, OdbName* token) override;
    double xs = 0, ys = 0, xe = 0, ye = 0;
    std::uint8_t polarity = 0;  // N 1, P 0
    std::uint8_t shape = 1;     // R 1 round, S 0 square
    double width = 0;
};

// CHAR c, its LINE lines, ECHAR (after an empty line)
class OdbFontChar : public OdbCloneable<OdbFontChar, OdbRecord> {
public:
    void Clear() override;
    long LineCount() const override { return 3 + strokes.count(); }
    int Write(OdbRecordFile* file) override;
    int Read(OdbRecordFile* file, OdbName* token) override;
    // the width of the first stroke; 0.012 inch without one
    double LineWidth() const;
    std::uint8_t character = 0;
    OdbRecordList strokes;  // OdbFontStroke
};

class OdbFontFile : public OdbCloneable<OdbFontFile, OdbFile> {
public:
    OdbFontFile() = default;
    // the copy builds its own design font
    OdbFontFile(const OdbFontFile& other);
    void Clear() override;
    long LineCount() const override;
    int Write(OdbRecordFile* file) override;
    int Read(OdbRecordFile* file, OdbName* token) override;
    // the line width of the first character; 0.012 inch without one
    double LineWidth() const;
    // the design font, built and registered with the design's fonts on the
    // first call; null when it cannot be built
    FontRec* DesignFont(AppState* app);

    static constexpr const char* kFontFileName = "ODBStandard.efn";
    static constexpr const char* kFontName = "ODB++ standard";
    double xsize = 0, ysize = 0, offset = 0;
    OdbRecordList chars;  // OdbFontChar, file order
    FontRec* design_font = nullptr;  // owned by the design's font list
};

constexpr double kOdbDefaultLineWidth = 0.012;
