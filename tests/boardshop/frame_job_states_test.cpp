// The job's state, registered once with the reset step that clears it: the
// registration is whole (after a job reset every registered state is as
// the program started it, and the reset changes nothing of the state and
// design records outside what is registered), and no state is registered
// twice (it would be moved aside and straight back).
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cadx/cadx.h"
#include "checks/checks.h"
#include "design_fixture.h"
#include "frame/cmd.h"
#include "frame/file_cmds.h"
#include "frame/frame.h"
#include "frame/job_spans.h"
#include "frame_test_util.h"
#include "model/model.h"
#include "model/records.h"
#include "plat/testdriver.h"

namespace {

struct JsSpan {
    int entry;
    JobStateSpan span;
};

std::vector<JsSpan> js_spans(AppState* state)
{
    std::vector<JsSpan> all;
    for (int i = 0; i < app_job_state_count(); ++i) {
        JobStateSpan spans[64];
        const int n = app_job_state_spans(state, i, spans, 64);
        EXPECT_LE(n, 64) << app_job_state_what(i);
        for (int k = 0; k < n && k < 64; ++k)
            all.push_back({i, spans[k]});
    }
    return all;
}

// Every registered span's bytes.
std::vector<std::string> js_snapshot(const std::vector<JsSpan>& spans)
{
    std::vector<std::string> bytes;
    for (const JsSpan& s : spans)
        bytes.push_back(s.span.at ? std::string(static_cast<const char*>(s.span.at), s.span.size) : std::string());
    return bytes;
}

// A record of the state whose bytes the reset may change only inside
// registered spans.
struct JsRecord {
    const char* name;
    const void* at;
    std::size_t size;
};

class JobStates : public design_test::StartedDesign {
protected:
    // A job that holds something of most kinds of state: the sample board,
    // an import into a new job, edits and view changes.
    void dirty()
    {
        ASSERT_EQ(file_open_design(state, KORVEL_SOURCE_DIR "examples/demo.pcb"), 1);
        undo_set_recording(1);
        undo_begin_step(state);
        DrawAttr attr{lyr_first(state->current_list), -1, 0, 254000};
        ASSERT_NE(itm_add_circle(state, dsn_item_list(state), 0, 0, 500000, &attr, nullptr, 1), nullptr);
        state->spare[1] = 7;
        state->design->anchor_set = 1;
        state->design->anchor_x = 1234;
        str_copy_n(state->name_slots[0].text, "slot", sizeof state->name_slots[0].text);
        state->settings->modified[kEditorCam] = 1;
        EXPECT_EQ(plat::unexpected_report(), "");
    }
    std::vector<JsRecord> records() const
    {
        return {
            {"AppState", state, sizeof *state},
            {"Design", state->design, sizeof *state->design},
            {"Settings", state->settings, sizeof *state->settings},
            {"SessionState", state->session, sizeof *state->session},
            {"DrawAttr", state->attr, sizeof *state->attr},
            {"PointerState", state->pointer, sizeof *state->pointer},
            {"SymDrillSettings", state->sym_drill, sizeof *state->sym_drill},
        };
    }
};

TEST_F(JobStates, EveryEntryIsNamedAndNoStateIsRegisteredTwice)
{
    ASSERT_GT(app_job_state_count(), 0);
    bool design_part = true;
    for (int i = 0; i < app_job_state_count(); ++i) {
        ASSERT_NE(app_job_state_what(i), nullptr) << i;
        EXPECT_NE(*app_job_state_what(i), '\0') << i;
        // the design's reset comes first, then the rest of the job's
        if (!app_job_state_of_design(i))
            design_part = false;
        EXPECT_TRUE(design_part || !app_job_state_of_design(i)) << app_job_state_what(i);
    }
    std::vector<JsSpan> spans = js_spans(state);
    spans.erase(std::remove_if(spans.begin(), spans.end(), [](const JsSpan& s) { return !s.span.at; }), spans.end());
    std::sort(spans.begin(), spans.end(),
              [](const JsSpan& a, const JsSpan& b) { return std::less<const void*>()(a.span.at, b.span.at); });
    for (std::size_t i = 1; i < spans.size(); ++i) {
        const auto* end = static_cast<const char*>(spans[i - 1].span.at) + spans[i - 1].span.size;
        EXPECT_LE(static_cast<const void*>(end), spans[i].span.at)
            << "\"" << app_job_state_what(spans[i - 1].entry) << "\" and \"" << app_job_state_what(spans[i].entry)
            << "\" register the same bytes";
    }
}

// After a job reset every registered state is what the program started
// with: the copied settings as the start set them, the moved records the
// same records, emptied.
TEST_F(JobStates, AfterAJobResetEveryRegisteredStateIsAsTheProgramStartedIt)
{
    // start-up's own reset, with the journals as start-up makes them
    undo_init(state);
    app_job_reset(state);
    const std::vector<JsSpan> spans = js_spans(state);
    const std::vector<std::string> fresh = js_snapshot(spans);
    ASSERT_NO_FATAL_FAILURE(dirty());
    EXPECT_NE(js_snapshot(spans), fresh) << "the job holds something";
    app_job_reset(state);
    const std::vector<std::string> after = js_snapshot(spans);
    Design* d = state->design;
    for (std::size_t i = 0; i < spans.size(); ++i) {
        const void* at = spans[i].span.at;
        // The views belong to the window: a design read fits them, the reset
        // leaves them; a job set aside keeps its own. The reset keeps the
        // simple font with its styles, which a design read makes.
        if (at == &state->session->views || at == &d->text_styles)
            continue;
        // the device library and the spacing rules are made on first use:
        // after the reset they are none or empty
        if (at == &d->devices || at == &d->part_spacing_checks) {
            auto* list = *static_cast<ListHead* const*>(at);
            EXPECT_TRUE(!list || !list->first) << app_job_state_what(spans[i].entry);
            continue;
        }
        EXPECT_TRUE(after[i] == fresh[i]) << "\"" << app_job_state_what(spans[i].entry) << "\", span of "
                                           << spans[i].span.size << " bytes";
    }
    // the design's lists are the same heads, empty
    for (int w : {4, 5, 6, 7, 8, 9, 30, 32, 35, 36}) {
        auto* list = static_cast<ListHead*>(d->words[w]);
        ASSERT_NE(list, nullptr) << w;
        EXPECT_EQ(list->first, nullptr) << "design word " << w;
    }
    EXPECT_EQ(undo_can_undo(state), 0);
    for (int e = 0; e < kEditorCount; ++e)
        EXPECT_EQ(undo_journal_length(e), 0) << "editor " << e;
}

// The reset changes nothing of the state and design records (and the
// settings records they point at) outside the registered spans: a state the
// reset clears is registered, and so is set aside with the job.
TEST_F(JobStates, TheResetChangesNoByteOfTheRecordsOutsideTheRegisteredSpans)
{
    ASSERT_NO_FATAL_FAILURE(dirty());
    const std::vector<JsRecord> kept = records();
    std::vector<std::string> before;
    for (const JsRecord& r : kept)
        before.emplace_back(static_cast<const char*>(r.at), r.size);
    const std::vector<JsSpan> spans = js_spans(state);
    app_job_reset(state);
    auto registered = [&](const char* byte) {
        for (const JsSpan& s : spans) {
            const auto* at = static_cast<const char*>(s.span.at);
            if (at && byte >= at && byte < at + s.span.size)
                return true;
        }
        return false;
    };
    for (std::size_t r = 0; r < kept.size(); ++r) {
        const auto* now = static_cast<const char*>(kept[r].at);
        for (std::size_t b = 0; b < kept[r].size; ++b)
            if (now[b] != before[r][b] && !registered(now + b)) {
                ADD_FAILURE() << kept[r].name << " byte " << b << " changed by the reset and is not registered";
                break;
            }
    }
}

// A pattern written over the state shows what the reset sets: over every
// registered copied span (the reset must set something of each, or the
// span registers a state that is not the reset's) and over the bytes of
// the settings records that no span registers (the reset must leave each
// as it is, or it clears a state the registration misses). A word that holds
// an address, or a null one, is left as it is: the reset would follow it.
bool js_patternable(const unsigned char* word)
{
    std::uint64_t v = 0;
    std::memcpy(&v, word, sizeof v);
    if (v == 0)
        return false;  // null, or zeros the pattern cannot be told from
    const std::uint64_t high = v >> 32;
    return !(high >= 0x1000 && (v >> 47) == 0);  // a user-space address
}

TEST_F(JobStates, APatternOverEveryStateShowsTheRegistrationWholeAndNothingExtra)
{
    undo_init(state);
    app_job_reset(state);
    const std::vector<JsSpan> spans = js_spans(state);
    const std::vector<std::string> fresh = js_snapshot(spans);
    auto registered = [&](const unsigned char* byte) {
        for (const JsSpan& s : spans) {
            const auto* at = static_cast<const unsigned char*>(s.span.at);
            if (at && byte >= at && byte < at + s.span.size)
                return true;
        }
        return false;
    };
    constexpr unsigned char kPattern = 0x5A;
    // the copied spans, patterned word by word
    std::vector<bool> patterned(spans.size(), false);
    for (std::size_t i = 0; i < spans.size(); ++i) {
        const JsSpan& s = spans[i];
        if (!s.span.at || s.span.kind != kJobCopied)
            continue;
        auto* at = static_cast<unsigned char*>(const_cast<void*>(s.span.at));
        const std::size_t words = s.span.size / 8;
        for (std::size_t w = 0; w < words; ++w)
            if (js_patternable(at + 8 * w)) {
                std::memset(at + 8 * w, kPattern, 8);
                patterned[i] = true;
            }
        // a short span (a flag, a count) is patterned whole unless zero
        if (s.span.size < 8 && std::any_of(at, at + s.span.size, [](unsigned char b) { return b != 0; })) {
            std::memset(at, kPattern, s.span.size);
            patterned[i] = true;
        }
    }
    // the records' bytes outside every span, patterned the same way (the
    // original bytes kept, to be put back)
    struct Outside {
        const char* record;
        std::size_t offset;
        unsigned char* at;
        std::string was;
    };
    std::vector<Outside> outside;
    for (const JsRecord& r : records()) {
        // the state and design records hold what the reset reads (the
        // current editor, the records' own addresses): their bytes outside
        // the spans are the previous test's
        if (r.at == state || r.at == state->design)
            continue;
        auto* base = static_cast<unsigned char*>(const_cast<void*>(r.at));
        const auto first = reinterpret_cast<std::uintptr_t>(base);
        for (std::uintptr_t a = (first + 7) & ~std::uintptr_t(7); a + 8 <= first + r.size; a += 8) {
            auto* word = reinterpret_cast<unsigned char*>(a);
            bool any_registered = false;
            for (int b = 0; b < 8; ++b)
                any_registered = any_registered || registered(word + b);
            if (any_registered || !js_patternable(word))
                continue;
            outside.push_back({r.name, std::size_t(a - first), word, std::string(reinterpret_cast<char*>(word), 8)});
            std::memset(word, kPattern, 8);
        }
    }
    app_job_reset(state);
    const std::vector<std::string> after = js_snapshot(spans);
    int checked = 0;
    for (std::size_t i = 0; i < spans.size(); ++i) {
        if (!patterned[i])
            continue;
        ++checked;
        // the views belong to the window, which fits them (see above)
        if (spans[i].span.at == &state->session->views)
            continue;
        const std::string& now = after[i];
        const bool set = std::any_of(now.begin(), now.end(), [](char b) { return static_cast<unsigned char>(b) != kPattern; });
        EXPECT_TRUE(set) << "\"" << app_job_state_what(spans[i].entry) << "\": a span of " << spans[i].span.size
                         << " bytes of which the reset sets nothing";
    }
    EXPECT_GT(checked, 20);
    for (const Outside& o : outside) {
        EXPECT_TRUE(std::all_of(o.at, o.at + 8, [](unsigned char b) { return b == kPattern; }))
            << o.record << " bytes " << o.offset << " to " << o.offset + 7 << ": the reset sets them and no entry registers them";
        std::memcpy(o.at, o.was.data(), 8);
    }
}

}  // namespace
