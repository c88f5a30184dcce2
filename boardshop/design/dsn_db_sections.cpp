// The design-wide small sections: "*FILES2" (each layer's source file and
// export flags, with the older "*FILES1" and "*FILES"), "*LAYERMAPS" (mirror
// partners) and "*DB_SETTINGS" (anchor point and one-up border).
#include "design/design.h"
#include "model/fields.h"

#include <cstdlib>
#include <cstring>

#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"

namespace {

constexpr int kDbsOutlineWord = 33;      // Design word of the one-up border
constexpr int kDbsFileNameMax = 260;

ListHead* dbs_layers(AppState* app)
{
    return app ? app->lists[0] : nullptr;
}

// "*FILES2" (form 2), "*FILES1" (1), "*FILES" (0)
int dbs_read_files(AppState* app, std::FILE* stream, int form)
{
    char word[128];
    if (!dsn_read_word(stream, word, sizeof word))
        return 0;
    for (;;) {
        if (std::strcmp(word, dsn_keyword(DK_S_END_FILES)) == 0)
            return 1;
        std::int32_t position = 0;
        if (!field_parse_int32(word, kFieldIntegerStrict, &position)) {
            // a record starts with its layer's position
            dsn_fault(stream, "the file record starts with \"%.40s\", not a layer position", word);
            return 0;
        }
        char line[272];
        const long at = std::ftell(stream);
        if (!dsn_read_line(line, form == 0 ? kDbsFileNameMax + 1 : 271, stream))
            line[0] = 0;
        dsn_trim(line);
        char name[272] = {};
        int mirror = 0;
        int negative = -1;
        int fields = 0;
        if (form == 0) {
            str_copy_n(name, line, sizeof name);
            fields = 1;
        } else {
            // name, then the flags, each a whole number: every record is
            // written with all of them, and a flag left out would keep
            // the layer's export mirror or negative film as it was
            Fields f;
            ImportFault fault{};
            f.fault = &fault;
            f.record = "file";
            fields_split(&f, line, FieldSyntax::kBlanks);
            str_copy_n(name, field_text(&f, 0), sizeof name);
            fields = fields_count(&f) > 0 ? 1 : 0;
            std::int32_t flag = 0;
            int ok = fields_expect(&f, form == 2 ? 3 : 2, form == 2 ? 3 : 2);
            if (ok && fields_count(&f) >= 2 && (ok = field_int(&f, 1, "mirror", &flag)) != 0) {
                mirror = flag;
                ++fields;
            }
            if (ok && form == 2 && fields_count(&f) >= 3 && (ok = field_int(&f, 2, "negative", &flag)) != 0) {
                negative = flag;
                ++fields;
            }
            if (!ok) {
                // named at the record's own line
                dsn_fault_at(stream, at, "%s", fault.what);
                return 0;
            }
        }
        LayerRec* layer = lyr_nth(dbs_layers(app), position - 1);
        if (layer && position >= 1 && fields >= 1) {
            str_copy_n(layer->file_name, name, kDbsFileNameMax + 1);
            if (fields >= 2)
                layer->mirror = mirror != 0;
            if (form == 2 && fields >= 3 && (negative == 0 || negative == 1))
                layer->negative = static_cast<std::uint8_t>(negative);
        }
        if (!dsn_read_word(stream, word, sizeof word))
            return 0;
    }
}

int dbs_name_writable(const char* name)
{
    return !str_is_blank(name) && !str_has_space(name);
}

} // namespace

int dsn_read_files2(AppState* app, std::FILE* stream)
{
    return dbs_read_files(app, stream, 2);
}

int dsn_read_files1(AppState* app, std::FILE* stream)
{
    return dbs_read_files(app, stream, 1);
}

int dsn_read_files(AppState* app, std::FILE* stream)
{
    return dbs_read_files(app, stream, 0);
}

int dsn_write_files(AppState* app, std::FILE* stream)
{
    if (dsn_write_head(stream, DK_S_FILES2))
        return 1;
    int position = 0;
    for (LayerRec* l = lyr_nth(dbs_layers(app), 0); l; l = l->next) {
        ++position;
        if (!dbs_name_writable(l->file_name))
            continue;
        if (dsn_printf(stream, "%d %s %d %d\n", position, l->file_name, l->mirror ? 1 : 0, l->negative ? 1 : 0))
            return 1;
    }
    return dsn_write_end(stream, DK_S_END_FILES);
}

int dsn_read_layermaps(AppState* app, std::FILE* stream)
{
    char word[128];
    while (dsn_read_word(stream, word, sizeof word)) {
        if (std::strcmp(word, dsn_keyword(DK_S_END_LAYERMAPS)) == 0)
            return 1;
        // "FromTo" and the two layer numbers on its line
        if (std::strcmp(word, "FromTo") != 0) {
            dsn_record_unknown(stream, word);
            return 0;
        }
        std::int32_t a = 0;
        std::int32_t b = 0;
        if (!dsn_record_line(stream, "FromTo", 2, 2) || !dsn_read_int(stream, &a) || !dsn_read_int(stream, &b))
            return 0;
        LayerRec* from = dsn_map_layer(dbs_layers(app), a);
        if (from)
            from->partner = dsn_map_layer(dbs_layers(app), b);
        if (from && !from->partner)
            from->partner = from;
    }
    return 0;
}

int dsn_write_layermaps(AppState* app, std::FILE* stream)
{
    if (dsn_write_head(stream, DK_S_LAYERMAPS))
        return 1;
    for (LayerRec* l = lyr_nth(dbs_layers(app), 0); l; l = l->next)
        if (l->partner && dsn_printf(stream, "FromTo %d %d \n", l->number, l->partner->number))
            return 1;
    return dsn_write_end(stream, DK_S_END_LAYERMAPS);
}

int dsn_read_db_settings(AppState* app, std::FILE* stream)
{
    char word[128];
    Design* design = app ? app->design : nullptr;
    // the anchor's x and y; the outline's count, x y per vertex, and a
    // step-and-repeat number, over as many lines as it takes
    static const DsnRecordShape kDbsShapes[] = {{DK_ANCHOR, 2, 2, 0, 0}, {DK_LINE, 2, 2, 2, 1}};
    while (dsn_read_word(stream, word, sizeof word)) {
        if (str_icompare(word, dsn_keyword(DK_S_END_DB_SETTINGS)) == 0)
            return 1;
        const DsnRecordShape* shape = nullptr;
        for (const DsnRecordShape& k : kDbsShapes)
            if (std::strcmp(word, dsn_keyword(k.keyword)) == 0)
                shape = &k;
        if (!shape) {
            dsn_record_unknown(stream, word);
            return 0;
        }
        if (!dsn_record_check_shape(stream, word, shape))
            return 0;
        if (std::strcmp(word, dsn_keyword(DK_ANCHOR)) == 0) {
            std::int32_t xy[2] = {0, 0};
            if (dsn_read_ints(stream, xy, 2) == 2 && design) {
                design->anchor_x = xy[0];
                design->anchor_y = xy[1];
                design->anchor_set = 1;
            }
        } else if (std::strcmp(word, dsn_keyword(DK_LINE)) == 0) {
            std::int32_t count = 0;
            if (!dsn_read_int(stream, &count) || count < 0)
                continue;
            ListHead* outline = vtx_list_new();
            for (std::int32_t i = 0; i < count && outline; ++i) {
                std::int32_t xy[2];
                if (dsn_read_ints(stream, xy, 2) != 2 || !vtx_append(outline, xy[0], xy[1], 0)) {
                    vtx_list_free(outline, 1);
                    outline = nullptr;
                }
            }
            if (!outline || !design)
                continue;
            vtx_list_free(static_cast<ListHead*>(design->words[kDbsOutlineWord]), 1);
            design->words[kDbsOutlineWord] = outline;
            std::int32_t ignored = 0;
            dsn_read_int(stream, &ignored);
        }
    }
    return 0;
}

int dsn_write_db_settings(AppState* app, std::FILE* stream)
{
    if (dsn_write_head(stream, DK_S_DB_SETTINGS))
        return 1;
    Design* design = app ? app->design : nullptr;
    if (design && design->anchor_set
        && dsn_printf(stream, "%s %ld %ld\n", dsn_keyword(DK_ANCHOR), static_cast<long>(design->anchor_x),
                      static_cast<long>(design->anchor_y)))
        return 1;
    ListHead* outline = design ? static_cast<ListHead*>(design->words[kDbsOutlineWord]) : nullptr;
    if (outline) {
        int count = vtx_count(outline);
        if (count >= 2) {
            if (dsn_printf(stream, "%s %d", dsn_keyword(DK_LINE), count))
                return 1;
            int n = 0;
            for (VertexNode* v = vtx_first(outline); v; v = vtx_next(v)) {
                std::int32_t x = 0;
                std::int32_t y = 0;
                int type = 0;
                vtx_get(v, &x, &y, &type);
                if (dsn_printf(stream, " %ld %ld", static_cast<long>(x), static_cast<long>(y)))
                    return 1;
                if (++n % 4 == 0 && n < count && dsn_printf(stream, "\n"))
                    return 1;
            }
            if (dsn_printf(stream, " %d\n", 0))
                return 1;
        } else if (dsn_printf(stream, "\n")) {
            return 1;
        }
    }
    return dsn_write_end(stream, DK_S_END_DB_SETTINGS);
}
