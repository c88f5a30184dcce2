// PADS import: the PARTTYPE section. Each part type becomes a footprint of
// the design copied from its first decal, with the type's alphanumeric pin
// names; its alternate decals get footprints of their own. All are noted in
// the part-footprint table, where part lines without a decal find them.
#include <cstring>

#include "design/design.h"
#include "design/footprint.h"
#include "frame/cmd.h"
#include "model/import_guard.h"
#include "model/model.h"
#include "model/records.h"
#include "pads/pads_internal.h"

namespace {

// Turns each part type into a footprint named after the type, ready for the part lines to use.
// padspt_read_type reads the header, copies the first decal, and then passes through the skipped
// lines, gates, signals and pin names in file order. Decals must have been read before, as their
// footprints are looked up by name. Gates and signals are checked only to keep the reader in step
// and add nothing to the design. The first part type that fails ends the section.
constexpr int kPadsptMaxDecals = 17;  // decals of a type that are used

bool padspt_is_section(PadsReader* r) { return pads_keyword_code(r->line) != 0; }

// the next count tokens, across lines; 1 when the file ends first
int padspt_skip_tokens(PadsReader* r, int count)
{
    // Leaves the gate's header line first, so that its remaining tokens are not counted as pins.
    pads_skip_line(r);
    for (int i = 0; i < count; ++i)
        if (!pads_next_token(r))
            return 1;
    return 0;
}

// the gates give the design nothing: each is passed over with its pins
int padspt_gates(PadsReader* r, const char* type, int count)
{
    for (int i = 0; i < count; ++i) {
        char word[4];
        std::int32_t pins = 0;
        if (!pads_next_line(r) || padspt_is_section(r) || pads_tok_word(r, 0, word, sizeof word) ||
            (std::strcmp(word, "G") != 0 && std::strcmp(word, "S") != 0) || pads_tok_int(r, 2, &pins) || pins < 0) {
            pads_line_message(r, 40, kSeverityError);
            return kPadsFailed;
        }
        // The line number is kept now because the pins may run over several lines, and the note
        // should name the gate's own line.
        const std::int32_t line = r->line_number;
        if (padspt_skip_tokens(r, pins)) {
            pads_line_message(r, 40, kSeverityError);
            return kPadsFailed;
        }
        import_skip(line, "gate %d of part type \"%.40s\" (%d pin(s)) was passed over", i + 1, type, pins);
    }
    return kPadsOk;
}

// "SIGPIN pin x signal", or "SIGPIN x.pin.signal": checked, and passed
// over (they make no net)
int padspt_signals(PadsReader* r, const char* type, int count)
{
    for (int i = 0; i < count; ++i) {
        bool good = pads_next_line(r) && !padspt_is_section(r) && std::strcmp(r->tokens[0], "SIGPIN") == 0;
        if (good && r->token_count < 3) {
            const char* dot = r->token_count == 2 ? std::strchr(r->tokens[1], '.') : nullptr;
            // Both dots need text after them: "U1.3.GND" passes, while "U1.3" and "U1.3." are
            // refused.
            good = dot && dot[1] && std::strchr(dot + 1, '.') && std::strchr(dot + 1, '.')[1];
        } else if (good) {
            // The spaced form needs at least four tokens, so a line with exactly three fits
            // neither form.
            good = r->token_count > 3;
        }
        if (!good) {
            pads_line_message(r, 41, kSeverityError);
            return kPadsFailed;
        }
        import_skip(r->line_number, "a SIGPIN line of part type \"%.40s\" was passed over", type);
    }
    return kPadsOk;
}

// The alphanumeric pin names, in pin order.
int padspt_pin_names(PadsReader* r, FootprintDef* fp, const char* type, int count)
{
    int pins = 0;
    for (CompPin* pin = static_cast<CompPin*>(fp->pins->first); pin; pin = pin->next)
        ++pins;
    pads_skip_line(r);
    CompPin* pin = static_cast<CompPin*>(fp->pins->first);
    for (int i = 0; i < count; ++i) {
        if (!pads_next_token(r) || padspt_is_section(r))
            break;
        // Names beyond the last pin are still read, so that the reader gets past the list before
        // the counts are compared.
        if (pin) {
            pin_set_name(pin, r->token);
            pin = pin->next;
        }
    }
    // The header's name count must equal the number of pins copied from the decal; otherwise the
    // part type fails.
    if (count != pins) {
        pads_message(42, kSeverityError, type);
        return kPadsFailed;
    }
    return kPadsOk;
}

int padspt_read_type(PadsReader* r)
{
    AppState* app = r->app;
    char type[64], decals[kPadsLineBuffer];
    // Index of the gate count, which moves from 4 to 5 when the header also has a count of lines
    // to skip. In version 4, a header of 9 tokens has the skip count at 4, gates at 5, signals at
    // 6 and names at 7; one of 8 tokens has gates at 4.
    const int first_count = (g_pads.version < 5 && r->token_count >= 9) || (g_pads.version >= 5 && r->token_count >= 10)
                                ? 5
                                : 4;
    std::int32_t skip = 0, gates = 0, signals = 0, names = 0;
    if (pads_tok_name(r, 0, type, sizeof type) || pads_tok_text(r, 1, decals, sizeof decals) ||
        (first_count == 5 && pads_tok_int(r, 4, &skip)) || pads_tok_int(r, first_count, &gates) ||
        pads_tok_int(r, first_count + 1, &signals) || pads_tok_int(r, first_count + 2, &names) || skip < 0 ||
        gates < 0 || signals < 0 || names < 0) {
        pads_line_message(r, 38, kSeverityError);
        return kPadsFailed;
    }
    cad_short_footprint_name(type);
    // the decal names, the first one the type's own
    char decal_names[kPadsptMaxDecals][64];
    int decal_count = 0;
    // Splits the list at the colons, in place: "SO8:DIP8" gives index 0 for SO8 and 1 for DIP8.
    // Decals beyond the limit are not looked at.
    for (char* part = decals; part && decal_count < kPadsptMaxDecals; ++decal_count) {
        char* colon = std::strchr(part, ':');
        if (colon)
            *colon = '\0';
        if (std::strlen(part) >= sizeof decal_names[0]) {
            pads_line_message(r, 38, kSeverityError);
            return kPadsFailed;
        }
        str_copy_n(decal_names[decal_count], part, sizeof decal_names[0]);
        cad_short_footprint_name(decal_names[decal_count]);
        part = colon ? colon + 1 : nullptr;
    }
    FootprintDef* decal = pads_decal_footprint(decal_names[0]);
    if (!decal) {
        pads_message(39, kSeverityError, type, decal_names[0]);
        return kPadsFailed;
    }
    // The footprint gets the type's name because pads_make_part_footprint later looks it up by
    // that name.
    FootprintDef* fp = lib_fp_create(dsn_footprints(app), type);
    if (!fp) {
        pads_message(49, kSeverityError, type);
        return kPadsFailed;
    }
    pads_copy_decal(app, decal, fp);

    for (int i = 0; i < skip; ++i)
        if (pads_next_line(r))
            import_skip(r->line_number, "a line of part type \"%.40s\" that its header says to skip was passed over",
                        type);
    int result = padspt_gates(r, type, gates);
    if (result == kPadsOk)
        result = padspt_signals(r, type, signals);
    // Without names in the header, the pins keep the ones that came with the decal.
    if (result == kPadsOk && names > 0)
        result = padspt_pin_names(r, fp, type, names);
    if (result != kPadsOk)
        return result;
    if (!pads_part_footprint_add(decal_names[0], type, 0, fp, 0))
        return kPadsNoMemory;
    // The index i is what a part line gives to choose an alternate decal. The pin names have to be
    // in place by now, since they are copied from the type's footprint into each alternate.
    for (int i = 1; i < decal_count; ++i)
        if (!pads_make_part_footprint(app, decal_names[i], type, i))
            return kPadsFailed;
    return kPadsOk;
}

}  // namespace

int pads_read_part_types(PadsReader* r)
{
    // An empty section, or a file that ends here, is no error.
    if (!pads_next_line(r) || padspt_is_section(r))
        return kPadsOk;
    while (!r->at_end && !padspt_is_section(r)) {
        int result = padspt_read_type(r);
        // The progress call can also stop the import, through a result other than kPadsOk.
        if (result == kPadsOk)
            result = pads_progress(r);
        if (result != kPadsOk)
            return result;
        // A pin name list that runs into the next section leaves that section's line current, so
        // the check comes before reading on.
        if (padspt_is_section(r))
            break;
        pads_next_line(r);
    }
    return kPadsOk;
}
