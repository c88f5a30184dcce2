// DXF import: upkeep of the parsed drawing (DxfModel): records and their
// freeing, look-ups, the conversion of DXF lengths into database units, the
// 3x3 matrices and DxfTransforms of block placements, block uses, fitting
// the scale to the database range and re-basing far-off blocks.
#include <cmath>
#include <cstring>

#include "cadx/dxf_internal.h"
#include "frame/frame.h"
#include "model/model.h"

namespace {

// Coordinates that reach this many database units are out of range.
constexpr double kDxfmLimit = 7.15e8;
// Ten-thousandths of a degree added before truncating a measured angle: a
// rotation of 30 degrees comes back from the sine and cosine as 29.99999...
constexpr double kDxfmAngleSlack = 1e-4;

// Brings a measured angle to the whole degrees 0 to 359 that DxfTransform stores; any fraction
// beyond the slack is dropped, so 30.7 becomes 30.
double dxfm_norm_degrees(double degrees)
{
    // tenth-thousandths of a degree, brought into 0..3599999, whole degrees;
    // the slack keeps an angle computed a hair below a whole degree on it.
    // The remainder is taken in doubles, so no angle is cast out of range;
    // one that is not finite has no direction and counts as 0.
    if (!std::isfinite(degrees))
        return 0.0;
    // Truncation goes towards zero, so the slack also works for negative angles: -90 gives
    // -899999, the wrap below makes it 2700001, and the floor returns 270.
    double v = std::fmod(std::trunc(degrees * 10000.0 + kDxfmAngleSlack), 3600000.0);
    if (v < 0)
        v += 3600000.0;
    return std::floor(v / 10000.0);
}

void dxfm_line_types_free(DxfLineType* t)
{
    while (t) {
        DxfLineType* next = t->next;
        dxf_strfree(t->name);
        dxf_release(t);
        t = next;
    }
}

// Frees the entities and uses the block owns. The aperture, footprint and layer that a use refers
// to are not freed here.
void dxfm_block_free(DxfBlock* b)
{
    dxf_entity_list_free(b->entities);
    for (DxfBlockUse* u = b->uses; u;) {
        DxfBlockUse* next = u->next;
        dxf_release(u);
        u = next;
    }
    dxf_strfree(b->name);
    dxf_release(b);
}

}  // namespace

// Memory comes back zeroed, so a new record starts with null links and zero counts; callers set
// only the fields that differ. Null is passed on when the allocation fails.
void* dxf_alloc_bytes(std::uint32_t n)
{
    void* p = mem_alloc(n);
    if (p)
        std::memset(p, 0, n);
    return p;
}

// The size has to be handed back with the pointer, so callers must still know what they allocated:
// sizeof for records, count times element size for arrays.
void dxf_free_bytes(void* p, std::uint32_t n)
{
    if (p)
        mem_free(p, n);
}

// A null text is copied as an empty string, so a null result means only that memory ran out.
char* dxf_strdup(const char* text)
{
    if (!text)
        text = "";
    const std::uint32_t n = static_cast<std::uint32_t>(std::strlen(text)) + 1;
    char* copy = static_cast<char*>(dxf_alloc_bytes(n));
    if (copy)
        std::memcpy(copy, text, n);
    return copy;
}

// The size is measured again from the text itself. A string made by dxf_strdup must therefore keep
// its length until it is freed; cutting it short in place would return the wrong size.
void dxf_strfree(char* text)
{
    if (text)
        dxf_free_bytes(text, static_cast<std::uint32_t>(std::strlen(text)) + 1);
}

// The type selects the union member to free, so it must match the member that was filled and must
// not change later. The counts of point arrays must likewise still be the allocated ones. Layer,
// line type, block and attribute definition are only references and are left alone.
void dxf_entity_free(DxfEntity* e)
{
    if (!e)
        return;
    switch (e->type) {
    case kDxfPoints:
        dxf_free_bytes(e->u.pts.points, static_cast<std::uint32_t>(e->u.pts.count * sizeof(DxfPoint)));
        break;
    case kDxfPolyline:
        for (DxfVertex* v = e->u.poly.vertices; v;) {
            DxfVertex* next = v->next;
            dxf_release(v);
            v = next;
        }
        break;
    case kDxfText:
    case kDxfAttrib:
        dxf_strfree(e->u.text.text);
        // The style here is a copy, but its name is freed with the entity. It has to be a string
        // of its own, since dxf_model_free frees the names in the style table as well. The font
        // stays with the model.
        dxf_strfree(e->u.text.style.name);
        dxf_strfree(e->u.text.tag);
        break;
    case kDxfInsert:
        // Only the attributes belong to the INSERT. The block it places is in the model's block
        // list and may be shared by several INSERTs.
        dxf_entity_list_free(e->u.insert.attribs);
        dxf_strfree(e->u.insert.block_name);
        break;
    case kDxfMline: {
        const std::uint32_t n = static_cast<std::uint32_t>(e->u.mline.count * sizeof(DxfPoint));
        dxf_free_bytes(e->u.mline.vertices, n);
        dxf_free_bytes(e->u.mline.directions, n);
        dxf_free_bytes(e->u.mline.mitres, n);
        dxf_strfree(e->u.mline.style);
        break;
    }
    case kDxfLeader:
        dxf_free_bytes(e->u.leader.vertices, static_cast<std::uint32_t>(e->u.leader.count * sizeof(DxfPoint)));
        break;
    case kDxfHatch:
        dxf_strfree(e->u.hatch.pattern);
        for (DxfEdgeLoop* l = e->u.hatch.loops; l;) {
            DxfEdgeLoop* next = l->next;
            for (DxfEdge* edge = l->edges; edge;) {
                DxfEdge* en = edge->next;
                // Each edge owns exactly one entity; its next link is not followed.
                dxf_entity_free(edge->entity);
                dxf_release(edge);
                edge = en;
            }
            dxf_release(l);
            l = next;
        }
        break;
    // Arcs, circles, ellipses and viewports hold plain values in the union, so only the common
    // part remains to be freed.
    default:
        break;
    }
    dxf_strfree(e->short_name);
    dxf_release(e);
}

void dxf_entity_list_free(DxfEntity* e)
{
    while (e) {
        DxfEntity* next = e->next;
        dxf_entity_free(e);
        e = next;
    }
}

// Frees each table and list once. No step follows a reference from one table into another, which
// is why layers can go before the entities that point at them.
void dxf_model_free(DxfModel* model)
{
    if (!model)
        return;
    dxfm_line_types_free(model->line_types);
    // Kept and freed apart from the line type table, so this record must never be linked into
    // line_types, or it would be freed twice.
    dxfm_line_types_free(model->byblock);
    for (DxfLayer* l = model->layers; l;) {
        DxfLayer* next = l->next;
        for (DxfDesignLayer* d = l->further; d;) {
            DxfDesignLayer* dn = d->next;
            dxf_release(d);
            d = dn;
        }
        dxf_strfree(l->name);
        dxf_release(l);
        l = next;
    }
    for (DxfFontFile* f = model->fonts; f;) {
        DxfFontFile* next = f->next;
        dxf_strfree(f->name);
        dxf_release(f);
        f = next;
    }
    for (DxfTextStyle* s = model->styles; s;) {
        DxfTextStyle* next = s->next;
        dxf_strfree(s->name);
        dxf_release(s);
        s = next;
    }
    for (DxfMlineStyle* s = model->mline_styles; s;) {
        DxfMlineStyle* next = s->next;
        for (DxfMlineElement* e = s->elements; e;) {
            DxfMlineElement* en = e->next;
            dxf_release(e);
            e = en;
        }
        dxf_strfree(s->name);
        dxf_release(s);
        s = next;
    }
    dxf_entity_list_free(model->attdefs);
    for (DxfBlock* b = model->blocks; b;) {
        DxfBlock* next = b->next;
        dxfm_block_free(b);
        b = next;
    }
    dxf_entity_list_free(model->entities);
    dxf_release(model);
}

DxfTextStyle* dxf_style_find(DxfModel* model, const char* name)
{
    for (DxfTextStyle* s = model->styles; s; s = s->next)
        if (str_equal(s->name, name))
            return s;
    return nullptr;
}

DxfMlineStyle* dxf_mline_style_find(DxfModel* model, const char* name)
{
    // Runs through the whole list, so the last style of a name wins, whereas the other look-ups
    // here return the first.
    DxfMlineStyle* found = nullptr;
    for (DxfMlineStyle* s = model->mline_styles; s; s = s->next)
        if (str_equal(s->name, name))
            found = s;
    return found;
}

DxfBlock* dxf_block_find(DxfModel* model, const char* name)
{
    for (DxfBlock* b = model->blocks; b; b = b->next)
        if (b->type == kDxfBlockType && b->name && str_equal(b->name, name))
            return b;
    return nullptr;
}

DxfLayer* dxf_layer_find(DxfModel* model, const char* name)
{
    for (DxfLayer* l = model->layers; l; l = l->next)
        if (str_equal(l->name, name))
            return l;
    return nullptr;
}

DxfLineType* dxf_line_type_find(DxfModel* model, const char* name)
{
    for (DxfLineType* t = model->line_types; t; t = t->next)
        if (str_equal(t->name, name))
            return t;
    return nullptr;
}

// ---- units ----

std::int32_t dxf_len_to_db(const DxfModel* model, double value)
{
    // The fitted scale is applied before the unit conversion. Offsets are left out, so this suits
    // widths and radii; positions go through dxf_x_to_db and dxf_y_to_db, which subtract the
    // offset first.
    return unit_to_db(value * model->scale, model->unit);
}

std::int32_t dxf_x_to_db(const DxfModel* model, double x)
{
    return dxf_len_to_db(model, x - model->offset_x);
}

std::int32_t dxf_y_to_db(const DxfModel* model, double y)
{
    return dxf_len_to_db(model, y - model->offset_y);
}

void dxf_point_to_db(const DxfModel* model, const DxfMatrix& m, double x, double y, std::int32_t* ox,
                     std::int32_t* oy)
{
    const DxfPoint p = dxf_mat_map(m, x, y);
    *ox = dxf_x_to_db(model, p.x);
    *oy = dxf_y_to_db(model, p.y);
}

double dxf_db_to_len(const DxfModel* model, std::int32_t value)
{
    const double v = unit_from_db(value, model->unit);
    // A scale of practically zero cannot be divided by, so the length is then returned unscaled.
    return std::fabs(model->scale) < kDxfEps ? v : v / model->scale;
}

// ---- matrices and transforms ----

const DxfMatrix& dxf_identity()
{
    static const DxfMatrix kIdentity = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    return kIdentity;
}

DxfTransform dxf_identity_transform()
{
    // A transform filled with zeros would not do as identity: its scales of 0 would collapse every
    // point onto one.
    return DxfTransform{0, 0, 0, 0, 0, 1.0, 1.0, 1};
}

// Like the other dxf_mat steps, this puts the new step in front of the matrix: points meet it
// before everything composed earlier. On a matrix that scales by 2, a translation by 5 therefore
// moves the result by 10.
void dxf_mat_translate(DxfMatrix* m, double dx, double dy)
{
    m->m[2][0] += m->m[1][0] * dy + dx * m->m[0][0];
    m->m[2][1] += m->m[0][1] * dx + m->m[1][1] * dy;
}

void dxf_mat_rotate(DxfMatrix* m, double a)
{
    const double s = std::sin(a), c = std::cos(a);
    for (int k = 0; k < 2; ++k) {
        // Both old values are needed for both new ones, so they are saved before either is
        // overwritten. The offset row stays, as the turn is about the local origin.
        const double r0 = m->m[0][k], r1 = m->m[1][k];
        m->m[0][k] = r1 * s + r0 * c;
        m->m[1][k] = r1 * c - r0 * s;
    }
}

void dxf_mat_scale(DxfMatrix* m, double sx, double sy)
{
    for (int k = 0; k < 2; ++k) {
        m->m[0][k] *= sx;
        m->m[1][k] *= sy;
    }
}

// Leans the y axis towards positive x: at 45 degrees the point (0, 1) goes to (1, 1), while points
// on the x axis stay put.
void dxf_mat_oblique(DxfMatrix* m, double degrees)
{
    const double t = std::tan(degrees * M_PI / 180.0);
    for (int k = 0; k < 2; ++k)
        m->m[1][k] += t * m->m[0][k];
}

// With row vectors the left matrix acts first: mapping by the product equals mapping by a and then
// by b.
DxfMatrix dxf_mat_multiply(const DxfMatrix& a, const DxfMatrix& b)
{
    DxfMatrix r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j];
    return r;
}

DxfPoint dxf_mat_map(const DxfMatrix& m, double x, double y)
{
    return DxfPoint{x * m.m[0][0] + y * m.m[1][0] + m.m[2][0], x * m.m[0][1] + y * m.m[1][1] + m.m[2][1]};
}

// Negative when the matrix mirrors; its absolute value is the factor by which areas grow.
double dxf_mat_det(const DxfMatrix& m)
{
    return m.m[0][0] * m.m[1][1] - m.m[0][1] * m.m[1][0];
}

DxfMatrix dxf_mat_compose(const DxfTransform& t, int mask)
{
    DxfMatrix m = dxf_identity();
    for (int k = 0; k < 5; ++k) {
        // Step k belongs to mask bit 1 << k, so steps and kDxfMask values must stay in the same
        // sequence. Since a later step acts earlier on a point, order 1 scales a point first and
        // translates it last; order 0 does the reverse.
        const int step = t.order ? k : 4 - k;
        if (!(mask & (1 << step)))
            continue;
        switch (step) {
        case 0:
            dxf_mat_translate(&m, t.x, t.y);
            break;
        case 1:
            dxf_mat_rotate(&m, t.rotation * M_PI / 180.0);
            break;
        case 2:
            if (t.mirror)
                dxf_mat_scale(&m, -1, 1);
            break;
        case 3:
            if (std::fabs(t.oblique) > kDxfEps)
                dxf_mat_oblique(&m, t.oblique);
            break;
        default:
            dxf_mat_scale(&m, t.sx, t.sy);
            break;
        }
    }
    return m;
}

// Reads a placement back from where the origin and the unit points land, in the sequence of order
// 1. The angles come out as whole degrees.
DxfTransform dxf_mat_decompose(const DxfMatrix& m)
{
    DxfTransform t = dxf_identity_transform();
    const DxfPoint o = dxf_mat_map(m, 0, 0);
    DxfPoint a = dxf_mat_map(m, 1, 0), b = dxf_mat_map(m, 0, 1), c = dxf_mat_map(m, 1, 1);
    a.x -= o.x, a.y -= o.y, b.x -= o.x, b.y -= o.y, c.x -= o.x, c.y -= o.y;
    t.x = o.x, t.y = o.y;
    double rotation = std::atan2(a.y, a.x);
    const double s = std::sin(-rotation), co = std::cos(-rotation);
    auto back = [s, co](DxfPoint p) { return DxfPoint{p.x * co - p.y * s, p.x * s + p.y * co}; };
    // With the image of the x axis turned back onto the x axis, what is left of b shows only
    // mirror, oblique and y scale.
    b = back(b), c = back(c);
    rotation = rotation * 180.0 / M_PI;
    // A y axis pointing down means a mirror. Compose mirrors in x, which equals a flip in y plus a
    // half turn, hence the 180 degrees. For the matrix (x, y) to (-x, y) the angle is first 180,
    // then 360, stored as rotation 0 with mirror 1.
    if (b.y <= 0) {
        t.mirror = 1;
        b.y = -b.y, c.y = -c.y;
        rotation += 180.0;
    }
    t.rotation = dxfm_norm_degrees(rotation);
    t.oblique = dxfm_norm_degrees(std::atan2(b.x, b.y) * 180.0 / M_PI);
    // The difference of c and b is the image of the x unit vector, without the lean that both
    // share. Negative scales are not reported as such; they come back as mirror and rotation.
    t.sx = c.x - b.x;
    t.sy = c.y;
    t.order = 1;
    return t;
}

// Compares only the parts named in the mask; a mask of 0 matches any pair. The order field is not
// compared.
int dxf_transform_equal(const DxfTransform& a, const DxfTransform& b, int mask)
{
    auto eq = [](double p, double q) { return std::fabs(p - q) <= kDxfEps; };
    if ((mask & kDxfMaskOffset) && !(eq(a.x, b.x) && eq(a.y, b.y)))
        return 0;
    if ((mask & kDxfMaskRotate) && !eq(a.rotation, b.rotation))
        return 0;
    if ((mask & kDxfMaskMirror) && a.mirror != b.mirror)
        return 0;
    if ((mask & kDxfMaskOblique) && !eq(a.oblique, b.oblique))
        return 0;
    if ((mask & kDxfMaskScale) && !(eq(a.sx, b.sx) && eq(a.sy, b.sy)))
        return 0;
    return 1;
}

// ---- block uses ----

DxfBlockUse* dxf_block_use_add(DxfBlock* block, int aperture, void* footprint, const DxfTransform& t,
                               LayerRec* layer)
{
    DxfBlockUse* u = dxf_alloc<DxfBlockUse>();
    if (!u)
        return nullptr;
    u->aperture = aperture;
    u->footprint = footprint;
    u->transform = t;
    u->layer = layer;
    // Appended at the end, so dxf_block_use_find and dxf_block_use_next meet the uses in the order
    // they were made.
    DxfBlockUse** tail = &block->uses;
    while (*tail)
        tail = &(*tail)->next;
    *tail = u;
    ++block->use_count;
    return u;
}

DxfBlockUse* dxf_block_use_find(DxfBlock* block, const DxfTransform& t, int mask)
{
    for (DxfBlockUse* u = block->uses; u; u = u->next)
        if (dxf_transform_equal(u->transform, t, mask))
            return u;
    return nullptr;
}

DxfBlockUse* dxf_block_use_next(DxfBlockUse* after, const DxfTransform& t, int mask)
{
    // Resumes behind an earlier match, so passing each result back in with the same transform and
    // mask visits all matching uses.
    for (DxfBlockUse* u = after ? after->next : nullptr; u; u = u->next)
        if (dxf_transform_equal(u->transform, t, mask))
            return u;
    return nullptr;
}

// ---- model upkeep ----

double dxf_model_fit_scale(DxfModel* model)
{
    model->offset_x = model->offset_y = 0;
    const double k = unit_factor(model->unit);
    auto axis = [k](double lo, double hi, double* offset) {
        // Extents still inverted mean that nothing was measured on this axis; it then asks for no
        // shift and no shrinking.
        if (lo > hi)
            return 1.0;
        if (std::fabs(lo * k) >= kDxfmLimit || std::fabs(hi * k) >= kDxfmLimit)
            *offset = (lo + hi) / 2;
        const double span = hi - lo;
        // Shrinks an oversized span to half the limit. With a unit factor of 1 and extents 0 to
        // 1e9, the offset is 5e8 and the scale 0.3575, so the axis ends at about 1.79e8 either
        // side of zero.
        return span * k >= kDxfmLimit ? kDxfmLimit / (2 * span * k) : 1.0;
    };
    const double sx = axis(model->min_x, model->max_x, &model->offset_x);
    const double sy = axis(model->min_y, model->max_y, &model->offset_y);
    // One scale serves both axes, so the smaller wins and shapes keep their proportions.
    model->scale = sx < sy ? sx : sy;
    return model->scale;
}

// Moves the contents of a block whose base point lies far outside them into a copy based at their
// centre. The old record stays, as a block holding one INSERT of that copy, so pointers to it
// remain valid. Returns 0 when memory runs out; blocks already handled stay converted.
int dxf_blocks_rebase(DxfModel* model)
{
    DxfBlock** link = &model->blocks;
    while (*link) {
        DxfBlock* b = *link;
        const double cx = (b->min_x + b->max_x) / 2, cy = (b->min_y + b->max_y) / 2;
        const double w = b->max_x - b->min_x, h = b->max_y - b->min_y;
        // Far means further from the centre than the full width or height: contents from 0 to 10
        // with the base at x 1000 are 995 away from 5, more than 10.
        const bool far = std::fabs(b->base_x - cx) > w || std::fabs(b->base_y - cy) > h;
        if ((b->mode & kDxfModeExplode) || b->type != kDxfBlockType || !b->entities || w < 0 || h < 0 || !far) {
            link = &b->next;
            continue;
        }
        DxfBlock* copy = dxf_alloc<DxfBlock>();
        DxfEntity* insert = dxf_alloc<DxfEntity>();
        char* name = copy ? dxf_strdup(b->name) : nullptr;
        // All memory for the copy is obtained before the block is touched, so a failure leaves
        // this block as it was.
        if (!copy || !insert || !name) {
            dxf_release(copy);
            dxf_release(insert);
            dxf_strfree(name);
            return 0;
        }
        *copy = *b;
        copy->name = name;
        copy->base_x = cx, copy->base_y = cy;
        copy->rebased_copy = 1;
        copy->next = b;
        insert->type = kDxfInsert;
        insert->layer = b->layer;
        insert->flags = b->flags;
        insert->weight = 1;
        insert->u.insert.block = copy;
        // Placed at the copy's own base point with scale 1 and no rotation, so the contents keep
        // their coordinates within the old block.
        insert->u.insert.insert = DxfPoint{cx, cy};
        insert->u.insert.sx = insert->u.insert.sy = 1.0;
        insert->min_x = b->min_x, insert->min_y = b->min_y, insert->max_x = b->max_x, insert->max_y = b->max_y;
        dxf_strfree(b->name);
        b->name = dxf_strdup("");  // nameless: look-ups find the copy
        b->mode = kDxfModeExplode;
        // Entities and uses now belong to the copy alone; leaving them here too would free them
        // twice.
        b->entities = insert;
        b->uses = nullptr;
        b->use_count = 0;
        *link = copy;
        // Continues behind both records. A further run would skip them as well: the old one is now
        // in explode mode and the copy's base is its centre.
        link = &b->next;
    }
    return 1;
}

// Brings the angle into 0 to 36000 with both ends kept: 72000 becomes 36000 rather than 0, 36001
// becomes 1, -1 becomes 35999 and -36000 becomes 0.
int dxf_sectangle_normalise(int v)
{
    if (v > 36000)
        v -= 36000 * ((v - 1) / 36000);
    else if (v < 0)
        v = static_cast<int>(v + 36000 * ((35999 - static_cast<long long>(v)) / 36000));
    return v;
}
