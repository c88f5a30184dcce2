// The design keyword table with its hash index, and the constant groups.
#include "DsnKey.h"

#include <cstring>
#include <strings.h>

namespace {

// Entry i holds id i; 0 is "no keyword", 1 to 9 the value kinds, the rest
// the keywords in ascending character order.
const char* const kKeyNames[DsnKeyCount] = {
    "", "BLOCKSTART", "BLOCKEND", "DOUBLE", "DEGREES", "IDENTIFIER", "NUMBER", "DBVAL", "ONOFF",
    "STRING",
    "ANGLE", "ANNOTRULE", "APERID", "APERTURE", "APERTUREDEF", "APERTUREREF", "APERTURESIZE",
    "APERTURETBL", "APPVERSION", "ARC", "ATTR", "AUTOVOID", "AUTOVOIDLIST", "BITLIFETIME",
    "BREAKOUT", "CAP", "CAPGFX", "CAPGFXENV", "CAPGFXLIST", "CAPLIB", "CENTER", "CIRCLE",
    "CLASSCLASSLEVEL", "CLASSLEVEL", "CLEARANCE", "CLEARANCESHAPE", "CLEARANCESIZE", "CMP",
    "CMPANNOTATIONS", "CMPCOPPERLIST", "CMPGFX", "CMPGFXENV", "CMPGFXLIST", "CMPLIST",
    "CMPMTHOLE", "CMPMTHOLELIST", "CMPMTHOLEREF", "CMPPIN", "CMPPINLIST", "CMPPINREF",
    "CMPPLACEMENT", "CNTRL1", "CNTRL2", "CODE", "COLOR", "COMPENSATION", "COMPOLAYER",
    "COMPOSITE", "COMPOSITETBL", "CONNECTAPERDEF", "CSPACE", "CURRENTVIEW", "CURVE4P",
    "CURVESECTTOL", "DBNAME", "DBVERSION", "DCODE", "DCODEPOLY", "DEFAULTCHAR", "DESIGN",
    "DEVNAME", "DEVNAMERULE", "DIR", "DRAWCOLOR", "DRCRULE", "DRCRULETBL", "DRILLDATA",
    "DRILLHITPT", "DRILLHITSET", "DRILLHITSETINST", "DRILLHITSETREF", "DRILLHITSETTBL",
    "DRILLJOB", "DRILLJOBTBL", "DRILLSIZE", "DRILLTOOL", "DRILLTOOLDEF", "DRILLTOOLDEFREF",
    "DRILLTOOLDEFTBL", "DRILLTOOLSET", "DRILLTOOLSETREF", "DRILLTOOLSETTBL", "EDITSETTINGS",
    "ELLARC", "ELLIPSE", "ENDLAYER", "ENDLAYERTYPE", "ENDPT", "ENDSEGWIDTH", "ERROR",
    "ERRORTBL", "EXPORTORDER", "EXTENT", "EXTRACTPOINT", "EXTRACTSPEED", "FACENAME", "FEED",
    "FILENAME", "FILL", "FILLDEF", "FILLLIST", "FILLMODE", "FILLPARAMS", "FILLPOLYIMAGE",
    "FILLREF", "FIRSTCHAR", "FLASHCOLOR", "FLIPLAYER", "FONT", "FONTABOVE", "FONTBELOW",
    "FONTCHAR", "FONTCHARSET", "FONTTBL", "FP", "FPANNOTATIONS", "FPCOPPERLIST", "FPGFX",
    "FPGFXENV", "FPGFXLIST", "FPLIB", "FPMTHOLE", "FPMTHOLELIST", "FPMTHOLEREF", "FPPIN",
    "FPPINLIST", "FPPINREF", "FPREF", "GRIDON", "GRIDSET", "GRIDSETTINGS", "GRIDSNAP",
    "HANDLE", "HASCLOSINGTAB", "HATCHFILLSPEC", "HATCHMODE", "HEIGHT", "HEXSTRING", "HOLEDEF",
    "HOLEDEFREF", "HOLEDEFTBL", "HOLERULE", "HOLERULEREF", "HOLERULETBL", "HOLESIZE",
    "HOSTGEOMS", "HOSTNAME", "HOSTPREFS", "HOSTSETTINGS", "HOSTVERSION", "INOUT", "ISFILLED",
    "ISNEGPLANE", "ISOTHERMAL", "ISOTHERMALINST", "ISOTHERMALREF", "ISOTHERMALTBL",
    "ISOTHERMALTYPE", "ISPANORAMIC", "ISPERFORATED", "ISPLATED", "ISSHAVEABLE", "ISTEARDROP",
    "ISTESTABLE", "JUNCTIONRULE", "JUSTIFY", "KEEPOUT", "KEEPOUTTBL", "KEEPOUTTYPE",
    "KINKTHRESHOLD", "LASTCHAR", "LAYER", "LAYERAPERSPEC", "LAYERID", "LAYERLEVEL",
    "LAYERMATE", "LAYERPADSPEC", "LAYERREF", "LAYERSTACKUP", "LAYERSTATUS", "LAYERTBL",
    "LAYERTYPE", "LINE", "LOC", "LSPACE", "MAJORANGLE", "MAJORRADIUS", "MAJORTYPE",
    "MATCHLENGTHTOL", "MAXINSIDEANGLE", "MAXLENGTHRULE", "MAXWIDTHRULE", "MERGEONOVERLAP",
    "MESSAGE", "MILLDATA", "MILLGFX", "MILLGFXENV", "MILLGFXLIST", "MILLJOB", "MILLJOBTBL",
    "MILLPATH", "MILLPATHSET", "MILLPATHSETINST", "MILLPATHSETREF", "MILLPATHSETTBL",
    "MILLTABRULE", "MILLTABRULEREF", "MILLTABRULETBL", "MILLTOOL", "MILLTOOLDEF",
    "MILLTOOLDEFREF", "MILLTOOLDEFTBL", "MILLTOOLSET", "MILLTOOLSETREF", "MILLTOOLSETTBL",
    "MINAREA", "MINIMUMTIES", "MINISTHMUSWIDTH", "MINLENGTHRULE", "MINNECKCLEARANCE",
    "MINNECKWIDTH", "MINORRADIUS", "MINORTYPE", "MINRADIUSRULE", "MINWIDTHRULE", "MIRRORX",
    "MOUNTSIDE", "NAME", "NEGPLANEREF", "NET", "NETCLASS", "NETCLASSES", "NETCLASSREF",
    "NETLEVEL", "NETREF", "NETS", "NETTYPE", "NOCONNECTAPERDEF", "NODESETTINGS",
    "NOMWIDTHRULE", "NOTE", "NOTELINE", "NOTETBL", "OBJECTLIST", "OFFSET", "OFFSETX",
    "OFFSETY", "OUTLINEMODE", "PAD", "PADFILL", "PADFILLSPEC", "PADLIST", "PADMODE", "PADREF",
    "PADRULE", "PADRULEREF", "PADRULETBL", "PADTYPE", "PCB", "PCBGFX", "PCBGFXENV",
    "PCBGFXLIST", "PCBINST", "PCBINSTLIST", "PCBLEVEL", "PCBLIB", "PCBREF", "PHYSICALLAYER",
    "PICKPOINT", "PINNUM", "PINPARTNO", "PINRULE", "PINRULEREF", "PINRULETBL", "PINSETID",
    "PINTYPE", "PLUNGEPOINT", "PLUNGESPEED", "POLARITY", "POLY", "POLYFILLS", "POLYIMAGE",
    "POLYPOLY", "POLYVOIDS", "PREFERREDTIES", "PSTKDEF", "PSTKDEFANGLE", "PSTKDEFREF",
    "PSTKDEFTBL", "PSTKRULE", "PSTKRULEREF", "PSTKRULETBL", "RADIUS", "RASTERMODE", "RECT",
    "REFDES", "REFDESRULE", "REGION", "REGIONLEVEL", "REGIONTBL", "RESOLUTION", "SEG",
    "SEGFILL", "SIZE", "SLANT", "SNAP", "SNRXFORM", "SNRXFORMREF", "SNRXFORMTBL",
    "SPACINGRULE", "SPINSPEED", "START", "STARTLAYER", "STARTLAYERTYPE", "STARTSEGWIDTH",
    "STATUS", "STEPSIZE", "TABSIZERATIO", "TEXT", "TEXTLOC0", "TEXTLOC1", "TEXTSTRING",
    "TEXTSTYLE", "TEXTSTYLEREF", "TEXTSTYLETBL", "TIEANGLE", "TIEWIDTH", "TOOLDATA", "TOOLID",
    "TOOLSIZE", "TRACE", "TRACEDEF", "TRACELIST", "TRACEREF", "UNIT", "USEARCS", "USEELLARCS",
    "USEINLINEARCS", "USEINLINEELLARCS", "USEINLINESPLINES", "USEISOTHERMALS", "VECTORMODE",
    "VECTORPOLY", "VENTOFFSET", "VERTICAL", "VIA", "VIALENGTHRULE", "VIALIST", "VIAREF",
    "VIARULE", "VIARULEREF", "VIARULETBL", "VIATYPE", "VIEW", "VIEWLIST", "VIEWMODE",
    "VIEWPORT", "VTX", "VWLINE", "WIDTH", "WINDOW", "WVTX", "XFORM", "XSCALE",
};

// One keyword and its link in a bucket chain. The name points at a string literal, so nothing here
// is ever freed.
struct KeyEntry {
    int16_t id;
    const char* name;
    const KeyEntry* next;  // next entry of the same bucket
};

// Chains link entries inside the table's own array, so the table has to stay where it was built;
// the links of a plain copy would still lead into the original.
struct KeyTable {
    KeyEntry entries[DsnKeyCount];
    // Holds indexes into entries rather than pointers. They are 16 bits wide, as the ids are,
    // which limits how many keywords the table can take.
    int16_t buckets[DsnKeyBuckets];  // first entry of each chain, -1 when empty

    KeyTable()
    {
        // The id equals the array index, which is what lets DsnKey_KeyNameFromId index directly.
        // Moving a name in kKeyNames therefore changes its id.
        for (int i = 0; i < DsnKeyCount; ++i)
            entries[i] = KeyEntry{static_cast<int16_t>(i), kKeyNames[i], nullptr};
        for (auto& b : buckets)
            b = -1;
        // Entry 0 is in no chain; the others join the end of theirs.
        for (int i = 1; i < DsnKeyCount; ++i) {
            // The hash of an empty or null name is -1, which would index before the first bucket.
            // That is why the loop skips entry 0, and why kKeyNames needs a real name for each
            // later id.
            int h = DsnKeyHash(entries[i].name);
            if (buckets[h] < 0) {
                buckets[h] = static_cast<int16_t>(i);
                continue;
            }
            // Joining at the tail keeps the ids of a chain ascending, so if two entries were
            // spelled alike, a lookup would find the lower id.
            KeyEntry* e = &entries[buckets[h]];
            while (e->next)
                e = const_cast<KeyEntry*>(e->next);
            // The links are declared const for readers, but the entries themselves are not const
            // while the constructor runs, so casting the const away to set a link is valid.
            e->next = &entries[i];
        }
    }
};

const KeyTable& Table()
{
    // A function-local static is built on first use, and once even with several threads. A lookup
    // made during another file's static initialization therefore still finds a complete table.
    static const KeyTable table;
    return table;
}

// Built when the library loads.
[[maybe_unused]] const bool kTableBuilt = (Table(), true);

// A named list in which the position of a name is its id. New names belong at the end of a list,
// because inserting one earlier renumbers those behind it.
struct ConstGroup {
    int16_t group;
    int16_t count;
    const char* const* names;  // constant id i is names[i]
};

const char* const g1[] = {"TALMIRA"};
const char* const g2[] = {"FIXED", "MOVABLE"};
const char* const g3[] = {"ASCII", "SYMBOL"};
const char* const g4[] = {"CENTER", "LEFT", "RIGHT"};
const char* const g5[] = {"CKW", "CCW"};
const char* const g6[] = {"INSIDE", "OUTSIDE"};
const char* const g7[] = {"POWER", "SIGNAL", "SMT"};
const char* const g8[] = {"CHAMFER", "FILLET"};
// Ids mean something only together with their group: CENTER is 2 here but 0 in g4, while LEFT is 1
// in both.
const char* const g9[] = {"BASELINE", "LEFT", "CENTER", "RIGHT", "BOTTOM", "TOP", "FITTED"};
const char* const g10[] = {"CMP", "FILL", "TRACE", "VIA"};
const char* const g11[] = {"ON", "OFF", "REF"};
// Order matters here as well: BOTTOM is 1 and TOP is 17, while g14 gives TOP 0 and BOTTOM 1.
const char* const g12[] = {"BORDER",   "BOTTOM",   "GRAPHIC",  "INSULATOR", "INTERNAL",  "MASKBOT",
                           "MASKTOP",  "NCDATA",   "NEGPLANE", "PASTEBOT",  "PASTETOP",  "POSPLANE",
                           "REFDESTOP", "REFDESBOT", "SILKBOT", "SILKTOP",  "TEMPORARY", "TOP"};
const char* const g13[] = {"DRC", "NETCHECK"};
const char* const g14[] = {"TOP", "BOTTOM"};
const char* const g15[] = {"FILL", "PAD", "PIN", "SMT", "TRACE", "VIA"};
const char* const g16[] = {"PWR", "SIG", "UNDEFINED"};
const char* const g17[] = {"NONE",    "ROUND",   "SQUARE", "RECT",   "TARGET",   "THERMAL",
                           "DONUT",   "OCTAGON", "OBLONG", "CUSTOM", "UNDEFINED"};
const char* const g18[] = {"BLIND", "BURIED", "THRU", "SMT"};
const char* const g19[] = {"CLEAR", "DARK"};
// The values are kept as text like any other name. Entry i spells 10 to the power i, so "1000" has
// id 3.
const char* const g20[] = {"1", "10", "100", "1000", "10000", "100000", "1000000"};
const char* const g21[] = {"$REFDES", "$DEVNAME", "$DATE"};
const char* const g22[] = {"ENGLISH", "METRIC"};
const char* const g23[] = {"BLIND", "BURIED", "THRU"};
const char* const g24[] = {"FILLED", "OUTLINE", "CENTERLINE"};
const char* const g25[] = {"P", "A", "C", "E"};

template <int N>
constexpr ConstGroup Group(int number, const char* const (&names)[N])
{
    // N is deduced from the array itself, so the count follows the list when names are added.
    return ConstGroup{static_cast<int16_t>(number), static_cast<int16_t>(N), names};
}

// Group n sits at position n - 1, and kGroupTable spells out that offset by hand. A group inserted
// in the middle would shift the later ones away from their table slots.
const ConstGroup kGroups[] = {
    Group(1, g1),   Group(2, g2),   Group(3, g3),   Group(4, g4),   Group(5, g5),
    Group(6, g6),   Group(7, g7),   Group(8, g8),   Group(9, g9),   Group(10, g10),
    Group(11, g11), Group(12, g12), Group(13, g13), Group(14, g14), Group(15, g15),
    Group(16, g16), Group(17, g17), Group(18, g18), Group(19, g19), Group(20, g20),
    Group(21, g21), Group(22, g22), Group(23, g23), Group(24, g24), Group(25, g25),
};

// Indexed by group number; 0 and 26 hold no group.
const ConstGroup* const kGroupTable[27] = {
    nullptr,      &kGroups[0],  &kGroups[1],  &kGroups[2],  &kGroups[3],  &kGroups[4],
    &kGroups[5],  &kGroups[6],  &kGroups[7],  &kGroups[8],  &kGroups[9],  &kGroups[10],
    &kGroups[11], &kGroups[12], &kGroups[13], &kGroups[14], &kGroups[15], &kGroups[16],
    &kGroups[17], &kGroups[18], &kGroups[19], &kGroups[20], &kGroups[21], &kGroups[22],
    &kGroups[23], &kGroups[24], nullptr,
};

}  // namespace

// Packs the upper-cased name four characters at a time into 32-bit words, first character lowest,
// adds the words and takes the remainder by the bucket count. "arc" and "ARC" both give the single
// word 0x435241, which is 4411969 before the remainder.
int DsnKeyHash(const char* name)
{
    // -1 lies outside the bucket range, so callers can tell "no name" from bucket 0.
    if (!name || !*name)
        return -1;
    uint32_t sum = 0;
    // The index advances in the inner loop alone, which also watches for the terminator. A name of
    // six characters gives one full word and one holding two characters.
    for (size_t i = 0; name[i];) {
        uint32_t chunk = 0;
        for (int b = 0; b < 4 && name[i]; ++b, ++i) {
            // Without the unsigned type, a byte above 127 could be sign-extended where char is
            // signed and fill the upper bits of the word.
            unsigned char c = static_cast<unsigned char>(name[i]);
            // Folding must go along with the strcasecmp used in the lookup: names that compare
            // equal but hash differently would be searched for in the wrong chain.
            if (c >= 'a' && c <= 'z')
                c = static_cast<unsigned char>(c - 'a' + 'A');
            chunk |= uint32_t(c) << (8 * b);
        }
        // Unsigned addition wraps on overflow, which is well defined and harmless to a hash.
        sum += chunk;
    }
    return static_cast<int>(sum % DsnKeyBuckets);
}

// Returns 0 for a null, empty or unknown name, the id that stands for "no keyword".
int DsnKey_KeyIdFromName(const char* name)
{
    int h = DsnKeyHash(name);
    if (h < 0)
        return 0;
    const KeyTable& t = Table();
    if (t.buckets[h] < 0)
        return 0;
    // The hash just selects the chain; the comparison decides. Different names can share a bucket,
    // since the sum ignores word order: "ABCDEFGH" and "EFGHABCD" hash alike.
    for (const KeyEntry* e = &t.entries[t.buckets[h]]; e; e = e->next)
        if (strcasecmp(e->name, name) == 0)
            return e->id;
    return 0;
}

const char* DsnKey_KeyNameFromId(int id)
{
    // Null means the id is out of range. Id 0 is in range and yields an empty string, so a caller
    // testing for null alone will accept it.
    if (id < 0 || id >= DsnKeyCount)
        return nullptr;
    return Table().entries[id].name;
}

// A miss is reported as 0 for the keyword group but as -1 for the constant groups, where 0 is the
// id of the first name. Callers have to test according to the group.
int DsnKey_ConstIdFromName(int group, const char* name)
{
    if (group == dsn_KeywordGroup)
        return DsnKey_KeyIdFromName(name);
    // The range test must come before the table access, because the unused slots of kGroupTable
    // are null and the entry is dereferenced without a further check.
    if (group < dsn_FirstGroup || group > dsn_LastGroup || !name || !*name)
        return -1;
    const ConstGroup* g = kGroupTable[group];
    // The lists are short enough for a linear search. In group 22, "metric" fails against ENGLISH
    // and matches METRIC, giving 1.
    for (int i = 0; i < g->count; ++i)
        if (strcasecmp(g->names[i], name) == 0)
            return i;
    return -1;
}

const char* DsnKey_ConstNameFromId(int group, int id)
{
    if (group == dsn_KeywordGroup)
        return DsnKey_KeyNameFromId(id);
    if (group < dsn_FirstGroup || group > dsn_LastGroup)
        return nullptr;
    const ConstGroup* g = kGroupTable[group];
    // The -1 of a failed name lookup comes back as null here instead of reading before the list.
    // Group 19 with id 1 gives "DARK".
    return id >= 0 && id < g->count ? g->names[id] : nullptr;
}
