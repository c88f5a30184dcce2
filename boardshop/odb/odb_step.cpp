// Steps and where their contents land: the parent and child relations of the
// step-and-repeat images, the placements of the chosen step and of every
// image nested under it, and a panel's board images as the panel editor's
// step images.
#include <cstdio>
#include <strings.h>
#include <vector>

#include "frame/cmd.h"
#include "frame/frame.h"
#include "odb/odb_names.h"
#include "odb/odb_step.h"
#include "odb/odb_text.h"
#include "poly/panel_records.h"
#include "poly/poly.h"

namespace {

// Works out where the contents of each step land. odb_place_steps first links steps as parents and
// children from their step-and-repeat records, then gives the chosen step its own placement and
// walks down through the children, multiplying placements as it goes. A run record carries the
// count, the result flag and the chain of steps being expanded, which stops cycles.
// make_panel_images reads the links and parent placements left by that pass, so it has to come
// after it, and turns the same records into step images for the panel editor.
constexpr const char* kOdbPanelStep = "panel";

// One placing run: its targets, its log, what it made and where it is.
struct OdbPlaceRun {
    const OdbPlaceTargets* targets = nullptr;
    OdbErrorLog* log = nullptr;
    long made = 0;
    int ok = 1;
    bool cycle_reported = false;
    bool cap_reported = false;
    std::vector<const OdbStep*> chain;  // the steps being expanded, outermost first
};

OdbStep* odb_step_of(OdbNode* node)
{
    return static_cast<OdbStep*>(static_cast<OdbPtrNode*>(node)->pointer);
}

// The result is cleared even without a log, so the caller still learns that something was left
// out.
void odb_place_error(OdbPlaceRun* run, const char* text)
{
    run->ok = 0;
    if (run->log)
        run->log->add_error(text);
}

// A placement with its own origin pair (inches) and a transform whose
// offset is the negated origin of the step; lists bound from the target.
OdbPlacement* odb_place_make(const OdbStep* step, double x, double y, int target, int kind,
                             const OdbPlaceTargets* targets)
{
    OdbPlacement* p = new OdbPlacement;
    if (!p)
        return nullptr;
    p->transform = new OdbTransform;
    auto* origin = static_cast<double*>(mem_alloc(2 * sizeof(double)));
    if (!p->transform || !origin) {
        // The origin pair belongs to this function until bind_origin hands it over, so a failure
        // before that must free it here, with the size it was allocated with.
        if (origin)
            mem_free(origin, 2 * sizeof(double));
        delete p;
        return nullptr;
    }
    p->transform->set_offset(step->header.x_origin, step->header.y_origin);
    origin[0] = x;
    origin[1] = y;
    p->bind_origin(origin);
    p->kind = kind;
    // The item lists follow the target: 1 for the design, 2 for the panel. Without targets, as in
    // make_panel_images, or with target 0, the placement gets no lists.
    if (target == 1 && targets)
        p->bind_target(1, targets->design_items, targets->design_pads);
    else if (target == 2 && targets)
        p->bind_target(2, targets->panel_items, targets->panel_pads);
    else
        p->bind_target(target, nullptr, nullptr);
    return p;
}

// The placement of image (i, j) of record R of parent P, placed through
// P's placement Q, for the child C. The rotation is wrapped into 0..359
// when wrap is set, else kept as the plain remainder.
OdbPlacement* odb_place_image(const OdbStep* parent, const OdbPlacement* q, const OdbStepRepeat* r,
                              const OdbStep* child, int i, int j, bool wrap, const OdbPlaceTargets* targets)
{
    OdbTransform turn;
    turn.rotate(-r->angle);
    turn.mirror(r->mirror);
    OdbTransform identity;
    const OdbTransform* q_transform = q->transform ? q->transform : &identity;
    // The record's turn and mirror are combined with the transform of the placement above, so a
    // nested image inherits the turns of all the steps around it.
    OdbTransform* t = OdbTransform::compose(q_transform, &turn);
    if (!t)
        return nullptr;
    t->set_offset(parent->header.x_origin, parent->header.y_origin);
    double datum_x, datum_y, at_x, at_y;
    t->apply_inches(child->header.x_datum, child->header.y_datum, &datum_x, &datum_y);
    // The image's position lies in the parent's coordinates. A record at x 1 with dx 2 puts column
    // i = 2 at x 5, which then goes through the parent's placement.
    q_transform->apply_inches(r->x + i * r->dx, r->y + j * r->dy, &at_x, &at_y);
    const double qx = q->origin ? q->origin[0] : 0, qy = q->origin ? q->origin[1] : 0;
    // Subtracting the transformed datum brings the child's datum, not its zero point, onto the
    // image position. With parent origin 10, position 5 and datum 1 the child's origin is 14, and
    // its datum lands on 15.
    OdbPlacement* p = odb_place_make(child, qx - datum_x + at_x, qy - datum_y + at_y, q->target, 2, targets);
    if (!p) {
        delete t;
        return nullptr;
    }
    // The transform made by odb_place_make is replaced by the composed one, which from here on
    // belongs to the placement. Before this point a failure has to delete it separately.
    delete p->transform;
    p->transform = t;
    // Two mirrors cancel each other, so just the parity is kept.
    p->mirror = (q->mirror + r->mirror) % 2;
    // The remainder keeps the sign of the difference: 0 - 90 gives -90, which wrapping turns into
    // (-90 + 360) % 360 = 270. The second remainder brings values that were not negative back into
    // range, as 90 + 360 = 450 becomes 90.
    const int remainder = (q->rotation - r->angle) % 360;
    p->rotation = wrap ? (remainder + 360) % 360 : remainder;
    return p;
}

bool odb_place_in_chain(const OdbPlaceRun* run, const OdbStep* step)
{
    for (const OdbStep* s : run->chain)
        if (s == step)
            return true;
    return false;
}

// The images of one repeat record: how many, 0 (logged) when they would
// pass the cap.
long odb_place_image_count(OdbPlaceRun* run, const OdbStep* parent, const OdbStepRepeat* r)
{
    // A record without columns or rows places nothing and is not an error.
    if (r->nx <= 0 || r->ny <= 0)
        return 0;
    const long n = long(r->nx) * long(r->ny);
    // A record is taken whole or not at all. With 99,990 placements made, a 2 by 5 record still
    // fits, while a 4 by 5 one is left out.
    if (n <= kOdbMaxPlacements - run->made)
        return n;
    // One message per run is enough, but each record left out still clears the result.
    if (!run->cap_reported) {
        char text[200];
        std::snprintf(text, sizeof text,
                      "Step %s: %ld images of step %s would pass the %ld placements a job may make; left out",
                      parent->name.c_str(), n, r->name.c_str(), kOdbMaxPlacements);
        odb_place_error(run, text);
        run->cap_reported = true;
    }
    run->ok = 0;
    return 0;
}

// Places every child image of parent under its placement q, each image's own
// images at once under it. A child already being expanded (a cycle) is left
// out. Expanding per placement places a step reached through two parents
// once per path.
void odb_place_expand_from(OdbPlaceRun* run, OdbStep* parent, OdbPlacement* q, const OdbStep* excluded)
{
    // The parent stays on the chain while everything below it is expanded. Each way out of this
    // function must pop it, or a later branch would take the step for a cycle.
    run->chain.push_back(parent);
    OdbEach<OdbNode> children(parent->children);
    while (OdbNode* node = children.Next()) {
        OdbStep* child = odb_step_of(node);
        if (child == excluded)
            continue;
        if (odb_place_in_chain(run, child)) {
            if (!run->cycle_reported) {
                char text[200];
                std::snprintf(text, sizeof text, "Step-and-repeat cycle: step %s places step %s, which places it",
                              parent->name.c_str(), child->name.c_str());
                odb_place_error(run, text);
                run->cycle_reported = true;
            }
            run->ok = 0;
            continue;
        }
        OdbEach<OdbStepRepeat> repeats(parent->header.repeats);
        while (OdbStepRepeat* r = repeats.Next()) {
            // A parent's records may name different children, and several may name the same one;
            // the child is listed once and all of its records are picked out here.
            if (!child->name.equals(r->name.c_str()))
                continue;
            if (!odb_place_image_count(run, parent, r))
                continue;
            for (int i = 0; i < r->nx; ++i)
                for (int j = 0; j < r->ny; ++j) {
                    OdbPlacement* p = odb_place_image(parent, q, r, child, i, j, true, run->targets);
                    if (!p) {
                        odb_place_error(run, msg_status_text(7));
                        run->chain.pop_back();
                        return;
                    }
                    child->placements.Add(p);
                    ++run->made;
                    // Going down for each image at once multiplies the levels: a panel with 2
                    // arrays of 3 boards each gives the board 6 placements, each relative to its
                    // own array.
                    odb_place_expand_from(run, child, p, excluded);
                }
        }
    }
    run->chain.pop_back();
}

// Expansion puts the parent on the chain first, so even a step that names itself gets no new
// placement while its list is being walked.
void expand_images(OdbPlaceRun* run, OdbStep* parent, const OdbStep* excluded)
{
    OdbEach<OdbPlacement> placements(parent->placements);
    // the placements made below go to the children, never to parent
    while (OdbPlacement* q = placements.Next())
        odb_place_expand_from(run, parent, q, excluded);
}

// The step's own placement; 0 when memory ran out.
int odb_place_own(OdbPlaceRun* run, OdbStep* step, double x, double y, int target)
{
    // Kind 1 marks a step's own placement with a target and kind 0 one without; images get kind 2.
    // is_board_in_panel relies on this.
    OdbPlacement* p = odb_place_make(step, x, y, target, target ? 1 : 0, run->targets);
    if (!p) {
        odb_place_error(run, msg_status_text(7));
        return 0;
    }
    step->placements.Add(p);
    ++run->made;
    return 1;
}

void odb_place_relations(OdbRecordList* steps)
{
    // All three lists are emptied for every step before any link is made, so a repeated run does
    // not add to old links or placements.
    OdbEach<OdbStep> each(*steps);
    while (OdbStep* step = each.Next()) {
        step->placements.Clear();
        step->parents.Clear();
        step->children.Clear();
    }
    OdbEach<OdbStep> owners(*steps);
    while (OdbStep* owner = owners.Next()) {
        OdbEach<OdbStepRepeat> repeats(owner->header.repeats);
        while (OdbStepRepeat* r = repeats.Next()) {
            OdbEach<OdbStep> named(*steps);
            while (OdbStep* step = named.Next())
                if (step->name.equals(r->name.c_str()) && !step->has_parent(owner))
                    step->parents.Add(new OdbPtrNode(owner));
        }
    }
    // Children are derived from the finished parent links, so the two directions agree and
    // duplicates are already gone. They come in the order of the step list, not of the records.
    OdbEach<OdbStep> kids(*steps);
    while (OdbStep* kid = kids.Next()) {
        OdbEach<OdbNode> parents(kid->parents);
        while (OdbNode* node = parents.Next())
            odb_step_of(node)->children.Add(new OdbPtrNode(kid));
    }
}

}  // namespace

OdbStep::OdbStep(const char* step_name, OdbJobContext* context) : OdbTranslator(context)
{
    name.assign(step_name ? step_name : "");
}

OdbStep::OdbStep(OdbJobContext* context, OdbMatrixStep* step_row, const OdbRecordList* rows)
    : OdbTranslator(context), row(step_row), layer_rows(rows)
{
    if (step_row)
        name.assign(step_row->name.c_str());
}

void OdbStep::Clear()
{
    header.Clear();
    profile.Clear();
    attributes.Clear();
    eda.Clear();
    netlist.Clear();
    layers.Clear();
    placements.Clear();
    // These two point at layer translators, so they are reset along with the list that held them.
    first_top_ = first_bottom_ = nullptr;
}

bool OdbStep::is_panel_placed() const
{
    const OdbPlacement* p = first_placement();
    return p && p->target == 2;
}

bool OdbStep::is_placed() const
{
    const OdbPlacement* p = first_placement();
    return p && p->target != 0;
}

bool OdbStep::is_board_in_panel() const
{
    const OdbPlacement* first = first_placement();
    // The first placement decides, so the order in which placements are added matters. A target in
    // the design or the step's own placement qualifies; an image on the panel does not.
    if (!first || (first->target != 1 && first->kind != 1))
        return false;
    OdbEach<OdbNode> each(parents);
    while (OdbNode* node = each.Next()) {
        // All placements of a parent are searched, since a step reached by several paths can have
        // more than one.
        OdbEach<OdbPlacement> placed(odb_step_of(node)->placements);
        while (OdbPlacement* p = placed.Next())
            if (p->target == 2)
                return true;
    }
    return false;
}

bool OdbStep::has_parent(const OdbStep* step) const
{
    OdbEach<OdbNode> each(parents);
    while (OdbNode* node = each.Next())
        if (odb_step_of(node) == step)
            return true;
    return false;
}

OdbPlaceTargets odb_place_targets(AppState* app)
{
    OdbPlaceTargets t;
    if (!app)
        return t;
    t.design_items = dsn_item_list(app);
    t.design_pads = dsn_pad_list(app);
    t.panel_items = pnl_items(app->panel);
    t.panel_pads = pnl_pads(app->panel);
    return t;
}

int odb_place_steps(OdbRecordList* steps, const char* chosen, int panel, const OdbPlaceTargets& targets,
                    OdbErrorLog* log)
{
    OdbPlaceRun run;
    run.targets = &targets;
    run.log = log;
    odb_place_relations(steps);
    const char* name = chosen ? chosen : "";
    OdbStep* chosen_step = nullptr;
    OdbEach<OdbStep> find(*steps);
    while (OdbStep* step = find.Next())
        if (!chosen_step && step->name.equals(name))
            chosen_step = step;
    const bool chosen_is_panel = strcasecmp(name, kOdbPanelStep) == 0;

    // A job with a single step is placed in the design whatever name was chosen, and its images
    // are not expanded.
    if (steps->count() == 1 && !panel) {
        OdbStep* only = static_cast<OdbStep*>(steps->first());
        odb_place_own(&run, only, only->header.x_datum, only->header.y_datum, 1);
    } else if (panel) {
        // The chosen board goes first, so a sub-step used by both the board and the panel has its
        // design placement at the head of its list, where first_placement looks.
        OdbEach<OdbStep> boards(*steps);
        while (OdbStep* step = boards.Next())
            if (step->name.equals(name) && odb_place_own(&run, step, -step->header.x_datum, -step->header.y_datum, 1))
                expand_images(&run, step, nullptr);
        OdbEach<OdbStep> panels(*steps);
        while (OdbStep* step = panels.Next())
            if (step->name.equals(kOdbPanelStep) &&
                odb_place_own(&run, step, step->header.x_datum, step->header.y_datum, 2))
                expand_images(&run, step, chosen_step);
    } else {
        // The panel's name is recognised in any letter case, and the constant's spelling is then
        // used for the lookup.
        const char* placed = chosen_is_panel ? kOdbPanelStep : name;
        OdbEach<OdbStep> each(*steps);
        while (OdbStep* step = each.Next()) {
            if (!step->name.equals(placed))
                continue;
            const double x = chosen_is_panel ? step->header.x_datum : 0;
            const double y = chosen_is_panel ? step->header.y_datum : 0;
            if (odb_place_own(&run, step, x, y, 1))
                expand_images(&run, step, nullptr);
        }
    }
    // This must come last, because an empty list is what shows that no branch above reached the
    // step. Target 0 then makes is_placed answer false.
    OdbEach<OdbStep> rest(*steps);
    while (OdbStep* step = rest.Next())
        if (step->placements.is_empty())
            odb_place_own(&run, step, 0, 0, 0);
    return run.ok;
}

int make_panel_images(AppState* app, PanelModel* panel, OdbStep* board, OdbErrorLog* log)
{
    OdbPlaceRun run;
    run.log = log;
    if (!panel || !board)
        return 0;
    OdbEach<OdbNode> parents(board->parents);
    while (OdbNode* node = parents.Next()) {
        OdbStep* parent = odb_step_of(node);
        OdbEach<OdbPlacement> placed(parent->placements);
        while (OdbPlacement* q = placed.Next()) {
            OdbEach<OdbStepRepeat> repeats(parent->header.repeats);
            while (OdbStepRepeat* r = repeats.Next()) {
                if (!board->name.equals(r->name.c_str()) || !odb_place_image_count(&run, parent, r))
                    continue;
                for (int i = 0; i < r->nx; ++i)
                    for (int j = 0; j < r->ny; ++j) {
                        // No targets are passed because this placement just serves to compute the
                        // image. The rotation stays unwrapped, so a quarter turn may arrive as -90
                        // instead of 270.
                        OdbPlacement* p = odb_place_image(parent, q, r, board, i, j, false, nullptr);
                        StepImage* image = p ? pnl_image_new(app) : nullptr;
                        if (!image) {
                            delete p;
                            odb_place_error(&run, msg_status_text(7));
                            // Running out of memory ends the whole pass; images appended before
                            // that stay in the panel's list.
                            return 0;
                        }
                        double dx, dy;
                        // The step image is located by the board's origin, so that point goes
                        // through the transform and is added to the placement's origin in inches
                        // before conversion to database units.
                        p->transform->apply_inches(board->header.x_origin, board->header.y_origin, &dx, &dy);
                        image->mirror = p->mirror;
                        image->loc_x = to_db(p->origin[0] + dx);
                        image->loc_y = to_db(p->origin[1] + dy);
                        image->angle = p->rotation;
                        // The image's transform is refreshed after mirror, location and angle are
                        // set, so that it reflects the new values.
                        pnl_image_refresh_transform(image);
                        pnl_images_append(&panel->images, image);
                        panel->images_changed = 1;
                        ++run.made;
                        // The placement was never added to a step's list, so it is deleted here
                        // once its values have been copied.
                        delete p;
                    }
            }
        }
    }
    return run.ok;
}
