// Test helper: an assertion manager that keeps the messages of every failed
// check in order. With a manager installed, a failed check of the libraries
// throws its record (SSM::AssertData*); Run catches it and answers whether
// one was thrown.
#pragma once

#include <string>
#include <vector>

#include "ssm.h"

class ReportWatch {
public:
    ReportWatch()
    {
        report_.Append(manager_.GetReportEvent());
        report_.messages = &messages;
    }
    int Count(const std::string& message) const
    {
        int n = 0;
        for (const std::string& m : messages)
            n += m == message;
        return n;
    }
    template <class F>
    static bool Throws(F f)
    {
        try {
            f();
        } catch (SSM::AssertData*) {
            return true;
        }
        return false;
    }

    std::vector<std::string> messages;

private:
    struct Report : SCC_EventNode<int> {
        std::vector<std::string>* messages = nullptr;
        int OnNotification(int, int* p) override
        {
            messages->push_back(static_cast<const char*>(reinterpret_cast<SSM::AssertData*>(p)->message));
            return 0;
        }
    };

    SSM manager_;
    Report report_;
};
