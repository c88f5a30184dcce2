// Memory layer of the main program: every record goes through these calls.
// Three byte counters (data, system, font) feed the status line and the macro
// variables; running out of memory takes one road, mem_out_of_memory_exit.
#include "frame/frame.h"
#include "model/model.h"

#include <cstdlib>
#include <cstring>

namespace {

// The allocation kit under the layer. Blocks come from the C heap; the kit
// keeps the true sizes, so the size a caller passes to a release only moves
// a counter. A failed allocation leaves its counter as it was.
struct Kit {
    bool registered = false;
    long fail_countdown = -1;  // allocations that succeed before one fails
};
Kit g_kit;

long g_data_bytes = 0;
long g_system_bytes = 0;
long g_font_bytes = 0;
void* g_reserve = nullptr;
AppState* g_owner = nullptr;

// Fixed-size pools, grown in chunks; released only by mem_kit_end. The
// 16-byte pool is the general one; the cell pool holds vertices (two
// coordinates, the type and link bytes and a 64-bit next link: 24 bytes).
constexpr std::size_t kPoolBlock = 16;
constexpr std::size_t kCellBlock = 24;
constexpr std::size_t kPoolChunkBlocks = 256;
// A chunk is this header followed by block size * kPoolChunkBlocks bytes.
struct alignas(16) PoolChunk {
    PoolChunk* next;
};
struct Pool {
    std::size_t block = 0;
    bool attempted = false;  // creation was tried once
    bool created = false;
    PoolChunk* chunks = nullptr;
    void* free_list = nullptr;
};
Pool g_pool{kPoolBlock};
Pool g_cells{kCellBlock};
long g_cell_bytes = 0;
long g_scratch_bytes = 0;

bool kit_should_fail()
{
    if (g_kit.fail_countdown < 0)
        return false;
    if (g_kit.fail_countdown == 0) {
        g_kit.fail_countdown = -1;  // one failure per injection
        return true;
    }
    --g_kit.fail_countdown;
    return false;
}

void* kit_alloc(std::size_t n)
{
    if (kit_should_fail())
        return nullptr;
    // A request of 0 bytes still gives a distinct block, as the kit does.
    return std::malloc(n ? n : 1);
}

void kit_free(void* p)
{
    std::free(p);
}

bool pool_grow(Pool& pool)
{
    if (kit_should_fail())
        return false;
    auto* chunk = static_cast<PoolChunk*>(
        std::malloc(sizeof(PoolChunk) + pool.block * kPoolChunkBlocks));
    if (!chunk)
        return false;
    chunk->next = pool.chunks;
    pool.chunks = chunk;
    for (std::size_t i = 0; i < kPoolChunkBlocks; ++i) {
        void* block = reinterpret_cast<unsigned char*>(chunk) + sizeof(PoolChunk) + i * pool.block;
        *static_cast<void**>(block) = pool.free_list;
        pool.free_list = block;
    }
    return true;
}

// A zeroed block of the pool; the out-of-memory exit when none can be had.
void* pool_take(Pool& pool)
{
    if (!pool.attempted) {
        pool.attempted = true;
        pool.created = pool_grow(pool);
    }
    if (pool.created && !pool.free_list)
        pool_grow(pool);
    void* block = pool.free_list;
    if (!block)
        mem_out_of_memory_exit();
    pool.free_list = *static_cast<void**>(block);
    std::memset(block, 0, pool.block);
    return block;
}

void pool_give(Pool& pool, void* block)
{
    if (block) {
        *static_cast<void**>(block) = pool.free_list;
        pool.free_list = block;
    }
}

void pool_release(Pool& pool)
{
    while (pool.chunks) {
        PoolChunk* next = pool.chunks->next;
        std::free(pool.chunks);
        pool.chunks = next;
    }
    pool = Pool{pool.block};
}

}  // namespace

void mem_kit_start()
{
    g_kit.registered = true;
}

void mem_kit_end()
{
    pool_release(g_pool);
    pool_release(g_cells);
    g_kit.registered = false;
}

void mem_kit_inject_failure(long after)
{
    // after = 0: the next kit allocation fails; n > 0: n allocations succeed
    // first; negative: no failure. One failure per call.
    g_kit.fail_countdown = after < 0 ? -1 : after;
}

void* mem_reserve_init(AppState* state)
{
    g_data_bytes = 0;
    g_owner = state;
    g_reserve = mem_alloc_system(kMemReserveBytes);
    if (!g_reserve)
        mem_out_of_memory_exit();
    return g_reserve;
}

int mem_reserve_held()
{
    return g_reserve != nullptr;
}

void* mem_alloc(std::uint32_t n)
{
    void* p = kit_alloc(n);
    if (p)
        g_data_bytes += long(n);
    return p;
}

void* mem_alloc_or_die(std::uint32_t n)
{
    void* p = mem_alloc(n);
    if (!p && n != 0)
        mem_out_of_memory_exit();
    return p;
}

void mem_free(void* block, std::uint32_t n)
{
    if (block)
        kit_free(block);
    g_data_bytes -= long(n);
}

void* mem_pool_alloc()
{
    void* block = pool_take(g_pool);
    g_data_bytes += long(kPoolBlock);
    return block;
}

void mem_pool_free(void* block)
{
    pool_give(g_pool, block);
    g_data_bytes -= long(kPoolBlock);
}

void* mem_cell_alloc()
{
    void* block = pool_take(g_cells);
    g_cell_bytes += long(kCellBlock);
    return block;
}

void mem_cell_free(void* cell)
{
    pool_give(g_cells, cell);
    if (cell)
        g_cell_bytes -= long(kCellBlock);
}

long mem_cell_bytes() { return g_cell_bytes; }

std::uint32_t mem_cell_size() { return std::uint32_t(kCellBlock); }

void* mem_scratch_alloc(std::uint32_t n)
{
    void* p = kit_alloc(n);
    if (p)
        g_scratch_bytes += long(n);
    return p;
}

void mem_scratch_free(void* block, std::uint32_t n)
{
    if (!block)
        return;
    kit_free(block);
    g_scratch_bytes -= long(n);
}

long mem_scratch_bytes() { return g_scratch_bytes; }

int mem_pool_created()
{
    return g_pool.created ? 1 : 0;
}

void* mem_alloc_system(std::uint32_t n)
{
    void* p = kit_alloc(n);
    if (p)
        g_system_bytes += long(n);
    return p;
}

void mem_free_system(void* block, std::uint32_t n)
{
    if (block)
        kit_free(block);
    g_system_bytes -= long(n);
}

void* mem_alloc_font(std::uint32_t n)
{
    void* p = kit_alloc(n);
    if (p)
        g_font_bytes += long(n);
    return p;
}

long mem_free_font(void* block, std::uint32_t n)
{
    if (block)
        kit_free(block);
    g_font_bytes -= long(n);
    return g_font_bytes;
}

long mem_data_bytes() { return g_data_bytes; }
long mem_system_bytes() { return g_system_bytes; }
long mem_font_bytes() { return g_font_bytes; }

void mem_out_of_memory_exit()
{
    // The reserve goes straight back to the kit so the steps below have
    // memory to work with; the system counter keeps its value.
    if (g_reserve) {
        kit_free(g_reserve);
        g_reserve = nullptr;
    }
    // No further injected failures: the emergency road must be able to run.
    g_kit.fail_countdown = -1;

    AppState* state = g_owner ? g_owner : app_state_current();
    if (state) {
        static const int kUndoOrder[] = {3, 4, 1, 7, 2};
        for (int editor : kUndoOrder)
            undo_clear_editor(state, editor);
        undo_clear_current(state);
    }

    int answer = ui_ask_yes_no(state,
        "Your system is out of memory.\n"
        "Should your data be saved to the file SAVEKORVEL.CAM?\n"
        "Korvel will then exit.",
        "Out Of Memory");
    if (answer == kAnswerYes) {
        // The save reports its own failure; this box says plainly which way
        // it went.
        int saved = state ? file_save_as_path(state, "savekorvel.cam") : 0;
        ui_message_box(state,
            saved ? "Your system is out of memory.\n"
                    "Your data has been saved to the file SAVEKORVEL.CAM\n"
                    "Korvel will now exit."
                  : "Your system is out of memory.\n"
                    "Your data could not be saved to the file SAVEKORVEL.CAM\n"
                    "Korvel will now exit.",
            "Out Of Memory");
    }
    app_destroy_main_window();
    app_exit();
}
