// The test driver: the script of expected dialogs, boxes, common dialogs and
// popup menus, the log, the failures of a test, batch reporting on standard
// error, the exit status, and what the message loop does when the queue is
// idle (scripted steps, the automatic close of the main window).
#include <cstdio>
#include <cstdlib>

#include "display_internal.h"
#include "drv_internal.h"
#include "plat/display.h"
#include "plat/msgbox.h"
#include "plat/timer.h"

namespace plat::detail {

namespace {

// How often the closing main window may refuse (while timers keep running)
// before the loop is ended by force.
constexpr int kMaxCloseRefusals = 1000;
// How often the clock moves on to the timer of a dialog that no one answers
// in a batch run before it is cancelled.
constexpr int kBatchDialogTimerWaits = 100;

struct Expectation {
    enum class Kind { Dialog, Box, Common, Popup } kind = Kind::Dialog;
    std::string match;
    std::vector<UiAction> actions;
    int answer = 0;
    CommonAnswer common;
    UINT menu_id = 0;
    bool used = false;
    std::size_t ran = 0;  // actions done so far
};

struct Driver {
    RunMode mode = RunMode::Batch;
    std::vector<Expectation> script;
    std::vector<UiLogEntry> log;
    std::vector<std::string> failures;
    bool error = false;
    HWND main = nullptr;
    bool startup_finished = false;
    bool close_posted = false;
    int close_refusals = 0;
    bool dialog_scripted = false;  // a dialog was given a script entry (till the next reset)
};

Driver& driver()
{
    static Driver d;
    return d;
}

bool contains(const std::string& hay, const std::string& needle)
{
    return !needle.empty() && hay.find(needle) != std::string::npos;
}

Expectation* next_expected(Expectation::Kind kind, const std::string& name, const std::string& caption,
                           const std::string& text = "")
{
    for (Expectation& e : driver().script) {
        if (e.used || e.kind != kind)
            continue;
        bool hit = same_name(e.match, name) || e.match == caption;
        if (kind == Expectation::Kind::Box)
            hit = e.match == caption || e.match == text || contains(text, e.match);
        if (hit) {
            e.used = true;
            return &e;
        }
    }
    return nullptr;
}

void batch_report(const std::string& caption, const std::string& text)
{
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
}

std::string describe(const Expectation& e)
{
    static const char* kinds[] = {"dialog", "box", "common dialog", "popup menu"};
    return std::string(kinds[int(e.kind)]) + " \"" + e.match + "\"";
}

void reset(RunMode mode)
{
    reset_windows();
    classes_reset();
    queue_reset();
    modal_running_reset();
    timers_reset();
    hooks_reset();
    input_reset();
    screen_reset();
    menus_reset();
    driver() = Driver();
    driver().mode = mode;
}

}  // namespace

bool driver_batch() { return driver().mode == RunMode::Batch; }

void driver_failure(const std::string& text)
{
    driver().failures.push_back(text);
    driver().error = true;
    if (driver_batch())
        std::fprintf(stderr, "%s\n", text.c_str());
}

void driver_log(const std::string& kind, const std::string& name, const std::string& caption, const std::string& text,
                long long result)
{
    driver().log.push_back(UiLogEntry{kind, name, caption, text, result});
}

void driver_dialog_opened(HWND dlg, bool modal)
{
    if (!win(dlg) || !win(dlg)->dialog)
        return;
    DialogState* d = win(dlg)->dialog.get();
    std::string caption = win(dlg)->text;
    driver_log(modal ? "dialog" : "modeless", d->name, caption, "", 0);
    if (Expectation* e = next_expected(Expectation::Kind::Dialog, d->name, caption)) {
        d->script = int(e - driver().script.data());
        d->next_action = 0;
        driver().dialog_scripted = true;
        return;
    }
    if (!modal || display_on())  // with the display, a person answers it
        return;
    if (!driver_batch())  // a batch run reports it when it cancels it
        driver_failure("unexpected dialog " + d->name + " \"" + caption + "\"");
}

bool driver_modal_idle(HWND dlg)
{
    DialogState* d = win(dlg) ? win(dlg)->dialog.get() : nullptr;
    if (!d)
        return false;
    if (d->script < 0) {
        if (!driver_batch())
            return false;
        // No one answers a dialog in a batch run. One that closes itself on
        // a timer of its own (the start-up banner) gets the time it waits
        // for; any other is cancelled and reported.
        long long wait = timer_next_of(dlg);
        if (wait >= 0 && d->timer_waits++ < kBatchDialogTimerWaits) {
            clock_advance(std::uint64_t(wait));
            return true;
        }
        batch_report(win(dlg)->text, "dialog " + d->name + " cancelled");
        return false;
    }
    const Expectation& e = driver().script[std::size_t(d->script)];
    if (d->next_action >= e.actions.size()) {
        driver_failure("dialog " + d->name + " still open after its script");
        d->script = -1;
        return false;
    }
    UiAction a = e.actions[d->next_action++];
    ++driver().script[std::size_t(d->script)].ran;
    run_action(dlg, d->name, a);
    return true;
}

namespace {
void (*g_box_observer)(UINT type, const char* caption, const char* text) = nullptr;
}  // namespace

void driver_box_shown(const std::string& text, const std::string& caption, UINT type)
{
    if (g_box_observer)
        g_box_observer(type, caption.c_str(), text.c_str());
}

int driver_box(const std::string& text, const std::string& caption, UINT type)
{
    std::size_t at = driver().log.size();
    driver_log("box", "", caption, text, 0);
    if ((type & MB_ICONMASK) == MB_ICONHAND)
        driver().error = true;
    int result = msgbox_default_button(type);
    if (driver_batch()) {
        batch_report(caption, text);
    } else if (Expectation* e = next_expected(Expectation::Kind::Box, "", caption, text)) {
        std::vector<int> buttons = msgbox_buttons(type);
        if (e->answer == kDefaultButton) {
            result = msgbox_default_button(type);
        } else if (e->answer == kEscape) {
            result = msgbox_escape_result(type);
            if (!result)
                driver_failure("box \"" + caption + "\": Escape does nothing in it");
        } else if (std::find(buttons.begin(), buttons.end(), e->answer) != buttons.end()) {
            result = e->answer;
        } else {
            result = 0;
            driver_failure("box \"" + caption + "\" has no button " + std::to_string(e->answer));
        }
    } else {
        result = 0;
        driver_failure("unexpected box \"" + caption + "\": " + text);
    }
    driver().log[at].result = result;
    return result;
}

UINT driver_popup_menu()
{
    UINT id = 0;
    if (Expectation* e = next_expected(Expectation::Kind::Popup, "popup menu", "popup menu"))
        id = e->menu_id;
    else if (!driver_batch())
        driver_failure("unexpected popup menu");
    driver_log("menu", "popup menu", "", "", id);
    return id;
}

namespace {

// Scripted modeless dialogs, top-level or children, in creation order.
void scripted_modeless(HWND h, std::vector<HWND>& out)
{
    Window* w = win(h);
    if (!w)
        return;
    if (w->dialog && !w->dialog->modal && w->dialog->script >= 0)
        out.push_back(h);
    for (HWND c : w->children)
        scripted_modeless(c, out);
}

// A person can act on the dialog: it and the windows it sits in are enabled.
bool reachable(HWND h)
{
    for (Window* w = win(h); w; w = win(w->parent))
        if (w->style & WS_DISABLED)
            return false;
    return win(h) != nullptr;
}

}  // namespace

bool driver_modeless_step()
{
    // The program polls its queue at every step of a long operation; without
    // a scripted dialog there is no window tree to search.
    if (!driver().dialog_scripted)
        return false;
    std::vector<HWND> dialogs;
    for (HWND top : all_windows())
        scripted_modeless(top, dialogs);
    for (HWND dlg : dialogs) {
        Window* w = win(dlg);
        if (!w || !w->dialog || !reachable(dlg))
            continue;
        DialogState* d = w->dialog.get();
        Expectation& e = driver().script[std::size_t(d->script)];
        // A wait lets this many looks at the queue pass; once it has, the
        // following action runs at this one.
        while (d->next_action < e.actions.size() && e.actions[d->next_action].kind == UiAction::Kind::Wait) {
            if (d->waited < e.actions[d->next_action].value) {
                ++d->waited;
                return true;
            }
            d->waited = 0;
            ++d->next_action;
            ++e.ran;
        }
        if (d->next_action >= e.actions.size())
            continue;
        UiAction a = e.actions[d->next_action++];
        ++e.ran;
        run_action(dlg, d->name, a);
        return true;
    }
    return false;
}

// Nothing waits in the queue. Returns false when nothing can happen any more.
bool driver_loop_idle()
{
    Driver& dr = driver();
    if (driver_modeless_step())
        return true;
    if (dr.startup_finished && IsWindow(dr.main)) {
        if (!dr.close_posted) {
            dr.close_posted = true;
            // KORVEL_SNAPSHOT names a PNG file for the picture of the main
            // window as a person would see it closing
            if (const char* shot = std::getenv("KORVEL_SNAPSHOT"); shot && *shot && !window_image_save(dr.main, shot))
                std::fprintf(stderr, "cannot write %s\n", shot);
            PostMessage(dr.main, WM_SYSCOMMAND, SC_CLOSE, 0);
            return true;
        }
        long long wait = clock_next_timer();
        if (wait >= 0 && dr.close_refusals++ < kMaxCloseRefusals) {
            clock_advance(std::uint64_t(wait));
            PostMessage(dr.main, WM_SYSCOMMAND, SC_CLOSE, 0);
            return true;
        }
        driver_failure("the main window does not close");
        return false;
    }
    driver_failure("message loop idle with nothing to wait for");
    return false;
}

}  // namespace plat::detail

namespace plat {

using namespace detail;

void test_begin() { reset(RunMode::Test); }
void batch_begin() { reset(RunMode::Batch); }
RunMode run_mode() { return driver().mode; }

void expect_dialog(std::string name_or_caption, std::vector<UiAction> actions)
{
    Expectation e;
    e.kind = Expectation::Kind::Dialog;
    e.match = std::move(name_or_caption);
    e.actions = std::move(actions);
    driver().script.push_back(std::move(e));
}

void expect_box(std::string caption_or_text, int answer)
{
    Expectation e;
    e.kind = Expectation::Kind::Box;
    e.match = std::move(caption_or_text);
    e.answer = answer;
    driver().script.push_back(std::move(e));
}

namespace {

void expect_common(std::string match, CommonAnswer answer)
{
    Expectation e;
    e.kind = Expectation::Kind::Common;
    e.match = std::move(match);
    e.common = std::move(answer);
    driver().script.push_back(std::move(e));
}

}  // namespace

void expect_file(std::string title_or_kind, std::vector<std::string> paths)
{
    expect_common(std::move(title_or_kind), CommonAnswer{true, std::move(paths), 0, {}});
}

void expect_file(std::string title_or_kind, std::vector<std::string> paths,
                 std::function<void(HWND)> meanwhile)
{
    expect_common(std::move(title_or_kind), CommonAnswer{true, std::move(paths), 0, std::move(meanwhile)});
}

void expect_color(std::string title_or_kind, COLORREF color, int custom_slot)
{
    expect_common(std::move(title_or_kind), CommonAnswer{true, {}, color, {}, custom_slot});
}

void expect_common_ok(std::string title_or_kind) { expect_common(std::move(title_or_kind), CommonAnswer{true, {}, 0, {}}); }
void expect_cancel(std::string title_or_kind) { expect_common(std::move(title_or_kind), CommonAnswer{}); }

void expect_folder(std::string title_or_kind, std::function<void(HWND)> look, std::string path, bool ok)
{
    CommonAnswer a;
    a.ok = ok;
    if (!path.empty())
        a.paths.push_back(std::move(path));
    a.look = std::move(look);
    expect_common(std::move(title_or_kind), std::move(a));
}

void expect_popup_menu(UINT id)
{
    Expectation e;
    e.kind = Expectation::Kind::Popup;
    e.match = "popup menu";
    e.menu_id = id;
    driver().script.push_back(std::move(e));
}

CommonAnswer answer_common_dialog(const char* kind, const char* title) { return detail::answer_common_on(kind, title, nullptr); }

CommonAnswer detail::answer_common_on(const char* kind, const char* title, HWND dlg)
{
    std::string k = kind ? kind : "", t = title ? title : "";
    std::size_t at = driver().log.size();
    driver_log(k, k, t, "", 0);
    CommonAnswer answer;
    if (driver_batch()) {
        batch_report(t.empty() ? k : t, k + " dialog cancelled");
    } else if (Expectation* e = next_expected(Expectation::Kind::Common, k, t)) {
        answer = e->common;
        if (answer.look)
            answer.look(dlg);
    } else {
        driver_failure("unexpected " + k + " dialog \"" + t + "\"");
    }
    driver().log[at].result = answer.ok ? 1 : 0;
    if (answer.ok && !answer.paths.empty())
        driver().log[at].text = answer.paths.front();
    return answer;
}

std::string unexpected_report()
{
    std::string out;
    for (const std::string& f : driver().failures)
        out += (out.empty() ? "" : "\n") + f;
    return out;
}

std::vector<std::string> unused_expectations()
{
    std::vector<std::string> out;
    for (const Expectation& e : driver().script) {
        if (!e.used)
            out.push_back(describe(e));
        else if (e.ran == 0 && !e.actions.empty())
            out.push_back(describe(e) + ": " + std::to_string(e.actions.size() - e.ran) + " of " +
                          std::to_string(e.actions.size()) + " actions never ran");
    }
    return out;
}

const std::vector<UiLogEntry>& ui_log() { return driver().log; }

std::string ui_log_text()
{
    std::string out;
    for (const UiLogEntry& e : driver().log) {
        out += e.kind;
        if (!e.name.empty() && e.name != e.kind)
            out += " " + e.name;
        if (!e.caption.empty())
            out += " \"" + e.caption + "\"";
        if (!e.text.empty())
            out += ": " + e.text;
        out += " -> " + std::to_string(e.result) + "\n";
    }
    return out;
}

void log_macro_command(const std::string& text) { driver_log("macro", "", "", text, 0); }

void report_macro_error(const char* caption, const char* text)
{
    std::string c = caption ? caption : "", t = text ? text : "";
    driver_log("macro error", "", c, t, 0);
    driver().error = true;
    if (driver_batch())
        batch_report(c, t);
}

int exit_status() { return driver().error ? 1 : 0; }

void set_box_observer(void (*observer)(UINT type, const char* caption, const char* text))
{
    detail::g_box_observer = observer;
}

void startup_done(HWND main_window)
{
    driver().main = main_window;
    driver().startup_finished = true;
}

}  // namespace plat
