// The game run as a player runs it, over damaged copies of its own files: each kind of fault either ends
// the run with the damaged-file exit code and one message naming the file, or lets it go on and says so.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>

#include "support/test_world.hpp"

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using wh::test::ScratchDirectory;
using wh::test::sourcePath;

namespace {

// Binary mode keeps the bytes as they are, including invalid UTF-8. A file that cannot be opened
// reads as an empty string.
std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// The game's tree beside a copy of its executable, which finds its files beside itself first. Files are
// hard links, so a damage always replaces a file and never writes through the link into the source.
class GameTree {
  public:
    // Only the executable is a real copy. Hard links cannot cross file systems, so the scratch
    // directory has to be on the same one as the source tree, or the copy throws.
    GameTree() {
        fs::copy(WORDHOLD_BINARY, root() / "wordhold");
        for (const char* folder : {"resources", "scenes"})
            fs::copy(sourcePath(folder), root() / folder,
                     fs::copy_options::recursive | fs::copy_options::create_hard_links);
        // Handed to the game as --data-dir, so that settings land inside the scratch tree; a case
        // can also put a file here before the run.
        fs::create_directory(root() / "data");
    }
    fs::path root() const { return scratch_.path(); }

    // Removing first drops just this tree's name for the file, and the stream then creates a new
    // one. Opening the linked file for writing would truncate the source's own content. A path
    // that does not exist yet is fine, since remove merely returns false.
    void replace(const std::string& relative, const std::string& content) const {
        fs::remove(root() / relative);
        std::ofstream(root() / relative, std::ios::binary) << content;
    }
    // Hands the whole content to the change and writes it back through replace, so the link into
    // the source is broken before anything is written.
    void edit(const std::string& relative, const std::function<void(std::string&)>& change) const {
        std::string content = readFile(root() / relative);
        change(content);
        replace(relative, content);
    }

    struct Run {
        int exitCode = -1;
        std::string errors;
    };
    // Writes the script, runs the game in the tree and returns its exit code with all it wrote to
    // stderr. Paths in the command are relative to the tree, which is why messages can be matched
    // as "data/settings.json" without the scratch path.
    Run run(const std::string& script) const {
        std::ofstream(root() / "script.txt") << script;
        const std::string command = "cd '" + root().string() + "' && ./wordhold --headless --script script.txt " +
                                    "--data-dir data --system-language en 2>errors.txt >/dev/null";
        const int status = std::system(command.c_str());
        // system returns a wait status, not an exit code, so it has to be unpacked; -1 stands for
        // a shell that did not exit normally and matches no expected code.
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readFile(root() / "errors.txt")};
    }

  private:
    ScratchDirectory scratch_;
};

// Fails the test when the text is absent, so a case cannot pass over undamaged files after the
// game's data has changed. The assertion leaves only this function, and the caller carries on with
// the text unchanged.
void replaceFirst(std::string& text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
}

// nested(2, "[", "1", "]") gives "[[1]]". It loops instead of recursing, so a depth of 100000
// costs the test no stack.
std::string nested(int depth, const std::string& open, const std::string& inner, const std::string& close) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += open;
    text += inner;
    for (int i = 0; i < depth; ++i) text += close;
    return text;
}

// Faults in Menu.json give this code although no script loads Menu; faults met by the script's
// "load Game" give COMMAND instead.
constexpr int DAMAGED = 4;    // a file the game cannot do without
constexpr int COMMAND = 3;    // the script's own `load` of a scene that fails
constexpr int MALFORMED = 2;  // a script that does not parse

// One fault and what the game must make of it. The damage is done to a fresh tree before the run,
// and a null script makes the test build a deeply nested one.
struct Case {
    const char* name;
    std::function<void(const GameTree&)> damage;
    int exitCode;
    std::vector<std::string> messages;  // each must appear on stderr
    const char* script = "frames 5\nload Game\nframes 30\n";
};

// Built on the first call and kept for the whole run, so suite registration and test bodies see
// the same rows at the same indices, whichever asks first.
const std::vector<Case>& cases() {
    static const std::vector<Case> ALL = {
        {"WordListWithALineEndAfterTheLastWordLoads",
         [](const GameTree& t) { t.edit("resources/ENG/ENG_3.txt", [](std::string& s) { s += "\n"; }); },
         0,
         {},
         "frames 5\nexpect @Parser Parser.currentLanguageDir \"ENG\"\n"},
        {"WordListThatIsNotUtf8SkipsItsLanguage",
         [](const GameTree& t) { t.edit("resources/ENG/ENG_5.txt", [](std::string& s) { s += "\xff\xfe"; }); },
         0,
         {"language English skipped: ENG/ENG_5.txt: not UTF-8 text"},
         "frames 5\nexpect @Parser Parser.currentLanguageDir \"GER\"\nload Game\nframes 10\n"},
        {"StringsNestedBeyondTheLimitSkipTheirLanguage",
         [](const GameTree& t) {
             // The forty elements are properly closed and stand inside Game, so depth is the only
             // thing wrong with the file.
             t.edit("resources/ENG/ENG.xml",
                    [](std::string& s) { replaceFirst(s, "</Game>", nested(40, "<a>", "", "</a>") + "</Game>"); });
         },
         0,
         {"language English skipped: ENG/ENG.xml:", "elements nested deeper than 32 levels"},
         "frames 5\nexpect @Parser Parser.currentLanguageDir \"GER\"\n"},
        {"WordListFarLargerThanAnyRealOneIsRefusedUnread",
         [](const GameTree& t) { t.replace("resources/ENG/ENG_9.txt", std::string(5 << 20, 'a')); },
         0,
         {"language English skipped: ENG/ENG_9.txt: too large"},
         "frames 5\nexpect @Parser Parser.currentLanguageDir \"GER\"\n"},
        {"NoLanguageThatLoadsEndsTheGame",
         [](const GameTree& t) {
             // Every language has to fail here: while one still loads, the game falls back to it,
             // as the rows expecting "GER" show. Half a file leaves its root element unclosed.
             for (const char* dir : {"ENG", "GER", "ESP", "POR", "RUS", "TR"}) {
                 const std::string file = std::string("resources/") + dir + "/" + dir + ".xml";
                 t.edit(file, [](std::string& s) { s.resize(s.size() / 2); });
             }
         },
         DAMAGED,
         {"no language loads", "ENG/ENG.xml:"}},
        {"EmptyMenuSceneEndsTheGame",
         [](const GameTree& t) { t.replace("scenes/Menu.json", ""); },
         DAMAGED,
         {"scenes/Menu.json:1:"}},
        {"BuildListWithoutTheBootScene",
         [](const GameTree& t) { t.replace("scenes/build.json", R"({"scenes": ["Menu", "Game"]})"); },
         DAMAGED,
         {"build.json: the first scene must be the boot scene 'Boot'"}},
        {"BuildListNamingAnUnknownScene",
         [](const GameTree& t) { t.replace("scenes/build.json", R"({"scenes": ["Boot", "Menu", "Game", "Nope"]})"); },
         DAMAGED,
         {"build.json: the scene 'Nope' has no file"}},
        {"SceneNestedFiftyThousandDeep",
         [](const GameTree& t) {
             // Each level adds an object and an array, so 50000 levels pass the limit of 128 on
             // JSON nesting long before objects are counted.
             t.replace("scenes/Menu.json",
                       R"({"name": "Menu", "objects": [)" +
                           nested(50000, R"({"name": "x", "children": [)", R"({"name": "y"})", "]}") + "]}");
         },
         DAMAGED,
         {"Menu.json: nested deeper than 128 levels"}},
        {"ObjectsNestedBeyondTheLimit",
         [](const GameTree& t) {
             // Forty levels make about 80 levels of JSON, below the 128 allowed, so the file
             // parses and the separate limit of 32 on nested children is what stops it.
             t.replace("scenes/Menu.json", R"({"name": "Menu", "objects": [)" +
                                               nested(40, R"({"name": "x", "children": [)", R"({"name": "y"})", "]}") +
                                               "]}");
         },
         DAMAGED,
         {"Menu.json: object 'x/x", "children nested deeper than 32 levels"}},
        {"ButtonBoundToAnUnknownOperation",
         [](const GameTree& t) {
             // The scene stays valid JSON with a well-formed binding; only looking up the
             // operation on MainMenu can show the fault.
             t.edit("scenes/Menu.json", [](std::string& s) { replaceFirst(s, "clickStartButton", "clickStartButon"); });
         },
         DAMAGED,
         {"Menu.json: object '", "MainMenu has no operation 'clickStartButon'"}},
        {"MenuWithoutALabelItWritesEndsTheGame",
         [](const GameTree& t) {
             // The trailing comma goes with the field, so the JSON still parses and the missing
             // reference itself is reported.
             t.edit("scenes/Menu.json",
                    [](std::string& s) { replaceFirst(s, R"("startLabel": "Canvas/Menu/StartButton/Label",)", ""); });
         },
         DAMAGED,
         {"Menu.json: object 'Canvas/Menu': MainMenu: field 'startLabel': a required reference names no object"}},
        {"GameSceneWithoutAnObjectTheCastleNeeds",
         [](const GameTree& t) {
             t.edit("scenes/Game.json",
                    [](std::string& s) { replaceFirst(s, R"("lifeBar": "Canvas/GamePanel/LifeBar/RedBar",)", ""); });
         },
         COMMAND,
         {"Game.json: object 'Castle': Castle: field 'lifeBar': a required reference names no object"}},
        {"GameSceneReferenceToAnObjectThatIsNotThere",
         [](const GameTree& t) {
             // The field is present here but its path leads nowhere, which gives a different
             // message from a required field left out.
             t.edit("scenes/Game.json", [](std::string& s) {
                 replaceFirst(s, R"("waveNoText": "Canvas/GamePanel/WaveNo")",
                              R"("waveNoText": "Canvas/GamePanel/Wave")");
             });
         },
         COMMAND,
         {"Game.json: object 'Spawner': EnemySpawner: field 'waveNoText': no object at path 'Canvas/GamePanel/Wave'"}},
        {"UnitTemplateWithoutThePointItsGoldRisesFrom",
         [](const GameTree& t) {
             // The fault is in a template, not in the scene, yet it must already show when the
             // script loads Game.
             t.edit("scenes/templates/enemy_camel.json",
                    [](std::string& s) { replaceFirst(s, R"("floatingGoldPoint": "FloatingGoldPoint",)", ""); });
         },
         COMMAND,
         {"enemy_camel", "UnitController: field 'floatingGoldPoint': a required reference names no object"}},
        {"RangedUnitTemplateWithNowhereToLaunchFrom",
         [](const GameTree& t) {
             // Set to null rather than cut out, which keeps the JSON valid without touching a
             // neighbouring comma. The message ties the need for this field to ranged units.
             t.edit("scenes/templates/enemy_archer.json", [](std::string& s) {
                 replaceFirst(s, R"("projectileSpawner": "ProjectileSpawner")", R"("projectileSpawner": null)");
             });
         },
         COMMAND,
         {"enemy_archer", "field 'projectileSpawner': a ranged unit names no object to launch from"}},
        {"AnimationMovingAPartTheObjectLacks",
         [](const GameTree& t) {
             // Changes the target inside the animation file while the object keeps its name, so
             // the mismatch appears only when the two are brought together.
             t.edit("scenes/animations/ballista.json", [](std::string& s) {
                 replaceFirst(s, R"("target": "Ballista_Head")", R"("target": "Ballista_Hed")");
             });
         },
         COMMAND,
         {"Game.json: object 'Castle/Ballista': Animator: state '",
          "animates 'Ballista_Hed', which is not below this object"}},
        {"UnknownComponentTypeInATemplateFailsTheSceneThatNamesIt",
         [](const GameTree& t) {
             // Replaces the first SpriteRenderer only; one unknown type in a template is enough to
             // fail the scene.
             t.edit("scenes/templates/arrow.json",
                    [](std::string& s) { replaceFirst(s, "\"type\": \"SpriteRenderer\"", "\"type\": \"Nope\""); });
         },
         COMMAND,
         {"templates/arrow.json", "unknown component type 'Nope'"}},
        {"AnimationEventNoComponentHears",
         [](const GameTree& t) {
             // An event names its handler by text, so a misspelling must be caught at load and not
             // when the animation reaches it.
             t.edit("scenes/animations/unit_archer.json",
                    [](std::string& s) { replaceFirst(s, "\"attackCastle\"", "\"attackCastel\""); });
         },
         COMMAND,
         {"calls 'attackCastel', which no component of this object has"}},
        {"MusicThatDoesNotDecodeIsSilent",
         [](const GameTree& t) { t.replace("resources/music/evening_watch.ogg", std::string(4000, 'x')); },
         0,
         {"evening_watch.ogg: not an Ogg, WAV or FLAC sound; it stays silent"}},
        {"OversizedSettingsAreSetAside",
         [](const GameTree& t) {
             // The two mebibytes of spaces are legal JSON whitespace, so size is the only fault.
             // The game moves the file away and goes on, ending with exit code 0.
             t.replace("data/settings.json", "{\"Language\": 1" + std::string(2 << 20, ' ') + "}");
         },
         0,
         {"settings: data/settings.json is damaged", "moved it to"},
         "frames 5\nexpect @Parser Parser.currentLanguageDir \"ENG\"\n"},
        {"ScriptValueNestedAHundredThousandDeep",
         [](const GameTree&) {},
         MALFORMED,
         {"nested deeper than 128 levels"},
         nullptr},
    };
    return ALL;
}

// The parameter is an index into cases(), which keeps the rows in one place and lets the name
// generator look them up too.
class DamagedFiles : public ::testing::TestWithParam<std::size_t> {};

TEST_P(DamagedFiles, EndWithOneMessageNamingTheFileOrGoOnAndSaySo) {
    const Case& c = cases()[GetParam()];
    GameTree tree;
    c.damage(tree);
    // Only the row with a null script gets this one, whose value is 1 inside 100000 brackets; the
    // parser must refuse it by depth.
    const std::string script =
        c.script ? c.script : "set Persistent GameObject.active " + nested(100000, "[", "1", "]") + "\n";
    const GameTree::Run run = tree.run(script);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.errors;
    for (const std::string& message : c.messages) EXPECT_THAT(run.errors, HasSubstr(message));
    // The C++ runtime prints this when an exception goes uncaught, so a run that dies that way
    // fails even if the expected text was written first.
    EXPECT_THAT(run.errors, ::testing::Not(HasSubstr("terminate called")));
    if (c.exitCode == DAMAGED) {
        // One line says why, whatever else the log said before.
        const std::string lines = "\n" + run.errors;
        std::size_t said = 0;
        // The line break put in front of the log lets a message on its very first line match as
        // well. Matching from the line start leaves out "wordhold: " in the middle of a line.
        for (auto at = lines.find("\nwordhold: "); at != std::string::npos; at = lines.find("\nwordhold: ", at + 1))
            ++said;
        EXPECT_EQ(said, 1u) << run.errors;
    }
}

// Range leaves out its end, so the indices run from 0 to size - 1. Row names become test names,
// and so must be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, DamagedFiles, ::testing::Range<std::size_t>(0, cases().size()),
                         [](const auto& info) { return std::string(cases()[info.param].name); });

}  // namespace
