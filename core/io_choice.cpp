// io_choice.cpp -- one-line setting files: read with a fallback, written whole
#include "core/io_choice.h"

#include "core/hl_alert.h"
#include "core/io_utils.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace {

std::string system_path(const char* path)
{
    // Copied into a fixed buffer so set_dir_chars can rewrite it in place; a null path counts as
    // empty, and a longer one is cut to IO_PATH_LEN - 1 characters.
    char p[IO_PATH_LEN];
    std::snprintf(p, sizeof p, "%s", path ? path : "");
    set_dir_chars(p);
    return p;
}

bool same_word(const std::string& a, const char* b)
{
    // Lengths are compared first, then each byte in lower case, so "Hard" matches "hard"; the
    // unsigned char casts keep tolower defined for bytes above 127.
    if (a.size() != std::strlen(b)) return false;
    for (size_t i = 0; i < a.size(); i++)
        if (std::tolower((unsigned char)a[i]) != std::tolower((unsigned char)b[i])) return false;
    return true;
}

void log_line(const std::string& line)
{
    // With no open log the message is dropped; each line is flushed at once so it reaches the log
    // even if the process stops soon after.
    if (!xer.is_open()) return;
    xer << line << "\n";
    xer.flush();
}

} // namespace

int PRF_read_choice(const char* path, const char* key, const char* const* names, int n, int fallback)
{
    const std::string file = system_path(path);
    std::ifstream in(file, std::ios::binary);
    if (!in) return fallback;
    // A line longer than this is no line of ours.
    constexpr size_t LONGEST = 200;
    std::string line;
    while (std::getline(in, line)) {
        if (line.size() > LONGEST) break;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t k = line.find(' ');
        // Only a line whose first word is exactly key counts, and the first such line decides: a
        // later duplicate is never read, and a value that matches no name ends the search.
        if (k == std::string::npos || line.compare(0, k, key) != 0) continue;
        const size_t v = line.find_first_not_of(" \t", k);
        std::string value = v == std::string::npos ? std::string() : line.substr(v);
        while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.pop_back();
        for (int i = 0; i < n; i++)
            if (same_word(value, names[i])) return i;
        break;
    }
    log_line("Setting file " + file + " is damaged (no usable \"" + key + "\" line); using " + names[fallback]);
    return fallback;
}

bool PRF_write_choices(const char* path, const char* const* keys, const char* const* values, int n)
{
    const std::string file = system_path(path);
    const std::string tmp = file + ".tmp";
    bool ok;
    {
        // The stream closes at the end of this block, before the rename, so the renamed file holds
        // every line; any failure leaves the old file in place and deletes the temporary one.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        for (int i = 0; i < n; i++) out << keys[i] << " " << values[i] << "\n";
        out.flush();
        ok = out.good();
    }
    if (ok) ok = std::rename(tmp.c_str(), file.c_str()) == 0;
    if (!ok) {
        std::remove(tmp.c_str());
        log_line("Setting file " + file + " could not be written");
    }
    return ok;
}

bool PRF_write_choice(const char* path, const char* key, const char* value)
{
    return PRF_write_choices(path, &key, &value, 1);
}
