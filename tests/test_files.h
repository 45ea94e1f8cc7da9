// test_files.h -- reading a whole file back, for tests that check what the game wrote
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// The file's bytes as they are (binary, no line-end translation); empty
// when it cannot be read.
inline std::string file_text(const std::filesystem::path& p)
{
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}
