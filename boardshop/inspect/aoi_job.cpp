// The current inspection job (module state from the start of a job set-up or
// batch run to its end), look-ups in a job's lists, and the parameter
// definition line of the machine's parameter file.
#include "inspect/aoi_records.h"

#include <cctype>
#include <cstring>

#include "frame/frame.h"
#include "inspect/aoi_ini.h"
#include "inspect/inspect.h"

namespace {

AoiJob* g_aoi_job = nullptr;
int g_aoi_visited[6];

}  // namespace

AoiJob* aoi_job()
{
    return g_aoi_job;
}

int* aoi_visited_marks()
{
    return g_aoi_visited;
}

int aoi_mode_begin()
{
    if (g_aoi_job)
        aoi_job_free(g_aoi_job);
    g_aoi_job = aoi_job_alloc();
    std::memset(g_aoi_visited, 0, sizeof g_aoi_visited);
    return g_aoi_job != nullptr;
}

void aoi_mode_end()
{
    if (!g_aoi_job)
        return;
    aoi_job_free(g_aoi_job);
    g_aoi_job = nullptr;
    std::memset(g_aoi_visited, 0, sizeof g_aoi_visited);
}

// The design's inspection-job word. The job is not kept with the design
// here: it lives from the start of a set-up or batch run to its end, and a
// batch run opens the job's design (a job reset) while it holds the job, so
// the reset leaves it alone.
int dsn_list28_clear(AppState*)
{
    return 1;
}

AoiLayer* aoi_job_layer_at(const AoiJob* job, int n)
{
    if (!job || n < 1)
        return nullptr;
    int i = 0;
    AOI_FOR_EACH(AoiLayer, layer, job->layers)
        if (++i == n)
            return layer;
    return nullptr;
}

AoiLayer* aoi_job_layer_numbered(const AoiJob* job, int number)
{
    if (!job)
        return nullptr;
    AOI_FOR_EACH(AoiLayer, layer, job->layers)
        if (layer->number == number)
            return layer;
    return nullptr;
}

void aoi_job_base_name(const AoiJob* job, char* out)
{
    if (!out)
        return;
    out[0] = '\0';
    if (!job)
        return;
    str_copy_n(out, job->name, kAoiText);
    if (char* dot = std::strchr(out, '.'))
        *dot = '\0';
}

void aoi_job_set_layers(AoiJob* job, ListHead* list)
{
    if (job && list)
        job->layers = list;
}

PtrNode* aoi_layers_find_name(const ListHead* list, const char* name)
{
    if (!list || !name)
        return nullptr;
    for (auto* node = static_cast<PtrNode*>(list->first); node; node = node->next) {
        auto* layer = static_cast<const AoiLayer*>(node->record);
        if (layer && std::strcmp(layer->name, name) == 0)
            return node;
    }
    return nullptr;
}

void aoi_layers_unselect_all(ListHead* list)
{
    AOI_FOR_EACH(AoiLayer, layer, list)
        layer->selected = 0;
}

int aoi_layers_is_last_selected(const ListHead* list, const PtrNode* node)
{
    if (!list || !node)
        return 0;
    const PtrNode* last = nullptr;
    for (auto* n = static_cast<const PtrNode*>(list->first); n; n = n->next) {
        auto* layer = static_cast<const AoiLayer*>(n->record);
        if (layer && layer->selected)
            last = n;
    }
    return last == node;
}

void aoi_pairs_value_of(const ListHead* list, const char* key, char* out)
{
    if (!key || !out)
        return;
    AOI_FOR_EACH(AoiPair, pair, list)
        if (std::strcmp(pair->key, key) == 0) {
            str_copy_n(out, pair->value, kAoiText);
            return;
        }
}

void aoi_pairs_key_of(const ListHead* list, const char* value, char* out)
{
    if (!value || !out)
        return;
    AOI_FOR_EACH(AoiPair, pair, list)
        if (std::strcmp(pair->value, value) == 0) {
            str_copy_n(out, pair->key, kAoiText);
            return;
        }
}

int aoi_param_same_name(const AoiParam* a, const AoiParam* b)
{
    return a && b && std::strcmp(a->name, b->name) == 0;
}

void aoi_param_last_option(const AoiParam* param, char* out)
{
    if (!param || !out || !param->options || !param->options->last)
        return;
    auto* text = static_cast<const AoiText*>(static_cast<PtrNode*>(param->options->last)->record);
    if (text)
        str_copy_n(out, text->text, kAoiText);
}

void aoi_param_parse(AoiParam* param, const char* line, int keep_options)
{
    if (!param || !line)
        return;
    char work[300];
    str_copy_n(work, line, sizeof work);
    char* eq = std::strchr(work, '=');
    if (!eq)
        return;
    // the name: up to the "=", without the marks that stand right before it
    char* name_end = eq;
    while (name_end > work && !std::isalnum(static_cast<unsigned char>(name_end[-1])))
        --name_end;
    *name_end = '\0';
    str_copy_n(param->name, work, kAoiParamName);

    // "[k]" gives the kind code; a later "[" replaces an earlier one, and a
    // "]" before any "[" is an ordinary character
    const char* value = eq + 1;
    const char* code = nullptr;
    const char* options = nullptr;
    for (const char* p = value; *p && !options; ++p) {
        if (*p == '[' && p[1])
            code = p + 1;
        else if (*p == ']' && code && p >= code)
            options = p + 1;
    }
    param->kind[0] = '\0';
    param->kind[1] = '\0';
    if (code && options) {
        if (*code != ']')
            param->kind[0] = *code;
    } else if (!code) {
        options = value;  // no bracketed kind: the whole value lists the options
    }

    if (param->options)
        aoi_texts_clear(param->options);
    else
        param->options = plist_new();
    if (options)
        aoi_ini_split_list(param->options, options);
    param->value[0] = '\0';
    if (param->options->first) {
        auto* first = static_cast<AoiText*>(static_cast<PtrNode*>(param->options->first)->record);
        str_copy_n(param->value, first->text, kAoiText);
    }
    if (!keep_options)
        aoi_texts_clear(param->options);
}
