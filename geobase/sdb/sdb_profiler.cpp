// The profiler: sensor table, event buffer and recording, the replay of a
// recording and its reports.
#include "sdb_profiler.h"

#include <chrono>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <sys/stat.h>
#include <vector>

#include "sdb_database.h"
#include "sgu.h"

namespace {

struct ProfCell {
    double time;
    double percent;
    int32_t count;
};

struct ProfState {
    int on = 0;
    ProcItem table[Statist::kSensors] = {};
    int indexCount = 1;
    SttItem events[Statist::kEvents] = {};
    int eventCount = 0;
    int compressed = 0;
    double startTicks = 0;
    double startSeconds = 0;
    double secondsPerTick = 0;
    double flushTime = 0;
    std::FILE* file = nullptr;
    std::vector<SttRow> rows;
    std::vector<ProfCell> cross;
    int periods = 0;
    double span = 0;
    std::string title;
    std::string dir;
};

ProfState& prof()
{
    static ProfState s;
    return s;
}

double prof_ticks()
{
    return static_cast<double>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
}

double prof_seconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::string prof_file(const char* name)
{
    return Statist::GetDirectory() + "/" + name;
}

// Lines of a recording: the title, then declarations, calibration, repeat
// counts and events. Reading ends at the end of the file, at an event of
// sensor 0 or out of the table, or at a line that does not parse.
class ProfReader {
public:
    explicit ProfReader(const char* path)
    {
        const std::string rec = prof_file("rec.txt"), stat = prof_file("statist.txt");
        m_file = std::fopen(rec.c_str(), "r");
        if (!m_file && path)
            m_file = std::fopen(path, "r");
        if (!m_file)
            m_file = std::fopen(stat.c_str(), "r");
        if (m_file) {
            char line[256] = "";
            if (std::fgets(line, sizeof line, m_file)) {
                line[std::strcspn(line, "\n")] = '\0';
                m_title = line;
            }
        }
    }
    ProfReader(const ProfReader&) = delete;
    ProfReader& operator=(const ProfReader&) = delete;
    ~ProfReader()
    {
        if (m_file)
            std::fclose(m_file);
    }
    bool IsOpen() const { return m_file != nullptr; }
    const std::string& Title() const { return m_title; }

    // The next event; false at the end. Declarations go into the table.
    bool Next(SttItem& e, ProcItem* table, int& indexCount)
    {
        long repeat = 1;
        char line[60];
        while (m_file && std::fgets(line, sizeof line, m_file)) {
            // A longer line is read on in pieces of 59 characters.
            line[std::strcspn(line, "\n")] = '\0';
            if (line[0] == 'F') {
                int index = 0;
                unsigned kind = 0;
                if (std::sscanf(line + 1, "%3d, %u", &index, &kind) != 2 || index < 1 ||
                    index >= Statist::kSensors)
                    return false;
                const char* comma = std::strchr(line + 1, ',');
                comma = comma ? std::strchr(comma + 1, ',') : nullptr;
                const char* name = comma ? comma + 1 : "";
                if (*name == ' ')
                    ++name;
                ProcItem& p = table[index];
                p.kind = static_cast<int32_t>(kind);
                std::snprintf(p.name, sizeof p.name, "%s", name);
                if (index >= indexCount)
                    indexCount = index + 1;
                continue;
            }
            if (line[0] == 'T')
                continue;
            if (line[0] == 'N') {
                if (std::sscanf(line + 1, "%ld", &repeat) != 1)
                    repeat = 1;
                continue;
            }
            int sensor = 0, value = 0;
            long long ticks = 0;
            const int got = std::sscanf(line, "%3d, %lld, %d", &sensor, &ticks, &value);
            if (got < 2 || sensor == 0 || sensor >= indexCount || -sensor >= indexCount)
                return false;
            e.sensor = static_cast<int16_t>(sensor);
            e.time = static_cast<double>(ticks);
            e.value = got == 3 ? value : 0;
            e.count = static_cast<int32_t>(repeat);
            return true;
        }
        return false;
    }

private:
    std::FILE* m_file = nullptr;
    std::string m_title;
};

void prof_write_event(std::FILE* f, SttItem& e)
{
    ProfState& s = prof();
    if (e.count > 1) {
        std::fprintf(f, "N%ld\n", static_cast<long>(e.count));
        e.count = 1;
    }
    const long long ticks = static_cast<long long>(e.time - s.startTicks);
    if (e.value)
        std::fprintf(f, "%3d, %lld, %d\n", e.sensor, ticks, e.value);
    else
        std::fprintf(f, "%3d, %lld\n", e.sensor, ticks);
}

void prof_append(int16_t sensor, int value)
{
    ProfState& s = prof();
    if (s.eventCount >= Statist::kEvents)
        Statist::MoveToFile();
    if (s.eventCount >= Statist::kEvents)
        return;
    SttItem& e = s.events[s.eventCount++];
    e.time = prof_ticks() - s.flushTime;
    e.value = value;
    e.count = 1;
    e.sensor = sensor;
}

// The open sensors of a replay: time and sensor of each open start.
struct ProfOpen {
    double time;
    int sensor;
};
std::vector<ProfOpen>& prof_stack()
{
    static std::vector<ProfOpen> stack;
    return stack;
}

double prof_sec(double ticks)
{
    return ticks * prof().secondsPerTick;
}

void prof_write_block(double t, double first)
{
    ProfState& s = prof();
    double total = 0;
    for (int i = 2; i < s.indexCount; ++i)
        total += prof_sec(s.table[i].periodOwn);
    for (int i = 1; i < s.indexCount; ++i) {
        ProcItem& p = s.table[i];
        SttRow r{};
        r.time = static_cast<float>(prof_sec(t - first));
        r.own = static_cast<float>(prof_sec(p.periodOwn));
        r.full = static_cast<float>(prof_sec(p.periodFull));
        r.ownPercent = i == 1 || total == 0 ? 0.0f : static_cast<float>(r.own * 100 / total);
        r.fullPercent = i == 1 || total == 0 ? 0.0f : static_cast<float>(r.full * 100 / total);
        r.count = static_cast<float>(p.periodCount);
        s.rows.push_back(r);
    }
    for (int i = 1; i < s.indexCount; ++i) {
        ProcItem& p = s.table[i];
        p.periodFull = p.periodOwn = 0;
        p.periodCount = p.periodIn = p.periodOut = 0;
    }
}

}  // namespace

void Statist::SetDirectory(const char* dir)
{
    prof().dir = dir ? dir : "";
}

std::string Statist::GetDirectory()
{
    if (!prof().dir.empty())
        return prof().dir;
    if (const char* env = std::getenv("KORVEL_PROFILER_DIR"); env && *env)
        return env;
    return "profiler";
}

int Statist::IsOn()
{
    return prof().on;
}

int Statist::GetIndexCount()
{
    return prof().indexCount;
}

const ProcItem& Statist::GetSensor(int index)
{
    return prof().table[index >= 0 && index < kSensors ? index : 0];
}

int Statist::GetEventCount()
{
    return prof().eventCount;
}

const SttItem& Statist::GetEvent(int i)
{
    return prof().events[i >= 0 && i < kEvents ? i : 0];
}

int Statist::GetRowCount()
{
    return static_cast<int>(prof().rows.size());
}

const SttRow& Statist::GetRow(int i)
{
    static const SttRow none{};
    return i >= 0 && i < GetRowCount() ? prof().rows[static_cast<size_t>(i)] : none;
}

void Statist::InitAll(const char* path)
{
    ResetAreaWorkState();
    ProfState& s = prof();
    s.on = 1;
    s.flushTime = 0;
    if (s.file)
        std::fclose(s.file);
    if (path) {
        s.file = std::fopen(path, "w");
    } else {
        mkdir(GetDirectory().c_str(), 0777);
        s.file = std::fopen(prof_file("statist.txt").c_str(), "w");
    }
    for (ProcItem& p : s.table) {
        p.totalCount = p.totalIn = p.totalOut = 0;
        p.totalFull = p.totalOwn = p.periodFull = p.periodOwn = 0;
        p.periodCount = p.periodIn = p.periodOut = 0;
        p.declared = 0;
    }
    for (SttItem& e : s.events)
        e.count = 1;
    s.eventCount = 0;
    s.compressed = 0;
    s.cross.clear();
    s.rows.clear();
    char date[16] = "", time[16] = "";
    std::time_t now = std::time(nullptr);
    std::tm tmv{};
    localtime_r(&now, &tmv);
    std::strftime(date, sizeof date, "%m/%d/%y", &tmv);
    std::strftime(time, sizeof time, "%H:%M:%S", &tmv);
    DBS_Database* db = SDB::GetDefaultDB();
    SYS_String name = db ? db->GetFileName() : SYS_String("");
    if (s.file)
        std::fprintf(s.file, "Profiler results for %s. Date %s Time %s\n", static_cast<const char*>(name), date, time);
    s.startTicks = prof_ticks();
    s.startSeconds = prof_seconds();
    static short statist = -1;
    Start("Statist", statist, 0);
    End(statist, 0);
}

void Statist::Start(const char* name, short& id, int value)
{
    ProfState& s = prof();
    if (!s.on || id == 0)
        return;
    if (id < 0 && s.indexCount < kSensors) {
        ProcItem& p = s.table[s.indexCount];
        p.kind = id == -2 ? 1 : id == -3 ? 2 : 0;
        std::snprintf(p.name, sizeof p.name, "%s", name ? name : "");
        p.declared = 0;
        p.variable = &id;
        id = static_cast<short>(s.indexCount++);
    }
    prof_append(id, value);
}

void Statist::End(short id, int value)
{
    if (!prof().on || id == 0)
        return;
    prof_append(static_cast<int16_t>(-id), value);
}

void Statist::SetNumReg(int n)
{
    prof().periods = n;
}

void Statist::MoveToFile()
{
    ProfState& s = prof();
    const double t0 = prof_ticks();
    if (!s.file)
        return;
    if (s.secondsPerTick == 0 && t0 > s.startTicks) {
        s.secondsPerTick = (prof_seconds() - s.startSeconds) / (t0 - s.startTicks);
        std::fprintf(s.file, "T %f\n", s.secondsPerTick);
    }
    int compressible = 0;
    for (int i = 1; i < s.indexCount; ++i) {
        ProcItem& p = s.table[i];
        if (!p.declared) {
            p.declared = static_cast<int16_t>(i);
            std::fprintf(s.file, "F%3d, %u, %s\n", i, static_cast<unsigned>(p.kind), p.name);
        }
        compressible |= p.kind == 1;
    }
    if (compressible)
        Compress();
    if (!s.on || s.eventCount > kEvents / 2) {
        for (int i = 0; i < s.eventCount; ++i)
            prof_write_event(s.file, s.events[i]);
        s.eventCount = 0;
        s.compressed = 0;
    }
    std::fflush(s.file);
    s.flushTime += prof_ticks() - t0;
}

void Statist::Compress()
{
    ProfState& s = prof();
    int w = s.compressed;
    for (int i = s.compressed; i < s.eventCount; ++i) {
        SttItem e = s.events[i];
        const int sensor = e.sensor;
        if (sensor > 0 && s.table[sensor].kind == 1 && w > 0 && s.events[w - 1].sensor == -sensor) {
            int start = -1;
            for (int k = w - 2; k >= 0; --k)
                if (s.events[k].sensor == sensor) {
                    start = k;
                    break;
                }
            if (start >= 0) {
                s.events[start].time += e.time - s.events[w - 1].time;
                s.events[start].count += 1;
                --w;  // the end goes; the restart is not kept
                continue;
            }
        }
        s.events[w++] = e;
    }
    s.eventCount = w;
    s.compressed = w;
}

int Statist::GetFirstLastEvent(const char* path, SttItem& first, SttItem& last, ProcItem* table, int& indexCount)
{
    ProfReader in(path);
    if (!in.IsOpen())
        return 0;
    int n = 0, marked = 0;
    SttItem e{};
    while (in.Next(e, table, indexCount)) {
        if (!n)
            first = e;
        else if (e.sensor < 0 && table[-e.sensor].kind == 2)
            ++marked;
        last = e;
        ++n;
    }
    if (!n)
        return 0;
    ProfState& s = prof();
    if (!s.periods)
        s.periods = 8;
    s.span = last.time - first.time;
    if (marked) {
        s.periods = marked;
        s.span *= marked;
    }
    return n;
}

void Statist::MoveTime(double& t, double& last)
{
    ProfState& s = prof();
    std::vector<ProfOpen>& stack = prof_stack();
    if (stack.empty()) {
        last = t;
        return;
    }
    const double d = t - last;
    const int n = s.indexCount;
    const int in = stack.back().sensor;
    s.table[in].periodOwn += d;
    s.table[in].totalOwn += d;
    if (in == 1) {
        s.table[1].periodFull += d;
        s.table[1].totalFull += d;
        if (!s.cross.empty())
            s.cross[static_cast<size_t>(n + 1)].time += d;
    } else {
        for (const ProfOpen& o : stack) {
            s.table[o.sensor].periodFull += d;
            s.table[o.sensor].totalFull += d;
        }
        if (!s.cross.empty()) {
            s.cross[static_cast<size_t>(in * n + in)].time += d;
            for (size_t k = 1; k < stack.size(); ++k)
                s.cross[static_cast<size_t>(stack[k - 1].sensor * n + stack[k].sensor)].time += d;
        }
    }
    last = t;
}

void Statist::CollectStt(const char* path)
{
    ProfState& s = prof();
    s.indexCount = 1;
    SttItem first{}, last{};
    s.rows.clear();
    if (!GetFirstLastEvent(path, first, last, s.table, s.indexCount))
        return;
    const double span = s.span;
    const double width = span / s.periods + 1;
    double boundary = first.time + width;

    ProfReader in(path);
    if (!in.IsOpen())
        return;
    for (ProcItem& p : s.table) {
        p.name[0] = '\0';
        p.totalCount = p.totalIn = p.totalOut = 0;
        p.totalFull = p.totalOwn = p.periodFull = p.periodOwn = 0;
        p.periodCount = p.periodIn = p.periodOut = 0;
    }
    const int n = s.indexCount;
    s.cross.assign(static_cast<size_t>(n) * static_cast<size_t>(n), ProfCell{0, 0, 0});
    std::vector<ProfOpen>& stack = prof_stack();
    stack.clear();
    double lastTime = first.time;
    int closings = 0;
    double t = first.time;
    SttItem e{};
    int count = n;
    while (in.Next(e, s.table, count)) {
        t = e.time;
        MoveTime(t, lastTime);
        const int sensor = e.sensor > 0 ? e.sensor : -e.sensor;
        ProcItem& p = s.table[sensor];
        if (e.sensor > 0) {
            p.periodCount += e.count;
            p.totalCount += e.count;
            p.periodIn += e.value;
            p.totalIn += e.value;
            if (!stack.empty())
                s.cross[static_cast<size_t>(stack.back().sensor * n + sensor)].count += e.count;
            if (stack.size() >= static_cast<size_t>(kEvents))
                break;
            stack.push_back({t, sensor});
        } else {
            p.periodOut += e.value;
            p.totalOut += e.value;
            // An end without an open sensor is ignored.
            if (!stack.empty())
                stack.pop_back();
        }
        const bool isLast = e.time == last.time && e.sensor == last.sensor;
        if (t >= boundary || (e.sensor < 0 && p.kind == 2) || isLast) {
            if (closings < s.periods || isLast) {
                prof_write_block(t, first.time);
                boundary = t + width;
            }
            ++closings;
        }
    }
    // Cross table: percentages against the own times of sensors 2 up.
    double total = 0;
    for (int i = 2; i < n; ++i)
        total += s.cross[static_cast<size_t>(i * n + i)].time;
    for (int a = 0; a < n; ++a)
        for (int b = 0; b < n; ++b) {
            ProfCell& c = s.cross[static_cast<size_t>(a * n + b)];
            if (a >= 2 && b >= 2)
                c.percent = total == 0 ? 0 : c.time * 100 / total;
            c.time = prof_sec(c.time);
        }
    for (int i = 2; i < n; ++i) {
        char* name = s.table[i].name;
        if (!name[0])
            continue;
        name[10] = '\0';
        for (size_t k = std::strlen(name); k < 10; ++k)
            name[k] = ' ';
        name[10] = '\0';
    }
    const double seconds = prof_sec(total);
    if (std::FILE* f = std::fopen(prof_file("stt_crs.txt").c_str(), "w")) {
        std::fprintf(f, "%s\n\n", in.Title().c_str());
        const int hours = static_cast<int>(seconds / 3600);
        const int minutes = static_cast<int>((seconds - hours * 3600.0) / 60);
        std::fprintf(f, "Time =============%3d hours%3d minutes %8.5f seconds\n\n", hours, minutes,
                     seconds - hours * 3600.0 - minutes * 60.0);
        auto header = [&] {
            std::fprintf(f, "          ,");
            for (int b = 2; b < n; ++b)
                std::fprintf(f, "%s,", s.table[b].name);
            std::fprintf(f, "Total\n");
        };
        auto rowSum = [&](int a) {
            double sum = 0;
            for (int b = 2; b < n; ++b)
                sum += s.cross[static_cast<size_t>(a * n + b)].time;
            return sum;
        };
        header();
        for (int a = 2; a < n; ++a) {
            std::fprintf(f, "%s,", s.table[a].name);
            for (int b = 2; b < n; ++b)
                std::fprintf(f, "%10.5f,", s.cross[static_cast<size_t>(a * n + b)].time);
            std::fprintf(f, "%10.5f\n", rowSum(a));
        }
        std::fprintf(f, "Total      ,");
        std::fprintf(f, "\n\nPercent================================\n\n");
        header();
        for (int a = 2; a < n; ++a) {
            std::fprintf(f, "%s,", s.table[a].name);
            double sum = 0;
            for (int b = 2; b < n; ++b) {
                std::fprintf(f, "%10.3f,", s.cross[static_cast<size_t>(a * n + b)].percent);
                sum += s.cross[static_cast<size_t>(a * n + b)].percent;
            }
            std::fprintf(f, "%10.5f\n", sum);
        }
        std::fprintf(f, "Total      ,");
        std::fprintf(f, "\n\nCount==================================\n\n");
        header();
        for (int a = 2; a < n; ++a) {
            std::fprintf(f, "%s,", s.table[a].name);
            for (int b = 2; b < n; ++b)
                std::fprintf(f, "%10ld,", static_cast<long>(s.cross[static_cast<size_t>(a * n + b)].count));
            std::fprintf(f, "\n");
        }
        std::fprintf(f, "Total      ,\n");
        std::fprintf(f, "\n\nPercent along function ========================\n\n");
        header();
        for (int a = 2; a < n; ++a) {
            std::fprintf(f, "%s,", s.table[a].name);
            const double sum = rowSum(a);
            for (int b = 2; b < n; ++b)
                std::fprintf(f, "%10.3f,", sum == 0 ? 0.0 : s.cross[static_cast<size_t>(a * n + b)].time * 100 / sum);
            std::fprintf(f, "%10.3f\n", 100.0);
        }
        std::fprintf(f, "Total      ,\n");
        std::fclose(f);
    } else {
        return;
    }
    double ownTotal = 0;
    for (int i = 2; i < n; ++i)
        ownTotal += prof_sec(s.table[i].totalOwn);
    for (int i = 1; i < n; ++i) {
        ProcItem& p = s.table[i];
        SttRow r{};
        r.time = static_cast<float>(prof_sec(t - first.time) + 1.0);
        r.own = static_cast<float>(prof_sec(p.totalOwn));
        r.full = static_cast<float>(prof_sec(p.totalFull));
        r.ownPercent = i == 1 || ownTotal == 0 ? 0.0f : static_cast<float>(r.own * 100 / ownTotal);
        r.fullPercent = i == 1 || ownTotal == 0 ? 0.0f : static_cast<float>(r.full * 100 / ownTotal);
        r.count = static_cast<float>(p.totalCount);
        s.rows.push_back(r);
    }
    s.title = in.Title();
}

void Statist::SetSecondsPerTick(double s)
{
    prof().secondsPerTick = s;
}

void Statist::WriteToExcel(const char* path)
{
    ProfState& s = prof();
    const int n = s.indexCount;
    if (n < 2 || s.rows.empty())
        return;
    const size_t per = static_cast<size_t>(n - 1);
    const size_t blocks = s.rows.size() / per;
    if (!blocks)
        return;
    auto row = [&](size_t block, int index) -> const SttRow& { return s.rows[block * per + static_cast<size_t>(index - 1)]; };
    if (std::FILE* f = std::fopen(path, "w")) {
        std::fprintf(f, "%s\n\n", s.title.c_str());
        struct Section {
            const char* title;
            float SttRow::*field;
        };
        const Section sections[] = {{"Function Time", &SttRow::own},
                                    {"Function Percentage", &SttRow::ownPercent},
                                    {"Function + Child Time", &SttRow::full},
                                    {"Function + Child Percentage", &SttRow::fullPercent},
                                    {"Hit Count", &SttRow::count}};
        for (const Section& sec : sections) {
            std::fprintf(f, "%s\n\n", sec.title);
            for (size_t b = 0; b + 1 < blocks; ++b)
                std::fprintf(f, ",%8.3f", static_cast<double>(row(b, 1).time));
            std::fprintf(f, ",Total\n");
            for (int i = 2; i < n; ++i) {
                std::fprintf(f, "%s", s.table[i].name);
                for (size_t b = 0; b < blocks; ++b)
                    std::fprintf(f, ",%8.3f", static_cast<double>(row(b, i).*sec.field));
                std::fprintf(f, "\n");
            }
            std::fprintf(f, "\n\n");
        }
        std::fclose(f);
    } else {
        return;
    }
    std::FILE* f = std::fopen(prof_file("stt_ex.txt").c_str(), "w");
    if (!f)
        return;
    std::fprintf(f, "%s\n\n", s.title.c_str());
    for (size_t b = 0; b < blocks; ++b) {
        const float time = row(b, 1).time;
        const int hours = static_cast<int>(time * (1.0f / 3600));
        const int minutes = static_cast<int>((time - hours * 3600.0f) / 60);
        std::fprintf(f, "Time %3d hours %2d minutes %8.5f seconds\n\n", hours, minutes,
                     static_cast<double>(time - hours * 3600.0f - minutes * 60.0f));
        std::fprintf(f, "Curnt Tm,   Own Time,    Own %%,  Full Time,   Full %%,     Count, PROCESS\n");
        for (int i = 1; i < n; ++i) {
            const SttRow& r = row(b, i);
            std::fprintf(f, "%8.3f, %10.5f, %8.3f, %10.5f, %8.3f,  %8ld, %s\n", static_cast<double>(r.time),
                         static_cast<double>(r.own), static_cast<double>(r.ownPercent), static_cast<double>(r.full),
                         static_cast<double>(r.fullPercent), static_cast<long>(r.count), s.table[i].name);
        }
        std::fprintf(f, "\n");
    }
    std::fclose(f);
}

namespace {

void prof_segment(std::FILE* f, double x1, double y1, double x2, double y2)
{
    if (std::fabs(x1 - x2) <= 0.0001 && std::fabs(y1 - y2) <= 0.0001)
        return;
    std::fprintf(f, "[\n");
    std::fprintf(f, "P %-10.5f,%-10.5f\n", x1, y1);
    std::fprintf(f, "P %-10.5f,%-10.5f\n", x2, y2);
    std::fprintf(f, "]\n");
}

}  // namespace

void Statist::WriteToCad(const char* path, int)
{
    ProfState& s = prof();
    const int n = s.indexCount;
    if (n < 2 || s.rows.empty())
        return;
    const std::string stat = prof_file("statist.txt");
    ProfReader in(stat.c_str());
    if (!in.IsOpen())
        return;
    std::FILE* f = std::fopen(path, "w");
    if (!f)
        return;
    std::fprintf(f, "; %s\n\n", in.Title().c_str());
    // Timeline of the closed intervals.
    std::vector<ProfOpen> stack;
    SttItem e{};
    int count = n;
    bool haveFirst = false;
    double first = 0;
    ProcItem table[kSensors];
    std::memcpy(table, s.table, sizeof table);
    while (in.Next(e, table, count)) {
        if (count > n)
            break;  // a sensor the collection pass did not know
        if (!haveFirst) {
            first = e.time;
            haveFirst = true;
        }
        const double t = e.time - first;
        if (e.sensor > 0) {
            if (stack.size() >= static_cast<size_t>(kEvents))
                break;
            stack.push_back({t, e.sensor});
            continue;
        }
        if (stack.empty())
            continue;
        const ProfOpen open = stack.back();
        stack.pop_back();
        const double a = prof_sec(open.time), b = prof_sec(t);
        if (b - a <= 0.0001)
            continue;
        const double y1 = 0.025 * s.table[open.sensor].declared;
        const double y0 = stack.empty() ? 0 : 0.025 * s.table[stack.back().sensor].declared;
        std::fprintf(f, "L %s\n", s.table[open.sensor].name);
        std::fprintf(f, "[\n");
        std::fprintf(f, "P %-10.5f,%-10.5f\n", a, y0);
        std::fprintf(f, "P %-10.5f,%-10.5f\n", a, y1);
        std::fprintf(f, "P %-10.5f,%-10.5f\n", b, y1);
        std::fprintf(f, "P %-10.5f,%-10.5f\n", b, y0);
        std::fprintf(f, "]\n");
    }
    // Chart of the rows.
    const double h = 0.6 * s.rows.back().time;
    const double u = h / (12.0 * n);
    const double k = h / 600;
    double t0 = 0, x0 = 0, fullBase = -h / 4, colBase = -h / 2, y = fullBase;
    const size_t per = static_cast<size_t>(n - 1);
    for (size_t idx = 0; idx < s.rows.size(); ++idx) {
        const SttRow& r = s.rows[idx];
        const int c = static_cast<int>(idx % per) + 1;
        int rIndex = s.table[c].declared;
        if (rIndex < 0 || rIndex >= kSensors)
            rIndex = 0;
        std::fprintf(f, "L %s\n", s.table[rIndex].name);
        prof_segment(f, t0, x0 - rIndex * u, t0 + r.own, x0 - rIndex * u);
        const double span = (r.time - t0) * 0.9;
        if (r.ownPercent * k > 0.0001 && span > 0.0001)
            std::fprintf(f, "B INSERT BOX %f,%f %f %f 0.0\n", t0, y, span, r.ownPercent * k);
        y += r.ownPercent * k;
        prof_segment(f, t0, fullBase - rIndex * u, t0 + r.full, fullBase - rIndex * u);
        const double w = n > 2 ? span / (n - 2) : 0;
        if (r.fullPercent * k > 0.0001 && w > 0.0001)
            std::fprintf(f, "B INSERT BOX %f,%f %f %f 0.0\n", t0 + (c - 2) * w, colBase, w, r.fullPercent * k);
        if (static_cast<size_t>(c) == per) {
            t0 = r.time;
            if (s.rows.back().time - t0 <= 1.0) {
                t0 = 0;
                x0 = -h / 2;
                fullBase = -3 * h / 4;
                colBase = -h;
            }
            y = fullBase;
        }
    }
    std::fclose(f);
}

void Statist::StopAll()
{
    ProfState& s = prof();
    s.on = 0;
    MoveToFile();
    if (s.file) {
        std::fclose(s.file);
        s.file = nullptr;
    }
    CollectStt(nullptr);
    WriteToExcel(prof_file("bre_prof.txt").c_str());
    s.rows.clear();
    s.cross.clear();
}

void Statist::ExportToExcel()
{
    CollectStt(nullptr);
    WriteToExcel(prof_file("bre_prof.txt").c_str());
    prof().rows.clear();
}

void Statist::ExportToAutocad()
{
    CollectStt(nullptr);
    WriteToCad(prof_file("stt_stt").c_str(), 8);
    prof().rows.clear();
}
