// The two command switches: the running command's identifier looked up in
// the binding tables, its handler called with the event. A command of the
// token table that neither table holds says that it is not available.
#include "frame/cmd.h"
#include "frame/frame.h"

namespace {

constexpr int kSwitchIds = 1412;  // menu command identifiers run below this

template <class Binding>
const Binding* find(const Binding* table, int count, int id)
{
    if (id <= 0 || id >= kSwitchIds)
        return nullptr;
    for (int i = 0; i < count; ++i)
        if (table[i].id == id)
            return &table[i];
    return nullptr;
}

}  // namespace

int cmd_switch_a(AppState* state, int x, int y, int event)
{
    const SwitchABinding* b = find(cmd_switch_a_bindings, cmd_switch_a_count, state->command->id);
    if (!b)
        return 0;
    b->run(state, x, y, event);
    return 1;
}

void cmd_switch_b(AppState* state, int, int)
{
    const int id = state->command->id;
    const SwitchBBinding* b = find(cmd_switch_b_bindings, cmd_switch_b_count, id);
    if (b) {
        b->run(state);
        return;
    }
    // a menu or key command of the token table that no switch runs
    int row = 0;
    if (id > 0 && id < kSwitchIds && cmd_token_find_command(std::uint32_t(id), &row))
        cmd_not_available(state, id);
}
