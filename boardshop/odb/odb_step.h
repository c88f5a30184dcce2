// A step of a job (the board, the panel, a sub-panel): its header with the
// step-and-repeat images it places, where its contents land (placements),
// and the steps that place it and that it places.
#pragma once

#include <cstdint>

#include "odb/odb_stephdr.h"

struct AppState;
struct PanelModel;
class OdbErrorLog;

class OdbStep : public OdbNode {
public:
    explicit OdbStep(const char* step_name = "");
    const char* NodeName() const override { return name.c_str(); }

    OdbPlacement* first_placement() const { return static_cast<OdbPlacement*>(placements.first()); }
    static OdbPlacement* next_placement(const OdbPlacement* p) { return static_cast<OdbPlacement*>(p->next()); }
    // the first placement lands on the panel
    bool is_panel_placed() const;
    // the first placement has a target (the step is converted)
    bool is_placed() const;
    // placed in the design (or as the step's own) while a parent lands on the panel
    bool is_board_in_panel() const;
    bool has_parent(const OdbStep* step) const;

    OdbName name;
    OdbStepHeader header;
    OdbRecordList placements;  // OdbPlacement
    OdbRecordList parents;     // OdbPtrNode to the steps whose images name this one
    OdbRecordList children;    // OdbPtrNode to the steps this one's images name
};

// Placing steps caps the placements it makes: each one repeats the step's
// every feature in the design.
constexpr long kOdbMaxPlacements = 100000;

// Where the contents of a job's steps land: relations from the
// step-and-repeat images, then placements for the chosen step (name, PCB or
// panel) and every image under it; every other step gets one placement
// without target. A cycle of images and images past the cap are logged and
// left out. 0 when something was left out or memory ran out.
struct OdbPlaceTargets {
    ListHead* design_items = nullptr;
    ListHead* design_pads = nullptr;
    ListHead* panel_items = nullptr;
    ListHead* panel_pads = nullptr;
};
// the design's drawn items and pads, the panel model's own
OdbPlaceTargets odb_place_targets(AppState* app);
int odb_place_steps(OdbRecordList* steps, const char* chosen, int panel, const OdbPlaceTargets& targets,
                    OdbErrorLog* log);
// The board step's images on its parent steps as the panel editor's step
// images (appended to the panel's image list). 0 when something was left out.
int odb_make_panel_images(AppState* app, PanelModel* panel, OdbStep* board, OdbErrorLog* log);
