// The macro recorder: turns command events and macro commands into lines of
// a macro file while recording, and always echoes the last line on the
// status bar. Lengths are written in the user's current unit, four decimals.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "aperture/aperture.h"
#include "display/display.h"
#include "display/text/font.h"
#include "frame/cmd.h"
#include "frame/frame.h"
#include "macro/macro.h"
#include "model/model.h"
#include "photoplot/photoplot.h"
#include "tools/tools.h"

namespace {

constexpr int kRecEventStart = 0;
constexpr int kRecEventPoint = 1;
constexpr int kRecEventEnd = 3;
constexpr int kRecEventBack = 4;
constexpr int kRecEventUndo = 7;
constexpr int kRecEventRedo = 8;
constexpr int kRecAddTextCommand = 205;
// Texts longer than this are cut before quoting; quoting may still make the
// line longer, which the growing line buffer takes.
constexpr std::size_t kRecTextMax = 1536;
// What the status bar's macro field keeps of a line.
constexpr int kRecEchoMax = 79;

struct RecSuspendNode {
    RecSuspendNode* next;
    int flag;
};

std::FILE* g_rec_file = nullptr;
int g_rec_flag = 0;
bool g_rec_write_failed = false;
std::string g_rec_path;
RecSuspendNode* g_rec_suspended = nullptr;
plat::HWND g_rec_window = nullptr;

// Writes while the flag is 1; a failed write is remembered for Stop.
void rec_write(const std::string& text)
{
    if (g_rec_flag != 1 || !g_rec_file)
        return;
    if (std::fwrite(text.data(), 1, text.size(), g_rec_file) != text.size())
        g_rec_write_failed = true;
}

void rec_append_number(std::string& line, const char* format, double value, bool first)
{
    char piece[64];
    std::snprintf(piece, sizeof piece, format, value);
    if (!first)
        line += ',';
    line += piece;
}

int rec_unit(AppState* state)
{
    return state && state->settings ? state->settings->unit_system : 0;
}

// The carriage return is kept as a line break for the text commands whose
// texts hold several lines; other commands drop it.
bool rec_keeps_cr(std::uint32_t command_id)
{
    return command_id == 10050 || command_id == 10078 || command_id == 10389;
}

const char* rec_editor_token(int editor)
{
    static const char* const kTokens[kEditorCount] = {
        "util_camed@", "util_parted@", "util_caped@", "util_fped@",
        "util_bned@",  "util_nced@ ",  "util_paneled@", "util_symboled@",
    };
    return editor >= 0 && editor < kEditorCount ? kTokens[editor] : nullptr;
}

// The command line of a macro command, after the given prefix.
std::string rec_command_line(AppState* state, const char* prefix, int id, const int args[5],
                             const char* text)
{
    std::string line = prefix;
    std::uint32_t token = cmd_token_of_macro_command(std::uint32_t(id));
    if (!token)
        return line;
    line += cmd_token_name(token);
    line += ' ';
    const char* types = cmd_token_arg_types(token);
    bool first = true;
    for (int k = 0; k < 5; ++k) {
        char t = types && std::strlen(types) > std::size_t(k) ? types[k] : '0';
        if (t == '1') {
            if (!first)
                line += ',';
            line += std::to_string(args[k]);
            first = false;
        } else if (t == '2') {
            rec_append_number(line, "%.4f", unit_from_db(args[k], rec_unit(state)), first);
            first = false;
        }
    }
    bool takes_text = types && std::strlen(types) >= 6 && types[5] != '0';
    if (takes_text && text) {
        if (!first)
            line += ',';
        line += mac_quote_text(text, rec_keeps_cr(std::uint32_t(id)));
    }
    return line;
}

}  // namespace

std::string mac_quote_text(const char* text, bool cr_is_break)
{
    std::string out = "\"";
    bool inside = true;
    std::size_t n = 0;
    for (const char* p = text; *p && n < kRecTextMax; ++p, ++n) {
        char c = *p;
        if (c == '\r' && !cr_is_break)
            continue;
        if (c == '"' || c == '\n' || c == '\r') {
            if (inside)
                out += '"';
            out += c == '"' ? "+Quote!" : "+CR!";
            inside = false;
            continue;
        }
        if (!inside) {
            out += "+\"";
            inside = true;
        }
        out += c;
    }
    if (inside)
        out += '"';
    return out;
}

int mac_show_line(AppState* state, const char* line)
{
    if (!state || !state->ready || !state->settings)
        return 0;
    if (line)
        str_copy_n(state->settings->macro_text, line, kRecEchoMax + 1);
    ui_status_line_refresh(state);
    return 1;
}

int mac_record_event(AppState* state, int x, int y, int event)
{
    std::string line;
    switch (event) {
    case kRecEventStart: {
        std::uint32_t token =
            state && state->command ? cmd_token_of_command(std::uint32_t(state->command->id)) : 0;
        if (token)
            line = cmd_token_name(token);
        break;
    }
    case kRecEventPoint:
        if (state && state->command && state->command->id == kRecAddTextCommand)
            break;
        line = "axy@";
        rec_append_number(line, " %.4f", unit_from_db(x, rec_unit(state)), true);
        rec_append_number(line, "%.4f", unit_from_db(y, rec_unit(state)), false);
        break;
    case kRecEventEnd: line = "end@"; break;
    case kRecEventBack: line = "back@"; break;
    case kRecEventUndo: line = "cmd_undo@"; break;
    case kRecEventRedo: line = "cmd_redo@"; break;
    default: break;
    }
    if (!line.empty()) {
        line += '\n';
        rec_write(line);
        line.pop_back();
    }
    mac_show_line(state, line.c_str());
    return 1;
}

int mac_record_command(AppState* state, int id, int a1, int a2, int a3, int a4, int a5,
                       const char* text)
{
    const int args[5] = {a1, a2, a3, a4, a5};
    std::string line = rec_command_line(state, "", id, args, text);
    rec_write(line + '\n');
    mac_show_line(state, line.c_str());
    return 1;
}

int mac_record_comment(AppState* state, int id, int a1, int a2, int a3, int a4, int a5,
                       const char* text)
{
    const int args[5] = {a1, a2, a3, a4, a5};
    std::string line = rec_command_line(state, "' ", id, args, text);
    rec_write(line + '\n');
    mac_show_line(state, line.c_str());
    return 1;
}

int mac_record_remark(AppState* state, const char* text)
{
    std::string line = "' ";
    if (text)
        line += text;
    rec_write(line + '\n');
    mac_show_line(state, line.c_str());
    return 1;
}

int mac_is_recording()
{
    return g_rec_flag;
}

void mac_record_suspend(int flag)
{
    RecSuspendNode* node = new (std::nothrow) RecSuspendNode{g_rec_suspended, g_rec_flag};
    if (!node)
        return;
    g_rec_suspended = node;
    g_rec_flag = flag;
}

void mac_record_resume()
{
    RecSuspendNode* node = g_rec_suspended;
    if (!node)
        return;
    g_rec_suspended = node->next;
    g_rec_flag = node->flag;
    delete node;
}

// The settings block: the editor, the drawing attributes and the text style,
// so that playing the macro starts from the state it was recorded in.
static void rec_settings_block(AppState* state)
{
    if (const char* token = rec_editor_token(state->current_editor))
        rec_write(std::string(token) + '\n');
    Settings* st = state->settings;
    const TextStyle& ts = st->text_style;
    LayerRec* layer = lyr_current_id(state);
    // setdcode@ takes a D-code number; D0 selects no aperture
    const int aperture = apt_current_dcode(state);
    mac_record_command(state, 10000, aperture >= 0 ? apt_dcode_of_index(aperture) : 0, 0, 0, 0, 0, nullptr);
    mac_record_command(state, 10001, layer ? lyr_number(layer) : -1, 0, 0, 0, 0, nullptr);
    mac_record_command(state, 10030, sect_method(state), int(sect_value(state) * 100.0), 0, 0, 0,
                       nullptr);
    mac_record_command(state, 10031, ts.height, 0, 0, 0, 0, nullptr);
    mac_record_command(state, 10032, int(std::lround(ts.angle * 100.0)), 0, 0, 0, 0, nullptr);
    mac_record_command(state, 10033, (ts.flags & kStyleMirror) ? 1 : 0, 0, 0, 0, 0, nullptr);
    mac_record_command(state, 10034, ts.just & 0xff, 0, 0, 0, 0, nullptr);
    mac_record_command(state, 10041, text_style_fitting(state) ? 1 : 0, 0, 0, 0, 0, nullptr);
    mac_record_command(state, 10042, text_style_char_spacing(state), 0, 0, 0, 0, nullptr);
    mac_record_command(state, 10043, text_style_line_spacing(state), 0, 0, 0, 0, nullptr);
    mac_record_command(state, 10385, int(std::lround(ts.slant * 100.0)), 0, 0, 0, 0, nullptr);
    mac_record_command(state, 10386, int(std::lround(ts.x_scale * 100.0)), 0, 0, 0, 0, nullptr);
    mac_record_command(state, 10387, (ts.flags & kStyleVertical) ? 1 : 0, 0, 0, 0, 0, nullptr);
    const char* file = font_file_name_of(ts.font);
    int type = file ? font_type_of_file(file) : 0;
    if (type == 1) {
        mac_record_command(state, 10040, 0, 0, 0, 0, 0, file);
    } else {
        const char* face = font_face_name_of(ts.font);
        mac_record_command(state, 10452, type, 0, 0, 0, 0, face ? face : "");
    }
}

int mac_record_start(AppState* state, const char* path)
{
    if (!state || !path || !*path)
        return 0;
    if (g_rec_file)
        mac_record_stop(state);
    std::FILE* f = std::fopen(path, "w");
    if (!f)
        return 0;
    g_rec_file = f;
    g_rec_path = path;
    g_rec_flag = 1;
    g_rec_write_failed = false;
    std::string header = "' Vantorix Macro Revision: 1.0\n' ";
    const char* id = out_version_line(state);
    header += id ? id : "";
    header += '\n';
    rec_write(header);
    if (state->command && state->command->record_settings && g_rec_flag == 1)
        rec_settings_block(state);
    return 1;
}

int mac_record_stop(AppState* state)
{
    if (state) {
        ui_menu_enable(state, 800);
        ui_menu_gray(state, 801);
    }
    g_rec_flag = 0;
    // A suspension still open must not switch recording back on.
    for (RecSuspendNode* n = g_rec_suspended; n; n = n->next)
        n->flag = 0;
    bool failed = false;
    if (g_rec_file) {
        failed = g_rec_write_failed || std::ferror(g_rec_file) != 0;
        if (std::fclose(g_rec_file) != 0)
            failed = true;
        g_rec_file = nullptr;
    }
    g_rec_write_failed = false;
    if (g_rec_window) {
        plat::HWND window = g_rec_window;
        g_rec_window = nullptr;
        mac_record_window_close(state, window);
    }
    if (failed && state) {
        char text[kMsgBufferSize];
        str_format(text, sizeof text, "The macro file %s could not be written completely.",
                   g_rec_path.c_str());
        ui_message_box(state, text, "Macro Record");
    }
    return failed ? 0 : 1;
}

void mac_record_keep_window(plat::HWND window)
{
    g_rec_window = window;
}
