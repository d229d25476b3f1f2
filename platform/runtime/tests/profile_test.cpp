#include "platform/runtime/profile.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "platform/runtime/files.h"
#include "platform/runtime/profile_internal.h"
#include "temp_folder.h"

namespace {

class Profile : public rt_test::TempFolder {
  protected:
    static constexpr const char* kFile = "C:\\test.ini";
    std::string get(const char* section, const char* key, uint32_t size = 128, const char* def = "") {
        return rt::profile_string(section, key, def, kFile, size);
    }
};

TEST_F(Profile, ReadingRules) {
    write("app/test.ini",
          "junk before any section=1\r\n"
          "[Encyclopedia 99]\r\n"
          "SOUND_ON=1\r\n"
          "vidspeed = 1200 \r\n"
          "FONT_USED=\"Times New Roman\"\r\n"
          "single='quoted'\r\n"
          "half=\"open\r\n"
          "mixed=\"a'\r\n"
          "empty=\r\n"
          "blank=   \r\n"
          "inner=a \"b\" c\r\n"
          "twice=first\r\n"
          "TWICE=second\r\n"
          "not a key line\r\n"
          "  [ CPREFS ]  trailing\r\n"
          "COLOR3=\"123\"\r\n"
          "\tCOLOR4\t=\t\"  spaced  \"\r\n"
          "[Encyclopedia 99]\r\n"
          "late=never read\r\n"
          "[a]b]\r\n"
          "k=v");
    struct Case {
        const char* section;
        const char* key;
        std::string expected;
    } cases[] = {
        {"Encyclopedia 99", "SOUND_ON", "1"},
        {"ENCYCLOPEDIA 99", "sound_on", "1"},
        {"Encyclopedia 99", "VIDSPEED", "1200"},
        {"Encyclopedia 99", "FONT_USED", "Times New Roman"},
        {"Encyclopedia 99", "single", "quoted"},
        {"Encyclopedia 99", "half", "\"open"},
        {"Encyclopedia 99", "mixed", "\"a'"},
        {"Encyclopedia 99", "empty", "dflt"},
        {"Encyclopedia 99", "blank", "dflt"},
        {"Encyclopedia 99", "inner", "a \"b\" c"},
        {"Encyclopedia 99", "twice", "first"},
        {"Encyclopedia 99", "not a key line", "dflt"},
        {"Encyclopedia 99", "junk before any section", "dflt"},
        {"Encyclopedia 99", "late", "dflt"},
        {"Encyclopedia 99", "COLOR3", "dflt"},
        {"cprefs", "COLOR3", "123"},
        {"cprefs", "color4", "  spaced  "},
        {"a]b", "k", "v"},
        {"missing", "SOUND_ON", "dflt"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(get(c.section, c.key, 128, "dflt"), c.expected) << c.section << "/" << c.key;
    EXPECT_EQ(rt::profile_string("x", "y", "default  ", "C:\\no-such.ini"), "default");
    EXPECT_EQ(rt::profile_string("x", "y", "d", "Q:\\unmapped.ini"), "d");
}

TEST_F(Profile, ValuesAreCutToTheBufferLessOne) {
    write("app/test.ini", "[s]\r\nlong=" + std::string(300, 'v') + "\r\n");
    EXPECT_EQ(get("s", "long", 128).size(), 127u);
    EXPECT_EQ(get("s", "long", 1), "");
    EXPECT_EQ(get("s", "long", 0), "");
    char buffer[128];
    std::memset(buffer, '*', sizeof buffer);
    EXPECT_EQ(GetPrivateProfileStringA("s", "long", "", buffer, 128, kFile), 127u);
    EXPECT_EQ(buffer[127], '\0');
    std::string vb_buffer(128, ' ');
    uint32_t n = GetPrivateProfileStringA("S", "LONG", "", vb_buffer, 128, kFile);
    EXPECT_EQ(n, 127u);
    EXPECT_EQ(vb_buffer.substr(0, n), std::string(127, 'v'));
    EXPECT_EQ(vb_buffer.size(), 128u);
}

TEST_F(Profile, ListsKeysAndSections) {
    write("app/test.ini", "[one]\r\nA=1\r\nb=2\r\n[two]\r\n");
    EXPECT_EQ(rt::profile_keys("ONE", kFile), (std::vector<std::string>{"A", "b"}));
    EXPECT_EQ(rt::profile_sections(kFile), (std::vector<std::string>{"one", "two"}));
    char buffer[16];
    uint32_t n = GetPrivateProfileStringA("one", nullptr, "", buffer, sizeof buffer, kFile);
    EXPECT_EQ(std::string(buffer, n), std::string("A\0b\0", 4));
    EXPECT_EQ(buffer[n], '\0');
}

TEST_F(Profile, WritingKeepsEveryOtherByte) {
    struct Case {
        const char* name;
        std::string before;
        const char* section;
        const char* key;
        const char* value;
        std::string after;
    } cases[] = {
        {"new file", "", "USERTEXT", "\"Oak\"", "note", "[USERTEXT]\r\n\"Oak\"=note\r\n"},
        {"replace in place", "[s]\r\nA = old \r\nb=2\n", "S", "a", "new", "[s]\r\nA=new\r\nb=2\n"},
        {"new key after the last entry", "[s]\r\na=1\r\n\r\n[t]\r\n", "s", "b", "2",
         "[s]\r\na=1\r\nb=2\r\n\r\n[t]\r\n"},
        {"new key in an empty section", "[s]\r\n[t]\r\nx=1\r\n", "s", "k", "v",
         "[s]\r\nk=v\r\n[t]\r\nx=1\r\n"},
        {"last line without a line end", "[s]\r\na=1", "s", "b", "2", "[s]\r\na=1\r\nb=2\r\n"},
        {"new section at the end", "title\r\n#\r\n", "sparts", "1-2", "6",
         "title\r\n#\r\n[sparts]\r\n1-2=6\r\n"},
        {"new section after text without a line end", "x", "s", "k", "v", "x\r\n[s]\r\nk=v\r\n"},
        {"delete a key", "[s]\r\na=1\r\nb=2\r\n", "s", "A", nullptr, "[s]\r\nb=2\r\n"},
        {"delete a missing key", "[s]\r\na=1\r\n", "s", "z", nullptr, "[s]\r\na=1\r\n"},
        {"delete a section", "[s]\r\na=1\r\nline\r\n[t]\r\nb=2\r\n", "S", nullptr, nullptr, "[t]\r\nb=2\r\n"},
        {"line breaks in a value", "[s]\r\n", "s", "k", "a\r\nb\nc", "[s]\r\nk=a b c\r\n"},
        {"value with quotes kept", "", "s", "k", "\"q\"", "[s]\r\nk=\"q\"\r\n"},
    };
    for (const auto& c : cases) {
        if (c.before.empty())
            std::filesystem::remove(at("app/test.ini"));
        else
            write("app/test.ini", c.before);
        EXPECT_EQ(WritePrivateProfileStringA(c.section, c.key, c.value, kFile), 1) << c.name;
        EXPECT_EQ(read("app/test.ini"), c.after) << c.name;
    }
}

TEST_F(Profile, MenuDatKeepsItsChapterTable) {
    std::string menu =
        "Encyclopedia 99\r\ntolvar99.exe\r\nEncyclopedia 99\r\n#\r\n1\r\n\"Nature\", "
        "\"0\"\r\n1\r\n\"Plants\",\"0\"\r\n#\r\n";
    write("app/menu.dat", menu);
    EXPECT_TRUE(rt::write_profile_string("sparts", "1-1", "5", "C:\\MENU.DAT"));
    EXPECT_TRUE(rt::write_profile_string("sparts", "1-1", "6", "C:\\menu.dat"));
    EXPECT_TRUE(rt::write_profile_string("sparts", "1-2", "3", "C:\\menu.dat"));
    EXPECT_EQ(read("app/menu.dat"), menu + "[sparts]\r\n1-1=6\r\n1-2=3\r\n");
    EXPECT_EQ(rt::profile_string("SPARTS", "1-1", "", "C:\\menu.dat"), "6");
}

TEST_F(Profile, RefusedNamesWriteNothing) {
    write("app/test.ini", "[s]\r\n");
    EXPECT_FALSE(rt::write_profile_string("s", "a=b", "v", kFile));
    EXPECT_FALSE(rt::write_profile_string("s\r\n[x]", "a", "v", kFile));
    EXPECT_FALSE(rt::write_profile_string("s", "k", "v", "C:\\nofolder\\x.ini"));
    EXPECT_EQ(read("app/test.ini"), "[s]\r\n");
}

TEST_F(Profile, RewritesLeaveNoTemporaryFileAndKeepTheMode) {
    write("app/test.ini", "[s]\r\na=1\r\n");
    std::filesystem::permissions(at("app/test.ini"), std::filesystem::perms(0640));
    for (int i = 0; i < 5; ++i) rt::write_profile_string("s", "a", std::to_string(i), kFile);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(at("app")), {}), 1);
    EXPECT_EQ(std::filesystem::status(at("app/test.ini")).permissions(), std::filesystem::perms(0640));
    EXPECT_EQ(get("s", "a"), "4");
}

// A process killed during a write leaves its temporary file; the next write of that file
// removes it, and only temporary files of ended processes beside that same file.
TEST_F(Profile, NextWriteRemovesTemporaryFilesOfEndedProcesses) {
    std::fflush(nullptr);
    pid_t child = fork();
    if (child == 0) _exit(0);
    waitpid(child, nullptr, 0);
    const std::string dead = std::to_string(child), live = std::to_string(getpid());
    write("app/test.ini", "[s]\r\na=1\r\n");
    struct Case {
        std::string name;
        bool stays;
    } cases[] = {
        {".test.ini.~" + dead + "-0.tmp", false},
        {".test.ini.~" + dead + "-12.tmp", false},
        {".test.ini.~" + live + "-99.tmp", true},  // a write of this process
        {".test.ini.~1-0.tmp", true},              // init is alive
        {".other.ini.~" + dead + "-0.tmp", true},  // beside another file
        {".test.ini.~" + dead + ".tmp", true},     // not our naming
        {".test.ini.~x" + dead + "-0.tmp", true},
        {"test.ini.~" + dead + "-0.tmp", true},
    };
    for (const Case& c : cases) write("app/" + c.name, "partial");
    ASSERT_TRUE(rt::write_profile_string("s", "a", "2", kFile));
    for (const Case& c : cases) EXPECT_EQ(std::filesystem::exists(at("app/" + c.name)), c.stays) << c.name;
    EXPECT_EQ(get("s", "a"), "2");
}

TEST_F(Profile, ReadsSeeEveryChange) {
    write("app/test.ini", "[s]\r\na=1\r\n");
    EXPECT_EQ(get("s", "a"), "1");
    // Rewritten by the file statements, same size, same moment.
    rt::Open(kFile, rt::OpenMode::Output, 1);
    rt::Print(1, {"[s]"});
    rt::Print(1, {"a=2"});
    rt::Close(1);
    EXPECT_EQ(get("s", "a"), "2");
    // Rewritten from outside.
    write("app/test.ini", "[s]\r\na=three\r\n");
    EXPECT_EQ(get("s", "a"), "three");
    rt::write_profile_string("s", "a", "4", kFile);
    EXPECT_EQ(get("s", "a"), "4");
    std::filesystem::remove(at("app/test.ini"));
    EXPECT_EQ(get("s", "a"), "");
}

TEST_F(Profile, WinIniInTheWindowsFolder) {
    EXPECT_EQ(WritePrivateProfileStringA("embedding", "word", "x", nullptr), 1);
    EXPECT_EQ(read("windows/win.ini"), "[embedding]\r\nword=x\r\n");
    char buffer[8];
    EXPECT_EQ(GetPrivateProfileStringA("EMBEDDING", "WORD", "", buffer, 8, nullptr), 1u);
}

TEST_F(Profile, GarbageNeverCrashes) {
    std::string garbage("[s\0x]\r\n\0\0=\0\r\n[s]\r\nk=\xff\xfe\0v\r\n", 26);
    garbage += "[big]\r\nk=" + std::string(1 << 20, 'x');
    write("app/test.ini", garbage);
    EXPECT_EQ(get("s", "k"), std::string("\xff\xfe\0v", 4));
    EXPECT_EQ(get("big", "k").size(), 127u);
    EXPECT_TRUE(rt::write_profile_string("big", "k2", "v", kFile));
    EXPECT_EQ(get("big", "k2"), "v");
    EXPECT_EQ(read("app/test.ini").substr(0, garbage.size()), garbage.substr(0, garbage.size()));
}

TEST_F(Profile, TextEditsMatchReads) {
    // Whatever is written simply is read back, whatever the file held.
    const char* texts[] = {"", "[s]", "[s]\rk=1\r", "[S]\nk = 1\n[s]\nk=2", "x=y\n[s]\n\n", "[s]k=v"};
    for (const char* t : texts) {
        auto out = rt::detail::edit_profile_text(t, "s", "K", "value", rt::detail::Change::Set);
        ASSERT_TRUE(out);
        EXPECT_EQ(rt::detail::profile_value_in_text(*out, "S", "k"), "value") << t;
        auto gone = rt::detail::edit_profile_text(*out, "s", "k", {}, rt::detail::Change::DeleteKey);
        EXPECT_EQ(rt::detail::profile_value_in_text(*gone, "s", "k"), "") << t;
    }
}

}  // namespace
