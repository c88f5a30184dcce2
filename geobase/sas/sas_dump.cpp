// Text dumps of geometries, groups, scanner events and event arrays, and the
// polygon reader of the same form.
#include "sas_dump.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "sas_area.h"
#include "sas_brt.h"
#include "sas_scan.h"
#include "sas_seg.h"
#include "sdb_debugdraw.h"
#include "sdb_geom.h"
#include "sdb_memory.h"
#include "sdb_poly.h"
#include "sdb_scanner.h"

namespace {

// Writes geometries, groups, point chains, trees and scanner events as line-based text, draws the
// same structures, and reads polygons back from the text. A polygon is a '[' line, P lines for
// points, C lines for arcs and a closing ']'; ReadPolys skips L lines and lines starting with ';'.
// Nested dumps reopen the same path in append mode, so each writer closes its file before it calls
// another. FlagText fills one shared buffer and also prints to standard output, which
// PrintGeomFlags relies on.
constexpr long kDumpCoordLimit = 1066800000L;

// Overwritten by each FlagText call, so a returned pointer holds its text only until the next
// call.
char dump_flag_text[128];

// The first letter of a mode chooses overwrite or append and one geometry or the whole list; what
// follows it controls the L line.
struct DumpMode {
    bool append = false;
    bool whole = false;
    bool flagLine = true;
    std::string label;
};

// A null or empty mode gives the defaults: overwrite, one geometry, with flag line. 'a' appends,
// 'L' takes the whole list, 'l' does both. "a_" appends without a flag line, and "aXY" appends
// with XY as the label in its place.
DumpMode DumpParse(const char* mode)
{
    DumpMode m;
    if (!mode || !*mode)
        return m;
    m.append = mode[0] == 'a' || mode[0] == 'l';
    m.whole = mode[0] == 'L' || mode[0] == 'l';
    const char* rest = mode + 1;
    if (*rest == '_')
        m.flagLine = false;
    else if (*rest) {
        m.label = rest;
        m.flagLine = false;
    }
    return m;
}

// Rounded half away from zero.
long DumpRound(double v)
{
    // Two branches keep halves symmetric: 2.5 gives 3 and -2.5 gives ceil(-3.0) = -3, where
    // floor(v + 0.5) alone would give -2.
    return static_cast<long>(v < 0 ? std::ceil(v - 0.5) : std::floor(v + 0.5));
}

void DumpGeom(FILE* f, DBD_GeomHdr* g, bool flagLine)
{
    DBD_GeomData* d = g->GetData();
    if (flagLine)
        std::fprintf(f, "L %c%s\n", g->IsClockwise() ? 'V' : 'O', FlagText(d->GetFlags()));
    std::fprintf(f, "[ %u,%u,%ld\n", static_cast<unsigned>(d->GetFlags()), static_cast<unsigned>(d->spare),
                 static_cast<long>(d->GetWidth()));
    // A circle has no points to walk: its item area is read directly as one arc record and written
    // as a single C line. ReadPolys builds nothing from such an entry, because it finds no P line.
    if (g->GetNodeType() == SGN_CIRCLE) {
        const auto* c = reinterpret_cast<const DBD_GeomArc*>(d->GetItems());
        std::fprintf(f, "C %ld,%ld,%ld\n", static_cast<long>(c->x), static_cast<long>(c->y),
                     static_cast<long>(c->radius));
    } else {
        for (long i = 0; i < g->GetPointCount(); ++i) {
            // The arc of segment i - 1 is written between its two end points. ReadPolys depends on
            // this order to tell which segment an arc belongs to.
            if (i > 0)
                if (const DBD_GeomArc* a = g->GetArc(i - 1))
                    std::fprintf(f, "C %ld,%ld,%ld\n", static_cast<long>(a->x), static_cast<long>(a->y),
                                 static_cast<long>(a->radius));
            const DBD_GeomPoint* p = g->GetPoint(i);
            std::fprintf(f, "P %ld,%ld\n", static_cast<long>(p->x), static_cast<long>(p->y));
        }
    }
    std::fprintf(f, "]\n");
}

// One point chain as a polyline: each point, and after a point that starts
// an arc the arc's line; the number of points.
int DumpChain(FILE* f, const ChainPoint* c)
{
    std::fprintf(f, "[\n");
    int n = 0;
    // Handles both a ring that returns to c and a chain that ends in null. A ring's first point is
    // not repeated at the end, and an arc on its last point is still written because that point
    // has a successor. A ring that closed on some point other than c would loop forever.
    for (const ChainPoint* p = c; p; p = p->next == c ? nullptr : p->next) {
        std::fprintf(f, "P %ld,%ld\n", static_cast<long>(p->x), static_cast<long>(p->y));
        if (p->arc && p->next)
            std::fprintf(f, "C %ld,%ld,%ld\n", static_cast<long>(p->arc->x), static_cast<long>(p->arc->y),
                         static_cast<long>(p->arc->radius));
        ++n;
    }
    std::fprintf(f, "]\n");
    return n;
}

unsigned DumpAddr(const void* p)
{
    // Keeps the low 32 bits, enough to match entries by eye within a dump but not to get the
    // pointer back.
    return static_cast<unsigned>(reinterpret_cast<uintptr_t>(p) & 0xFFFFFFFFu);
}

bool DumpInRange(long v)
{
    // The limit is well below the 32-bit maximum, so ReadPolys can narrow a coordinate that passes
    // to int32_t without loss.
    return v >= -kDumpCoordLimit && v <= kDumpCoordLimit;
}

}  // namespace

const char* FlagText(unsigned long flags)
{
    // Table order, not bit order, sets the order of the text: 0x100000 comes after 0x8000000.
    // Flags 0x800002 give "-PLY-CEN", and bits not listed leave no trace.
    static const struct {
        unsigned long bit;
        const char* text;
    } names[] = {
        {0x1, "-CIR"},       {0x2, "-PLY"},       {0x10, "-HID"},      {0x20, "-SDE"},      {0x40, "-DDE"},
        {0x80, "-MRK"},      {0x10000, "-PRC"},   {0x20000, "-CRS"},   {0x40000, "-SAD"},   {0x80000, "-SAU"},
        {0x1000000, "-ADN"}, {0x2000000, "-AUP"}, {0x4000000, "-WDN"}, {0x8000000, "-WUP"}, {0x100000, "-RIG"},
        {0x200000, "-SDN"},  {0x400000, "-SUP"},  {0x800000, "-CEN"},
    };
    dump_flag_text[0] = 0;
    // The 18 names of four characters need 72 bytes and the terminator, so they fit the buffer.
    // The size passed to strncat keeps a longer table from running past it, at the price of cut
    // text.
    for (const auto& n : names)
        if (flags & n.bit)
            std::strncat(dump_flag_text, n.text, sizeof dump_flag_text - std::strlen(dump_flag_text) - 1);
    std::printf("%s\n", dump_flag_text);
    return dump_flag_text;
}

int F_Poly(DBD_GeomHdr* g, const char* path, const char* mode)
{
    if (!g || !path || !mode)
        return 0;
    // A geometry that belongs to a group is dumped as the whole group, and -1 tells the caller so.
    if (DB_GeomGroup* grp = DB_GeomGroup::Of(g)) {
        F_Poly(grp, 1, path, mode);
        return -1;
    }
    const DumpMode m = DumpParse(mode);
    FILE* f = std::fopen(path, m.append ? "a" : "w");
    if (!f)
        return 0;
    if (!m.label.empty())
        std::fprintf(f, "L %s\n", m.label.c_str());
    // Starts at -1 so that the result counts the geometries after the first: a list of three gives
    // 2 and a single geometry gives 0.
    int further = -1;
    for (DBD_GeomHdr* h = g; h; h = m.whole ? DBM_Addr<DBD_GeomHdr>(h->GetScanNextRef()) : nullptr) {
        DumpGeom(f, h, m.flagLine);
        ++further;
    }
    std::fclose(f);
    return further;
}

int F_Poly(DB_GeomGroup* grp, int level, const char* path, const char* mode)
{
    if (!grp || !path || !mode)
        return 0;
    const DumpMode m = DumpParse(mode);
    FILE* f = std::fopen(path, m.append ? "a" : "w");
    if (!f)
        return 0;
    std::fprintf(f, ";/////////////////\n");
    if (!m.label.empty())
        std::fprintf(f, "L %s\n", m.label.c_str());
    std::fprintf(f, ";{ %d\n", level);
    // Closed here because the nested calls open the same path themselves. Holding it open would
    // let buffered text land out of order among theirs.
    std::fclose(f);
    const long n = grp->GetItmCount();
    for (long k = 0; k < n; ++k) {
        if (FILE* a = std::fopen(path, "a")) {
            std::fprintf(a, ";%ld\n", k);
            std::fprintf(a, "L %d\n", level);
            std::fclose(a);
        }
        const DBD_GGroupData& e = grp->GetItmDataPtr()[k];
        // An entry may have a geometry, a subgroup or both. The calls use append modes, since a
        // 'w' would wipe what the outer levels have written. The geometry goes without a flag line
        // because the level label above already serves as its L line.
        if (SYS_GeomNode* node = e.GetGeom())
            F_Poly(DBD_GeomHdr::FromNode(node), path, "a_");
        if (DB_GeomGroup* sub = e.GetChild())
            F_Poly(sub, level + 1, path, "a");
    }
    if (FILE* a = std::fopen(path, "a")) {
        std::fprintf(a, ";}\n");
        std::fclose(a);
    }
    return 1;
}

void F_Seg(const SYS_Point& a, const SYS_Point& b, const char* path, const char* label)
{
    if (!path)
        return;
    // Appends in every case, so a caller that wants a fresh file must empty it first.
    FILE* f = std::fopen(path, "a");
    if (!f)
        return;
    if (label)
        std::fprintf(f, "L %s\n", label);
    std::fprintf(f, "[\nP %ld,%ld\nP %ld,%ld\n]\n", static_cast<long>(a.x), static_cast<long>(a.y),
                 static_cast<long>(b.x), static_cast<long>(b.y));
    std::fclose(f);
}

int PrintXi(const XItem* xi, FILE* f)
{
    if (!xi || !f)
        return 0;
    const int type = xi->GetType();
    const SYS_Point p = xi->GetPnt();
    // Deletions and crossings have no outline to print. They become lines starting with ';', which
    // ReadPolys passes over, and count as 0 pieces.
    if (type == 1) {
        std::fprintf(f, "; DEL dir%2d off%3d ord%3d", xi->GetDir(), xi->GetOffSet(), xi->GetOrd());
        std::fprintf(f, " {%ld,%ld}\n", static_cast<long>(p.x), static_cast<long>(p.y));
        return 0;
    }
    if (type >= 2) {
        std::fprintf(f, "; CRS dir%2d off%3d ord%3d", 0, 0, xi->GetOrd());
        std::fprintf(f, " {%ld,%ld}\n", static_cast<long>(p.x), static_cast<long>(p.y));
        return 0;
    }
    GeomSeg s;
    if (!s.SetItem(xi, nullptr)) {
        std::fprintf(f, ";xi dir %d off %d\n", xi->GetDir(), xi->GetOffSet());
        return 0;
    }
    const DBD_GeomData* d = xi->GetNode();
    std::fprintf(f, "L %s\n", FlagText(d->GetFlags()));
    // The two numbers stand first so that ReadPolys still takes flags and mask from this line; it
    // stops at INS and uses width 0.
    std::fprintf(f, "[ %u,%u INS dir%2d off%3d ord%3d\n", static_cast<unsigned>(d->GetFlags()),
                 static_cast<unsigned>(d->spare), xi->GetDir(), xi->GetOffSet(), xi->GetOrd());
    std::fprintf(f, "P %ld,%ld\n", static_cast<long>(s.start.x), static_cast<long>(s.start.y));
    int pieces = 0;
    // SetItem has already loaded the first segment, so it is written before GetNextRight moves s
    // on. The start point is written once and each later segment adds just its end, with the arc
    // line before it as in DumpGeom. Arc values are doubles here, hence the rounding.
    do {
        if (s.IsArc())
            std::fprintf(f, "C %ld,%ld,%ld\n", DumpRound(s.d0), DumpRound(s.d1), DumpRound(s.d2));
        std::fprintf(f, "P %ld,%ld\n", static_cast<long>(s.end.x), static_cast<long>(s.end.y));
        ++pieces;
    } while (s.GetNextRight(nullptr));
    std::fprintf(f, "]\n");
    return pieces;
}

int F_Xi(const XItem* xi, const char* path, const char* mode)
{
    if (!xi || !path)
        return 0;
    // The mode goes straight to fopen, so the L, l and underscore forms of the other dumps do not
    // apply here.
    FILE* f = std::fopen(path, mode ? mode : "w");
    if (!f)
        return 0;
    PrintXi(xi, f);
    std::fclose(f);
    return 0;
}

int F_Scan(SAS_Scan* s, const char* path, const char* mode)
{
    if (!s || !path || !mode)
        return 0;
    // Mode L empties the file first because the geometries below are then appended one by one.
    if (mode[0] == 'w' || mode[0] == 'L') {
        FILE* e = std::fopen(path, "w");
        if (!e)
            return 0;
        std::fclose(e);
    }
    if (mode[0] != 'L') {
        FILE* f = std::fopen(path, "w");
        if (!f)
            return 0;
        std::fprintf(f, "L Xi\n");
        for (long i = 0; i < s->eventCount; ++i)
            PrintXi(&s->events.items[i], f);
        std::fclose(f);
        return static_cast<int>(s->eventCount);
    }
    // A scanner with an owner and no parent takes the owner's list; otherwise its own list is
    // used. The walk stops before listEnd, which is not written itself.
    DBD_GeomHdr* head = s->owner && !s->parent ? s->owner->GetFirstGeom() : s->listHead;
    int n = 0;
    for (DBD_GeomHdr* g = head; g && g != s->listEnd; g = DBM_Addr<DBD_GeomHdr>(g->GetScanNextRef())) {
        F_Poly(g, path, "a");
        ++n;
    }
    return n;
}

void F_Xarr(unsigned long mask, const XItem* first, const XItem* end, const char* path, const char* mode,
            const char* title)
{
    if (!first || !end || !path)
        return;
    FILE* f = std::fopen(path, mode && (mode[0] == 'a' || mode[0] == 'l') ? "a" : "w");
    if (!f)
        return;
    if (title)
        std::fprintf(f, "%s\n", title);
    else
        std::fprintf(f, ";//////////////////////////\n");
    // The range is half open: end is not read. Insertions and deletions must have a node, since
    // its flags are tested against mask, while crossings are identified by the address of their
    // data.
    for (const XItem* e = first; e < end; ++e) {
        const int type = e->GetType();
        const unsigned addr = type >= 2 ? DumpAddr(e->data) : DBM_Ref(e->GetNode());
        if (type == 0 || type == 1) {
            const int fl = (e->GetNode()->GetFlags() & mask) ? 1 : 0;
            std::fprintf(f, "%x %s id%3d,fl%3d", addr, type == 0 ? "INS" : "DEL", e->yInd, fl);
        } else if (type == 2) {
            std::fprintf(f, "%x CRS id%3d", addr, e->yInd);
        } else {
            std::fprintf(f, "%x *** ord%3d,dn%3d,id%3d", addr, static_cast<int>(e->info), e->yDwn, e->ord);
        }
        const SYS_Point p = e->GetPnt();
        std::fprintf(f, " %ld, %ld\n", static_cast<long>(p.x), static_cast<long>(p.y));
    }
    std::fclose(f);
}

int PrintGeomFlags(DBD_GeomHdr* list, unsigned mask)
{
    int n = 0;
    for (DBD_GeomHdr* g = list; g; g = DBM_Addr<DBD_GeomHdr>(g->GetScanNextRef())) {
        // FlagText is called for what it prints, and its result is dropped. The returned count
        // covers the whole list, not just the geometries that match the mask.
        if (g->GetData()->GetFlags() & mask)
            FlagText(g->GetData()->GetFlags());
        ++n;
    }
    return n;
}

int F_Cpt(ChainPoint* c, const char* path, const char* mode)
{
    if (!c || !path)
        return 0;
    // DumpParse accepts a null mode, which here means overwrite.
    FILE* f = std::fopen(path, DumpParse(mode).append ? "a" : "w");
    if (!f)
        return 0;
    const int n = DumpChain(f, c);
    std::fclose(f);
    return n;
}

int F_Chains(ChainRec* list, const char* path, const char* mode)
{
    if (!list || !path || !mode)
        return 0;
    FILE* f = std::fopen(path, "w");
    if (!f)
        return 0;
    if (mode[0] != 'L') {
        std::fprintf(f, "L %s\n", FlagText(list->flags));
        // Closed before F_Cpt appends the points to the same file. Outside mode L just the first
        // record is written, and the result is 1.
        std::fclose(f);
        F_Cpt(list->point, path, "a");
        return 1;
    }
    int n = 0;
    for (ChainRec* r = list; r; r = r->next, ++n) {
        std::fprintf(f, "L %s\n", FlagText(r->flags));
        DumpChain(f, r->point);
    }
    std::fclose(f);
    return n;
}

int F_ChainLinks(ChainLinkRec* list, const char* path, int all)
{
    if (!list || !path)
        return 0;
    FILE* f = std::fopen(path, "w");
    if (!f)
        return 0;
    int n = 0;
    // With all at 0 the step yields null, so the loop ends after the first record and returns 1.
    for (ChainLinkRec* r = list; r; r = all ? r->next : nullptr, ++n) {
        const ChainPoint* from = r->point;
        const struct {
            ChainPoint** link;
            const char* label;
        } links[] = {{r->lower, "DN"}, {r->upper, "UP"}};
        // Each link is a pointer to a pointer, and either level may be null. A link that is set
        // becomes a two-point line from the record's first point to the linked point, labelled DN
        // or UP.
        for (const auto& l : links)
            if (from && l.link && *l.link) {
                std::fprintf(f, "L %s\n", l.label);
                std::fprintf(f, "[\nP %ld,%ld\nP %ld,%ld\n]\n", static_cast<long>(from->x), static_cast<long>(from->y),
                             static_cast<long>((*l.link)->x), static_cast<long>((*l.link)->y));
            }
        std::fprintf(f, "L %s\n", FlagText(r->flags));
        DumpChain(f, r->point);
    }
    std::fclose(f);
    return n;
}

int F_Tree(AreaTreeNode* n, int level, const char* path, const char* mode)
{
    if (!n || !path)
        return 0;
    const char* open = DumpParse(mode).append ? "a" : "w";
    // The caller's mode applies to the first node alone; siblings and children append, or each
    // would erase the one before.
    for (AreaTreeNode* t = n; t; t = t->next, open = "a") {
        // The dump changes the tree: every node visited has its level overwritten with the
        // recursion depth counted from the caller's value.
        t->level = static_cast<int16_t>(level);
        FILE* f = std::fopen(path, open);
        if (!f)
            return 0;
        std::fprintf(f, "; %d %d\n", level, static_cast<int>(t->orient));
        std::fprintf(f, "L %d\n", level);
        std::fclose(f);
        F_Cpt(t->first, path, "a");
        if (t->child)
            F_Tree(t->child, level + 1, path, "a");
    }
    return 1;
}

// Reads line by line, collecting entries between '[' and ']' and building a polygon at each ']'.
// An out-of-range number or a failed allocation stops the reading, but the polygons finished
// before it are still returned and counted. A polygon without its closing line is dropped.
DBD_GeomHdr* ReadPolys(const char* path, int* count)
{
    if (count)
        *count = 0;
    if (!path)
        return nullptr;
    FILE* f = std::fopen(path, "r");
    if (!f)
        return nullptr;
    struct Entry {
        long x, y, r;
        bool arc;
    };
    std::vector<Entry> entries;  // grows with the polygon
    SDB_Scanner list;            // links the result through scanNext
    DBD_GeomHdr* first = nullptr;
    unsigned flags = 0, mask = 0;
    int width = 0;
    bool inPoly = false, malformed = false;
    char* line = nullptr;
    size_t cap = 0;
    while (!malformed && getline(&line, &cap, f) > 0) {
        if (line[0] == '[') {
            unsigned a = 0, b = 0;
            int w = 0;
            const int got = std::sscanf(line + 1, "%u,%u,%d", &a, &b, &w);
            // A bare '[' as written by DumpChain or F_Seg gives no numbers, so flags, mask and
            // width are reset to 0 and nothing carries over from the polygon before.
            flags = got >= 2 ? a : 0;
            mask = got >= 2 ? b : 0;
            width = got >= 3 ? w : 0;
            entries.clear();
            inPoly = true;
        } else if (line[0] == 'P' && inPoly) {
            long x = 0, y = 0;
            if (std::sscanf(line + 1, "%ld,%ld", &x, &y) == 2) {
                if (!DumpInRange(x) || !DumpInRange(y)) {
                    malformed = true;
                    break;
                }
                entries.push_back({x, y, 0, false});
            }
        } else if (line[0] == 'C' && inPoly) {
            long x = 0, y = 0, r = 0;
            // An arc with radius 0 is skipped, which leaves its segment straight.
            if (std::sscanf(line + 1, "%ld,%ld,%ld", &x, &y, &r) == 3 && r != 0) {
                if (!DumpInRange(x) || !DumpInRange(y) || !DumpInRange(r)) {
                    malformed = true;
                    break;
                }
                entries.push_back({x, y, r, true});
            }
        } else if (line[0] == ']' && inPoly) {
            inPoly = false;
            long n = 0;
            for (const Entry& e : entries)
                n += e.arc ? 0 : 1;
            // An entry without points, such as a dumped circle, is passed over and reading goes
            // on.
            if (n == 0)
                continue;
            DB_Poly* p = DB_Poly::CreateTemp(n, 0);
            if (!p)
                break;
            long k = -1;
            for (const Entry& e : entries) {
                if (!e.arc) {
                    ++k;
                    p->GetPoint(k)->x = static_cast<int32_t>(e.x);
                    p->GetPoint(k)->y = static_cast<int32_t>(e.y);
                }
            }
            // A second pass, run once all points are in place, since an arc line comes before the
            // end point of its segment. k is the last point seen: P 0,0, then C 100,0,100, then P
            // 100,100 puts the arc on segment 0. An arc before the first point finds k = -1 and is
            // ignored.
            k = -1;
            for (const Entry& e : entries) {
                if (!e.arc)
                    ++k;
                else if (k >= 0)
                    p->InsertArc(k, SYS_Point(e.x, e.y), e.r);
            }
            DBD_GeomData* d = p->GetData();
            // The block keeps its own type bits: the file does not make a
            // polygon a circle.
            d->dataFlags = (d->dataFlags & 0x3u) | (flags & ~0x3u);
            d->spare = mask;
            p->SetWidth(width);
            list.AddTailGeom(p);
            if (!first)
                first = p;
            if (count)
                ++*count;
        }
    }
    // getline allocates and grows this buffer, so it is freed once after the loop, on the early
    // exits too.
    std::free(line);
    std::fclose(f);
    return first;
}

void D_Poly(AreaTreeNode* n, int level)
{
    for (AreaTreeNode* t = n; t; t = t->next) {
        // Set again for each sibling, because drawing the children of the one before has changed
        // the colour.
        D_Color(level);
        D_Poly(static_cast<const DBD_GeomHdr*>(t->poly));
        if (t->child)
            D_Poly(t->child, level + 1);
    }
}

void D_Poly(DB_GeomGroup* grp, int level)
{
    if (!grp)
        return;
    const long n = grp->GetItmCount();
    for (long k = 0; k < n; ++k) {
        const DBD_GGroupData& e = grp->GetItmDataPtr()[k];
        if (SYS_GeomNode* node = e.GetGeom()) {
            D_Color(level);
            D_Poly(static_cast<const SYS_GeomNode*>(node));
        }
        // Subgroups are drawn one colour further on, right after the entry's own geometry.
        if (DB_GeomGroup* sub = e.GetChild())
            D_Poly(sub, level + 1);
    }
}

void D_Tree(AreaTreeNode* n, int level)
{
    for (AreaTreeNode* t = n; t; t = t->next) {
        D_Color(level);
        D_Cpt(t->first);
        if (t->child)
            D_Tree(t->child, level + 1);
    }
}

int D_Cpt(ChainPoint* c)
{
    int n = 0;
    // Draws segments, not points: a ring of four points gives 4, while an open chain of four gives
    // 3 because its last point has no successor.
    for (const ChainPoint* p = c; p && p->next; p = p->next == c ? nullptr : p->next, ++n) {
        const SYS_Point a(p->x, p->y), b(p->next->x, p->next->y);
        if (p->arc)
            D_Arc(a, b, SYS_Point(p->arc->x, p->arc->y), p->arc->radius);
        else
            D_Seg(a, b);
    }
    return n;
}

int D_Scan(SAS_Scan* s, int color)
{
    if (!s)
        return 0;
    D_Color(color);
    for (long i = 0; i < s->eventCount; ++i) {
        const XItem& e = s->events.items[i];
        // Insertion events alone lead to a drawing, and each draws the whole geometry, so one with
        // several insertions is drawn several times. The result is the number of events, not of
        // drawings.
        if (e.GetType() == 0 && e.GetNode())
            D_Poly(static_cast<const DBD_GeomHdr*>(e.GetNode()->GetHeader()));
    }
    return static_cast<int>(s->eventCount);
}

void D_Xi(XItem* xi)
{
    if (!xi || xi->GetType() != 0)
        return;
    SAS_Seg w;
    if (!w.SetItem(xi, nullptr))
        return;
    // The same walk as in PrintXi: SetItem gives the first segment and GetNextRight replaces it in
    // place until none is left.
    do
        D_Seg(w);
    while (w.GetNextRight(nullptr));
}
