// CADIF import through the converter beside the program: a stand-in
// converter (a shell script the test writes) records its arguments and
// writes a design file, nothing, or an empty file at its -w path.
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "checks/checks.h"
#include "design/design.h"
#include "design_fixture.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "frame_test_util.h"
#include "pads/pads.h"
#include "plat/testdriver.h"

namespace {

// Runs cadif_import against a fake converter placed in a temporary directory, which SetUp makes
// the program directory. A test first writes the files the script will need, then calls
// converter() to install the script and choose its behaviour, and then imports. The script leaves
// its argument list in the same directory, where arguments() reads it back. TearDown restores the
// real program directory, so later tests do not look in the temporary one.
class CadifImport : public design_test::StartedDesign {
protected:
    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        program_dir = path_program_dir();
        // the converter is looked for beside the program
        path_init_program(dir.file("boardshop").c_str());
    }
    void TearDown() override
    {
        path_init_program((program_dir + "boardshop").c_str());
        design_test::StartedDesign::TearDown();
    }
    // Installs the script and its mode; calling it again replaces both. A mode the script has no
    // branch for, such as "none", writes no output yet still exits with 0.
    void converter(const std::string& mode)
    {
        const std::string script = dir.file("korvelif");
        std::FILE* f = std::fopen(script.c_str(), "w");
        // The script finds its files through its own path, so the working directory does not
        // matter. It empties args.txt on each run, and "$4" is the path that follows -w. The
        // "fail" branch writes a full output before exiting with 3, so only the exit status tells
        // it from "design".
        std::fputs("#!/bin/sh\n"
                   "d=$(dirname \"$0\")\n"
                   ": > \"$d/args.txt\"\n"
                   "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$d/args.txt\"; done\n"
                   "case \"$(cat \"$d/mode\")\" in\n"
                   "  design) cp \"$d/design.pcb\" \"$4\" ;;\n"
                   "  empty) : > \"$4\" ;;\n"
                   "  fail) cp \"$d/design.pcb\" \"$4\"; exit 3 ;;\n"
                   "esac\n",
                   f);
        std::fclose(f);
        // fopen creates the file without execute permission, and the script could not be started
        // without it.
        chmod(script.c_str(), 0755);
        f = std::fopen(dir.file("mode").c_str(), "w");
        std::fputs(mode.c_str(), f);
        std::fclose(f);
    }
    std::vector<std::string> arguments()
    {
        std::vector<std::string> out;
        std::string text = frame_test::read_file(dir.file("args.txt"));
        // Each newline closes one argument, so "-r\n-w\n" gives two entries; the script ends every
        // argument with one.
        for (std::size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
            out.push_back(text.substr(at, end - at));
        return out;
    }
    frame_test::TempDir dir;
    std::string program_dir;
};

TEST_F(CadifImport, ConverterOutputOpensAsAnUnnamedModifiedDesign)
{
    // the design the converter hands back: a layer of a known name
    LayerRec* first = lyr_find(state->current_list, 0);
    ASSERT_NE(first, nullptr);
    str_copy_n(first->name, "FROM_CADIF", sizeof first->name);
    std::FILE* f = std::fopen(dir.file("design.pcb").c_str(), "w");
    dsn_write(state, f, "design.pcb");
    std::fclose(f);
    // Clears the renamed layer from memory, so finding FROM_CADIF later proves that it came from
    // the converted file.
    app_job_reset(state);
    // A name is set beforehand so that the empty name expected after the import shows it was
    // cleared.
    str_copy_n(state->file_names[state->current_editor], "old.pcb", kPathSize);
    ASSERT_EQ(lyr_find_by_name(state->current_list, "FROM_CADIF"), nullptr);

    converter("design");
    // An unquoted "&" or blank in a shell command would end the command or split the path.
    const std::string cadif = dir.file("a&b c.cdf");
    // an old output is removed first
    f = std::fopen(dir.file("korvelif.pcb").c_str(), "w");
    std::fputs("stale", f);
    std::fclose(f);
    cadif_import(state, cadif.c_str());
    EXPECT_EQ(arguments(),
              (std::vector<std::string>{"-r", cadif, "-w", dir.file("korvelif.pcb"), "-zem", "pcb"}));
    EXPECT_NE(lyr_find_by_name(state->current_list, "FROM_CADIF"), nullptr);
    EXPECT_STREQ(state->file_names[state->current_editor], "");
    EXPECT_TRUE(app_is_modified(state, state->current_editor));
    EXPECT_FALSE(path_exists(dir.file("korvelif.pcb").c_str()));
    // the blank and the "&" reached the converter inside one argument
    EXPECT_FALSE(path_exists(dir.file("b").c_str()));
    EXPECT_TRUE(plat::unused_expectations().empty());
}

TEST_F(CadifImport, FailingOrEmptyConversionsLeaveTheDesign)
{
    // This net exists only in the open design, so finding it after an import shows the design was
    // not replaced.
    net_find_or_create(state, "KEPT");
    std::FILE* f = std::fopen(dir.file("design.pcb").c_str(), "w");
    std::fputs("*unused*\n", f);
    std::fclose(f);
    const std::string cadif = dir.file("board.cdf");
    const std::string reinstall = "Error in " + dir.file("korvelif") + " please re-install";
    struct Case {
        const char* mode;
        std::string box;
    };
    const Case cases[] = {
        {"none", reinstall},
        {"fail", reinstall},
        {"empty", "Error reading " + cadif +
                      "\nThis CADIF file does not contain all necessary data.\n"
                      "Re-export it from the CADIF source system with the korvel.ifd control file."},
    };
    // each box is an error box, which fails a batch run
    ASSERT_EQ(plat::exit_status(), 0);
    for (const Case& c : cases) {
        converter(c.mode);
        // The expected box must be registered before the import that raises it; the empty list
        // afterwards shows that it appeared.
        plat::expect_box(c.box, plat::IDOK);
        EXPECT_EQ(cadif_import(state, cadif.c_str()), 0) << c.mode;
        EXPECT_TRUE(plat::unused_expectations().empty()) << c.mode;
        EXPECT_NE(net_find(state, "KEPT"), nullptr) << c.mode;
        EXPECT_EQ(plat::exit_status(), 1) << c.mode;
    }
    // without a converter at all
    std::remove(dir.file("korvelif").c_str());
    plat::expect_box(reinstall, plat::IDOK);
    cadif_import(state, cadif.c_str());
    EXPECT_TRUE(plat::unused_expectations().empty());
    EXPECT_NE(net_find(state, "KEPT"), nullptr);
}

}  // namespace
