// The components file of the component layers comp_+_top and comp_+_bot:
// component records with their properties and toeprints, placed into the
// design through the packages of the step's EDA data, and written from the
// design's placed components. Coordinates are inches as read.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "odb/odb_eda.h"

struct Component;
struct LayerRec;
struct PadNode;
struct Padstack;
struct CompPin;

// TOP pin x y rot M|N net subnet name
class OdbToeprint : public OdbCloneable<OdbToeprint, OdbRecord> {
public:
    void Clear() override;
    int Write(OdbRecordFile* file) override;
    int Read(OdbRecordFile* file, OdbName* token) override;
    // the fields of the current TOP line, without reading the next record
    void ReadFields(OdbRecordFile* file);

    std::int32_t pin = 0;
    double x = 0, y = 0, rotation = 0;
    std::uint8_t mirror = 0;  // M 1, N 0
    std::int32_t net = 0, subnet = 0;
    OdbName name;
    std::int32_t reserved = -1;
};

class OdbComponentsFile;

// CMP pkg x y rot M|N comp part[;attributes], PRP lines, TOP lines
class OdbComponent : public OdbCloneable<OdbComponent, OdbAttrHolder> {
public:
    void Clear() override;
    long LineCount() const override { return 1 + properties.count() + toeprints.count(); }
    int Write(OdbRecordFile* file) override;
    int Read(OdbRecordFile* file, OdbName* token) override;
    // places the component once per placement; 0 when its package is missing
    int Import(const OdbEdaTarget& target, bool bottom, LayerRec* current_layer);

    OdbComponentsFile* owner = nullptr;
    std::int32_t package_ref = 0;
    double x = 0, y = 0, rotation = 0;
    std::uint8_t mirror = 0;
    // the letter the exported line carries: M only for a component the
    // reader must place on the bottom side unmirrored (side code 3)
    std::uint8_t line_mirror = 0;
    OdbName name, part;
    OdbRecordList properties;  // OdbProperty
    OdbRecordList toeprints;   // OdbToeprint
    OdbRecordList created;     // OdbPtrNode to Component, one per placement
    OdbEdaPackage* package = nullptr;
};

class OdbComponentsFile : public OdbCloneable<OdbComponentsFile, OdbFile> {
public:
    OdbComponentsFile() = default;
    OdbComponentsFile(const OdbComponentsFile& other);
    void Clear() override;
    long LineCount() const override;
    int Write(OdbRecordFile* file) override;
    int Read(OdbRecordFile* file, OdbName* token) override;
    OdbNameTable* AttributeNames() override { return &attr_names; }
    const char* TokenChars() const override { return "@;=&"; }
    const char* Separators() const override { return " ,"; }

    // every component into the design's component list, on the file's side;
    // current_layer is the translator's design layer (surface pins' pads)
    int ImportAll(const OdbEdaTarget& target, LayerRec* current_layer);
    // the n-th component record in file order, null outside
    OdbComponent* ComponentAt(long n) const;
    void RebuildArray();
    // appends a CMP made from a design component, with a TOP per pin that
    // takes its net's number and toeprint subnet
    int ExportComponent(OdbEdaTarget* target, Component* component);

    OdbNameTable attr_names{'@'};
    OdbNameTable attr_texts{'&'};
    OdbRecordList components;  // OdbComponent, file order
    std::vector<OdbComponent*> array;
    std::uint8_t bottom = 0;  // the file of comp_+_bot
    // the component names read so far: a reference designator names one
    // component of the file
    std::unordered_set<std::string> names_read;
};

// The component file a design component is exported to: comp_+_top holds
// side code 0; side codes 1 and 2 (mirrored onto the bottom) and 3 (on the
// bottom unmirrored) go to comp_+_bot, where the reader gives them back.
bool odb_cmp_in_top_file(const Component* component);
// The pin-side test of the export's toeprints, with the component's side
// taken from its file.
bool odb_pin_in_top_file(const Component* component, const CompPin* pin);

// Gives the through-hole pins of the design's components without a
// padstack the padstack of the via or the pads under them.
int AssociatePins(AppState* app);
// The pad of the layer under the point: among the pads whose shape holds
// it the one whose centre is nearest, else the pad whose shape is nearest;
// null for a layer without pads.
PadNode* PadAt(AppState* app, LayerRec* layer, std::int32_t x, std::int32_t y);
// The padstack as a pin of the component takes it: for a mirrored
// component (any side code but 0, 3 included: its pins flash on the paired
// layers), a copy with each layer replaced by its pair, found or added;
// null when it cannot be stored.
Padstack* odb_padstack_for_side(AppState* app, Component* component, Padstack* padstack);
// Moves a pin of a placed component so that its board position, now at,
// lands on centre: the offset is taken back through the component's
// rotation and mirror into footprint coordinates.
void odb_move_pin_onto(Component* component, CompPin* pin, DbPoint at, DbPoint centre);
