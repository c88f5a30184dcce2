// Process-wide profiler: code brackets sections with sensors; while
// profiling is on each bracket records a start and an end event stamped with
// a monotonic tick counter. Events are buffered and flushed to a recording
// file; a collection pass replays the recording and writes timing tables, a
// spreadsheet table and a drawing script.
//
// Files live in the profiler directory: the one given to SetDirectory, else
// the one named by KORVEL_PROFILER_DIR, else "profiler" under the current
// directory. The recording is "statist.txt" (or "rec.txt" when present), the
// reports "stt_crs.txt", "stt_ex.txt", "bre_prof.txt" and "stt_stt".
#pragma once

#include <cstdint>
#include <string>

struct ProcItem {
    char name[61];
    int32_t totalCount;
    int32_t totalIn;
    int32_t totalOut;
    int32_t kind;        // 0 plain, 1 compressible, 2 marked
    int16_t declared;    // index once declared in the recording, else 0
    short* variable;     // the caller's sensor variable
    double totalFull;
    double totalOwn;
    double periodFull;
    double periodOwn;
    int32_t periodCount;
    int32_t periodIn;
    int32_t periodOut;
};

struct SttItem {
    double time;
    int32_t value;
    int32_t count;   // repeats merged by compression
    int16_t sensor;  // index for a start, minus the index for an end
};

// One row of a result block: seconds and percentages.
struct SttRow {
    float time;
    float own;
    float ownPercent;
    float full;
    float fullPercent;
    float count;
};

class Statist {
public:
    static constexpr int kSensors = 225;
    static constexpr int kEvents = 2000;

    static void InitAll(const char* path);
    static void Start(const char* name, short& id, int value);
    static void End(short id, int value);
    static void SetNumReg(int n);
    static void StopAll();
    static void ExportToExcel();
    static void ExportToAutocad();
    static void SetInCount(int) {}
    static void SetOutCount(int) {}
    static void CollectLocal() {}
    static void WriteToPCB(const char*) {}

    static void MoveToFile();
    static void Compress();
    static int GetFirstLastEvent(const char* path, SttItem& first, SttItem& last, ProcItem* table, int& indexCount);
    static void MoveTime(double& t, double& last);
    static void CollectStt(const char* path);
    static void WriteToExcel(const char* path);
    static void WriteToCad(const char* path, int);

    // Seconds per tick; calibrated at the first flush of a process.
    static void SetSecondsPerTick(double s);
    // The profiler directory (see above); an empty name returns to the default.
    static void SetDirectory(const char* dir);
    static std::string GetDirectory();
    static int IsOn();
    static int GetIndexCount();
    static const ProcItem& GetSensor(int index);
    static int GetEventCount();
    static const SttItem& GetEvent(int i);
    static int GetRowCount();
    static const SttRow& GetRow(int i);
};

class SttSensor {
public:
    SttSensor(const char* name, short& id) : m_id(&id) { Statist::Start(name, id, 0); }
    SttSensor(const SttSensor&) = delete;
    SttSensor& operator=(const SttSensor&) = delete;
    ~SttSensor() { Statist::End(*m_id, 0); }
    void SetInCount(int n) { Statist::SetInCount(n); }
    void SetOutCount(int n) { Statist::SetOutCount(n); }

private:
    short* m_id;
};
