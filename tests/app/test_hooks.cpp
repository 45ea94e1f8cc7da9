// test_hooks.cpp -- start-up gives every lower layer its way up, in the one record
#include "app/hl_event.h"
#include "core/hl_hooks.h"
#include "ui/hl_alert_window.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <iterator>

namespace {

// A hook left null is silent: no sound, no data output, alerts on stderr,
// menu commands dropped. Every field but the layout probe must be filled, so
// a field added to the record and forgotten here fails at once.
TEST(Hooks, StartUpFillsEveryHookButTheLayoutProbe)
{
    const upward_hooks kept = hooks;
    hooks = {};
    MACIBM_install_hooks();
    const upward_hooks got = hooks;
    hooks = kept;

    EXPECT_EQ(got.string_drawn, nullptr) << "the layout probe belongs to the layout check";
    EXPECT_EQ(got.alert_display, &MACIBM_alert_window);
    EXPECT_EQ(got.alert_fatal, &MACIBM_alert_fatal_end);

    static_assert(sizeof(upward_hooks) % sizeof(void (*)()) == 0, "the record holds function pointers only");
    void (*fields[sizeof(upward_hooks) / sizeof(void (*)())])();
    std::memcpy(fields, &got, sizeof got);
    const size_t probe = offsetof(upward_hooks, string_drawn) / sizeof(void (*)());
    for (size_t i = 0; i < std::size(fields); i++) {
        if (i == probe) continue;
        EXPECT_NE(fields[i], nullptr) << "hook " << i << " of the record is left null";
    }
}

} // namespace
