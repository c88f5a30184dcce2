// The menus in a real window, walked with the keyboard as a person would:
// boardshop on an X server of its own (Xvfb), each menu of the CAM, NC and
// Panel editors' bars opened with Alt and its underlined letter (or the
// arrows from a neighbour), every submenu reached with the arrows and
// Right; and every item of those bars that opens a dialog or a message box
// chosen through the menus' letters, its window seen by its title and closed
// with Escape. The items expected come from the menu resources; each
// popup's window describes what it shows (its lit row and its items' texts
// and states). Skips where Xvfb, xdotool, xprop, xwd or ImageMagick is
// missing.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "e2e_window_util.h"
#include "frame/cmd.h"
#include "plat/plat.h"

namespace {

using e2e_test::e2e_source;

// One item of a popup as its window describes it: the state letters
// (s separator, g greyed, c checked, p submenu) and the text.
struct MwShownItem {
    std::string flags;
    std::string text;
};
struct MwShown {
    bool found = false;
    int hot = -2;
    std::vector<MwShownItem> items;
};

// One item of a menu resource.
struct MwWanted {
    std::string text;
    bool separator = false;
    plat::HMENU sub = nullptr;
    plat::UINT id = 0;
};

std::vector<MwWanted> mw_wanted(plat::HMENU m)
{
    using namespace plat;
    std::vector<MwWanted> out;
    for (int i = 0, n = GetMenuItemCount(m); i < n; ++i) {
        MwWanted w;
        char buf[512] = "";
        GetMenuString(m, UINT(i), buf, int(sizeof buf), MF_BYPOSITION);
        w.text = buf;
        w.sub = GetSubMenu(m, i);
        // a submenu's state holds its item count in the high byte: no flags there
        w.separator = !w.sub && (GetMenuState(m, UINT(i), MF_BYPOSITION) & MF_SEPARATOR) != 0;
        w.id = w.sub ? 0 : GetMenuItemID(m, i);
        out.push_back(w);
    }
    return out;
}

// The letter after the text's '&', lower case; 0 for none.
char mw_mnemonic(const std::string& text)
{
    for (std::size_t i = 0; i + 1 < text.size() && text[i] != '\t'; ++i) {
        if (text[i] != '&')
            continue;
        if (text[i + 1] != '&')
            return char(std::tolower(static_cast<unsigned char>(text[i + 1])));
        ++i;
    }
    return 0;
}

// xprop's quoted string value, its escapes undone.
std::string mw_unquote(const std::string& line)
{
    std::size_t a = line.find('"'), b = line.rfind('"');
    std::string out;
    if (a == std::string::npos || b <= a)
        return out;
    for (std::size_t i = a + 1; i < b; ++i) {
        if (line[i] != '\\' || i + 1 >= b) {
            out += line[i];
            continue;
        }
        char c = line[++i];
        if (c == 'n')
            out += '\n';
        else if (c == 't')
            out += '\t';
        else if (c >= '0' && c <= '7') {
            int v = 0, k = 0;
            for (; k < 3 && i < b && line[i] >= '0' && line[i] <= '7'; ++k, ++i)
                v = v * 8 + (line[i] - '0');
            --i;
            out += char(v);
        } else {
            out += c;
        }
    }
    return out;
}

class MenuWalk {
public:
    MenuWalk(const xvfb_test::XvfbSession& x) : x_(x) {}

    std::string capture(const std::string& command) const
    {
        return e2e_test::e2e_capture("export DISPLAY=" + x_.display() + "; " + command);
    }
    void keys(const std::string& names) const { x_.run("xdotool key --delay 15 " + names); }

    // The popup of the cascade's level as its window describes it.
    MwShown read(int level) const
    {
        MwShown s;
        std::string out = capture("for w in $(xdotool search --name '^popup menu " + std::to_string(level) +
                                  "$' 2>/dev/null); do xprop -notype -id $w _KORVEL_MENU; done");
        if (out.find("_KORVEL_MENU = \"") == std::string::npos)
            return s;
        std::string text = mw_unquote(out.substr(0, out.find('\n', out.find("_KORVEL_MENU"))));
        std::size_t at = 0;
        bool first = true;
        while (at <= text.size()) {
            std::size_t nl = text.find('\n', at);
            std::string line = text.substr(at, nl == std::string::npos ? std::string::npos : nl - at);
            if (first) {
                if (line.rfind("hot ", 0) != 0)
                    return s;
                s.hot = std::atoi(line.c_str() + 4);
                first = false;
            } else {
                std::size_t bar = line.find('|');
                s.items.push_back({line.substr(0, bar), bar == std::string::npos ? "" : line.substr(bar + 1)});
            }
            if (nl == std::string::npos)
                break;
            at = nl + 1;
        }
        s.found = true;
        return s;
    }
    // Waits until the level's popup is shown with that row lit (-2: any), or gone (lit -3).
    MwShown wait(int level, int hot, int seconds = 20) const
    {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        MwShown s;
        do {
            s = read(level);
            if (hot == -3 ? !s.found : (s.found && (hot == -2 || s.hot == hot)))
                return s;
            std::this_thread::sleep_for(std::chrono::milliseconds(40));
        } while (std::chrono::steady_clock::now() < end);
        return s;
    }
    // The ids of the visible windows whose names match, one per line.
    std::string window_ids(const std::string& name_regex) const
    {
        return capture("xdotool search --onlyvisible --name '" + name_regex + "' 2>/dev/null");
    }
    // Waits until none of those windows is visible under that name any more.
    bool wait_gone(const std::string& name_regex, const std::string& ids, int seconds = 30) const
    {
        const std::vector<std::string> old = e2e_test::e2e_lines(ids);
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        do {
            bool any = false;
            for (const std::string& id : e2e_test::e2e_lines(window_ids(name_regex)))
                any = any || std::find(old.begin(), old.end(), id) != old.end();
            if (!any)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        } while (std::chrono::steady_clock::now() < end);
        return false;
    }
    bool wait_window(const std::string& name_regex, bool present, int seconds = 30) const
    {
        std::string probe = std::string(present ? "" : "! ") + "xdotool search --onlyvisible --name '" + name_regex +
                            "' >/dev/null 2>&1";
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        do {
            if (x_.run(probe) == 0)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        } while (std::chrono::steady_clock::now() < end);
        return false;
    }

    // Where each wanted item is among the shown ones (in order, others may
    // come between them: the lists the program fills as it runs); -1 for
    // an item missing, reported as a failure with the menu's path.
    std::vector<int> align(const std::vector<MwWanted>& want, const MwShown& shown, const std::string& path) const
    {
        std::vector<int> at;
        std::size_t j = 0;
        for (const MwWanted& w : want) {
            std::size_t k = j;
            while (k < shown.items.size() &&
                   !(w.separator ? shown.items[k].flags.find('s') != std::string::npos
                                 : shown.items[k].text == w.text &&
                                       (shown.items[k].flags.find('p') != std::string::npos) == (w.sub != nullptr)))
                ++k;
            if (k >= shown.items.size()) {
                std::string seen;
                for (const MwShownItem& it : shown.items)
                    seen += " [" + it.flags + "|" + it.text + "]";
                seen += "; wanted:";
                for (const MwWanted& x : want)
                    seen += " {" + x.text + (x.sub ? ">" : "") + "}";
                ADD_FAILURE() << path << ": \"" << w.text << "\" is not shown in its place; shown:" << seen;
                at.push_back(-1);
                continue;
            }
            at.push_back(int(k));
            j = k + 1;
        }
        return at;
    }
    static bool selectable(const MwShown& s, int i) { return s.items[std::size_t(i)].flags.find('s') == std::string::npos; }
    static int first_selectable(const MwShown& s)
    {
        for (int i = 0; i < int(s.items.size()); ++i)
            if (selectable(s, i))
                return i;
        return -1;
    }
    // Moves the lit row of the level's popup down to row `to` with the arrow keys.
    bool arrow_to(int level, const MwShown& s, int to) const
    {
        int presses = 0;
        for (int i = s.hot; i < to; ++i)
            if (selectable(s, i + 1))
                ++presses;
        if (presses) {
            std::string k;
            for (int i = 0; i < presses; ++i)
                k += " Down";
            keys(k);
        }
        return wait(level, to).hot == to;
    }

    // Opens the bar's menu at index: Alt with its letter, or the arrows from
    // the next menu to the right that has one. The popup's first item is lit.
    bool open_bar(const std::vector<MwWanted>& bar, int index) const
    {
        const int n = int(bar.size());
        for (int step = 0; step < n; ++step) {
            int from = (index + step) % n;
            char letter = mw_mnemonic(bar[std::size_t(from)].text);
            if (letter)
                keys(std::string("alt+") + letter);
            else if (from == 0)
                keys("alt");  // Alt alone opens the first menu
            else
                continue;
            for (int k = 0; k < step; ++k) {
                if (!wait(0, -2).found)
                    return false;
                keys("Left");
                // Left leaves the popup open in between: wait until the next one is up
                std::this_thread::sleep_for(std::chrono::milliseconds(60));
            }
            return wait(0, -2).found;
        }
        return false;
    }
    // Closes the whole cascade.
    void close_all(int levels) const
    {
        for (int k = levels; k >= 0; --k)
            keys("Escape");
        wait(0, -3, 10);
    }

    // Checks the popup open at level against the resource and walks into
    // each of its submenus with the arrows and Right, back with Left.
    void walk(plat::HMENU menu, int level, const std::string& path)
    {
        MwShown s = wait(level, -2);
        ASSERT_TRUE(s.found) << path << ": no popup";
        std::vector<MwWanted> want = mw_wanted(menu);
        std::vector<int> at = align(want, s, path);
        ++popups;
        for (std::size_t i = 0; i < want.size(); ++i) {
            if (!want[i].separator && !mw_mnemonic(want[i].text))
                no_letter.push_back(path + " > " + want[i].text);
            if (!want[i].separator)
                ++items;
        }
        for (std::size_t i = 0; i < want.size(); ++i) {
            if (!want[i].sub || at[i] < 0)
                continue;
            s = read(level);
            ASSERT_TRUE(arrow_to(level, s, at[i])) << path << " > " << want[i].text << ": the arrows did not reach it";
            if (s.items[std::size_t(at[i])].flags.find('g') != std::string::npos)
                continue;  // a greyed submenu does not open
            keys("Right");
            MwShown sub = wait(level + 1, -2);
            ASSERT_TRUE(sub.found) << path << " > " << want[i].text << ": Right did not open it";
            EXPECT_EQ(sub.hot, first_selectable(sub)) << path << " > " << want[i].text;
            walk(want[i].sub, level + 1, path + " > " + want[i].text);
            keys("Left");
            ASSERT_FALSE(wait(level + 1, -3).found) << path << " > " << want[i].text << ": Left did not close it";
        }
    }

    // Chooses the command through the bar's menus from the keyboard: the
    // letters where an item has one of its own in its popup, else the
    // arrows with Right or Enter.
    bool choose(plat::HMENU bar_menu, plat::UINT id, const std::string& what)
    {
        std::vector<MwWanted> bar = mw_wanted(bar_menu);
        std::vector<std::pair<plat::HMENU, int>> path;
        for (int b = 0; b < int(bar.size()) && path.empty(); ++b)
            if (bar[std::size_t(b)].sub && find(bar[std::size_t(b)].sub, id, &path))
                path.insert(path.begin(), {bar_menu, b});
        if (path.empty()) {
            ADD_FAILURE() << what << ": command " << id << " is in no menu";
            return false;
        }
        if (!open_bar(bar, path[0].second)) {
            ADD_FAILURE() << what << ": its menu did not open";
            return false;
        }
        for (std::size_t level = 1; level < path.size(); ++level) {
            const int lv = int(level) - 1;
            MwShown s = wait(lv, -2);
            std::vector<MwWanted> want = mw_wanted(path[level].first);
            std::vector<int> at = align(want, s, what);
            int target = at[std::size_t(path[level].second)];
            if (target < 0)
                return false;
            const std::string& text = s.items[std::size_t(target)].text;
            char letter = mw_mnemonic(text);
            int sharing = 0;
            for (const MwShownItem& it : s.items)
                sharing += letter && mw_mnemonic(it.text) == letter;
            if (sharing == 1) {
                keys(std::string(1, letter));
            } else {
                if (!arrow_to(lv, s, target))
                    return false;
                keys(level + 1 < path.size() ? "Right" : "Return");
            }
        }
        return true;
    }

    std::vector<std::string> no_letter;  // items without a letter of their own
    int popups = 0, items = 0;

private:
    static bool find(plat::HMENU m, plat::UINT id, std::vector<std::pair<plat::HMENU, int>>* path)
    {
        std::vector<MwWanted> want = mw_wanted(m);
        for (int i = 0; i < int(want.size()); ++i) {
            const MwWanted& w = want[std::size_t(i)];
            if (w.sub) {
                path->push_back({m, i});
                if (find(w.sub, id, path))
                    return true;
                path->pop_back();
            } else if (!w.separator && w.id == id) {
                path->push_back({m, i});
                return true;
            }
        }
        return false;
    }
    const xvfb_test::XvfbSession& x_;
};

// A dialog opened through the menus, known by its window's title.
struct MwDialog {
    plat::UINT id;
    const char* title;
};

// The program on the test's X server, run in a folder of its own on a copy
// of the sample board (so that nothing it saves reaches the source tree),
// stopped when the test ends while it still runs.
class MwProgram {
public:
    MwProgram(const xvfb_test::XvfbSession& x, const std::string& dir) : x_(x), dir_(dir) {}
    ~MwProgram() { e2e_window::stop_program(dir_); }
    MwProgram(const MwProgram&) = delete;
    MwProgram& operator=(const MwProgram&) = delete;

    // Starts it and waits for its main window and the start-up banner to go.
    bool start(const MenuWalk& walk) const
    {
        const std::string run = "cp '" + e2e_source("/examples/demo.pcb") + "' '" + dir_ + "demo.pcb' && " +
                                e2e_window::program_command(dir_, "'" + dir_ + "demo.pcb'");
        if (x_.run(run) != 0 || !walk.wait_window("^Trelo V .*demo.pcb", true, 60))
            return false;
        // the pointer rests over the view; the start-up banner (three seconds) goes
        x_.run("xdotool mousemove 500 400");
        std::this_thread::sleep_for(std::chrono::seconds(4));
        return true;
    }
    bool running() const { return x_.run("cd '" + dir_ + "' && test ! -s x_status.txt") == 0; }
    bool ended() const { return x_.run("test -s '" + dir_ + "x_status.txt'") == 0; }
    std::string status() const { return frame_test::read_file(dir_ + "x_status.txt"); }
    std::string err() const { return frame_test::read_file(dir_ + "x_err.txt"); }

private:
    const xvfb_test::XvfbSession& x_;
    std::string dir_;
};

TEST(E2eMenuWalk, KeyboardWalksTheCamNcAndPanelMenusAndOpensTheirDialogs)
{
    xvfb_test::XvfbSession x(1024, 768);
    if (!x.ready())
        GTEST_SKIP() << x.skip_reason();
    xvfb_test::XvfbTempDir dir;
    const std::string d = dir.file("");
    cmd_register_menus();
    plat::HMENU cam = plat::LoadMenu(nullptr, "CAMEDMENU"), nc = plat::LoadMenu(nullptr, "NCEDMENU"),
                panel = plat::LoadMenu(nullptr, "PANELEDMENU");
    ASSERT_TRUE(cam && nc && panel);

    MenuWalk walk(x);
    MwProgram program(x, d);
    ASSERT_TRUE(program.start(walk)) << "no main window";

    struct Editor {
        const char* name;
        plat::HMENU bar;
        const char* title;       // the main window's title in it
        plat::UINT enter;        // the command that switches to it from the editor before
        std::vector<MwDialog> dialogs;
        const char* notice = nullptr;  // a message box entering it shows, answered with Return
    };
    const Editor editors[] = {
        {"CAM", cam, "^Trelo V ", 0,
         {{101, "^Open$"}, {700, "^Aperture Table$"}, {703, "^Layer Table$"}, {862, "^View Options$"}}},
        {"NC", nc, "^NC Editor +V ", 605, {{638, "^Mill Tab Create$"}, {1241, "^Assign NC Tool Table to Layer$"}}},
        {"Panel", panel, "^Panel Editor +V ", 607, {{703, "^Layer Table$"}}, "^Anchor set$"},
    };
    plat::HMENU current = cam;
    for (const Editor& e : editors) {
        if (e.enter) {
            plat::HMENU from = e.enter == 607 ? cam : current;
            if (e.enter == 607 && current != cam) {  // back to the CAM editor first
                ASSERT_TRUE(walk.choose(current, 600, "CAM Editor"));
                ASSERT_TRUE(walk.wait_window("^Trelo V ", true)) << "the CAM editor did not come back";
            }
            ASSERT_TRUE(walk.choose(from, e.enter, e.name));
            ASSERT_TRUE(walk.wait_window(e.title, true)) << "the " << e.name << " editor did not open";
            if (e.notice) {
                ASSERT_TRUE(walk.wait_window(e.notice, true)) << e.notice;
                walk.keys("Return");
                ASSERT_TRUE(walk.wait_window(e.notice, false)) << e.notice << ": Return did not close the box";
            }
        }
        current = e.bar;
        std::vector<MwWanted> bar = mw_wanted(e.bar);
        for (int b = 0; b < int(bar.size()); ++b) {
            if (!bar[std::size_t(b)].sub)
                continue;
            const std::string path = std::string(e.name) + ": " + bar[std::size_t(b)].text;
            ASSERT_TRUE(walk.open_bar(bar, b)) << path << ": did not open";
            MwShown s = walk.wait(0, -2);
            EXPECT_EQ(s.hot, MenuWalk::first_selectable(s)) << path << ": opened from the keyboard, its first item is lit";
            walk.walk(bar[std::size_t(b)].sub, 0, path);
            walk.close_all(3);
            ASSERT_FALSE(walk.read(0).found) << path << ": Escape did not close it";
        }
        for (const MwDialog& dlg : e.dialogs) {
            const std::string what = std::string(e.name) + " command " + std::to_string(dlg.id);
            ASSERT_TRUE(walk.choose(e.bar, dlg.id, what));
            EXPECT_TRUE(walk.wait_window(dlg.title, true)) << what << ": no window " << dlg.title;
            ASSERT_FALSE(walk.wait(0, -3, 10).found) << what << ": the menu stays open";
            walk.keys("Escape");
            EXPECT_TRUE(walk.wait_window(dlg.title, false)) << what << ": Escape did not close " << dlg.title;
        }
        EXPECT_TRUE(program.running()) << "the program ended in the " << e.name << " editor: " << program.err();
    }
    std::printf("walked %d popups, %d items; %zu items without a letter of their own\n", walk.popups, walk.items,
                walk.no_letter.size());
    for (std::size_t i = 0; i < walk.no_letter.size() && i < 5; ++i)
        std::printf("  e.g. %s\n", walk.no_letter[i].c_str());

    // the caption's close box ends the program; a question about unsaved
    // work is answered No (Tab from the default Yes, then Enter)
    const int close_x = (1024 + 2 * 4) - 4 - 2 - 8 - 4;
    ASSERT_EQ(x.run("xdotool mousemove " + std::to_string(close_x) + " 9 click 1"), 0);
    bool answered = false;
    for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
         std::chrono::steady_clock::now() < end && !program.ended();) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        if (!answered && x.run("test $(xdotool search --onlyvisible --name '.' | wc -l) -gt 1") == 0 &&
            !program.ended()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            walk.keys("Tab Return");
            answered = true;
        }
    }
    ASSERT_TRUE(program.ended()) << "the program did not end";
    const std::string err = program.err();
    EXPECT_EQ(program.status(), "0\n") << err;
    EXPECT_EQ(err.find("Sanitizer"), std::string::npos) << err;
    EXPECT_EQ(err.find("runtime error"), std::string::npos) << err;
}

// The dialog walks look for what the sanitizers catch (a dialog's code that
// crashes or misuses memory as it opens and closes): they run in the
// sanitizer build only, which keeps the optimised build's tests short.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kMwSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kMwSanitized = true;
#else
constexpr bool kMwSanitized = false;
#endif
#else
constexpr bool kMwSanitized = false;
#endif

// An item that opens a dialog or a message box, that window's title, and
// the keys that close it: Escape, but for a Yes/No box, which has no
// Cancel and ignores Escape, as the platform's boxes do (answered No). An
// item 0 is the window that the one before opens once it is closed.
struct MwTitled {
    plat::UINT id;
    const char* title;
    const char* close = "Escape";
};

// A title as a pattern for xdotool that matches it whole.
std::string mw_exact(const std::string& title)
{
    std::string out = "^";
    for (char c : title) {
        if (std::strchr(".[]()*+?{}|^$\\", c))
            out += '\\';
        out += c;
    }
    return out + "$";
}

// Starts the program, enters the editor (through the CAM bar's command,
// answering the box that entering shows with Return), then chooses each
// item through the editor's menus from the keyboard: its window appears
// with its title, the menus are closed, and Escape closes the window.
void mw_open_each(plat::HMENU cam, plat::HMENU bar, plat::UINT enter, const char* title, const char* notice,
                  const char* editor, const std::vector<MwTitled>& items)
{
    if (!kMwSanitized)
        GTEST_SKIP() << "the dialog walks run in the sanitizer build";
    xvfb_test::XvfbSession x(1024, 768);
    if (!x.ready())
        GTEST_SKIP() << x.skip_reason();
    xvfb_test::XvfbTempDir dir;
    MenuWalk walk(x);
    MwProgram program(x, dir.file(""));
    ASSERT_TRUE(program.start(walk)) << "no main window";
    if (enter) {
        ASSERT_TRUE(walk.choose(cam, enter, editor));
        ASSERT_TRUE(walk.wait_window(title, true)) << "the " << editor << " editor did not open";
        if (notice) {
            ASSERT_TRUE(walk.wait_window(notice, true)) << notice;
            walk.keys("Return");
            ASSERT_TRUE(walk.wait_window(notice, false)) << notice << ": Return did not close the box";
        }
    }
    for (const MwTitled& item : items) {
        const std::string what = std::string(editor) + " command " + std::to_string(item.id);
        const std::string pattern = mw_exact(item.title);
        if (item.id)
            ASSERT_TRUE(walk.choose(bar, item.id, what));
        ASSERT_TRUE(walk.wait_window(pattern, true)) << what << ": no window \"" << item.title << "\"";
        const std::string ids = walk.window_ids(pattern);
        ASSERT_FALSE(walk.wait(0, -3, 10).found) << what << ": the menu stays open";
        walk.keys(item.close);
        ASSERT_TRUE(walk.wait_gone(pattern, ids)) << what << ": " << item.close << " did not close \"" << item.title << "\"";
        ASSERT_TRUE(program.running()) << what << ": the program ended: " << program.err();
    }
    const std::string err = program.err();
    EXPECT_EQ(err.find("Sanitizer"), std::string::npos) << err;
    EXPECT_EQ(err.find("runtime error"), std::string::npos) << err;
}

struct MwBars {
    plat::HMENU cam, nc, panel;
    MwBars()
    {
        cmd_register_menus();
        cam = plat::LoadMenu(nullptr, "CAMEDMENU");
        nc = plat::LoadMenu(nullptr, "NCEDMENU");
        panel = plat::LoadMenu(nullptr, "PANELEDMENU");
    }
    ~MwBars()
    {
        for (plat::HMENU m : {cam, nc, panel})
            if (m)
                plat::DestroyMenu(m);
    }
    MwBars(const MwBars&) = delete;
    MwBars& operator=(const MwBars&) = delete;
};

// The items of the CAM editor's File, Info, Tables, Settings and Help menus
// that open a window. On the sample board the Find and Report items of the
// checks' results are greyed (no check has run); the items left out start
// a command in the view or toggle a setting.
const std::vector<MwTitled> kMwCamFileToHelp = {
    {101, "Open"},
    {103, "Save As"},
    {155, "Print Setup"},
    {156, "Print: Page Printer on PAGES:"},
    {166, "Color"},
    {168, "Setup Photoplotter"},
    {169, "Setup NC-Mill Machine"},
    {170, "Setup NC-Drill Machine"},
    {161, "Setup Preferences"},
    {164, "Setup File Extensions"},
    {163, "Setup Paths"},
    {144, "Save As"},
    {130, "Export Gerber: Layers"},
    {136, "Export Gerber: Composites"},
    {137, "Export Drill Data"},
    {138, "Export Mill Data"},
    {192, "ODB++ EXPORT"},
    {193, "ODB++ Export New Directory"},
    {194, "Save As"},
    {145, "Save As"},
    {190, "Open"},
    {191, "ODB++ IMPORT"},
    {128, "Open"},
    {129, "Open"},
    {120, "Open"},
    {121, "Open"},
    {510, "Find Parts"},
    {511, "Find Net"},
    {512, "Padstack List"},
    {533, "Report Dcode"},
    {534, "Report BOM"},
    {535, "Select report form"},
    {536, "Report Centroids"},
    {1226, "Report NC Tool Usage"},
    {561, "Notes"},
    {560, "Information"},
    {700, "Aperture Table"},
    {701, "Padstack Table"},
    {710, "GenCAD Devices"},
    {711, "Edit Board Attributes"},
    {703, "Layer Table"},
    {704, "Composites"},
    {705, "Layer Mapping for Mirrored Parts"},
    {706, "User Layer Sets"},
    {707, "Layer Sets for Blind and Buried Vias"},
    {709, "Layer Set for MCM Technology"},
    {1263, "NC Tool Table"},
    {853, "Unit"},
    {862, "View Options"},
    {859, "Text Style"},
    {858, "Arc/Circle Style"},
    {851, "Settings > Layer"},
    {852, "Settings > Pin/Via"},
    {854, "Settings > Grid"},
    {904, "About The Korvel Family"},
};

// The items of its Edit, Add, Macro, Analysis and Utilities menus that
// open a window (Add Text's box says that the sample board's current layer
// holds NC data).
const std::vector<MwTitled> kMwCamEditToUtilities = {
    {325, "Remove Layers"},
    {326, "Reorder Layers"},
    {358, "Add Layers"},
    {327, "Scale Layer Data"},
    {345, "Snap Pad to Pad"},
    {346, "Snap Pad to Drill"},
    {347, "Snap Drill to Pad"},
    {202, "Add Via/Padstack"},
    {203, "Get Library Item"},
    {200, "Add Wire"},
    {205, "ERROR"},
    {219, "Add Via/Padstack"},
    {208, "Polygon Settings"},
    {800, "Save As"},
    {803, "Menu Item Assignment"},
    {804, "Function Keys Assignment"},
    {809, "Open"},
    {822, "Print"},
    {802, "Open"},
    {1000, "Acid Trap Detection"},
    {1005, "Pin Hole Detection"},
    {1001, "Copper Sliver Detection"},
    {1002, "Mask Sliver Detection"},
    {1024, "Compare Layers"},
    {1004, "Starved Thermals"},
    {1022, "Net Check"},
    {1025, "Negative Planes Short Test"},
    {1023, "CAM Copper Area"},
    {1020, "DRC"},
    {1021, "DRC Histogram"},
    {1003, "Solder Bridging"},
    {1027, "Check Silkscreen"},
    {1028, "Check Solder Mask"},
    {1236, "NC Mill Analysis"},
    {1237, "NC Drill Analysis"},
    {1026, "Part To Part Spacing"},
    {619, "Draws->Flash"},
    {661, "Automatic Draws to Flash"},
    {608, "Remove Covered Data"},
    {644, "Redundant Pad Removal"},
    {642, "Clear Silkscreen"},
    {648, "Teardrop"},
    {618, "Over/Under Size"},
    {687, "Create Single Layer From Composite"},
    {688, "Convert Composite to Layer"},
    {613, "Autofilm"},
    {610, "Netlist Extract"},
    {686, "Assign Single Pt Net"},
};

// The NC editor's items that open a window; the others start a command in
// the view, and Record Comment, Stop and Clear Markers are greyed.
const std::vector<MwTitled> kMwNc = {
    {1265, "Explode NC Panel?"},
    {1266, "Explode NC Merged PCB Data?"},
    {1233, "NC Sort Data"},
    {1234, "NC Sort Data"},
    {1264, "NC Drill First/Last"},
    {1280, "NC Mill First/Last"},
    {1250, "Add NC Data Layers"},
    {622, "Drill Create"},
    {1232, "NC Sort Data"},
    {1230, "Offset Mill Path"},
    {1227, "Gerber to NC Drill"},
    {1228, "Gerber to NC Mill"},
    {1229, "NC Data To Gerber"},
    {1231, "Drill Sort"},
    {1279, "Segregate Drill Hits By Layer"},
    {1241, "Assign NC Tool Table to Layer"},
    {638, "Mill Tab Create"},
    {1239, "New NC Tool Table"},
    {1240, "Delete NC Tool Table"},
    {1224, "NC Find Tab"},
    {1225, "NC Find Tool"},
    {1258, "Define Mill/Drill Machine Park Locations"},
    {904, "About The Korvel Family"},
    {800, "Save As"},
    {803, "Menu Item Assignment"},
    {804, "Function Keys Assignment"},
    {809, "Open"},
    {822, "Print"},
    {802, "Open"},
};

// The Panel editor's items that open a window.
const std::vector<MwTitled> kMwPanel = {
    {155, "Print Setup"},
    {166, "Color"},
    {167, "Setup Filmbox"},
    {572, "Find Symbol"},
    {533, "Report Dcode"},
    {575, "Report Panel"},
    {576, "Report Centroids"},
    {1226, "Report NC Tool Usage"},
    {561, "Notes"},
    {560, "Information"},
    {700, "Aperture Table"},
    {703, "Layer Table"},
    {704, "Composites"},
    {705, "Layer Mapping for Mirrored Parts"},
    {706, "User Layer Sets"},
    {707, "Layer Sets for Blind and Buried Vias"},
    {709, "Layer Set for MCM Technology"},
    {1263, "NC Tool Table"},
    {713, "Variable Text"},
    {853, "Unit"},
    {862, "View Options"},
    {904, "About The Korvel Family"},
    {265, "Get Symbol"},
    {388, "Explode Panel", "Tab Return"},
    {385, "Edit Panel Attributes"},
    {800, "Save As"},
    {803, "Menu Item Assignment"},
    {804, "Function Keys Assignment"},
    {809, "Open"},
    {822, "Print"},
    {802, "Open"},
    {1029, "Panel Copper Area"},
};

TEST(E2eMenuWalk, CamFileToHelpItemsOpenTheirDialogsAndEscapeClosesThem)
{
    MwBars b;
    ASSERT_TRUE(b.cam);
    mw_open_each(b.cam, b.cam, 0, nullptr, nullptr, "CAM", kMwCamFileToHelp);
}

TEST(E2eMenuWalk, CamEditToUtilitiesItemsOpenTheirDialogsAndEscapeClosesThem)
{
    MwBars b;
    ASSERT_TRUE(b.cam);
    mw_open_each(b.cam, b.cam, 0, nullptr, nullptr, "CAM", kMwCamEditToUtilities);
}

TEST(E2eMenuWalk, NcItemsOpenTheirDialogsAndEscapeClosesThem)
{
    MwBars b;
    ASSERT_TRUE(b.cam && b.nc);
    mw_open_each(b.cam, b.nc, 605, "^NC Editor +V ", nullptr, "NC", kMwNc);
}

TEST(E2eMenuWalk, PanelItemsOpenTheirDialogsAndEscapeClosesThem)
{
    MwBars b;
    ASSERT_TRUE(b.cam && b.panel);
    mw_open_each(b.cam, b.panel, 607, "^Panel Editor +V ", "^Anchor set$", "Panel", kMwPanel);
}

}  // namespace
