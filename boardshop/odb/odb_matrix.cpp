// The matrix file: STEP and LAYER blocks, layer types, and the mapping of
// rows onto design layer types with the outer layers fixed last.
#include <cctype>
#include <initializer_list>
#include <cstring>
#include <strings.h>

#include "frame/frame.h"
#include "model/model.h"
#include "edit/edit.h"
#include "model/records.h"
#include "odb/odb_matrix.h"

namespace {

// row type → keyword, in type order
const int kOdbLayerTypeKeywords[] = {
    kKwCOMPONENT, kKwDOCUMENT, kKwDRILL, kKwMIXED, kKwPOWER_GROUND, kKwROUT, kKwSIGNAL,
    kKwSILK_SCREEN, kKwSOLDER_MASK, kKwSOLDER_PASTE,
};

// Design layer type codes of the data model.
enum {
    kOdbLyrTop = 0, kOdbLyrInternal = 1, kOdbLyrNegPlane = 2, kOdbLyrBottom = 3, kOdbLyrGraphic = 4, kOdbLyrBorder = 6,
    kOdbLyrSilkTop = 7, kOdbLyrSilkBot = 8, kOdbLyrMaskTop = 11, kOdbLyrMaskBot = 12, kOdbLyrTemporary = 13,
    kOdbLyrPosPlane = 14, kOdbLyrRefdesTop = 16, kOdbLyrRefdesBot = 17, kOdbLyrInsulator = 18, kOdbLyrPasteTop = 19,
    kOdbLyrPasteBot = 20, kOdbLyrNc = 21,
};

}  // namespace

void OdbMatrixStep::Clear()
{
    col = 0;
    name.clear();
}

int OdbMatrixStep::WriteBlock(OdbBlockFile* file)
{
    file->begin_block(kKwSTEP);
    file->put_short(kKwCOL, col);
    OdbName lower(name);
    char* text = const_cast<char*>(lower.c_str());
    for (; *text; ++text)
        *text = char(std::tolower(static_cast<unsigned char>(*text)));
    file->put_text(kKwNAME, lower);
    file->end_block();
    return 1;
}

const int* OdbMatrixStep::RequiredKeys() const
{
    static const int keys[] = {kKwCOL, kKwNAME, 0};
    return keys;
}

int OdbMatrixStep::ReadAssign(OdbBlockFile* file, const OdbName& key, const OdbName& value)
{
    if (kw_is(key, kKwCOL))
        return file->get_short(value, &col);
    if (kw_is(key, kKwNAME))
        return file->get_text(value, &name);
    file->unknown_record(key);
    return 0;
}

OdbMatrixLayer::OdbMatrixLayer(int row_number, const char* layer_name, bool is_negative, Composite* design_composite,
                               LayerRec* layer)
    : row(std::int16_t(row_number)), negative(is_negative), composite(design_composite), design_layer(layer)
{
    set_name(layer_name);
}

OdbMatrixLayer::OdbMatrixLayer(int row_number, const char* layer_name)
    : row(std::int16_t(row_number)), type(kOdbComponent)
{
    set_name(layer_name);
}

void OdbMatrixLayer::set_name(const char* text)
{
    name.assign(text);
    for (char* p = const_cast<char*>(name.c_str()); *p; ++p)
        *p = char(std::tolower(static_cast<unsigned char>(*p)));
}

void OdbMatrixLayer::Clear()
{
    row = 0;
    board = 1;
    type = kOdbDocument;
    name.clear();
    negative = 0;
    start_name.clear();
    end_name.clear();
    old_name.clear();
    mapping = nullptr;
    tools = nullptr;
    composite = nullptr;
    design_layer = nullptr;
}

int OdbMatrixLayer::WriteBlock(OdbBlockFile* file)
{
    file->begin_block(kKwLAYER);
    file->put_short(kKwROW, row);
    file->put_text(kKwCONTEXT, odb_keyword(board ? kKwBOARD : kKwMISC));
    const int keyword = type >= kOdbComponent && type <= kOdbSolderPaste ? kOdbLayerTypeKeywords[type] : kKwDOCUMENT;
    file->put_text(kKwTYPE, odb_keyword(keyword));
    file->put_text(kKwNAME, name);
    file->put_text(kKwPOLARITY, odb_keyword(negative ? kKwNEGATIVE : kKwPOSITIVE));
    file->put_text(kKwSTART_NAME, start_name);
    file->put_text(kKwEND_NAME, end_name);
    file->put_text(kKwOLD_NAME, old_name);
    file->end_block();
    return 1;
}

const int* OdbMatrixLayer::RequiredKeys() const
{
    static const int keys[] = {kKwROW, kKwCONTEXT, kKwTYPE, kKwNAME, kKwPOLARITY, 0};
    return keys;
}

int OdbMatrixLayer::ReadAssign(OdbBlockFile* file, const OdbName& key, const OdbName& value)
{
    if (kw_is(key, kKwROW))
        return file->get_short(value, &row);
    if (kw_is(key, kKwCONTEXT)) {
        if (kw_is(value, kKwBOARD) || kw_is(value, kKwMISC)) {
            board = kw_is(value, kKwBOARD);
            return 1;
        }
        file->report_value_error("Invalid context data value");
        return 0;
    }
    if (kw_is(key, kKwTYPE)) {
        for (int t = kOdbComponent; t <= kOdbSolderPaste; ++t)
            if (kw_is(value, kOdbLayerTypeKeywords[t])) {
                type = t;
                return 1;
            }
        // the format's other layer types stay document layers; a word that
        // is no layer type (a type cut short) would turn the layer's data
        // into a drawing unseen
        for (const char* other : {"DIELECTRIC", "MASK", "CONDUCTIVE_PASTE"})
            if (value.equals(other))
                return 0;
        file->report_value_error("Invalid layer type");
        return 0;
    }
    if (kw_is(key, kKwNAME)) {
        set_name(value.c_str());
        return 1;
    }
    if (kw_is(key, kKwPOLARITY)) {
        if (kw_is(value, kKwNEGATIVE) || kw_is(value, kKwPOSITIVE)) {
            negative = kw_is(value, kKwNEGATIVE);
            return 1;
        }
        file->report_value_error("Invalid polarity name");
        return 0;
    }
    if (kw_is(key, kKwSTART_NAME))
        return file->get_text(value, &start_name);
    if (kw_is(key, kKwEND_NAME))
        return file->get_text(value, &end_name);
    if (kw_is(key, kKwOLD_NAME))
        return file->get_text(value, &old_name);
    file->unknown_record(key);
    return 0;
}

void OdbMatrixFile::Clear()
{
    steps.Clear();
    layers.Clear();
}

int OdbMatrixFile::WriteBlock(OdbBlockFile* file)
{
    for (const OdbRecordList* list : {&steps, &layers}) {
        OdbEach<OdbBlockRecord> each(*list);
        while (OdbBlockRecord* record = each.Next()) {
            file->blank_line();
            record->WriteBlock(file);
        }
    }
    return 1;
}

int OdbMatrixFile::ReadAssign(OdbBlockFile* file, const OdbName& key, const OdbName&)
{
    file->unknown_record(key);
    return 0;
}

// An unknown block is reported and its contents offered to the root, which
// refuses them one by one.
OdbBlockRecord* OdbMatrixFile::OpenChild(OdbBlockFile* file, const OdbName& keyword)
{
    OdbBlockRecord* record = nullptr;
    if (keyword.empty())
        return this;
    if (kw_is(keyword, kKwSTEP)) {
        record = new OdbMatrixStep;
        if (record)
            steps.Add(record);
    } else if (kw_is(keyword, kKwLAYER)) {
        record = new OdbMatrixLayer;
        if (record)
            layers.Add(record);
    } else {
        file->unknown_record(keyword);
        return this;
    }
    if (!record)
        file->report_error(msg_status_text(7));
    return record;
}

// ---- rows and design layers ---------------------------------------------------------

int is_top_components(const OdbMatrixLayer* row)
{
    return row && row->name.equals("comp_+_top");
}

void type_from_design(OdbMatrixLayer* row, int design_type)
{
    switch (design_type) {
    case kOdbLyrNegPlane: row->type = kOdbPowerGround; row->negative = 1; break;
    case kOdbLyrPosPlane: row->type = kOdbPowerGround; row->negative = 0; break;
    case kOdbLyrGraphic:
    case kOdbLyrBorder:
    case kOdbLyrTemporary:
    case kOdbLyrInsulator: row->type = kOdbDocument; break;
    case kOdbLyrSilkTop:
    case kOdbLyrSilkBot:
    case kOdbLyrRefdesTop:
    case kOdbLyrRefdesBot: row->type = kOdbSilkScreen; break;
    case kOdbLyrMaskTop:
    case kOdbLyrMaskBot: row->type = kOdbSolderMask; break;
    case kOdbLyrPasteTop:
    case kOdbLyrPasteBot: row->type = kOdbSolderPaste; break;
    case kOdbLyrNc: row->type = kOdbRout; break;
    default: row->type = kOdbSignal; break;
    }
}

int odb_design_type(const OdbMatrixLayer* row, bool* top_side)
{
    switch (row->type) {
    case kOdbDrill:
    case kOdbRout: return kOdbLyrNc;
    case kOdbMixed:
    case kOdbPowerGround: *top_side = true; return row->negative ? kOdbLyrNegPlane : kOdbLyrPosPlane;
    case kOdbSignal: *top_side = true; return kOdbLyrInternal;
    case kOdbSilkScreen: return *top_side ? kOdbLyrSilkBot : kOdbLyrSilkTop;
    case kOdbSolderMask: return *top_side ? kOdbLyrMaskBot : kOdbLyrMaskTop;
    case kOdbSolderPaste: return *top_side ? kOdbLyrPasteBot : kOdbLyrPasteTop;
    default: return kOdbLyrGraphic;
    }
}

LayerRec* OdbRowLayerIter::Next(bool* clear)
{
    *clear = false;
    if (!row_)
        return nullptr;
    if (!row_->composite) {
        if (started_)
            return nullptr;
        started_ = true;
        return row_->design_layer;
    }
    entry_ = started_ ? comp_layer_next(entry_) : comp_layer_first(row_->composite);
    started_ = true;
    for (; entry_; entry_ = comp_layer_next(entry_)) {
        LayerRec* layer = app_ ? lyr_find_existing(app_->lists[0], comp_layer_number(entry_)) : nullptr;
        if (layer) {
            *clear = comp_layer_polarity(entry_) < 0;
            return layer;
        }
    }
    return nullptr;
}

int maps_to(AppState* app, const OdbMatrixLayer* row, const LayerRec* layer)
{
    if (!row || !layer)
        return 0;
    if (row->design_layer == layer)
        return 1;
    if (!row->composite)
        return 0;
    OdbRowLayerIter it(app, row);
    bool clear;
    while (LayerRec* l = it.Next(&clear))
        if (l == layer)
            return 1;
    return 0;
}

int is_copper_like(AppState* app, const OdbMatrixLayer* row)
{
    LayerRec* layer = row->design_layer;
    if (!layer && row->composite) {
        OdbRowLayerIter it(app, row);
        bool clear;
        layer = it.Next(&clear);
    }
    if (!layer)
        return 1;
    switch (layer->type) {
    case kOdbLyrTop:
    case kOdbLyrInternal:
    case kOdbLyrNegPlane:
    case kOdbLyrBottom:
    case kOdbLyrPosPlane: return 1;
    default: return 0;
    }
}

void assign_outer_layers(OdbMatrixFile* matrix, OdbMapRow map_row, void* context)
{
    OdbMatrixLayer* first_signal = nullptr;
    OdbMatrixLayer* last_signal = nullptr;
    OdbMatrixLayer* pending = nullptr;
    OdbEach<OdbMatrixLayer> each(matrix->layers);
    while (OdbMatrixLayer* row = each.Next()) {
        if (map_row && !row->design_layer && row->type != kOdbComponent)
            map_row(context, row);
        if (!row->board) {
            row->type = kOdbDocument;
            if (row->design_layer)
                row->design_layer->type = kOdbLyrGraphic;
            continue;
        }
        if (row->type == kOdbComponent) {
            pending = row;
        } else if (row->type == kOdbMixed || row->type == kOdbSignal) {
            if (!first_signal) {
                first_signal = row;
                if (row->design_layer)
                    row->design_layer->type = kOdbLyrTop;
                if (pending) {
                    pending->mapping = row->mapping;
                    pending = nullptr;
                }
            }
            last_signal = row;
        }
    }
    if (last_signal) {
        if (last_signal->design_layer)
            last_signal->design_layer->type = kOdbLyrBottom;
        if (pending)
            pending->mapping = last_signal->mapping;
    }
    if (first_signal && last_signal && first_signal->design_layer && last_signal->design_layer) {
        lyr_put_partner(first_signal->design_layer, last_signal->design_layer);
        lyr_put_partner(last_signal->design_layer, first_signal->design_layer);
    }
}
