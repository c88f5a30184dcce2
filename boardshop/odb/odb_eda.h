// The EDA data file of a step (steps/<step>/eda/data): the layer-name
// table, file properties, nets with their subnets and feature references,
// packages with their pins and outlines, and feature groups; the index
// tables other records refer to them by; and the conversions into the
// design (packages to footprints, nets to design nets) and back.
// Lengths and coordinates are inches as read.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "odb/odb_features.h"

struct AppState;
struct Component;
struct CompPin;
struct FootprintDef;
struct Item;
struct LayerRec;
struct NetRec;
struct Padstack;
class OdbEdaData;
class OdbEdaPackage;
class OdbEdaSubnet;
class OdbStep;

// ---- what the conversions see of a step ---------------------------------------

// A design object the layer export wrote and the features it became
// (numbers in that layer's features file, from first): what the exported
// nets' feature references point at.
struct OdbExportedObject {
    enum Kind : std::uint8_t { kPad, kVia, kPin, kItem };
    Kind kind = kPad;
    const void* object = nullptr;  // PadNode, Via, CompPin or Item
    NetRec* net = nullptr;         // the net holding the object, null for none
    LayerRec* layer = nullptr;     // the design layer it lies on
    std::int32_t first = 0, count = 0;
};
using OdbExportedObjects = std::vector<OdbExportedObject>;

// A layer of the step as the EDA data refers to it: its name, the features
// read for it (or written into it), its design layer mapping, and its
// position in the layer table (the layer number of feature references).
class OdbEdaStepLayer : public OdbNode {
public:
    const char* NodeName() const override { return name.c_str(); }
    OdbName name;
    OdbFeaturesFile* features = nullptr;  // not owned
    OdbLayerMapEntry* entry = nullptr;    // not owned
    LayerRec* design_layer = nullptr;     // the layer of positive data
    std::int32_t index = -1;
    const OdbExportedObjects* exported = nullptr;  // export only; not owned
};

// The step being converted: the design, its placements and layers, the
// job's part-outline layer and symbols, the error log. first_kind is the
// kind of the step's first placement (2: the step comes in as
// step-and-repeat instances, which get no nets).
struct OdbEdaTarget {
    AppState* app = nullptr;
    OdbErrorLog* log = nullptr;
    const OdbRecordList* placements = nullptr;  // OdbPlacement
    const OdbRecordList* layers = nullptr;      // OdbEdaStepLayer
    LayerRec* outline_layer = nullptr;          // the job's top part-outline layer, null for none
    OdbEdaData* eda = nullptr;
    class OdbComponentsFile* top_components = nullptr;
    class OdbComponentsFile* bottom_components = nullptr;
    // the export's missing-shape question: 0 once answered No for the step
    std::uint8_t shape_warning = 1;
    std::int32_t first_kind() const;
    // export: the references of every feature an object became on any layer
    // of the step, added to the subnet (copper C, else L); the number added
    int add_feature_refs(OdbEdaSubnet* subnet, const void* object);
    // export: the component's number among the design's components of its
    // side (top or bottom components file), -1 for one not in the design
    long component_number(const Component* component);

private:
    // the layers' exported objects by design object, built on first use
    struct Exported {
        const OdbEdaStepLayer* layer;
        const OdbExportedObject* object;
    };
    std::unordered_multimap<const void*, Exported> exported_;
    bool exported_built_ = false;
    // the components' numbers, built on first use
    std::unordered_map<const Component*, long> component_numbers_;
    bool component_numbers_built_ = false;
};

// ---- outlines of packages and pins ---------------------------------------------

// The outline records: features without an owning file (no attributes).
// Import draws the outline into each placement's item list on the layer.
class OdbOutline : public OdbFeature {
public:
    virtual int ImportOutline(const OdbEdaTarget& target, LayerRec* layer, const OdbRecordList& placements) = 0;
};

// CR xc yc r
class OdbOutlineCircle : public OdbCloneable<OdbOutlineCircle, OdbOutline> {
public:
    void Clear() override { x = y = radius = 0; }
    int Write(OdbRecordFile* file) override;
    int Read(OdbRecordFile* file, OdbName* token) override;
    int ImportOutline(const OdbEdaTarget& target, LayerRec* layer, const OdbRecordList& placements) override;
    double x = 0, y = 0, radius = 0;
};

// SQ xc yc half_side
class OdbOutlineSquare : public OdbCloneable<OdbOutlineSquare, OdbOutline> {
public:
    void Clear() override { x = y = half = 0; }
    int Write(OdbRecordFile* file) override;
    int Read(OdbRecordFile* file, OdbName* token) override;
    int ImportOutline(const OdbEdaTarget& target, LayerRec* layer, const OdbRecordList& placements) override;
    double x = 0, y = 0, half = 0;
};

// RC llx lly width height
class OdbOutlineRect : public OdbCloneable<OdbOutlineRect, OdbOutline> {
public:
    void Clear() override { x = y = width = height = 0; }
    int Write(OdbRecordFile* file) override;
    int Read(OdbRecordFile* file, OdbName* token) override;
    int ImportOutline(const OdbEdaTarget& target, LayerRec* layer, const OdbRecordList& placements) override;
    double x = 0, y = 0, width = 0, height = 0;
};

// CT, polygons (OB ... OE), CE
class OdbOutlineContour : public OdbCloneable<OdbOutlineContour, OdbOutline> {
public:
    void Clear() override { contours.Clear(); }
    long LineCount() const override;
    int Write(OdbRecordFile* file) override;
    int Read(OdbRecordFile* file, OdbName* token) override;
    int ImportOutline(const OdbEdaTarget& target, LayerRec* layer, const OdbRecordList& placements) override;
    OdbRecordList contours;  // OdbContour
};

class OdbOutlineList : public OdbRecordList {
public:
    OdbRecordList* Clone() const override { return new OdbOutlineList(*this); }
    // the outline of a drawn item; 0 when the item has no outline form
    int add_item(Item* item);
    long LineCount() const;
    void Write(OdbRecordFile* file);
};

// a new outline record for CR, SQ, RC or CT (any case), else null
OdbOutline* odb_new_outline(const OdbName& keyword);
// Reads outline records into list while the token names one.
void odb_read_outlines(OdbRecordFile* file, OdbName* token, OdbOutlineList* list);

// The outline of the aperture with that D-code placed at centre
// (database units); 0 when the D-code has no aperture.
int outline_from_aperture(OdbOutlineList* list, AppState* app, std::int32_t cx, std::int32_t cy, int dcode);

// ---- packages and pins -------------------------------------------------------------

// PIN name T|B|S x y fhs [e [m]], then its outlines
class OdbEdaPin : public OdbCloneable<OdbEdaPin, OdbRecord> {
public:
    void Clear() override;
    long LineCount() const override { return 1 + outlines.LineCount(); }
    int Write(OdbRecordFile* file) override;
    int Read(OdbRecordFile* file, OdbName* token) override;
    // the footprint pin of the package's footprint
    int to_design(const OdbEdaTarget& target, OdbEdaPackage* package);
    // the pin of a footprint with the outline of its pad (a 5-mil round
    // one, after the question, when it has none)
    int from_design(OdbEdaTarget* target, CompPin* pin, FootprintDef* footprint);

    OdbName name;
    std::int32_t index = 0;
    std::uint8_t type = 0;  // 0 through T, 1 blind B, 2 surface S
    double x = 0, y = 0;
    double hole = 0;        // finished hole size
    char electrical = 'U', mount = 'U';  // a blank is not written
    OdbOutlineList outlines;
};

// The base of nets, packages and feature groups: properties.
class OdbEdaPropertyHolder : public OdbRecord {
public:
    // every property line
    void WriteProperties(OdbRecordFile* file);
    // property records for as long as the token is PRP
    void ReadProperties(OdbRecordFile* file, OdbName* token);
    OdbRecordList properties;  // OdbProperty
};

// PKG name pitch xmin ymin xmax ymax, outlines, properties, pins
class OdbEdaPackage : public OdbCloneable<OdbEdaPackage, OdbEdaPropertyHolder> {
public:
    const char* NodeName() const override { return name.c_str(); }
    void Clear() override;
    long LineCount() const override;
    int Write(OdbRecordFile* file) override;
    int Read(OdbRecordFile* file, OdbName* token) override;
    // makes the design footprint
    int to_design(const OdbEdaTarget& target);
    // fills the package from a design footprint, its name unique among packages
    int from_design(OdbEdaTarget* target, const OdbRecordList& packages, FootprintDef* design_footprint);
    // a package without outlines gets the rectangle of its box
    int add_box_outline();
    // the pin with that number, null outside
    OdbEdaPin* pin_at(long n) const;

    OdbName name;
    double pitch = 0;
    double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    OdbOutlineList outlines;
    OdbRecordList pins;  // OdbEdaPin, index order
    FootprintDef* footprint = nullptr;  // not owned
};

// ---- nets ------------------------------------------------------------------------------

// FID C|L|H layer feature
class OdbEdaFeatureRef : public OdbCloneable<OdbEdaFeatureRef, OdbRecord> {
public:
    void Clear() override { type = 0, layer = 0, feature = 0; }
    int Write(OdbRecordFile* file) override;
    int Read(OdbRecordFile* file, OdbName* token) override;
    std::uint8_t type = 0;  // 0 copper C, 1 laminate L, 2 hole H
    std::int32_t layer = 0;
    std::int32_t feature = 0;
};

// FID lines while the token is FID
void odb_read_feature_refs(OdbRecordFile* file, OdbName* token, OdbRecordList* refs);

// FGR TEXT, properties, feature references
class OdbEdaFeatureGroup : public OdbCloneable<OdbEdaFeatureGroup, OdbEdaPropertyHolder> {
public:
    void Clear() override;
    long LineCount() const override { return 1 + properties.count() + refs.count(); }
    int Write(OdbRecordFile* file) override;
    int Read(OdbRecordFile* file, OdbName* token) override;
    OdbRecordList refs;  // OdbEdaFeatureRef
};

class OdbEdaNet;

class OdbEdaSubnet : public OdbRecord {
public:
    long LineCount() const override { return 1 + refs.count(); }
    int Write(OdbRecordFile* file) override;
    // token holds the kind keyword's line: reads the kind's fields, then
    // the feature references
    int Read(OdbRecordFile* file, OdbName* token) override;
    void Clear() override { refs.Clear(); }
    virtual const char* Kind() const = 0;
    virtual void WriteFields(OdbRecordFile*) {}
    virtual void ReadFields(OdbRecordFile*) {}
    virtual int to_design(const OdbEdaTarget& target, OdbEdaNet* net) = 0;

    OdbRecordList refs;  // OdbEdaFeatureRef
};

// SNT TOP T|B component pin
class OdbSubnetToeprint : public OdbCloneable<OdbSubnetToeprint, OdbEdaSubnet> {
public:
    void Clear() override;
    const char* Kind() const override { return "TOP"; }
    void WriteFields(OdbRecordFile* file) override;
    void ReadFields(OdbRecordFile* file) override;
    int to_design(const OdbEdaTarget& target, OdbEdaNet* net) override;
    std::uint8_t side = 1;  // 1 top T, 0 bottom B
    std::int32_t component = -1;
    std::int32_t pin = -1;
};

class OdbSubnetVia : public OdbCloneable<OdbSubnetVia, OdbEdaSubnet> {
public:
    const char* Kind() const override { return "VIA"; }
    int to_design(const OdbEdaTarget& target, OdbEdaNet* net) override;
};

class OdbSubnetTrace : public OdbCloneable<OdbSubnetTrace, OdbEdaSubnet> {
public:
    const char* Kind() const override { return "TRC"; }
    int to_design(const OdbEdaTarget& target, OdbEdaNet* net) override;
};

// SNT PLN S|H|O C|R|O|E fill_size
class OdbSubnetPlane : public OdbCloneable<OdbSubnetPlane, OdbEdaSubnet> {
public:
    void Clear() override;
    const char* Kind() const override { return "PLN"; }
    void WriteFields(OdbRecordFile* file) override;
    void ReadFields(OdbRecordFile* file) override;
    int to_design(const OdbEdaTarget& target, OdbEdaNet* net) override;
    std::uint8_t fill = 0;    // 0 solid S, 1 hatched H, 2 outline O
    std::uint8_t cutout = 0;  // 0 circle C, 1 rectangle R, 2 octagon O, 3 exact E
    double fill_size = 0.05;
};

// The toeprint subnets of a net by side, component and pin with their
// positions, for the export's look-ups; it follows the subnet list while
// the list only grows at its end, and is rebuilt from the list otherwise.
// A copy starts empty: it would name the original's subnets.
struct OdbToeprintIndex {
    OdbToeprintIndex() = default;
    OdbToeprintIndex(const OdbToeprintIndex&) {}
    OdbToeprintIndex& operator=(const OdbToeprintIndex&)
    {
        reset();
        return *this;
    }
    void reset()
    {
        for (auto& side : by_pin)
            side.clear();
        last = nullptr;
        count = -1;
    }
    struct At {
        OdbSubnetToeprint* toeprint;
        std::int32_t position;
    };
    static std::uint64_t key(std::int32_t component, std::int32_t pin)
    {
        return std::uint64_t(std::uint32_t(component)) << 32 | std::uint32_t(pin);
    }
    std::unordered_map<std::uint64_t, At> by_pin[2];  // bottom B, top T
    const OdbNode* last = nullptr;  // the list's last subnet and count when indexed
    std::int32_t count = -1;
};

// NET name, properties, subnets
class OdbEdaNet : public OdbCloneable<OdbEdaNet, OdbEdaPropertyHolder> {
public:
    const char* NodeName() const override { return name.c_str(); }
    void Clear() override;
    long LineCount() const override;
    int Write(OdbRecordFile* file) override;
    int Read(OdbRecordFile* file, OdbName* token) override;
    int to_design(const OdbEdaTarget& target);
    bool is_none() const { return name.equals_exact(kNone); }
    // appends the subnet unless the net holds it already (the net owns it)
    void add_subnet(OdbEdaSubnet* subnet);
    // the toeprint with these values and its position in the subnet list
    OdbSubnetToeprint* find_toeprint(int side, int component, int pin, int* position) const;

    static constexpr const char* kNone = "$NONE$";
    OdbName name;
    OdbRecordList subnets;  // OdbEdaSubnet
    NetRec* design_net = nullptr;  // not owned

private:
    // brings the toeprint index up to the subnet list
    void index_toeprints() const;
    mutable OdbToeprintIndex toeprints_;
};

// ---- the layer table and the file ---------------------------------------------------

// LYR name name ...
class OdbEdaLayers : public OdbRecord {
public:
    OdbEdaLayers() = default;
    OdbEdaLayers(const OdbEdaLayers& other);
    OdbRecord* Clone() const override { return new OdbEdaLayers(*this); }
    void Clear() override;
    int Write(OdbRecordFile* file) override;
    int Read(OdbRecordFile* file, OdbName* token) override;
    // one name per step layer, in order; each layer learns its position
    void from_step(const OdbRecordList& step_layers);
    std::int32_t count() const { return std::int32_t(names.size()); }

    std::vector<OdbName> names;
    std::vector<OdbEdaStepLayer*> layers;  // parallel; null where no step layer bears the name
};

class OdbEdaData : public OdbCloneable<OdbEdaData, OdbFile> {
public:
    OdbEdaData() = default;
    // the copy's indexes name the copy's own nets and packages
    OdbEdaData(const OdbEdaData& other);
    void Clear() override;
    long LineCount() const override;
    int Write(OdbRecordFile* file) override;
    int Read(OdbRecordFile* file, OdbName* token) override;

    OdbEdaNet* net_at(long i) const;
    OdbEdaPackage* package_at(long i) const;
    OdbEdaStepLayer* layer_at(long i) const;
    // matches the layer names (ignoring case) against the step's layers and
    // builds the net and package indexes
    void link_to_step(const OdbRecordList& step_layers);
    void build_indexes();
    int packages_to_design(const OdbEdaTarget& target);
    int nets_to_design(const OdbEdaTarget& target);
    // export: the layer table, then (not for the panel step) packages from
    // the design's footprints and nets from its nets; 0 when a record could
    // not be made
    int from_design(OdbEdaTarget* target, const OdbRecordList& step_layers, bool panel_step);
    // a net per design net that is not empty with a toeprint per pin
    // reference, then "$NONE$" with every pin without a net
    int nets_from_design(OdbEdaTarget* target);
    // "$NONE$", appended, with a toeprint for every pin without a net
    int none_from_design(OdbEdaTarget* target);
    // the net made from a design net; "$NONE$" for null
    OdbEdaNet* net_of(const NetRec* net) const;
    // export, after the layers and components: the references of the
    // features the layers wrote for vias, pads and items, in via, trace and
    // plane subnets of their nets ("$NONE$" for outer copper without a net)
    int feature_ids_from_design(OdbEdaTarget* target);
    void complete_packages();
    // the package made from a design footprint, -1 when none
    long package_number_of(const FootprintDef* footprint) const;
    long net_number_of(const OdbEdaNet* net) const;

    static constexpr const char* kDefaultSource = "Korvel";
    OdbName source;
    OdbEdaLayers layer_table;
    OdbRecordList properties;  // OdbProperty
    OdbRecordList nets;        // OdbEdaNet
    OdbRecordList packages;    // OdbEdaPackage
    OdbRecordList groups;      // OdbEdaFeatureGroup
    std::vector<OdbEdaNet*> net_index;
    std::vector<OdbEdaPackage*> package_index;

private:
    // made with the indexes: each net's and footprint's first number, the
    // net of each design net and the first "$NONE$"
    std::unordered_map<const OdbEdaNet*, long> net_numbers_;
    std::unordered_map<const FootprintDef*, long> package_numbers_;
    std::unordered_map<const NetRec*, OdbEdaNet*> net_of_design_;
    OdbEdaNet* none_ = nullptr;
};

// The feature a reference names through the EDA data's layer table; null
// when the layer or the feature is missing.
OdbFeature* feature_of(const OdbEdaData* eda, const OdbEdaFeatureRef* ref);
// Assembles a padstack from the subnet's pad features at (x, y) (any pad
// when anywhere is set); the pads used are marked removed. Null when none.
Padstack* padstack_at(const OdbEdaTarget& target, const OdbEdaSubnet* subnet, std::int32_t x, std::int32_t y,
                          bool anywhere);
