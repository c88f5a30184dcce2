// The exported ODB++ job tree file by file: the sample board's and a
// generated board's (round pads and traces on Top, most without a net, a few
// in nets, components whose pins have none) against the checksums of the
// files as the export has always written them.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "design/design.h"
#include "frame/file_cmds.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "odb/odb.h"
#include "design_fixture.h"
#include "frame_test_util.h"

namespace {

constexpr std::int32_t kOdbTreeMil = 12700;

// the dates the export writes (the data file's first comment line, the
// job's creation and save dates) masked
std::string odb_tree_masked(const std::string& text)
{
    std::string out;
    std::size_t at = 0;
    bool first = true;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        end = end == std::string::npos ? text.size() : end + 1;
        std::string line = text.substr(at, end - at);
        if (first && line.rfind("# ", 0) == 0)
            line = "# DATE\n";
        else if (line.find("_DATE=") != std::string::npos || line.find("_DATE =") != std::string::npos)
            line = line.substr(0, line.find('=')) + "=DATE\n";
        out += line;
        first = false;
        at = end;
    }
    return out;
}

std::string odb_tree_hash(const std::string& text)
{
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    char buf[32];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return buf;
}

// every file under root by its path from root: its masked text's checksum
void odb_tree_walk(const std::string& root, const std::string& rel, std::map<std::string, std::string>* out)
{
    DIR* dir = opendir((root + rel).c_str());
    if (!dir)
        return;
    while (dirent* e = readdir(dir)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..")
            continue;
        const std::string path = rel.empty() ? name : rel + "/" + name;
        struct stat st {};
        if (stat((root + path).c_str(), &st) != 0)
            continue;
        if (S_ISDIR(st.st_mode))
            odb_tree_walk(root, path, out);
        else
            (*out)[path] = odb_tree_hash(odb_tree_masked(frame_test::read_file(root + path)));
    }
    closedir(dir);
}

std::string odb_tree_listing(const std::map<std::string, std::string>& files)
{
    std::string s;
    for (const auto& [path, hash] : files)
        s += "        {\"" + path + "\", \"" + hash + "\"},\n";
    return s;
}

class OdbExportTree : public design_test::StartedDesign {
protected:
    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        for (const char* name : {"SysAttr.att", "standard.odb"})
            frame_test::write_file(
                std::string(path_program_dir()) + "/" + name,
                frame_test::read_file(std::string(KORVEL_SOURCE_DIR) + "boardshop/res/" + name));
    }
    // the job tree exported into the temporary folder, file by file
    std::map<std::string, std::string> exported(const char* job)
    {
        std::string root = dir.path();
        while (root.size() > 1 && root.back() == '/')
            root.pop_back();
        const std::string tree = root + "/" + job;
        EXPECT_EQ(1, mc_export_odb_initinfo(state, tree.c_str()));
        std::map<std::string, std::string> files;
        odb_tree_walk(tree + "/", "", &files);
        if (std::getenv("KORVEL_ODB_TREE_PRINT"))
            std::printf("%s:\n%s", job, odb_tree_listing(files).c_str());
        return files;
    }
    // The benchmark's scene, smaller: two 20-mil pads to an 8-mil trace at
    // 45 mil pitch per square root of the count; every seventh object in one
    // of three nets, a component of four pins without nets every 50.
    void generated_board(int count)
    {
        LayerRec* top = lyr_find(state->current_list, 0);
        ASSERT_NE(nullptr, top);
        top->type = 0;
        const int round = apt_table_find_or_add_shape(state->apertures, 1, 20 * kOdbTreeMil, 20 * kOdbTreeMil, 0,
                                                      nullptr, nullptr);
        ASSERT_GE(round, 0);
        NetRec* nets[3];
        for (int i = 0; i < 3; ++i) {
            char name[8];
            std::snprintf(name, sizeof name, "N%d", i);
            nets[i] = net_create(state, net_list(state), name);
        }
        FootprintDef* fp = lib_fp_create(dsn_footprint_list(state, 0), "QUAD");
        for (int p = 0; p < 4; ++p) {
            char name[4];
            std::snprintf(name, sizeof name, "%d", p + 1);
            pin_create(state, lib_fp_pins(fp), nullptr, p * 50 * kOdbTreeMil, 0, 1, round, 0, name);
        }
        std::uint32_t seed = 2024;
        auto rnd = [&seed](std::uint32_t m) {
            seed = seed * 1664525u + 1013904223u;
            return std::int32_t((seed >> 4) % m);
        };
        const auto side = std::uint32_t(45 * kOdbTreeMil * 40);
        for (int i = 0; i < count; ++i) {
            const std::int32_t x = rnd(side), y = rnd(side);
            NetRec* net = i % 7 == 0 ? nets[i % 3] : nullptr;
            if (i % 3 != 2) {
                pad_create(state, dsn_pad_list(state), x, y, top, round, net, 1);
            } else {
                DrawAttr attr{top, -1, 0x80, 8 * kOdbTreeMil};
                ListHead* v = vtx_list_new();
                vtx_append(v, x, y, 0);
                vtx_append(v, x + rnd(60 * kOdbTreeMil) - 30 * kOdbTreeMil, y + rnd(60 * kOdbTreeMil) + 1, 0);
                itm_add_line(state, dsn_item_list(state), v, &attr, net, 1);
            }
            if (i % 50 == 0) {
                Component* c = cmp_create(state, dsn_component_list(state), fp, x, y, (i / 50) % 4 * 90,
                                          (i / 50) % 3 == 0 ? 1 : 0, lib_fp_pins(fp), lib_fp_graphics(fp));
                char refdes[16];
                std::snprintf(refdes, sizeof refdes, "U%d", i / 50 + 1);
                cmp_set_refdes(c, refdes);
                cmp_set_device_name(c, "QUAD");
            }
        }
    }
    frame_test::TempDir dir;
};

}  // namespace

TEST_F(OdbExportTree, SampleBoardTreeAsAlwaysWritten)
{
    ASSERT_EQ(1, file_open_design(state, (std::string(KORVEL_SOURCE_DIR) + "examples/demo.pcb").c_str()));
    const std::map<std::string, std::string> expected = {
        {"fonts/standard", "c6cb9c9b83c02ed5"},
        {"matrix/matrix", "affec51c31b33615"},
        {"steps/pcbdata/eda/data", "ce61de89272cf874"},
        {"steps/pcbdata/layers/border/features", "457f85ccbd6724bb"},
        {"steps/pcbdata/layers/bottom/features", "142b33358c4a0e5d"},
        {"steps/pcbdata/layers/comp_+_bot/components", "44bd31d473cd01cb"},
        {"steps/pcbdata/layers/comp_+_top/components", "245cc42825a689c1"},
        {"steps/pcbdata/layers/drilldrawing/features", "8dfffdba64904d1d"},
        {"steps/pcbdata/layers/maskbottom/features", "5221ad9869949caf"},
        {"steps/pcbdata/layers/masktop/features", "db0a9df3ef3f965b"},
        {"steps/pcbdata/layers/ncdrill/features", "f5f3fa2b495f4fa0"},
        {"steps/pcbdata/layers/ncdrill/tools", "5cfc0207344a1853"},
        {"steps/pcbdata/layers/ncrout_drill/features", "731e370c2cbd043f"},
        {"steps/pcbdata/layers/ncrout_drill/tools", "53f34df7c2d8cd34"},
        {"steps/pcbdata/layers/ncrout_mill/features", "754c1b092da5278f"},
        {"steps/pcbdata/layers/ncrout_mill/tools", "53f34df7c2d8cd34"},
        {"steps/pcbdata/layers/silktop/features", "60bf240f5e2b9067"},
        {"steps/pcbdata/layers/top/features", "1138ce46cd9fa9c9"},
        {"steps/pcbdata/profile", "14650fb0739d0383"},
        {"steps/pcbdata/stephdr", "ac9aba075a471b96"},
        {"symbols/fiducial/features", "2247ea18e8547689"},
        {"wheels/demo/dcodes", "e7b4b29b7f4bf0e4"},
    };
    EXPECT_EQ(odb_tree_listing(expected), odb_tree_listing(exported("demo")));
}

TEST_F(OdbExportTree, GeneratedBoardTreeAsAlwaysWritten)
{
    generated_board(1500);
    const std::map<std::string, std::string> expected = {
        {"fonts/standard", "c6cb9c9b83c02ed5"},
        {"matrix/matrix", "37b43fe24ca5ea03"},
        {"steps/pcbdata/eda/data", "ac2be1ef29244164"},
        {"steps/pcbdata/layers/comp_+_bot/components", "0bcfad404823d04f"},
        {"steps/pcbdata/layers/comp_+_top/components", "648ecd5ff0e6d3bb"},
        {"steps/pcbdata/layers/layer_1/features", "ad7af70c731aedea"},
        {"steps/pcbdata/profile", "14650fb0739d0383"},
        {"steps/pcbdata/stephdr", "ac9aba075a471b96"},
        {"wheels/generated/dcodes", "9a3733160640c6b4"},
    };
    EXPECT_EQ(odb_tree_listing(expected), odb_tree_listing(exported("generated")));
}
