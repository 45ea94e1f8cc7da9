// Alerts are logged before they are shown; a fatal alert names its source.
#include "core/hl_alert.h"
#include "core/hl_mnw.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {
int shown = 0;
int shown_type = 0;
std::string shown_l1;
struct fatal_reached {};
void record_display(int, const char* l1, const char*, const char*, const char*, int type)
{
    shown++;
    shown_type = type;
    shown_l1 = l1;
}
void throw_fatal(const char*, const char*, int) { throw fatal_reached{}; }

std::string slurp(const char* path)
{
    std::ifstream f(path);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}
} // namespace

TEST(Alerts, FatalLogsModuleLineAndEmptyLinesThenEnds)
{
    MACIBM_open_logs();
    MACIBM_set_alert_display(record_display);
    MACIBM_set_alert_fatal(throw_fatal);
    mnw.top_win = 0;
    shown = 0;
    EXPECT_THROW(__MACIBM_alert(0, "", "", "", "", 17, "TRAJECTORY", 42), fatal_reached);
    EXPECT_EQ(shown, 1);
    MACIBM_close_logs();
    EXPECT_EQ(slurp("Error.out"), "file: TRAJECTORY, line: 42\n\n\n\n\n");
}

TEST(Alerts, DroppedWhileAnotherIsUpAndAboutReplacesLines)
{
    MACIBM_open_logs();
    MACIBM_set_alert_display(record_display);
    MACIBM_set_alert_fatal(throw_fatal);
    shown = 0;
    mnw.top_win = WIN_ALERT;
    __MACIBM_alert(0, "dropped", "", "", "", 16, "X", 1);
    EXPECT_EQ(shown, 0);
    mnw.top_win = 0;
    __MACIBM_alert(0, "ignored", "", "", "kept", 15, "X", 1);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(shown_l1, about_lines[0]);
    MACIBM_close_logs();
    const std::string log = slurp("Error.out");
    EXPECT_EQ(log.find("dropped"), std::string::npos);
    EXPECT_NE(log.find("kept"), std::string::npos);
    MACIBM_set_alert_display(nullptr);
    MACIBM_set_alert_fatal(nullptr);
}
