// The difficulty's own file beside the preferences: kept across starts, and a
// missing or damaged one means Cadet, said in the log when damaged.
#include "files_fixture.h"

#include "core/io_choice.h"
#include "sim/rules.h"

#include <iterator>

namespace {

class Choice : public FilesTest {
protected:
    void TearDown() override
    {
        RULES_choose_level(LEVEL_ACE);
        FilesTest::TearDown();
    }
    // Loads the file as start-up does; what the log said meanwhile.
    std::string load(const std::string& file)
    {
        const std::string log_path = path("Error.out");
        xer.open(log_path, std::ios::out | std::ios::trunc);
        RULES_load_choice(file.c_str());
        xer.close();
        std::ifstream in(log_path);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
};

TEST_F(Choice, TheChoiceIsKeptForTheNextStart)
{
    const std::string file = path("Orbrix Difficulty.txt");
    for (int level : {LEVEL_PILOT, LEVEL_ACE, LEVEL_CADET}) {
        RULES_choose_level(level);
        ASSERT_TRUE(RULES_save_choice(file.c_str()));
        RULES_choose_level(level == LEVEL_ACE ? LEVEL_PILOT : LEVEL_ACE);
        EXPECT_EQ(load(file), "");
        EXPECT_EQ(RULES_level_chosen(), level);
    }
    // A file a person can read and edit.
    const auto bytes = slurp(file);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "difficulty Cadet\n");
    spit(file, "difficulty   pilot  \r\n");
    EXPECT_EQ(load(file), "");
    EXPECT_EQ(RULES_level_chosen(), LEVEL_PILOT);
}

TEST_F(Choice, AMissingFileIsAFreshInstallAndADamagedOneIsReported)
{
    RULES_choose_level(LEVEL_ACE);
    EXPECT_EQ(load(path("nowhere.txt")), "");
    EXPECT_EQ(RULES_level_chosen(), LEVEL_CADET);

    const std::string file = path("Orbrix Difficulty.txt");
    const char* damaged[] = {"difficulty Admiral\n", "", "\x01\x02\xff\xfe garbage", "difficultyAce\n", "difficulty   \n",
                             "level Ace\n"};
    for (const char* d : damaged) {
        spit(file, d);
        RULES_choose_level(LEVEL_ACE);
        const std::string log = load(file);
        EXPECT_EQ(RULES_level_chosen(), LEVEL_CADET) << d;
        EXPECT_NE(log.find("Orbrix Difficulty.txt is damaged"), std::string::npos) << d << ": " << log;
    }
    // A line too long to be ours is no way past the check either.
    spit(file, "difficulty " + std::string(5000, 'A') + "\n");
    EXPECT_NE(load(file).find("damaged"), std::string::npos);
    EXPECT_EQ(RULES_level_chosen(), LEVEL_CADET);
}

} // namespace
