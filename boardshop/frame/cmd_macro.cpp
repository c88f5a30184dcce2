// The macro-command entry point: every setting change of a dialog and every
// macro command of playback is handed to the recorder and then run by the
// executor, which finds the handler of the identifier in the binding table.
// A command of the token table that nothing here runs says so and fails.
#include "frame/cmd.h"
#include "frame/frame.h"
#include "macro/macro.h"
#include "plat/msgbox.h"
#include "plat/testdriver.h"

#include <cstring>
#include <string>

namespace {

constexpr int kMacroFirst = 10000;
constexpr int kMacroLast = 11190;
constexpr unsigned kBoxOk = 0;  // OK button only

// Binding of each identifier of the range, built once from the table.
const MacroBinding* binding_of(int id)
{
    static const MacroBinding* by_id[kMacroLast - kMacroFirst + 1] = {};
    static bool built = false;
    if (!built) {
        for (int i = 0; i < cmd_macro_binding_count; ++i)
            by_id[cmd_macro_bindings[i].id - kMacroFirst] = &cmd_macro_bindings[i];
        built = true;
    }
    if (id < kMacroFirst || id > kMacroLast)
        return nullptr;
    return by_id[id - kMacroFirst];
}

CmdMacroTrace g_trace = nullptr;

// "Token@ a1 ... text": the arguments its argument types name.
std::string macro_log_line(int id, const int* args, const char* text)
{
    std::uint32_t token = cmd_token_of_macro_command(std::uint32_t(id));
    const char* name = token ? cmd_token_name(token) : nullptr;
    const char* types = token ? cmd_token_arg_types(token) : nullptr;
    std::string line = name ? name : std::to_string(id);
    for (int k = 0; k < 5; ++k) {
        if (types && types[k] != '0' && types[k] != 0) {
            line += ' ';
            line += std::to_string(args[k]);
        }
    }
    if (text && (!types || types[5] != '0')) {
        line += ' ';
        line += text;
    }
    return line;
}

}  // namespace

void cmd_macro_set_trace(CmdMacroTrace trace)
{
    g_trace = trace;
}

void cmd_macro_post(AppState* state, int id, int a1, int a2, int a3, int a4, int a5, const char* text)
{
    if (g_trace)
        g_trace(state, id, a1, text);
    // The recorder sees every command, recording or not, and decides itself.
    mac_record_command(state, id, a1, a2, a3, a4, a5, text);
    const int args[5] = {a1, a2, a3, a4, a5};
    plat::log_macro_command(macro_log_line(id, args, text));
    cmd_macro_exec(state, id, a1, a2, a3, a4, a5, text);
}

void cmd_macro_exec(AppState* state, int id, int a1, int a2, int a3, int a4, int a5, const char* text)
{
    const MacroBinding* b = binding_of(id);
    if (b) {
        b->run(state, MacroArgs{a1, a2, a3, a4, a5, text});
        return;
    }
    int row = 0;
    if (id >= kMacroFirst && id <= kMacroLast && cmd_token_find_macro_command(std::uint32_t(id), &row))
        cmd_not_available(state, id);
}

int cmd_macro_result(int ok)
{
    if (!ok)
        app_note_error();
    return ok;
}

void cmd_not_available(AppState* state, int id)
{
    // The caption: the menu path without its editor ("File > Import >
    // Gerber Data"), else the token ("importgbrfile@"), else the number.
    const bool macro = id >= kMacroFirst && id <= kMacroLast;
    std::string caption;
    for (const TokenEntry* r = cmd_token_table(); r->name; ++r) {
        if (r->command_id != std::uint32_t(id) || r->variant != (macro ? 1 : 0))
            continue;
        const char* bar = std::strchr(r->menu_path, '|');
        if (bar) {
            caption.clear();
            for (const char* p = bar + 1; *p; ++p)
                caption += *p == '|' ? std::string(" > ") : std::string(1, *p);
            break;
        }
        if (caption.empty() && std::strcmp(r->name, "<no token>") != 0)
            caption = r->name;
    }
    if (caption.empty())
        caption = "Command " + std::to_string(id);
    ui_message_box_style(state, "This command is not available in this program.", caption.c_str(),
                         plat::MB_OK | plat::MB_ICONHAND);
    app_note_error();
    // it ends at once, also when it set a running command aside
    if (state && state->command && !macro)
        state->command->done = 1;
}

int cmd_obsolete_message(AppState* state, const char* token)
{
    char text[kMsgBufferSize];
    str_format(text, sizeof text,
               "This command, \"%s\", is obsolete.\nThe author of the macro should be contacted to modify the macro.",
               token);
    return ui_message_box_style(state, text, "Macro Error", kBoxOk);
}

int cmd_under_construction()
{
    return ui_message_box_style(nullptr, "This feature is under construction.", "Info", kBoxOk);
}

FixtureRule* dsn_test_point_record(AppState* state)
{
    // word 25 of the design: the test-fixture pin settings
    return state->design ? state->design->fixture_rule : nullptr;
}

ListHead* dsn_pad_list(AppState* state)
{
    // word 8 of the design: the pad (flash) list
    return state->design ? static_cast<ListHead*>(state->design->words[8]) : nullptr;
}
