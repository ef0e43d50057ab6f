/*
 * Checks how Resources turns a name without an extension into file text, a file path or a display
 * name by searching an ordered list of root directories. Tests that need files write them with
 * put() below a temporary directory of their own, then build a Resources over roots inside it and
 * query it. The default-roots test works on paths alone and touches no disk.
 */
#include "platform/services/resources.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "platform/services/errors.hpp"

namespace wh {
namespace {

namespace fs = std::filesystem;

class ResourcesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Process id plus test name keeps runs in parallel processes apart. The directory is
        // cleared first because an aborted run never reaches TearDown and process ids are reused.
        base_ = fs::temp_directory_path() / ("wordhold-resources-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(base_);
        fs::create_directories(base_);
    }
    void TearDown() override { fs::remove_all(base_); }

    fs::path put(const fs::path& relative, const std::string& content) {
        fs::path file = base_ / relative;
        fs::create_directories(file.parent_path());
        // The temporary stream closes at the end of this statement, so the content is on disk
        // before the path is returned. Binary mode keeps bytes such as "\r\n" as given.
        std::ofstream(file, std::ios::binary) << content;
        return file;
    }

    fs::path base_;
};

TEST_F(ResourcesTest, DropsALeadingByteOrderMarkOnly) {
    put("a/ENG/ENG_3.txt", "\uFEFFCAT\r\nDOG\n");
    // Here the mark stands at the end, where it is ordinary content and must survive.
    put("a/ENG/ENG_4.txt", "BOOK\uFEFF");
    const Resources resources({base_ / "a"});
    EXPECT_EQ(resources.text("ENG/ENG_3"), "CAT\r\nDOG\n");
    EXPECT_EQ(resources.text("ENG/ENG_4"), "BOOK\uFEFF");
}

TEST_F(ResourcesTest, SearchesRootsInOrderAndExtensionsInOrder) {
    put("first/ENG/ENG.xml", "first xml");
    put("second/ENG/ENG.txt", "second txt");
    put("second/GER/GER.json", "second json");
    put("second/GER/GER.xml", "second xml");
    // A root that does not exist is passed over, not reported as an error.
    const Resources resources({base_ / "missing-root", base_ / "first", base_ / "second"});
    // Root order beats extension: both roots hold ENG/ENG, and the earlier one wins.
    EXPECT_EQ(resources.text("ENG/ENG"), "first xml");
    EXPECT_EQ(resources.text("GER/GER"), "second xml");
    EXPECT_EQ(resources.displayName("GER/GER", {".txt", ".xml", ".json"}), "GER/GER.xml");
    // With no match the name comes back unchanged, without an extension.
    EXPECT_EQ(resources.displayName("TR/TR", {".xml"}), "TR/TR");
}

TEST_F(ResourcesTest, MissingResourceErrorNamesThePath) {
    // The file exists, but text() does not try .svg, so the resource still counts as missing.
    put("root/ENG/ENG.svg", "not a text extension");
    const Resources resources({base_ / "root"});
    try {
        resources.text("ENG/ENG");
        FAIL() << "expected a ResourceError";
    } catch (const ResourceError& error) {
        EXPECT_EQ(error.file(), "ENG/ENG");
        EXPECT_EQ(error.line(), 0);
        EXPECT_EQ(error.message(), "missing resource");
        EXPECT_STREQ(error.what(), "ENG/ENG: missing resource");
    }
}

TEST_F(ResourcesTest, PathsThatLeaveTheRootsAreRefused) {
    // This file really exists, so a lookup that followed either path out of the root would succeed
    // and fail the test.
    put("outside.txt", "secret");
    put("root/in.txt", "inside");
    const Resources resources({base_ / "root"});
    EXPECT_THROW(resources.text("../outside"), ResourceError);
    // Joining a root with an absolute path yields the absolute path itself, so this case needs
    // refusing separately from "..".
    EXPECT_THROW(resources.text((base_ / "outside").string()), ResourceError);
    EXPECT_FALSE(resources.locate("../outside", {".txt"}));
    EXPECT_EQ(resources.text("in"), "inside");
}

TEST_F(ResourcesTest, FindsNonAsciiFileNames) {
    const fs::path file = put("root/RUS/Слова_ç.txt", "ДОМ");
    put("root/art/château.ogg", "ogg");
    const Resources resources({base_ / "root"});
    EXPECT_EQ(resources.text("RUS/Слова_ç"), "ДОМ");
    EXPECT_EQ(resources.locate("RUS/Слова_ç", {".xml", ".txt"}), file);
    EXPECT_EQ(resources.locate("art/château", {".wav", ".ogg"}), base_ / "root/art/château.ogg");
    EXPECT_EQ(resources.locate("art/château", {".wav"}), std::nullopt);
}

// Only places relative to the binary: an installed game must not look into the tree it was built from.
TEST_F(ResourcesTest, DefaultRootsAreBesideTheExecutableOnly) {
    const std::vector<fs::path> roots = Resources::defaultRoots("/opt/game/bin/wordhold");
    // Path comparison is lexical, so the second root must come without a "bin/.." left in it.
    EXPECT_EQ(roots, (std::vector<fs::path>{"/opt/game/bin/resources", "/opt/game/share/wordhold/resources"}));
}

}  // namespace
}  // namespace wh
