// A file manager and a fresh temporary directory for each file test.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "sfmanagr.h"

// Gives every test that uses it a fresh directory under /tmp and a manager of its own; TearDown
// deletes the manager before the directory goes. Slurp and Spit use plain standard streams, so
// files are prepared and checked without the classes under test.
class SfmTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/korvel_sfm_XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir = tmpl;
        manager = new SFM;
    }
    void TearDown() override
    {
        delete manager;
        std::string cmd = "rm -rf '" + dir + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
    }
    std::string Path(const std::string& name) const { return dir + "/" + name; }
    static std::string Slurp(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static void Spit(const std::string& path, const std::string& data)
    {
        // The temporary stream ends with this statement, so the data is flushed and the file
        // closed before a test opens it.
        std::ofstream(path, std::ios::binary) << data;
    }

    std::string dir;
    SFM* manager = nullptr;
};

// Records every file-manager event and answers with a fixed code.
struct EventLog : SCC_EventNode<SFM_EventData> {
    std::vector<int> codes;
    std::vector<std::string> texts;
    int answer = 0;
    int OnNotification(int code, SFM_EventData* data) override
    {
        codes.push_back(code);
        texts.push_back(std::string(data->GetText()));
        // With answer 0 the result stays as it came, so such a log only watches.
        if (answer) data->SetResult(static_cast<SFM::EventCode>(answer));
        return 0;
    }
};
