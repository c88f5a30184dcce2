// A layer's notes file: one note per line (time, user, location, text),
// made into design notes on import and written from them on export.
#pragma once

#include <cstdint>

#include "odb/odb_text.h"

struct AppState;
struct LayerRec;

// time,user,x,y,,,,,,text1[\ntext2[\ntext3[\ntext4]]]
class OdbNote : public OdbCloneable<OdbNote, OdbRecord> {
public:
    void Clear() override;
    int Write(OdbRecordFile* file) override;
    // token holds the line's first field, the time
    int Read(OdbRecordFile* file, OdbName* token) override;
    // a design note telling time, user, layer and location, then the texts
    int to_design(AppState* app, LayerRec* layer);

    static constexpr int kParts = 4;
    static constexpr int kPartMax = 500;
    long time = 0;  // seconds since 1 January 1970
    OdbName user;
    double x = 0, y = 0;
    OdbName text[kParts] = {OdbName(kPartMax), OdbName(kPartMax), OdbName(kPartMax), OdbName(kPartMax)};
};

class OdbNotesFile : public OdbCloneable<OdbNotesFile, OdbFile> {
public:
    void Clear() override { notes.Clear(); }
    long LineCount() const override { return notes.count(); }
    int Write(OdbRecordFile* file) override;
    int Read(OdbRecordFile* file, OdbName* token) override;
    const char* Separators() const override { return " ,"; }
    // a design note per note; layer is the translator's positive layer
    int ImportAll(AppState* app, LayerRec* layer);
    // one note per design note, in design order; 0 at the first that fails
    int ExportDesignNotes(AppState* app);

    OdbRecordList notes;  // OdbNote
};
