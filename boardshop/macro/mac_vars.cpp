// The variables of a run: a binary tree of `MacroVar` ordered by name
// without regard to case, scalars and `dim` arrays with strides.
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "frame/frame.h"
#include "macro/mac_interp.h"

namespace {

int suffix_type(char c)
{
    switch (c) {
    case '%': return kMacInt;
    case '#': return kMacReal;
    case '$': return kMacString;
    default: return -1;
    }
}

const char kSuffix[] = {'%', '#', '$'};

// The decorated name of a name of the given type.
void decorate(const char* name, int type, char* out)
{
    mac_copy(out, name, kMacNameSize);
    int n = int(std::strlen(out));
    if (n && suffix_type(out[n - 1]) >= 0)
        return;
    if (n >= kMacNameSize - 1)
        n = kMacNameSize - 2;
    out[n] = kSuffix[type];
    out[n + 1] = '\0';
}

MacroVar* find(MacroInterp* in, const char* decorated)
{
    MacroVar* v = in->vars;
    while (v) {
        int c = str_icompare(decorated, v->name);
        if (c == 0)
            return v;
        v = c < 0 ? v->left : v->right;
    }
    return nullptr;
}

void insert(MacroInterp* in, MacroVar* node)
{
    MacroVar** link = &in->vars;
    while (*link)
        link = str_icompare(node->name, (*link)->name) < 0 ? &(*link)->left : &(*link)->right;
    *link = node;
}

MacroVar* new_scalar(MacroInterp* in, const char* decorated, int type)
{
    auto* node = static_cast<MacroVar*>(std::calloc(1, sizeof(MacroVar)));
    void* store = std::calloc(1, sizeof(MacroPayload));
    if (!node || !store) {
        std::free(node);
        std::free(store);
        mac_error(in, 38);
    }
    mac_copy(node->name, decorated, kMacNameSize);
    node->type = type;
    node->count = 1;
    node->store = store;
    insert(in, node);
    return node;
}

void free_node(MacroVar* v)
{
    if (v->ndims && v->type == kMacString) {
        auto** slots = static_cast<char**>(v->store);
        for (std::int32_t i = 0; i < v->count; ++i)
            std::free(slots[i]);
    }
    std::free(v->store);
    std::free(v->dims);
    std::free(v);
}

// The node of a reference, created for a missing scalar; the element
// index in *index (0 for a scalar).
MacroVar* resolve(MacroInterp* in, const MacroRef* ref, std::int64_t* index)
{
    int type = mac_var_type(in, ref->name);
    char decorated[kMacNameSize];
    decorate(ref->name, type, decorated);
    MacroVar* v = find(in, decorated);
    if (!v) {
        if (ref->nsubs)
            mac_error(in, 36);
        v = new_scalar(in, decorated, type);
    }
    if (v->type != type)
        mac_error(in, 54);
    *index = 0;
    if (!ref->nsubs) {
        if (v->ndims)
            mac_error(in, 36);
        return v;
    }
    if (ref->nsubs != v->ndims)
        mac_error(in, 36);
    for (int d = 0; d < v->ndims; ++d) {
        const MacroDim& dim = v->dims[d];
        if (ref->subs[d] < dim.lo || ref->subs[d] > dim.hi)
            mac_error(in, 36);
        *index += std::int64_t(ref->subs[d] - dim.lo) * dim.stride;
    }
    return v;
}

}  // namespace

int mac_var_type(MacroInterp* in, const char* name)
{
    int n = int(std::strlen(name));
    if (n) {
        int t = suffix_type(name[n - 1]);
        if (t >= 0)
            return t;
    }
    int c = std::toupper(static_cast<unsigned char>(name[0]));
    if (c >= 'A' && c <= 'Z' && in->def_types[c - 'A'] >= 0)
        return in->def_types[c - 'A'];
    return kMacInt;
}

void mac_read_subscripts(MacroInterp* in, MacroRef* ref)
{
    ref->nsubs = 0;
    if (!mac_tok_is(in, '('))
        return;
    for (;;) {
        std::int32_t s = mac_eval_int(in);
        if (ref->nsubs >= kMacMaxDims)
            mac_error(in, 37);
        ref->subs[ref->nsubs++] = s;
        mac_get_token(in);
        if (mac_tok_is(in, ','))
            continue;
        if (!mac_tok_is(in, ')'))
            mac_error(in, 1);
        break;
    }
    mac_get_token(in);
}

void mac_read_ref(MacroInterp* in, MacroRef* ref)
{
    if (in->token_kind != kTokName || !std::isalpha(static_cast<unsigned char>(in->token_text[0])))
        mac_error(in, 4);
    mac_copy(ref->name, in->token_text, kMacNameSize);
    mac_get_token(in);
    mac_read_subscripts(in, ref);
}

int mac_var_lookup(MacroInterp* in, const MacroRef* ref, MacroValue* out)
{
    std::int64_t index = 0;
    MacroVar* v = resolve(in, ref, &index);
    out->type = v->type;
    if (!v->ndims) {
        std::memcpy(&out->v, v->store, sizeof(MacroPayload));
    } else if (v->type == kMacString) {
        mac_copy(out->v.s, static_cast<char**>(v->store)[index], kMacStringMax + 1);
    } else if (v->type == kMacInt) {
        out->v.i = static_cast<std::int32_t>(static_cast<std::int64_t*>(v->store)[index]);
    } else {
        out->v.r = static_cast<double*>(v->store)[index];
    }
    return out->type;
}

void mac_var_store(MacroInterp* in, const MacroRef* ref, const MacroValue* value)
{
    std::int64_t index = 0;
    MacroVar* v = resolve(in, ref, &index);
    if (!v->ndims)
        std::memcpy(v->store, &value->v, sizeof(MacroPayload));
    else if (v->type == kMacString)
        mac_copy(static_cast<char**>(v->store)[index], value->v.s, kMacStringMax + 1);
    else if (v->type == kMacInt)
        static_cast<std::int64_t*>(v->store)[index] = value->v.i;
    else
        static_cast<double*>(v->store)[index] = value->v.r;
}

void mac_dim_array(MacroInterp* in, const char* name, int type, int ndims, const MacroDim* dims)
{
    char decorated[kMacNameSize];
    decorate(name, type, decorated);
    if (find(in, decorated))
        mac_error(in, 53);
    // Extents and their product in 64 bits: an array never gets smaller
    // than its bounds.
    std::int64_t count = 1;
    std::int64_t extents[kMacMaxDims];
    std::int64_t element_bytes = type == kMacString ? 8 + kMacStringMax + 1 : 8;
    for (int d = 0; d < ndims; ++d) {
        extents[d] = std::int64_t(dims[d].hi) - dims[d].lo + 1;
        count *= extents[d];
        if (count * element_bytes > kMacMaxArrayBytes)
            mac_error(in, 38);
    }
    auto* node = static_cast<MacroVar*>(std::calloc(1, sizeof(MacroVar)));
    auto* d = static_cast<MacroDim*>(std::calloc(std::size_t(ndims), sizeof(MacroDim)));
    void* store = std::calloc(std::size_t(count), 8);
    if (!node || !d || !store) {
        std::free(node);
        std::free(d);
        std::free(store);
        mac_error(in, 38);
    }
    std::int64_t stride = 1;
    for (int i = ndims - 1; i >= 0; --i) {
        d[i] = dims[i];
        d[i].stride = std::int32_t(stride);
        stride *= extents[i];
    }
    mac_copy(node->name, decorated, kMacNameSize);
    node->type = type;
    node->count = std::int32_t(count);
    node->ndims = ndims;
    node->dims = d;
    node->store = store;
    if (type == kMacString) {
        auto** slots = static_cast<char**>(store);
        for (std::int64_t i = 0; i < count; ++i) {
            slots[i] = static_cast<char*>(std::calloc(1, kMacStringMax + 1));
            if (!slots[i]) {
                node->count = std::int32_t(i);
                free_node(node);
                mac_error(in, 38);
            }
        }
    }
    insert(in, node);
}

void mac_vars_free(MacroInterp* in)
{
    // Iteratively: the tree is unbalanced and may be deep.
    std::vector<MacroVar*> todo;
    if (in->vars)
        todo.push_back(in->vars);
    while (!todo.empty()) {
        MacroVar* v = todo.back();
        todo.pop_back();
        if (v->left)
            todo.push_back(v->left);
        if (v->right)
            todo.push_back(v->right);
        free_node(v);
    }
    in->vars = nullptr;
}
