// Tango PRO / ACCEL EDA import tests: a started design with a fresh import
// context, and a reader over a text standing inside the text's first object
// (the reader is the context's; the file goes with it).
#pragma once

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "cadx/accel_internal.h"
#include "cadx/tango_import.h"
#include "design_fixture.h"

namespace tango_test {

class ReaderTest : public design_test::StartedDesign {
protected:
    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        tango_context_reset(state);
    }
    void TearDown() override
    {
        done();
        tango_free_context();
        design_test::StartedDesign::TearDown();
    }
    AccelReader* inside(const std::string& text)
    {
        done();
        file = std::tmpfile();
        std::fwrite(text.data(), 1, text.size(), file);
        std::rewind(file);
        g_tango.reader = accel_reader_new(state, file);
        int object = 0;
        EXPECT_EQ(accel_next_object(g_tango.reader, &object), kAccelOk);
        return g_tango.reader;
    }
    void done()
    {
        if (!file)
            return;
        accel_reader_free(g_tango.reader);
        g_tango.reader = nullptr;
        std::fclose(file);
        file = nullptr;
    }
    std::FILE* file = nullptr;
};

}  // namespace tango_test
