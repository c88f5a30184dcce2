// The macro commands that edit the DRC passes (one per pass field, plus
// adding, deleting and choosing passes and layer entries), and the step that
// posts the commands turning a stored pass into an edited copy of it.
#include "checks/checks.h"
#include "frame/cmd.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"

#include <cstring>

namespace {

// One enable bit: its word and its command.
struct DrcBitCmd {
    // A single DRCF bit; drc_bit_word finds the word of the pass that holds it.
    std::uint32_t bit;
    int id;
};
// in the order the changes of an edited copy are posted
const DrcBitCmd kDrcBitCmds[] = {
    {DRCF_TRKTRK, 11116},      {DRCF_TRKPAD, 11117},     {DRCF_PADPAD, 11118},      {DRCF_OUTLINE, 11119},
    {DRCF_MINTRK, 11120},      {DRCF_MINPAD, 11121},     {DRCF_REDUNPAD, 11122},    {DRCF_PADMASK_TOP, 11123},
    {DRCF_PADMASK_BOT, 11124}, {DRCF_DRILLMASK, 11125},  {DRCF_DRILLPAD, 11126},    {DRCF_DRILLWOPAD, 11128},
    {DRCF_PADWODRILL, 11127},  {DRCF_PLDRILLCOP, 11129}, {DRCF_UPLDRILLCOP, 11173},
};

// Chooses the word by numeric range, which works as long as the DRCF constants rise in the order
// general checks, annular-ring checks, special checks. DRCF_REDUNPAD is the last one in checks and
// DRCF_DRILLPAD the last one in ring_checks. A new constant has to fit into its group's range.
std::uint32_t* drc_bit_word(DrcPass* p, std::uint32_t bit)
{
    if (bit <= DRCF_REDUNPAD)
        return &p->checks;
    if (bit <= DRCF_DRILLPAD)
        return &p->ring_checks;
    return &p->special_checks;
}

using DrcValueField = std::int32_t DrcPass::*;
// Pairs a value field with the command that sets it. The member pointer lets one loop compare the
// field in two passes and post the command for it.
struct DrcValueCmd {
    DrcValueField field;
    int id;
};
// The ids are written out because they don't run on without a break: upl_drills2copper has 11174
// after 11140. A value field without a row here wouldn't be posted by drc_pass_record_changes.
const DrcValueCmd kDrcValueCmds[] = {
    {&DrcPass::trk2trk, 11130},      {&DrcPass::trk2pad, 11131},       {&DrcPass::pad2pad, 11132},
    {&DrcPass::outline, 11133},      {&DrcPass::min_trk, 11134},       {&DrcPass::min_pad, 11135},
    {&DrcPass::pad2mask_top, 11136}, {&DrcPass::pad2mask_bot, 11137},  {&DrcPass::drill2mask, 11138},
    {&DrcPass::drill2pad, 11139},    {&DrcPass::drills2copper, 11140}, {&DrcPass::upl_drills2copper, 11174},
};

using DrcTextField = char (DrcPass::*)[kDrcTextSize];
// The member pointer type includes the array size, so only text fields of kDrcTextSize characters
// fit, the size drc_text_set writes to.
struct DrcTextCmd {
    DrcTextField field;
    int id;
};
const DrcTextCmd kDrcTextCmds[] = {
    {&DrcPass::name, 11141},
    {&DrcPass::t2t_filter, 11142},
    {&DrcPass::t2p_filter, 11143},
    {&DrcPass::p2p_filter, 11144},
    {&DrcPass::min_trk_filter, 11145},
    {&DrcPass::min_pad_filter, 11146},
    {&DrcPass::ar_dcode_filter, 11147},
    {&DrcPass::ar_drill_filter, 11148},
};

using DrcSelField = DrcLayerSel DrcPass::*;
struct DrcSelCmd {
    DrcSelField field;
    int id;
};
const DrcSelCmd kDrcSelCmds[] = {
    {&DrcPass::drill2mask_drill_lyr, 11149}, {&DrcPass::drill2mask_mask_lyr, 11150},
    {&DrcPass::drill2pad_drill_lyr, 11151},  {&DrcPass::drill2pad_pad_lyr, 11152},
    {&DrcPass::spchk_drill_lyr, 11153},      {&DrcPass::spchk_copper_lyr, 11154},
};

// Sets or clears one bit and leaves the other checks in the word as they are; a nonzero on counts
// as set. Returns 0 when no pass has the id, else 1, even if the bit didn't change.
int drc_set_bit(AppState* app, int pass_id, int on, std::uint32_t bit)
{
    DrcPass* p = drc_pass_find(app, pass_id);
    if (!p)
        return 0;
    std::uint32_t* word = drc_bit_word(p, bit);
    *word = on ? (*word | bit) : (*word & ~bit);
    return 1;
}

int drc_set_value(AppState* app, int pass_id, std::int32_t value, DrcValueField field)
{
    DrcPass* p = drc_pass_find(app, pass_id);
    if (!p)
        return 0;
    p->*field = value;
    return 1;
}

int drc_set_text(AppState* app, int pass_id, const char* text, DrcTextField field)
{
    DrcPass* p = drc_pass_find(app, pass_id);
    if (!p)
        return 0;
    drc_text_set(p->*field, text);
    return 1;
}

// A negative number means no layer and gives null, which is how a type selector arrives.
// drc_post_sel sends -1 for the same case.
LayerRec* drc_cmd_layer(AppState* app, int number)
{
    return number >= 0 && app ? lyr_find_existing(app->current_list, number) : nullptr;
}

// Overwrites the whole selector, so a command that names a layer must also send the type and
// subtype it wants stored.
int drc_set_sel(AppState* app, int pass_id, int layer, int type, int subtype, DrcSelField field)
{
    DrcPass* p = drc_pass_find(app, pass_id);
    if (!p)
        return 0;
    drc_layer_sel_set(&(p->*field), drc_cmd_layer(app, layer), type, subtype);
    return 1;
}

// The arguments are posted in the order the selector commands take them: pass, layer number, type,
// subtype. The layer goes as a number because a macro argument can't carry the pointer.
void drc_post_sel(AppState* app, int id, int pass_id, const DrcLayerSel& s)
{
    cmd_macro_post(app, id, pass_id, s.layer ? lyr_number(s.layer) : -1, s.type, s.nc_subtype, 0, "");
}

bool drc_chain_has(const DrcSelChain& chain, const DrcLayerSel* sel)
{
    for (DrcLayerSel* s = chain.first; s; s = s->next)
        if (drc_layer_sel_equal(s, sel))
            return true;
    return false;
}

} // namespace

// ---- enable bits ------------------------------------------------------------------
int mc_drc_Set_Trk2Trk_Test(AppState* app, int a1, int a2)
{
    return drc_set_bit(app, a1, a2, DRCF_TRKTRK);
}
int mc_drc_Set_Trk2Pad_Test(AppState* app, int a1, int a2)
{
    return drc_set_bit(app, a1, a2, DRCF_TRKPAD);
}
int mc_drc_Set_Pad2Pad_Test(AppState* app, int a1, int a2)
{
    return drc_set_bit(app, a1, a2, DRCF_PADPAD);
}
int mc_drc_Set_Outline_Test(AppState* app, int a1, int a2)
{
    return drc_set_bit(app, a1, a2, DRCF_OUTLINE);
}
int mc_drc_Set_MinTrk_Test(AppState* app, int a1, int a2)
{
    return drc_set_bit(app, a1, a2, DRCF_MINTRK);
}
int mc_drc_Set_MinPad_Test(AppState* app, int a1, int a2)
{
    return drc_set_bit(app, a1, a2, DRCF_MINPAD);
}
int mc_drc_Set_RedundPad_Test(AppState* app, int a1, int a2)
{
    return drc_set_bit(app, a1, a2, DRCF_REDUNPAD);
}
int mc_drc_Set_Pad2MaskTop_Test(AppState* app, int a1, int a2)
{
    return drc_set_bit(app, a1, a2, DRCF_PADMASK_TOP);
}
int mc_drc_Set_Pad2MaskBot_Test(AppState* app, int a1, int a2)
{
    return drc_set_bit(app, a1, a2, DRCF_PADMASK_BOT);
}
int mc_drc_Set_Drill2Mask_Test(AppState* app, int a1, int a2)
{
    return drc_set_bit(app, a1, a2, DRCF_DRILLMASK);
}
int mc_drc_Set_Drill2Pad_Test(AppState* app, int a1, int a2)
{
    return drc_set_bit(app, a1, a2, DRCF_DRILLPAD);
}
int mc_drc_Set_PadWODrill_Test(AppState* app, int a1, int a2)
{
    return drc_set_bit(app, a1, a2, DRCF_PADWODRILL);
}
int mc_drc_Set_DrillWOPad_Test(AppState* app, int a1, int a2)
{
    return drc_set_bit(app, a1, a2, DRCF_DRILLWOPAD);
}
int mc_drc_set_drill2trk_test(AppState* app, int a1, int a2)
{
    // The bit set here is the one for plated drills to copper, not a check against tracks alone.
    // mc_drc_set_drill2trk_val sets the matching drills2copper value.
    return drc_set_bit(app, a1, a2, DRCF_PLDRILLCOP);
}
int mc_drc_Set_UnplatedDrlToCopper_Test(AppState* app, int a1, int a2)
{
    return drc_set_bit(app, a1, a2, DRCF_UPLDRILLCOP);
}

// ---- values (database units) -------------------------------------------------------
int mc_drc_Set_Trk2Trk_Val(AppState* app, int a1, int a2)
{
    return drc_set_value(app, a1, a2, &DrcPass::trk2trk);
}
int mc_drc_Set_Trk2Pad_Val(AppState* app, int a1, int a2)
{
    return drc_set_value(app, a1, a2, &DrcPass::trk2pad);
}
int mc_drc_Set_Pad2Pad_Val(AppState* app, int a1, int a2)
{
    return drc_set_value(app, a1, a2, &DrcPass::pad2pad);
}
int mc_drc_Set_Outline_Val(AppState* app, int a1, int a2)
{
    return drc_set_value(app, a1, a2, &DrcPass::outline);
}
int mc_drc_Set_MinTrk_Val(AppState* app, int a1, int a2)
{
    return drc_set_value(app, a1, a2, &DrcPass::min_trk);
}
int mc_drc_Set_MinPad_Val(AppState* app, int a1, int a2)
{
    return drc_set_value(app, a1, a2, &DrcPass::min_pad);
}
int mc_drc_Set_Pad2MaskTop_Val(AppState* app, int a1, int a2)
{
    return drc_set_value(app, a1, a2, &DrcPass::pad2mask_top);
}
int mc_drc_Set_Pad2MaskBot_Val(AppState* app, int a1, int a2)
{
    return drc_set_value(app, a1, a2, &DrcPass::pad2mask_bot);
}
int mc_drc_Set_Drill2Mask_Val(AppState* app, int a1, int a2)
{
    return drc_set_value(app, a1, a2, &DrcPass::drill2mask);
}
int mc_drc_Set_Drill2Pad_Val(AppState* app, int a1, int a2)
{
    return drc_set_value(app, a1, a2, &DrcPass::drill2pad);
}
int mc_drc_set_drill2trk_val(AppState* app, int a1, int a2)
{
    return drc_set_value(app, a1, a2, &DrcPass::drills2copper);
}
int mc_drc_Set_UnplatedDrill2Cop_Val(AppState* app, int a1, int a2)
{
    return drc_set_value(app, a1, a2, &DrcPass::upl_drills2copper);
}

// ---- texts ---------------------------------------------------------------------------
int mc_drc_Set_Pass_Name(AppState* app, int a1, const char* text)
{
    return drc_set_text(app, a1, text, &DrcPass::name);
}
int mc_drc_Set_Trk2Trk_Dcode(AppState* app, int a1, const char* text)
{
    return drc_set_text(app, a1, text, &DrcPass::t2t_filter);
}
int mc_drc_Set_Trk2Pad_Dcode(AppState* app, int a1, const char* text)
{
    return drc_set_text(app, a1, text, &DrcPass::t2p_filter);
}
int mc_drc_Set_Pad2Pad_Dcode(AppState* app, int a1, const char* text)
{
    return drc_set_text(app, a1, text, &DrcPass::p2p_filter);
}
int mc_drc_Set_MinTrk_Dcode(AppState* app, int a1, const char* text)
{
    return drc_set_text(app, a1, text, &DrcPass::min_trk_filter);
}
int mc_drc_Set_MinPad_Dcode(AppState* app, int a1, const char* text)
{
    return drc_set_text(app, a1, text, &DrcPass::min_pad_filter);
}
int mc_drc_Set_AnRingPad_Dcode(AppState* app, int a1, const char* text)
{
    // The pad filter of the annular-ring checks. mc_drc_anringpaddata and mc_drc_anringmaskdata
    // write the same field.
    return drc_set_text(app, a1, text, &DrcPass::ar_dcode_filter);
}
int mc_drc_Set_AnRingDrill_TRef(AppState* app, int a1, const char* text)
{
    return drc_set_text(app, a1, text, &DrcPass::ar_drill_filter);
}

// ---- embedded selectors (pass, layer number, type, NC subtype) -----------------------
int mc_drc_Set_Drill2Mask_Drill_Lyr(AppState* app, int a1, int a2, int a3, int a4)
{
    return drc_set_sel(app, a1, a2, a3, a4, &DrcPass::drill2mask_drill_lyr);
}
int mc_drc_Set_Drill2Mask_Mask_Lyr(AppState* app, int a1, int a2, int a3, int a4)
{
    return drc_set_sel(app, a1, a2, a3, a4, &DrcPass::drill2mask_mask_lyr);
}
int mc_drc_Set_Drill2Pad_Drill_Lyr(AppState* app, int a1, int a2, int a3, int a4)
{
    return drc_set_sel(app, a1, a2, a3, a4, &DrcPass::drill2pad_drill_lyr);
}
int mc_drc_Set_Drill2Pad_Pad_Lyr(AppState* app, int a1, int a2, int a3, int a4)
{
    return drc_set_sel(app, a1, a2, a3, a4, &DrcPass::drill2pad_pad_lyr);
}
int mc_drc_Set_SpChk_Drill_Lyr(AppState* app, int a1, int a2, int a3, int a4)
{
    return drc_set_sel(app, a1, a2, a3, a4, &DrcPass::spchk_drill_lyr);
}
int mc_drc_Set_SpChk_Copper_Lyr(AppState* app, int a1, int a2, int a3, int a4)
{
    return drc_set_sel(app, a1, a2, a3, a4, &DrcPass::spchk_copper_lyr);
}

// ---- the layer list and the pass list ------------------------------------------------
int mc_drc_Delete_Drc_Lyr(AppState* app, int a1, int a2, int a3, int a4)
{
    DrcPass* p = drc_pass_find(app, a1);
    // The entry must match in layer, type and subtype together, so a selector for one layer isn't
    // removed by naming its type.
    DrcLayerSel* s = p ? drc_pass_find_layer_sel(p, drc_cmd_layer(app, a2), a3, a4) : nullptr;
    if (!s)
        return 0;
    drc_pass_remove_layer_sel(p, s);
    return 1;
}

int mc_drc_Add_Drc_Lyr_To_Pass(AppState* app, int a1, int a2, int a3, int a4)
{
    DrcPass* p = drc_pass_find(app, a1);
    LayerRec* layer = drc_cmd_layer(app, a2);
    // An entry the pass already has is refused with 0, which keeps equal selectors from piling up
    // in the chain.
    if (!p || drc_pass_find_layer_sel(p, layer, a3, a4))
        return 0;
    DrcLayerSel* s = drc_layer_sel_new();
    if (!s)
        return 0;
    drc_layer_sel_set(s, layer, a3, a4);
    // From here the pass owns the selector. It is sorted into the chain, so entries don't keep the
    // order of the commands.
    drc_pass_add_layer_sel(p, s);
    return 1;
}

int mc_drc_Add_Pass(AppState* app)
{
    // drc_state creates the state if there is none yet, so this works as the first DRC command.
    // The new pass has no name, zero values and no enabled check until later commands set them by
    // its id.
    DrcPass* p = drc_state(app) ? drc_pass_new() : nullptr;
    if (!p)
        return 0;
    drc_pass_append(app, p);
    return 1;
}

int mc_drc_Add_PassName(AppState* app, const char* text)
{
    // Keeps names unique among passes added this way. A blank or null text finds no pass and so
    // isn't refused.
    if (drc_pass_find_by_name(app, text))
        return 0;
    DrcPass* p = drc_state(app) ? drc_pass_new() : nullptr;
    if (!p)
        return 0;
    drc_pass_append(app, p);
    drc_text_set(p->name, text);
    return 1;
}

int mc_drc_Delete_Pass(AppState* app, int a1)
{
    DrcPass* p = drc_pass_find(app, a1);
    if (!p)
        return 0;
    // The passes behind the deleted one move down by one id, so commands that follow must use the
    // new numbers.
    drc_pass_remove(app, p);
    return 1;
}

int mc_drc_Delete_PassName(AppState* app, const char* text)
{
    DrcPass* p = drc_pass_find_by_name(app, text);
    if (!p)
        return 0;
    drc_pass_remove(app, p);
    return 1;
}

int mc_drc_SetCurrentPass(AppState* app, const char* text)
{
    DrcState* st = drc_state(app);
    if (!st)
        return 0;
    // The choice is stored as an id, not as a name or pointer. An unknown or blank name stores -1,
    // meaning no pass, and the command still returns 1.
    st->current_pass = drc_pass_id(drc_pass_find_by_name(app, text));
    return 1;
}

int drc_current_pass_id(AppState* app)
{
    // Reads the state without creating it, and gives -1 when there is none.
    DrcState* st = app ? app->drc : nullptr;
    return st ? st->current_pass : -1;
}

// ---- the annular-ring data of the first pass ------------------------------------------
// The layer is made when it does not exist; nothing without a pass.
namespace {

// Fills one or two embedded selectors of the first pass with the same layer, and one filter text.
// sel2 may be null. The selectors become specific-layer ones, so a type set there before is lost.
int drc_anring_data(AppState* app, int layer, const char* text, DrcSelField sel, DrcSelField sel2,
                    DrcTextField filter)
{
    DrcPass* p = drc_pass_first(app);
    if (!p)
        return 0;
    LayerRec* l = lyr_find(app->current_list, layer);
    drc_layer_sel_set_layer(&(p->*sel), l);
    if (sel2)
        drc_layer_sel_set_layer(&(p->*sel2), l);
    drc_text_set(p->*filter, text);
    return 1;
}

} // namespace

int mc_drc_anringpaddata(AppState* app, int a1, const char* text)
{
    return drc_anring_data(app, a1, text, &DrcPass::drill2pad_pad_lyr, nullptr, &DrcPass::ar_dcode_filter);
}
int mc_drc_anringmaskdata(AppState* app, int a1, const char* text)
{
    // Shares ar_dcode_filter with mc_drc_anringpaddata, so of the two commands the later one
    // decides the filter.
    return drc_anring_data(app, a1, text, &DrcPass::drill2mask_mask_lyr, nullptr, &DrcPass::ar_dcode_filter);
}
int mc_drc_anringdrilldata(AppState* app, int a1, const char* text)
{
    // The drill layer goes into both the mask and the pad selector, so the two ring checks use the
    // same drills.
    return drc_anring_data(app, a1, text, &DrcPass::drill2mask_drill_lyr, &DrcPass::drill2pad_drill_lyr,
                           &DrcPass::ar_drill_filter);
}

// ---- recording an edited copy ---------------------------------------------------------

int drc_pass_record_changes(AppState* app, DrcPass* stored, DrcPass* copy)
{
    // Compares the stored pass with its edited copy and posts one command per difference; the
    // stored pass isn't written here directly. Returns the number posted, which is 0 for equal
    // passes and for null arguments.
    if (!app || !stored || !copy)
        return 0;
    // The commands find their pass by this id, so the copy must still carry the id of the stored
    // pass, as drc_pass_copy leaves it.
    const int id = copy->pass_id;
    int posted = 0;
    for (const DrcBitCmd& b : kDrcBitCmds) {
        // Both sides are reduced to true or false before comparing, so other bits of the same word
        // don't matter.
        const bool want = (*drc_bit_word(copy, b.bit) & b.bit) != 0;
        if (want != ((*drc_bit_word(stored, b.bit) & b.bit) != 0)) {
            cmd_macro_post(app, b.id, id, want ? 1 : 0, 0, 0, 0, "");
            ++posted;
        }
    }
    for (const DrcValueCmd& v : kDrcValueCmds)
        if (stored->*v.field != copy->*v.field) {
            cmd_macro_post(app, v.id, id, copy->*v.field, 0, 0, 0, "");
            ++posted;
        }
    for (const DrcTextCmd& t : kDrcTextCmds)
        if (std::strcmp(stored->*t.field, copy->*t.field) != 0) {
            cmd_macro_post(app, t.id, id, 0, 0, 0, 0, copy->*t.field);
            ++posted;
        }
    // A selector is posted as a whole when its layer, type or subtype differs, since the command
    // replaces the three together.
    for (const DrcSelCmd& s : kDrcSelCmds)
        if (!drc_layer_sel_equal(&(stored->*s.field), &(copy->*s.field))) {
            drc_post_sel(app, s.id, id, copy->*s.field);
            ++posted;
        }
    // deletions first; the chain of the stored pass changes as they run
    for (DrcLayerSel* s = stored->layers.first; s;) {
        // Read before posting, as the delete command frees s when it runs. The local copy of the
        // selector below is made for the same reason.
        DrcLayerSel* next = s->next;
        if (!drc_chain_has(copy->layers, s)) {
            const DrcLayerSel gone = *s;
            drc_post_sel(app, 11155, id, gone);
            ++posted;
        }
        s = next;
    }
    // With stored layers 1, 2 and copied layers 2, 3, the loop above posts the deletion of 1 and
    // this one the addition of 3. Layer 2 is in both and gets no command.
    for (DrcLayerSel* s = copy->layers.first; s; s = s->next)
        if (!drc_chain_has(stored->layers, s)) {
            drc_post_sel(app, 11156, id, *s);
            ++posted;
        }
    // Without a difference nothing is posted, and the design isn't marked as changed.
    if (posted)
        app_mark_modified(app);
    return posted;
}
