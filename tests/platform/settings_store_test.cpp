/*
 * Checks that integer settings reach a JSON file at each change and that trouble with the file
 * does as little harm as possible. Most tests write through one store and open a second one on the
 * same path, which shows what is really on disk, and count log lines to see how often the store
 * complained. The permission tests run in a child process when started as root, and another test
 * kills a writing child at random moments. The last two cover how the data and cache folders are
 * chosen from the environment.
 */
#include "platform/services/settings_store.hpp"

#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include "platform/services/log.hpp"
#include "support/scoped_environment.hpp"

namespace wh {
namespace {

namespace fs = std::filesystem;

// Serves as both the user id and the group id when a root run gives up its rights.
constexpr uid_t NOBODY = 65534;

std::string readFile(const fs::path& file) {
    // Binary mode keeps the bytes as they are, so damaged content can be compared exactly. A file
    // that cannot be opened reads as an empty string.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// The stream is a temporary, so the file is written and closed when the function returns. Existing
// content is replaced.
void writeFile(const fs::path& file, const std::string& content) { std::ofstream(file, std::ios::binary) << content; }

std::vector<fs::path> filesIn(const fs::path& dir) {
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir)) files.push_back(entry.path().filename());
    // Directory iteration has no fixed order, so the names are sorted to make them comparable with
    // a literal list.
    std::sort(files.begin(), files.end());
    return files;
}

// Collects what a scenario found wrong, so it can run in a child process and report back.
class Failures {
  public:
    // Keeps going after a failure, so one run reports everything that went wrong, one line each.
    void check(bool ok, const std::string& what) {
        if (!ok) text_ += what + "\n";
    }
    const std::string& text() const { return text_; }

  private:
    std::string text_;
};

// Permissions do not stop root, so as root the scenario runs in a child that has given them up and
// owns `dir`. Returns the failures found, "" when none.
std::string runWithoutPrivileges(const fs::path& dir, const std::function<std::string()>& scenario) {
    // An ordinary user is already bound by permissions, so no child is needed.
    if (::geteuid() != 0) return scenario();
    // Has to happen while still root. Only the directory itself changes owner, not what is in it,
    // so a scenario creates its own files.
    if (::chown(dir.c_str(), NOBODY, NOBODY) != 0) return "cannot hand the test directory over";
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return "pipe failed";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeFds[0]);
        // The order matters: dropping groups and changing the group id both need root, so the user
        // id goes last. The child leaves through _exit in every case, so it never runs the rest of
        // the copied test program or its cleanup.
        if (::setgroups(0, nullptr) != 0 || ::setgid(NOBODY) != 0 || ::setuid(NOBODY) != 0) ::_exit(3);
        const std::string result = scenario();
        const bool sent = ::write(pipeFds[1], result.data(), result.size()) == static_cast<ssize_t>(result.size());
        ::_exit(sent ? 0 : 4);
    }
    ::close(pipeFds[1]);
    // The parent closed its own write end just above; with that still open the loop below would
    // never see the end of the data.
    std::string result;
    char buffer[512];
    // Reading comes before waiting, since a child blocked on a full pipe could not exit.
    for (ssize_t count; (count = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) result.append(buffer, count);
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Any exit code but 0 means the scenario's report is missing or incomplete, so it is not
    // returned. The number shown is the raw wait status: on Linux exit code 3 appears as 768.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "unprivileged child failed: " + std::to_string(status);
    return result;
}

using wh::test::ScopedEnvironment;

class SettingsStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Process id and test name together keep test processes that run side by side out of each
        // other's folders.
        dir_ = fs::temp_directory_path() / ("wordhold-settings-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, so a folder from an earlier aborted run may still be here.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        log_.setEcho(false);
    }
    void TearDown() override {
        std::error_code ignored;
        // A test that stopped halfway may have left the folder without write permission, which
        // would block the removal. Errors go into a variable so that cleaning up cannot throw.
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(dir_, ignored);
    }

    fs::path dir_;
    Log log_;
};

TEST_F(SettingsStoreTest, ValuesSurviveIntoANewStore) {
    const fs::path file = dir_ / "settings.json";
    {
        SettingsStore store(file, log_);
        store.setInt("Language", 4);
        store.setInt("Highscore", std::numeric_limits<std::int32_t>::max());
        store.setInt("Low", std::numeric_limits<std::int32_t>::min());
        // Writes the key a second time: the later value has to win, also in the file.
        store.setInt("Language", 5);
    }
    // Reads from disk alone, as the first store is gone by now.
    const SettingsStore again(file, log_);
    EXPECT_EQ(again.getInt("Language"), 5);
    EXPECT_EQ(again.getInt("Highscore"), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(again.getInt("Low"), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(again.file(), file);
    // Ordinary loading and saving are silent; a log line here would mean the store met a problem.
    EXPECT_EQ(log_.written(), 0u);
    EXPECT_EQ(filesIn(dir_), std::vector<fs::path>{"settings.json"}) << "no temporary file is left behind";
}

TEST_F(SettingsStoreTest, AbsentKeyReadsZeroAndPresenceIsItsOwnQuestion) {
    SettingsStore store(dir_ / "settings.json", log_);
    EXPECT_EQ(store.getInt("ratingasked"), 0);
    EXPECT_FALSE(store.hasKey("ratingasked"));
    // Stores the very value an absent key reads as, so only hasKey can tell the difference, both
    // in this store and in one reopened from the file.
    store.setInt("ratingasked", 0);
    EXPECT_TRUE(store.hasKey("ratingasked"));
    EXPECT_TRUE(SettingsStore(dir_ / "settings.json", log_).hasKey("ratingasked"));
    EXPECT_FALSE(fs::exists(dir_ / "other.json")) << "a fresh install writes nothing until a change";
    // Constructing a store on a missing file must not create it.
    SettingsStore fresh(dir_ / "other.json", log_);
    EXPECT_FALSE(fs::exists(dir_ / "other.json"));
}

TEST_F(SettingsStoreTest, DamagedFileIsMovedAsideWithOneLogLine) {
    // Covers broken syntax, an empty file, a top level that is no object, values that are no
    // integer, the first numbers beyond either end of the 32-bit range, and a key with invalid
    // UTF-8.
    const char* damaged[] = {
        "{\"Language\": 2",
        "",
        "[1, 2]",
        "{\"Language\": 1.5}",
        "{\"Language\": \"2\"}",
        "{\"Language\": 2147483648}",
        "{\"Language\": -2147483649}",
        "{\"Language\": null}",
        "{\"a\": \"\xC3(\"}",
    };
    for (const char* content : damaged) {
        SCOPED_TRACE(content);
        // The previous round left a moved file and a new settings file, which would spoil the
        // count of one below.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        const fs::path file = dir_ / "settings.json";
        writeFile(file, content);
        // A new log each round, so its count starts at zero.
        Log log;
        log.setEcho(false);
        SettingsStore store(file, log);
        EXPECT_FALSE(store.hasKey("Language"));
        ASSERT_EQ(log.written(), 1u);
        EXPECT_NE(log.since(0).at(0).find("damaged"), std::string::npos) << log.since(0).at(0);
        const std::vector<fs::path> files = filesIn(dir_);
        ASSERT_EQ(files.size(), 1u);
        EXPECT_TRUE(files[0].string().starts_with("settings.json.corrupt-")) << files[0];
        // The moved copy keeps the damaged content byte for byte.
        EXPECT_EQ(readFile(dir_ / files[0]), content);
        // The original path is free again after the move, so saving works as on a first start.
        store.setInt("Language", 3);
        EXPECT_EQ(SettingsStore(file, log).getInt("Language"), 3);
    }
}

TEST_F(SettingsStoreTest, ReadOnlyDirectoryKeepsValuesInMemoryAndTheFileUntouched) {
    const std::string failures = runWithoutPrivileges(dir_, [&] {
        Failures result;
        const fs::path folder = dir_ / "ro";
        fs::create_directory(folder);
        const fs::path file = folder / "settings.json";
        // Saved while the folder is still writable, so there is a file whose content can be
        // compared later.
        SettingsStore(file, log_).setInt("Language", 3);
        const std::string before = readFile(file);
        // Without write permission on the folder no file can be created, renamed or removed in it,
        // though the existing one can still be read.
        fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
        Log log;
        log.setEcho(false);
        SettingsStore store(file, log);
        store.setInt("Language", 4);
        store.setInt("Highscore", 10);
        store.setInt("Highscore", 20);
        result.check(store.getInt("Language") == 4 && store.getInt("Highscore") == 20, "memory lost the values");
        result.check(readFile(file) == before, "the file was changed");
        result.check(filesIn(folder) == std::vector<fs::path>{"settings.json"}, "files were added");
        // Three saves fail, yet only the first may be logged.
        result.check(log.written() == 1, "expected one log line, got " + std::to_string(log.written()));
        // Gives write permission back, since otherwise the file inside could not be deleted during
        // cleanup.
        fs::permissions(folder, fs::perms::owner_all);
        return result.text();
    });
    // The text is compared instead of a flag so that a failing run prints what went wrong.
    EXPECT_EQ(failures, "");
}

TEST_F(SettingsStoreTest, UnreadableFileIsNeverOverwrittenOrMoved) {
    const std::string failures = runWithoutPrivileges(dir_, [&] {
        Failures result;
        const fs::path file = dir_ / "settings.json";
        writeFile(file, "{\"Language\": 2}");
        // Only the file is closed off. The folder stays writable, so moving or replacing the file
        // would succeed if the store tried it.
        fs::permissions(file, fs::perms::none);
        Log log;
        log.setEcho(false);
        SettingsStore store(file, log);
        store.setInt("Language", 5);
        result.check(store.getInt("Language") == 5, "memory lost the value");
        // One line has to do for both the failed read and the save that is held back.
        result.check(log.written() == 1, "expected one log line, got " + std::to_string(log.written()));
        // The test itself needs to read the file again to compare it.
        fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
        result.check(readFile(file) == "{\"Language\": 2}", "the file was changed");
        result.check(filesIn(dir_) == std::vector<fs::path>{"settings.json"}, "files were added or moved");
        return result.text();
    });
    EXPECT_EQ(failures, "");
}

TEST_F(SettingsStoreTest, KillingAWriterAtAnyMomentLeavesAReadableFile) {
    const fs::path file = dir_ / "settings.json";
    std::mt19937 pick(std::random_device{}());
    // Up to 20 milliseconds, so that over the rounds the kill falls at different points of a save.
    std::uniform_int_distribution<int> delayMicroseconds(0, 20000);
    for (int round = 0; round < 20; ++round) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Log log;
            log.setEcho(false);
            SettingsStore store(file, log);
            // Saved before the parent is told to go on, so this value must survive whatever the
            // kill interrupts.
            store.setInt("round", round);
            const char byte = 1;
            if (::write(ready[1], &byte, 1) != 1) ::_exit(1);
            // Never ends by itself. The remainder keeps the file at forty such keys while each
            // step still rewrites one: step 41 sets key1 to 41.
            for (std::int32_t i = 0;; ++i) store.setInt("key" + std::to_string(i % 40), i);
        }
        ::close(ready[1]);
        char byte = 0;
        // Waits for the child's first save. The parent's write end is closed, so a child that dies
        // early makes this return 0 and fail the test instead of hanging it.
        ASSERT_EQ(::read(ready[0], &byte, 1), 1);
        ::close(ready[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(pick)));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);

        Log log;
        log.setEcho(false);
        const SettingsStore store(file, log);
        // The file carries over between rounds, so an older number here would mean that a finished
        // save was lost.
        EXPECT_EQ(store.getInt("round"), round);
        // The message is built only when the check fails, so at(0) is not reached on an empty log.
        EXPECT_EQ(log.written(), 0u) << log.since(0).at(0);
        // Whatever temporary file the kill left behind is gone once the game starts again.
        EXPECT_EQ(filesIn(dir_), std::vector<fs::path>{"settings.json"}) << "round " << round;
    }
}

TEST_F(SettingsStoreTest, TemporaryFilesOfAnInterruptedSaveAreRemovedAtTheNextStartAndNothingElse) {
    const fs::path file = dir_ / "settings.json";
    writeFile(file, "{\"Language\": 3}");
    // The two files that go have six letters or digits after ".tmp-", and it does not matter
    // whether they hold anything. The two that stay differ in that ending or in the name of the
    // settings file.
    writeFile(dir_ / "settings.json.tmp-a1B2c3", "{\"Lang");
    writeFile(dir_ / "settings.json.tmp-Zz9yX8", "");
    writeFile(dir_ / "settings.json.tmp-notes.txt", "not one of ours");
    writeFile(dir_ / "other.json.tmp-a1B2c3", "not one of ours");
    const SettingsStore store(file, log_);
    EXPECT_EQ(store.getInt("Language"), 3);
    EXPECT_EQ(filesIn(dir_),
              (std::vector<fs::path>{"other.json.tmp-a1B2c3", "settings.json", "settings.json.tmp-notes.txt"}));
}

TEST_F(SettingsStoreTest, WorksInANonAsciiDirectory) {
    // Accented and Cyrillic letters in the folder, and an umlaut in the file name, have to survive
    // both the save and the reopening.
    const fs::path folder = dir_ / "Spieldaten Größe Данные";
    fs::create_directories(folder);
    SettingsStore(folder / "einstellungen-ü.json", log_).setInt("SoundEnabled", 1);
    EXPECT_EQ(SettingsStore(folder / "einstellungen-ü.json", log_).getInt("SoundEnabled"), 1);
    EXPECT_EQ(log_.written(), 0u);
}

TEST_F(SettingsStoreTest, DataDirectoryFollowsXdgDataHome) {
    // Both variables point into the test directory, so the fallback under HOME stays inside it
    // too.
    const ScopedEnvironment xdg("XDG_DATA_HOME", dir_.string());
    const ScopedEnvironment home("HOME", (dir_ / "home").string());
    EXPECT_EQ(defaultDataDirectory(), dir_ / "wordhold");
    // The data folder is created by asking for it.
    EXPECT_TRUE(fs::is_directory(dir_ / "wordhold"));
    // The XDG rules say a relative value is to be ignored.
    ::setenv("XDG_DATA_HOME", "relative/ignored", 1);
    EXPECT_EQ(defaultDataDirectory(), dir_ / "home/.local/share/wordhold");
    EXPECT_TRUE(fs::is_directory(dir_ / "home/.local/share/wordhold"));
}

TEST_F(SettingsStoreTest, CacheDirectoryFollowsXdgCacheHomeApartFromTheData) {
    const ScopedEnvironment xdg("XDG_CACHE_HOME", (dir_ / "cache").string());
    const ScopedEnvironment home("HOME", (dir_ / "home").string());
    EXPECT_EQ(defaultCacheDirectory(), dir_ / "cache/wordhold");
    ::setenv("XDG_CACHE_HOME", "", 1);
    // An empty value counts as not set and falls back to HOME, just as the relative one below
    // does.
    EXPECT_EQ(defaultCacheDirectory(), dir_ / "home/.cache/wordhold");
    ::setenv("XDG_CACHE_HOME", "relative/ignored", 1);
    EXPECT_EQ(defaultCacheDirectory(), dir_ / "home/.cache/wordhold");
    EXPECT_FALSE(fs::exists(dir_ / "home/.cache")) << "asking for the folder does not make it";
}

}  // namespace
}  // namespace wh
