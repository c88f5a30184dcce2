// A state whose aperture table is emptied before and after each test, with
// a rule file and an aperture list of the given names in a private folder,
// for the rule-file conversion tests.
#pragma once

#include <string>

#include "aperture/aperture.h"
#include "frame/frame.h"
#include "frame_ui_fixture.h"
#include "photoplot/photoplot.h"

namespace ncout_arl_test {

class ArlState : public frame_ui::Fixture {
protected:
    ArlState(const char* rule_name, const char* list_name) : rule_name_(rule_name), list_name_(list_name) {}
    void SetUp() override
    {
        frame_ui::Fixture::SetUp();
        ASSERT_NE(state->apertures, nullptr);
        apt_table_clear_all(state->apertures);
        state->settings->unit_system = 0;
        pref_set_editor(state, "true");
        rule = work.file(rule_name_);
        list = work.file(list_name_);
    }
    void TearDown() override
    {
        apt_table_clear_all(state->apertures);
        frame_ui::Fixture::TearDown();
    }
    bool defined(int dcode) { return !apt_table_entry_undefined(state->apertures, apt_index_of_dcode(dcode)); }
    // The text of an error file in the work folder, empty when none was written.
    std::string errors_of(const char* name)
    {
        return frame_test::exists(work.file(name)) ? frame_test::read_file(work.file(name)) : "";
    }

    frame_test::TempDir work;
    std::string rule, list;

private:
    const char* rule_name_;
    const char* list_name_;
};

}  // namespace ncout_arl_test
