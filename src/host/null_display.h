// host/null_display.h — the screen of a run without one.
//
// Shows nothing and takes no input: pump() always goes on, present() draws nothing, and
// screenshot() fails with "no display to take a screenshot from". Its backend is the null
// backend (null_backend.h), so pictures keep their sizes and sounds their durations.
#pragma once

#include "host/display.h"
#include "host/null_backend.h"

namespace host {

class NullDisplay : public Display {
public:
    bool pump(Host&) override { return true; }
    void present(const Host&) override {}
    bool screenshot(const Host& host, const std::string& png_path, std::string* error) override;
    double now() const override;
    Backend backend() override { return backend_.backend(); }

private:
    NullBackend backend_;
};

}  // namespace host
