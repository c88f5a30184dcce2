// A headless job with an NcWriter on a file of its own (inch, 2 integer and
// 4 decimal digits, leading zeros suppressed, absolute, board only), a tool
// table, a path list and a used-tool list for the NC writers' tests.
#pragma once

#include <cstdio>
#include <string>

#include "frame_ui_fixture.h"
#include "model/model.h"
#include "nc/nc.h"
#include "nc/nc_records.h"
#include "nc/nc_writer.h"

namespace nc_writer_test {

class Fixture : public frame_ui::Fixture {
protected:
    void SetUp() override
    {
        frame_ui::Fixture::SetUp();
        path_ = home.file("out.nc");
        file_ = std::fopen(path_.c_str(), "wb");
        ASSERT_NE(file_, nullptr);
        w = NcWriter{};
        w.state = state;
        w.stream = file_;
        w.board_only = 1;
        w.coord_mode = 1;
        w.end_of_line = 10;
        w.arc_form = 2;
        w.tool_type = 3;
        w.exc_version = 1;
        format(0, 0, 2, 4);
        table = nc_tbl_add(state, &tables, 1, 1, "T");
        ASSERT_NE(table, nullptr);
        nc_list_unlink(&tables, table);
        undo_set_recording(0);
    }
    void TearDown() override
    {
        nc_used_tools_free(&used);
        nc_path_list_release(state, nullptr, &paths);
        nc_tbl_free(&table);
        if (file_)
            std::fclose(file_);
        frame_ui::Fixture::TearDown();
    }
    void format(int metric, int zero, int integer, int decimal)
    {
        w.metric = metric;
        w.zero_suppression = zero;
        w.integer_digits = integer;
        w.decimal_digits = decimal;
        w.decimal_resolution = metric ? 1000 : 10000;
        nc_out_scale_init(&w.scale, metric, decimal);
    }
    // a tool of the table, listed as used in the order of its reference
    NcTool* tool(int ref, int number, int type, std::int32_t size)
    {
        NcTool* t = nc_tool_find_or_add_ref(table, ref);
        nc_tool_set_number(t, number);
        nc_tool_set_type(t, type);
        nc_tool_set_size(t, size);
        nc_tool_set_feed_rate(t, kNcDefaultFeed);
        nc_used_tools_add(&used, ref, number, ref);
        return t;
    }
    NcPath* add(int kind, int ref, int panel = 0)
    {
        NcPath* p = nc_path_new(state, kind, ref, 0, 0, 0, 0, panel);
        nc_path_append(state, &paths, p);
        return p;
    }
    // what was written so far
    std::string written()
    {
        std::fflush(file_);
        return frame_test::read_file(path_);
    }
    // the file emptied
    void restart()
    {
        std::fclose(file_);
        file_ = std::fopen(path_.c_str(), "wb");
        w.stream = file_;
    }
    NcWriter w{};
    NcToolTable* table = nullptr;
    ListHead tables{nullptr, nullptr, 0};
    ListHead paths{nullptr, nullptr, 0};
    NcUsedTools used{nullptr, nullptr, 0};
    std::string path_;
    std::FILE* file_ = nullptr;
};

}  // namespace nc_writer_test
