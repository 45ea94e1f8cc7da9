// Alerts are logged before they are shown; a fatal alert names its source.
#include "core/hl_alert.h"
#include "core/hl_mnw.h"
#include "tests/test_files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace {
// Filled by record_display, which takes the place of the display hook, with the number of alerts
// that reached it and the type and first line of the last one; tests reset shown before use.
int shown = 0;
int shown_type = 0;
std::string shown_l1;
// Thrown by throw_fatal so a fatal alert leaves the test by exception instead of ending the
// process.
struct fatal_reached {};
void record_display(int, const char* l1, const char*, const char*, const char*, int type)
{
    shown++;
    shown_type = type;
    shown_l1 = l1;
}
void throw_fatal(const char*, const char*, int) { throw fatal_reached{}; }

} // namespace

// Type 17 with all four lines empty: the display hook is still called once, and Error.out holds
// the module-and-line header followed only by newlines, five in all.
TEST(Alerts, FatalLogsModuleLineAndEmptyLinesThenEnds)
{
    MACIBM_open_logs();
    hooks.alert_display = record_display;
    hooks.alert_fatal = throw_fatal;
    mnw.top_win = 0;
    shown = 0;
    // The hooks are set beforehand because throw_fatal is what lets the fatal alert reach
    // EXPECT_THROW.
    EXPECT_THROW(__MACIBM_alert(0, "", "", "", "", 17, "TRAJECTORY", 42), fatal_reached);
    EXPECT_EQ(shown, 1);
    // The logs are closed before Error.out is read so everything written to them is in the file.
    MACIBM_close_logs();
    EXPECT_EQ(file_text("Error.out"), "file: TRAJECTORY, line: 42\n\n\n\n\n");
}

TEST(Alerts, NotShownWhileAnotherIsUpButStillLoggedAndAboutReplacesLines)
{
    MACIBM_open_logs();
    hooks.alert_display = record_display;
    hooks.alert_fatal = throw_fatal;
    shown = 0;
    // With an alert already in front, the next alert does not reach the display hook.
    mnw.top_win = WIN_ALERT;
    __MACIBM_alert(0, "dropped", "", "", "", 16, "X", 1);
    EXPECT_EQ(shown, 0);
    mnw.top_win = 0;
    // Type 15 shows about_lines[0] as its first line in place of the given "ignored", while the
    // log still keeps the fourth line "kept".
    __MACIBM_alert(0, "ignored", "", "", "kept", 15, "X", 1);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(shown_l1, about_lines[0]);
    MACIBM_close_logs();
    const std::string log = file_text("Error.out");
    // The second alert cannot be shown over the first, but the log keeps it.
    EXPECT_NE(log.find("dropped"), std::string::npos);
    EXPECT_NE(log.find("kept"), std::string::npos);
    // Cleared so later tests do not call these test functions.
    hooks.alert_display = nullptr;
    hooks.alert_fatal = nullptr;
}

// A start folder that takes no files (here one that no longer exists, which
// stops root as well) sends the logs to the per-user state folder.
TEST(Alerts, LogsFallBackToTheStateFolderAndSaySo)
{
    // The pid makes the folder unique to this run, and it is removed first so no earlier files
    // remain.
    const std::string home = (std::filesystem::temp_directory_path() / ("orbrix_state_" + std::to_string(::getpid()))).string();
    std::filesystem::remove_all(home);
    const std::string gone = home + "_cwd";
    std::filesystem::create_directories(gone);
    const auto before = std::filesystem::current_path();
    // Entering the folder and then deleting it leaves a current directory that no longer exists,
    // so no log can be created there.
    std::filesystem::current_path(gone);
    std::filesystem::remove(gone);
    const char* old_xdg = std::getenv("XDG_STATE_HOME");
    const std::string saved_xdg = old_xdg ? old_xdg : "";
    ::setenv("XDG_STATE_HOME", (home + "/state").c_str(), 1);

    // stderr is captured to check that the message names the fallback folder.
    testing::internal::CaptureStderr();
    MACIBM_open_logs();
    const std::string said = testing::internal::GetCapturedStderr();
    xer << "hello\n";
    MACIBM_close_logs();
    // The working directory and XDG_STATE_HOME are restored before the checks, so a failing check
    // leaves the environment as it was.
    std::filesystem::current_path(before);
    if (old_xdg) ::setenv("XDG_STATE_HOME", saved_xdg.c_str(), 1);
    else ::unsetenv("XDG_STATE_HOME");

    const std::string folder = home + "/state/orbrix/";
    EXPECT_EQ(file_text((folder + "Error.out").c_str()), "hello\n");
    EXPECT_TRUE(std::filesystem::exists(folder + "Data.out"));
    EXPECT_NE(said.find(folder), std::string::npos) << said;

    // Without XDG_STATE_HOME the folder is under HOME.
    const char* old_home = std::getenv("HOME");
    const std::string saved_home = old_home ? old_home : "";
    ::unsetenv("XDG_STATE_HOME");
    ::setenv("HOME", "/home/pilot", 1);
    EXPECT_EQ(MACIBM_state_folder(), "/home/pilot/.local/state/orbrix/");
    ::setenv("XDG_STATE_HOME", "relative/state", 1);   // only an absolute one counts
    EXPECT_EQ(MACIBM_state_folder(), "/home/pilot/.local/state/orbrix/");
    // HOME and XDG_STATE_HOME are put back, and XDG_STATE_HOME is unset again if it was unset
    // before.
    if (old_home) ::setenv("HOME", saved_home.c_str(), 1);
    if (old_xdg) ::setenv("XDG_STATE_HOME", saved_xdg.c_str(), 1);
    else ::unsetenv("XDG_STATE_HOME");
    std::filesystem::remove_all(home);
}
