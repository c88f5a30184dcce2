// The net check command scripted: its dialog, the all-nets check with its
// log, the abort question between nets, and picking a net. Nets are single
// pads or pads joined by a trace (sound), or two pads apart (an open); the
// short test is a double that can post a key press while it runs.
#include <algorithm>
#include <cstring>
#include <map>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "aperture/aperture.h"
#include "aperture/apt_shape.h"
#include "checks/checks.h"
#include "design/design.h"
#include "checks/net_records.h"
#include "frame/cmd.h"
#include "frame/frame.h"
#include "model/records.h"
#include "model/walk_records.h"
#include "plat/messages.h"
#include "plat/msgbox.h"
#include "plat/queue.h"
#include "tools/tools.h"
#include "plat/testdriver.h"

#include "design_fixture.h"
#include "frame_test_util.h"
#include "test_tools.h"

namespace {

// Database units per mil: 1000 mil is 12,700,000 units, which the log shows as 25.400 in
// millimetres.
constexpr std::int32_t kNkTestMil = 12700;
constexpr int kNkTestPad = 10;  // 20 mil round

// The layer handed out for the marks of opens. Setting it to null makes the check unable to mark
// an open, which two tests below rely on.
LayerRec* nk_test_marks = nullptr;
LayerRec* nk_test_mark_layer(AppState*) { return nk_test_marks; }

// The short test double: counts its nets; posts a key press while it checks
// the net of that number (1 first).
struct NkShorts {
    // One entry for each call, as "net>next net", where the second name comes from the record the
    // check passed in.
    std::vector<std::string> checked;
    // The list size is never -1, so by default no key press is posted.
    int key_at = -1;
    bool key_at_prepare = false;  // a key press waiting as the check starts
    int prepared = 0, freed = 0;
} nk_shorts;

// Builds one record for each net, in the order of the net list, and closes with a record whose net
// is null. The count leaves that last record out.
ShortExtents* nk_test_prepare(AppState* app, int* count)
{
    ++nk_shorts.prepared;
    // This key press is already in the queue before the first net is checked, so a test can see
    // whether early input is ignored.
    if (nk_shorts.key_at_prepare)
        plat::PostMessage(app->window ? app->window->main : nullptr, plat::WM_KEYDOWN, 'B', 0);
    ShortExtents* head = nullptr;
    // Points at the link to fill next, so the first record needs no special case. With no nets the
    // list is the closing record alone.
    ShortExtents** tail = &head;
    *count = 0;
    for (NetRec* n = net_first(app); n; n = net_next(n), ++*count) {
        *tail = new ShortExtents{n, Box{}, nullptr};
        tail = &(*tail)->next;
    }
    *tail = new ShortExtents{nullptr, Box{}, nullptr};
    return head;
}
void nk_test_free(ShortExtents* list)
{
    // Counts calls, not records, so a test can tell that the list was released exactly once.
    ++nk_shorts.freed;
    while (list) {
        // The link is read before the record is deleted. The loop also releases the closing record
        // and accepts a null list.
        ShortExtents* next = list->next;
        delete list;
        list = next;
    }
}
int nk_test_check(AppState* app, NetRec* net, ShortExtents* first, int, DrawAttr*)
{
    // The name after the sign is "-" when there is no record or it is the closing one, as for the
    // last net of a run.
    nk_shorts.checked.push_back(std::string(net->name) + ">" + (first && first->net ? first->net->name : "-"));
    // The net has just been added, so the size is its number counted from 1. The key press waits
    // in the queue, and this net's check still finishes.
    if (int(nk_shorts.checked.size()) == nk_shorts.key_at)
        plat::PostMessage(app->window ? app->window->main : nullptr, plat::WM_KEYDOWN, 'A', 0);
    return 0;
}
const ChkNetCheckServices kNkTestServices = {nk_test_prepare, nk_test_free, nk_test_check};

// Picks the entries of kind "macro" from the interface log, in order: these are the commands the
// dialog posts on OK.
std::vector<std::string> nk_posted()
{
    std::vector<std::string> out;
    for (const plat::UiLogEntry& e : plat::ui_log())
        if (e.kind == "macro")
            out.push_back(e.text);
    return out;
}

// Fixture for the command. It replaces the mark layer and the short test with the doubles above,
// and works in a directory of its own because the check writes its log to the current directory.
class ChkNetCheck : public design_test::StartedDesign {
protected:
    frame_test::TempDir dir;
    std::filesystem::path cwd;
    LayerRec* top = nullptr;

    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        // The directory is remembered before it is changed, so that TearDown can go back to it.
        cwd = std::filesystem::current_path();
        std::filesystem::current_path(dir.path());
        // The command true exits at once, so an editor started on the log would not hold up the
        // test.
        pref_set_editor(nullptr, "true");
        undo_set_recording(0);
        top = lyr_find(state->current_list, 0);
        top->type = 0;
        nk_test_marks = lyr_find(state->current_list, 5);
        nk_test_marks->type = 13;
        chk_set_mark_layer_service(nk_test_mark_layer);
        chk_set_net_check_services(&kNkTestServices);
        // The double keeps its state in a global, since the services are plain functions. Without
        // this reset, counts from an earlier test would carry over.
        nk_shorts = NkShorts{};
        ASSERT_EQ(apt_table_set_from_params(state->apertures, kNkTestPad, 1, 20 * kNkTestMil, 0, 0.0, nullptr,
                                            nullptr),
                  kNkTestPad);
        state->command->id = 1022;
        // Stored settings for a run without the dialog: true shapes, all nets, no shorts, antennas
        // on.
        params(0, 1, 0, 1);
    }
    void TearDown() override
    {
        state->command->macro_running = 0;
        // Null takes the doubles out again, so later tests do not reach them through the pointers
        // set here.
        chk_set_mark_layer_service(nullptr);
        chk_set_net_check_services(nullptr);
        net_remove_all(state, net_list(state), 1);
        itm_list_delete_all(state, dsn_item_list(state), 1);
        apt_table_reset(state->apertures);
        params(0, 0, 0, 1);
        // Leaves the temporary directory before the member dir is destroyed, which happens after
        // TearDown.
        std::filesystem::current_path(cwd);
        undo_set_recording(1);
        design_test::StartedDesign::TearDown();
    }
    // Sets the options through the macro commands' own functions, the same two commands whose text
    // the dialog posts.
    static void params(int centre, int all, int shorts, int antennas)
    {
        mc_setnetextrparm(centre);
        mc_setnetcheckparms(nullptr, all, shorts, antennas);
    }
    // Makes a net of 20 mil round pads on the top layer along y = 0. One pad is a sound net; pads
    // at 0 and 1000 leave a 980 mil gap, which is an open.
    NetRec* net(const char* name, std::vector<int> pad_x_mils)
    {
        NetRec* n = net_create(state, net_list(state), name);
        for (int x : pad_x_mils)
            pad_create(state, net_pads(n), x * kNkTestMil, 0, top, kNkTestPad, n, 1);
        return n;
    }
    // Event 0 starts the command; a later event 1 carries a picked point.
    int start() { return cmd_util_net_check(state, 0, 0, 0); }
    bool log_exists() { return frame_test::exists(dir.file("netcheck.err")); }
};

// "Center Line" unticks and disables "Check Net Shorts"; OK posts the
// method and the three switches.
TEST_F(ChkNetCheck, CentreLineDisablesShorts)
{
    // The stored switch for all nets is 0 here, yet the dialog is expected to open with that
    // choice ticked. Shorts start ticked so that the change can be seen.
    params(0, 0, 1, 1);
    net("GND", {0});
    // The steps run in the order listed once the dialog opens. It is scripted before start(),
    // which opens it.
    plat::expect_dialog("NET_CHECK_DLG", {plat::ui::call([](plat::HWND dlg) {
                                              EXPECT_EQ(plat::IsDlgButtonChecked(dlg, kNetCheckDlgTrueShape),
                                                        plat::BST_CHECKED);
                                              EXPECT_EQ(plat::IsDlgButtonChecked(dlg, kNetCheckDlgAllNets),
                                                        plat::BST_CHECKED);
                                              EXPECT_EQ(plat::IsDlgButtonChecked(dlg, kNetCheckDlgShorts),
                                                        plat::BST_CHECKED);
                                          }),
                                          plat::ui::check(kNetCheckDlgCentreLine),
                                          plat::ui::call([](plat::HWND dlg) {
                                              EXPECT_EQ(plat::IsDlgButtonChecked(dlg, kNetCheckDlgShorts),
                                                        plat::BST_UNCHECKED);
                                              EXPECT_FALSE(
                                                  plat::IsWindowEnabled(plat::GetDlgItem(dlg, kNetCheckDlgShorts)));
                                          }),
                                          plat::ui::click(plat::IDOK)});
    plat::expect_box("Net Check is OK!", plat::IDOK);
    start();
    // An empty report means that no dialog or box came up beyond those scripted.
    EXPECT_EQ(plat::unexpected_report(), "");
    // The first command carries the method, 1 for the centre line. The second carries all nets,
    // shorts and antennas, so its middle 0 is the switch that was unticked.
    EXPECT_EQ(nk_posted(), (std::vector<std::string>{"setnetextrparm@ 1", "setnetcheckparms@ 1 0 1"}));
    int centre = 0, all = 0, shorts = 0, antennas = 0;
    // Reads the stored options back, to see that they changed along with the posted text.
    chk_net_check_params(&centre, &all, &shorts, &antennas);
    EXPECT_EQ(centre, 1);
    EXPECT_EQ(shorts, 0);
    EXPECT_TRUE(nk_shorts.checked.empty()) << "a run from the dialog with the centre line checks no shorts";
    EXPECT_EQ(state->command->done, 1);
}

TEST_F(ChkNetCheck, CancelPostsNothing)
{
    net("GND", {0});
    plat::expect_dialog("NET_CHECK_DLG", {plat::ui::click(plat::IDCANCEL)});
    start();
    EXPECT_EQ(plat::unexpected_report(), "");
    // Cancel must leave the stored options alone, so neither command may be posted; the command
    // still ends.
    EXPECT_TRUE(nk_posted().empty());
    EXPECT_EQ(state->command->done, 1);
    EXPECT_FALSE(log_exists());
}

TEST_F(ChkNetCheck, NoNetsEndsAtOnce)
{
    // No dialog is scripted, since the message has to come before it when the design has no nets.
    plat::expect_box("No net in database!", plat::IDOK);
    start();
    EXPECT_EQ(plat::unexpected_report(), "");
    EXPECT_EQ(state->command->done, 1);
}

// Every net sound: the log is deleted and the all-clear shown, except
// while a macro plays.
TEST_F(ChkNetCheck, SoundDesignDeletesTheLog)
{
    net("GND", {0});
    net("VCC", {500});
    // With a macro running the command skips the dialog and uses the stored options, so nothing is
    // scripted for this first run.
    state->command->macro_running = 1;
    start();
    EXPECT_EQ(plat::unexpected_report(), "");
    EXPECT_FALSE(log_exists());
    // The same design by hand: the dialog and the all-clear both appear, and the log is gone
    // afterwards as before.
    state->command->macro_running = 0;
    plat::expect_dialog("NET_CHECK_DLG", {plat::ui::click(plat::IDOK)});
    plat::expect_box("Net Check is OK!", plat::IDOK);
    start();
    EXPECT_EQ(plat::unexpected_report(), "");
    EXPECT_FALSE(log_exists());
}

// An open net keeps the log with its line and marks; no all-clear.
TEST_F(ChkNetCheck, OpenNetKeepsTheLog)
{
    // Selects millimetres, which the coordinates in the expected log line depend on.
    state->settings->unit_system = 1;
    net("GND", {0, 1000});
    state->command->macro_running = 1;
    start();
    EXPECT_EQ(plat::unexpected_report(), "");
    // An ASSERT, because the rest of the test reads the file.
    ASSERT_TRUE(log_exists());
    // the log's header line and the program's line, then the finding
    const std::string log = frame_test::read_file(dir.file("netcheck.err"));
    // A reverse search limited to position 0 tests whether the text begins with these words.
    EXPECT_EQ(log.rfind("' Vantorix Net Check Log File Version: 1.0\n' ", 0), 0u) << log;
    // Finds the end of the second line. If there is no line break at all, the inner result plus
    // one wraps to 0 and the outer search fails too, which the next line catches.
    const std::size_t body = log.find('\n', log.find('\n') + 1);
    ASSERT_NE(body, std::string::npos) << log;
    // Compares everything after the two header lines, so a second finding would fail the test as
    // well.
    EXPECT_EQ(log.substr(body + 1), "Net GND Open: (25.400:0.000)-(0.000:0.000)\n");
    // The open must also have left at least one item on the mark layer.
    EXPECT_NE(itm_index_first(lyr_item_index(nk_test_marks)), nullptr);
}

// Yes to "Abort Checking?" after the third of ten nets: nets four to ten
// go unchecked and no all-clear shows. Input waiting before the check
// asks nothing.
TEST_F(ChkNetCheck, AbortAfterTheThirdNet)
{
    params(0, 1, 1, 1);
    // The nets are single pads 500 mil apart. None has an open, so the run is stopped by nothing
    // but the key press.
    for (int i = 0; i < 10; ++i)
        net(("N" + std::to_string(i + 1)).c_str(), {i * 500});
    nk_shorts.key_at = 3;
    // Two key presses are posted but one question is scripted. If the early one counted, the
    // question would come after N1 and the list of checked nets would be shorter.
    nk_shorts.key_at_prepare = true;
    plat::expect_dialog("NET_CHECK_DLG", {plat::ui::check(kNetCheckDlgShorts), plat::ui::click(plat::IDOK)});
    plat::expect_box("Abort Checking?", plat::IDYES);
    start();
    EXPECT_EQ(plat::unexpected_report(), "");
    // each net is tested against the nets after its own record
    EXPECT_EQ(nk_shorts.checked, (std::vector<std::string>{"N1>N2", "N2>N3", "N3>N4"}));
    EXPECT_EQ(nk_shorts.prepared, 1);
    // The list must be released on the abort path too.
    EXPECT_EQ(nk_shorts.freed, 1);
    EXPECT_FALSE(log_exists());
}

// A net whose opens check gives up (an open but no layer for its marks)
// skips its short test; the nets after it still get the records after
// their own.
TEST_F(ChkNetCheck, SkippedNetKeepsTheShortTestInStep)
{
    params(0, 1, 1, 1);
    // N2 and N4 each have pads 300 mil apart, so both have an open that cannot be marked, and both
    // lose their short test.
    nk_test_marks = nullptr;
    net("N1", {0});
    net("N2", {1000, 1300});
    net("N3", {2000});
    net("N4", {3000, 3300});
    plat::expect_dialog("NET_CHECK_DLG", {plat::ui::check(kNetCheckDlgShorts), plat::ui::click(plat::IDOK)});
    start();
    EXPECT_EQ(plat::unexpected_report(), "");
    // The record list has to move on past N2 although its test is skipped. If it stood still, N3
    // would be paired with its own record and appear as "N3>N3".
    EXPECT_EQ(nk_shorts.checked, (std::vector<std::string>{"N1>N2", "N3>N4"}));
    EXPECT_EQ(nk_shorts.freed, 1);
}

// An open found early that could not be marked (no mark layer) is a
// failure of the whole run: a sound last net does not make it an all-clear.
TEST_F(ChkNetCheck, UnmarkableEarlierOpenGivesNoAllClear)
{
    // Shorts and antennas are off, so the outcome rests on the opens alone.
    params(0, 1, 0, 0);
    nk_test_marks = nullptr;
    // The net with the open comes first and the sound one last, so a result taken from the last
    // net would wrongly read as success.
    net("N1", {0, 1000});
    net("N2", {2000});
    // Called directly and not through the command, so the return value can be checked: 0 for a run
    // that failed.
    EXPECT_EQ(chk_net_check_all(state), 0);
    EXPECT_EQ(plat::unexpected_report(), "") << "no \"Net Check is OK!\"";
    EXPECT_FALSE(log_exists());
}

// Picked nets: empty space ends the command after "Can't find net!"
TEST_F(ChkNetCheck, PickingEmptySpaceEndsTheCommand)
{
    params(0, 0, 0, 1);
    net("GND", {0});
    plat::expect_dialog("NET_CHECK_DLG", {plat::ui::check(kNetCheckDlgSelected), plat::ui::click(plat::IDOK)});
    start();
    // With selected nets, OK does not finish the command; it waits for points.
    EXPECT_EQ(state->command->done, 0) << "picking";
    plat::expect_box("Can't find net!", plat::IDOK);
    // The point is 5000 mil away on both axes, far from the one pad at the origin. Event 1
    // delivers it as a pick.
    cmd_util_net_check(state, 5000 * kNkTestMil, 5000 * kNkTestMil, 1);
    EXPECT_EQ(plat::unexpected_report(), "");
    EXPECT_EQ(state->command->done, 1);
}

// The sample board's GND net: the groups the opens check reports are the
// connected components of the touch graph of its members' copper, layer by
// layer (round flashes as discs, square and rectangular ones as boxes,
// traces as round-ended bands, the ground plane as its outline less its
// voids), as shapely and networkx find them.
constexpr const char* kNkOracleScript = R"PY(
import sys
import warnings
warnings.filterwarnings('ignore')
import networkx as nx
from shapely.geometry import Point, LineString, Polygon, box
from shapely.affinity import rotate, translate
g = nx.Graph()
shapes = []
for line in open(sys.argv[1]):
    w = line.split()
    obj, layer, kind = int(w[0]), int(w[1]), w[2]
    v = [] if kind == 'P' else [float(x) for x in w[3:]]
    g.add_node(obj)
    if kind == 'C':
        s = Point(v[0], v[1]).buffer(v[2], 64)
    elif kind == 'B':
        s = box(v[0], v[1], v[2], v[3])
    elif kind == 'T':
        # x y outer inner gap start-angle spokes: the ring cut by its gaps,
        # with the hole it relieves (what stands in the hole joins it)
        hole = Point(0, 0).buffer(v[3] / 2, 64)
        s = Point(0, 0).buffer(v[2] / 2, 64)
        for k in range(int(v[6])):
            gap = rotate(box(0, -v[4] / 2, v[2], v[4] / 2), v[5] + k * 360 / v[6], origin=(0, 0))
            s = s.difference(gap.difference(hole))
        s = translate(s, v[0], v[1])
    elif kind == 'P':
        # an outline, then each void after a separator 'V'
        rings, ring = [], []
        for x in w[3:]:
            if x == 'V':
                rings.append(ring)
                ring = []
            else:
                ring.append(float(x))
        rings.append(ring)
        pts = [list(zip(r[0::2], r[1::2])) for r in rings]
        s = Polygon(pts[0]).buffer(0)
        for h in pts[1:]:
            s = s.difference(Polygon(h))
    else:
        s = LineString(list(zip(v[1::2], v[2::2]))).buffer(v[0], 64)
    shapes.append((obj, layer, s))
for i in range(len(shapes)):
    for j in range(i + 1, len(shapes)):
        a, b = shapes[i], shapes[j]
        if a[1] == b[1] and a[0] != b[0] and a[2].distance(b[2]) < 1:
            g.add_edge(a[0], b[0])
print(nx.number_connected_components(g))
)PY";

// Loads the sample board, writes the copper of each GND member as one line per shape, and lets the
// oracle count the connected groups. That count is compared with the number of opens logged. The
// oracle takes shapes of one layer less than 1 unit apart as touching.
TEST_F(ChkNetCheck, SampleBoardGndGroupsAgreeWithNetworkx)
{
    KORVEL_NEED_PYTHON_MODULE("networkx", "python3-networkx");
    KORVEL_NEED_PYTHON_MODULE("shapely", "python3-shapely");
    // the round thermals' parameters as the board file gives them, by
    // their place in the aperture table: "od:.. id:.. sa:.. n:.. g:.."
    std::map<int, std::string> thermal;
    {
        std::istringstream board(frame_test::read_file(std::string(KORVEL_SOURCE_DIR) + "examples/demo.pcb"));
        std::string line;
        // The empty body skips lines up to the section header, so the next line read is the first
        // aperture.
        while (std::getline(board, line) && line.rfind("*APERTURES2", 0) != 0) {
        }
        // The index advances on every line of the section, also on those passed over, because it
        // has to match the aperture's place in the table.
        for (int index = 0; std::getline(board, line) && line.rfind("*END_APERTURES", 0) != 0; ++index) {
            if (line.find("Thermal Rnd") == std::string::npos)
                continue;
            // Returns the text between the key and the next space, or "0" if the key is missing.
            // At the end of the line the search finds no space, and substr stops at the line's
            // end. The blank in each key makes it match at the start of a word.
            auto value = [&](const char* key) {
                const std::size_t at = line.find(key);
                if (at == std::string::npos)
                    return std::string("0");
                const std::size_t from = at + std::strlen(key);
                return line.substr(from, line.find(' ', from) - from);
            };
            // The order outer, inner, gap, start angle, spokes is the one the oracle reads for its
            // kind T.
            thermal[index] = value(" od:") + " " + value(" id:") + " " + value(" g:") + " " + value(" sa:") + " " +
                             value(" n:");
        }
    }
    std::FILE* f = std::fopen((std::string(KORVEL_SOURCE_DIR) + "examples/demo.pcb").c_str(), "r");
    ASSERT_NE(f, nullptr);
    // Empties the job first, so that the board is not read on top of the fixture's design.
    app_job_reset(state);
    ASSERT_EQ(dsn_read(state, 0, f), 1);
    std::fclose(f);
    NetRec* gnd = net_find(state, "GND");
    ASSERT_NE(gnd, nullptr);
    // the board's own layers: the editing tools make the NetCheck layer
    chk_set_mark_layer_service(nullptr);
    std::ostringstream shapes;
    // One number for each member of the net, shared by its shapes on all layers. That is how a via
    // or a pin joins copper on different layers: the oracle links shapes within a layer, and the
    // shared number does the rest.
    int id = 0;
    // Keeps the type of a flash the oracle cannot draw, and is asserted once after all members are
    // written.
    int unknown = 0;
    auto flash = [&](int obj, LayerRec* layer, int index, std::int32_t x, std::int32_t y) {
        Aperture* a = index >= 0 && apt_table_valid_index(state->apertures, index)
                          ? apt_table_get(state->apertures, index)
                          : nullptr;
        // A padstack need not have copper on every layer. Without a valid aperture nothing is
        // written, so the callers can try all layers.
        if (!a)
            return;
        // Half sizes about the centre. An oblong becomes a round-ended line: at 60 by 20 the
        // halves are 30 and 10, so the line runs from -20 to 20 with radius 10 and reaches 30 each
        // way.
        const double hx = apt_size_x(a) / 2.0, hy = apt_size_y(a) / 2.0;
        if (apt_type(a) == kAptRound)
            shapes << obj << ' ' << layer->number << " C " << x << ' ' << y << ' ' << hx << '\n';
        else if (apt_type(a) == kAptSquare)
            shapes << obj << ' ' << layer->number << " B " << x - hx << ' ' << y - hx << ' ' << x + hx << ' '
                   << y + hx << '\n';
        else if (apt_type(a) == kAptRectangle)
            shapes << obj << ' ' << layer->number << " B " << x - hx << ' ' << y - hy << ' ' << x + hx << ' '
                   << y + hy << '\n';
        else if (apt_type(a) == kAptOblong && hx >= hy)
            shapes << obj << ' ' << layer->number << " L " << hy << ' ' << x - (hx - hy) << ' ' << y << ' '
                   << x + (hx - hy) << ' ' << y << '\n';
        else if (apt_type(a) == kAptOblong)
            shapes << obj << ' ' << layer->number << " L " << hx << ' ' << x << ' ' << y - (hy - hx) << ' ' << x
                   << ' ' << y + (hy - hx) << '\n';
        else if (apt_type(a) == kAptThermalRound && thermal.count(index))
            shapes << obj << ' ' << layer->number << " T " << x << ' ' << y << ' ' << thermal[index] << '\n';
        else
            unknown = apt_type(a);
    };
    // A pad lies on one layer, so it gives one shape and its number advances at once. The vias and
    // pins below keep theirs over the loop on layers.
    for (auto* p = static_cast<PadNode*>(net_pads(gnd)->first); p; p = p->next)
        flash(id++, p->layer, p->dcode, p->x, p->y);
    for (auto* v = static_cast<Via*>(net_vias(gnd)->first); v; v = v->next, ++id)
        for (LayerRec* l = lyr_first(state->current_list); l; l = lyr_next(l))
            flash(id, l, pst_dcode_of_layer(v->padstack, l), v->x, v->y);
    for (auto* r = static_cast<PinRefNode*>(net_pin_ref_first(gnd)); r; r = r->next, ++id) {
        // A pin's location is relative to its component, so it is converted to its place on the
        // board before use.
        const DbPoint at = cmp_place_point(r->component, pin_location(r->pin));
        for (LayerRec* l = lyr_first(state->current_list); l; l = lyr_next(l))
            flash(id, l, pin_dcode_on_layer_placed(state, r->component, r->pin, l), at.x, at.y);
    }
    for (auto* i = static_cast<Item*>(net_items(gnd)->first); i; i = i->next, ++id) {
        // The low six bits of the field hold the kind of item; the rest are masked off before
        // comparing.
        if ((i->kind & 0x3F) == kItemPoly) {
            // the ground plane: its outline and its voids
            shapes << id << ' ' << i->layer->number << " P";
            for (VertexNode* v = vtx_first(i->u.poly.vertices); v; v = vtx_next(v))
                shapes << ' ' << v->x << ' ' << v->y;
            // The list of voids may be null, for a plane without any. Each void follows the
            // outline after a "V", which the oracle uses to split the rings.
            for (auto* h = i->u.poly.voids ? static_cast<Item*>(i->u.poly.voids->first) : nullptr; h; h = h->next) {
                shapes << " V";
                for (VertexNode* v = vtx_first(h->u.poly.vertices); v; v = vtx_next(v))
                    shapes << ' ' << v->x << ' ' << v->y;
            }
            shapes << '\n';
            continue;
        }
        // Anything other than a polygon must be a line, since the code below reads the line's
        // vertices.
        ASSERT_EQ(i->kind & 0x3F, kItemLine);
        // A trace takes its thickness from its aperture if it has a valid one and from its own
        // width otherwise. The value is halved because the oracle wants a radius.
        Aperture* a = apt_table_valid_index(state->apertures, i->aperture) ? apt_table_get(state->apertures, i->aperture)
                                                                             : nullptr;
        shapes << id << ' ' << i->layer->number << " L " << (a ? apt_size_x(a) : i->width) / 2.0;
        for (VertexNode* v = vtx_first(i->u.line.vertices); v; v = vtx_next(v))
            shapes << ' ' << v->x << ' ' << v->y;
        shapes << '\n';
    }
    ASSERT_EQ(unknown, 0) << "a flash of a shape the oracle does not draw";
    // The temporary stream closes at the end of the statement, so the file is complete before
    // Python opens it.
    std::ofstream(dir.file("shapes.txt")) << shapes.str();
    std::ofstream(dir.file("oracle.py")) << kNkOracleScript;
    // Error output is captured along with the answer, so a failing script shows its message in the
    // comparison at the end.
    const std::string groups = apt_test::capture(std::string(KORVEL_PYTHON) + " '" + dir.file("oracle.py") + "' '" +
                                                 dir.file("shapes.txt") + "' 2>&1");
    // The opens are logged to an unnamed temporary file, which disappears when it is closed.
    std::FILE* log = std::tmpfile();
    chk_log_set(log);
    DrawAttr marks = chk_mark_attr_init();
    EXPECT_EQ(chk_net_opens(state, gnd, 0, &marks), 0);
    // Takes the log away from the check before the file is closed below, so no pointer to a closed
    // stream is left behind.
    chk_log_set(nullptr);
    // Moving back to the start is also what C requires between writing and reading on one stream.
    std::rewind(log);
    int opens = 0;
    // Each open takes one line, so counting line ends counts opens. The variable is an int so that
    // EOF differs from every character.
    for (int c; (c = std::fgetc(log)) != EOF;)
        opens += c == '\n';
    std::fclose(log);
    // Joining n groups takes n - 1 connections, one logged open for each. Three lines therefore
    // mean four groups, and an empty log means one.
    EXPECT_EQ(std::to_string(opens + 1) + "\n", groups);
}

}  // namespace
