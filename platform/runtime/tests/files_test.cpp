#include "platform/runtime/files.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include "platform/runtime/array.h"
#include "platform/runtime/profile.h"
#include "temp_folder.h"

namespace {

using rt::OpenMode;
using rt_test::error_of;

class Files : public rt_test::TempFolder {
  protected:
    // Reads every line of `bytes` with Line Input until EOF.
    std::vector<std::string> lines_of(const std::string& bytes) {
        write("app/lines.txt", bytes);
        rt::Open("C:\\LINES.TXT", OpenMode::Input, 1);
        std::vector<std::string> out;
        while (!rt::Eof(1)) out.push_back(rt::LineInput(1));
        EXPECT_EQ(error_of([] { rt::LineInput(1); }), 62);
        rt::Close(1);
        return out;
    }
    std::string printed(std::initializer_list<rt::PrintItem> items, bool write_statement = false) {
        rt::Open("C:\\out.txt", OpenMode::Output, 3);
        if (write_statement)
            rt::Write(3, items);
        else
            rt::Print(3, items);
        rt::Close(3);
        return read("app/out.txt");
    }
};

TEST_F(Files, LineInputTakesEveryKindOfLineEnd) {
    struct Case {
        std::string bytes;
        std::vector<std::string> lines;
    } cases[] = {
        {"", {}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"\r", {""}},
        {"\n\n", {"", ""}},
        {"one\r\r\ntwo", {"one", "", "two"}},
        {std::string("nul\0byte\r\n", 10), {std::string("nul\0byte", 8)}},
    };
    for (const auto& c : cases) EXPECT_EQ(lines_of(c.bytes), c.lines) << testing::PrintToString(c.bytes);
}

TEST_F(Files, LongLinesAndLineEndsAcrossTheBuffer) {
    std::string longline(200000, 'x');
    // The CR LF straddles the 64 KiB read buffer.
    std::string first(65535, 'a');
    EXPECT_EQ(lines_of(first + "\r\n" + longline), (std::vector<std::string>{first, longline}));
    EXPECT_EQ(lines_of(longline + "\r\nz\r\n"), (std::vector<std::string>{longline, "z"}));
}

TEST_F(Files, InputFieldsReadTheChapterTable) {
    write("app/menu.dat",
          "Encyclopedia\r\ntolvar99.exe\r\n#\r\n2\r\n\"Nature\", \"0\"\r\n2\r\n\"Plants\",\"0\"\r\n  Animals "
          " , 0\r\n"
          "\"History\", \"x\"\r\n1\r\n\"Egypt, Ancient\",0\r\n#\r\n");
    rt::Open("C:\\menu.dat", OpenMode::Input, 1);
    std::string line;
    do rt::LineInput(1, line);
    while (line != "#");
    int16_t chapters = 0, sections = 0;
    std::string name, attribute;
    rt::Input(1, chapters);
    EXPECT_EQ(chapters, 2);
    rt::Input(1, name, attribute, sections);
    EXPECT_EQ(name, "Nature");
    EXPECT_EQ(attribute, "0");
    EXPECT_EQ(sections, 2);
    rt::Input(1, name, attribute);
    EXPECT_EQ(name, "Plants");
    rt::InputField f = rt::input_field(1);
    EXPECT_EQ(f.text, "Animals");
    EXPECT_FALSE(f.quoted);
    double number = 1;
    rt::Input(1, number, name, attribute, sections, name, attribute);
    EXPECT_EQ(number, 0);
    EXPECT_EQ(name, "Egypt, Ancient");
    EXPECT_EQ(attribute, "0");
    rt::LineInput(1, line);
    EXPECT_EQ(line, "#");
    EXPECT_TRUE(rt::Eof(1));
    EXPECT_EQ(error_of([&] { rt::Input(1, name); }), 62);
}

TEST_F(Files, InputFieldRules) {
    struct Case {
        std::string bytes;
        std::vector<std::string> fields;  // read as text until the end of the file
    } cases[] = {
        {"a,b\r\nc", {"a", "b", "c"}},
        {"  a  ,  b  ", {"a", "b"}},
        {"\"a,b\" , c", {"a,b", "c"}},
        {"\"quoted\" junk, next", {"quoted", "next"}},
        {"a,,b", {"a", "", "b"}},
        {"\"multi\r\nline\"\r\nx", {"multi\r\nline", "x"}},
        {"\"unterminated", {"unterminated"}},
        {"a\rb\nc", {"a", "b", "c"}},
        {"\t\"tab\"\t,x", {"tab", "x"}},
    };
    for (const auto& c : cases) {
        write("app/f.txt", c.bytes);
        rt::Open("C:\\f.txt", OpenMode::Input, 1);
        std::vector<std::string> got;
        while (!rt::Eof(1)) got.push_back(rt::input_field(1).text);
        rt::Close(1);
        EXPECT_EQ(got, c.fields) << testing::PrintToString(c.bytes);
    }
}

TEST_F(Files, InputIntoNumbers) {
    write("app/n.txt", "\r\n\r\n 12 , 2.5, abc, 3.5,#TRUE#, 70000\r\n");
    rt::Open("C:\\n.txt", OpenMode::Input, 1);
    int32_t a = 0;
    int16_t b = 0, c = 5, d = 0;
    bool t = false;
    rt::Input(1, a, b, c, d, t);
    EXPECT_EQ(a, 12);  // leading line ends skipped for numbers
    EXPECT_EQ(b, 2);   // half to even
    EXPECT_EQ(c, 0);   // not a number
    EXPECT_EQ(d, 4);
    EXPECT_TRUE(t);
    rt::Integer i = 0;
    EXPECT_EQ(error_of([&] { rt::Input(1, i); }), 6);
}

TEST_F(Files, PrintAndWrite) {
    using rt::Comma;
    using rt::Semicolon;
    struct Case {
        std::string expected;
        std::initializer_list<rt::PrintItem> items;
        bool write;
    } cases[] = {
        {"\r\n", {}, false},
        {"text\r\n", {"text"}, false},
        {" 3 \r\n", {3}, false},
        {"-2.5 \r\n", {-2.5}, false},
        {"a 1 b\r\n", {"a", 1, "b"}, false},
        {"a" + std::string(13, ' ') + "b\r\n", {"a", Comma, "b"}, false},
        {std::string(14, ' ') + "x\r\n", {Comma, "x"}, false},
        {"ab", {"a", Semicolon, "b", Semicolon}, false},
        {"ab" + std::string(12, ' '), {"a", "b", Comma}, false},
        {"x   y\r\n", {"x", rt::Tab(5), "y"}, false},
        {"abcdef\r\n  y\r\n", {"abcdef", rt::Tab(3), "y"}, false},
        {"x  y\r\n", {"x", rt::Spc(2), "y"}, false},
        {"True\r\n", {true}, false},
        {"\"a\",3,-2.5,#TRUE#,\"\"\r\n", {"a", 3, -2.5, true, ""}, true},
        {"\r\n", {}, true},
    };
    for (const auto& c : cases) EXPECT_EQ(printed(c.items, c.write), c.expected);
}

TEST_F(Files, WriteThenInputGivesTheValuesBack) {
    rt::Open("C:\\rt.txt", OpenMode::Output, 1);
    rt::Write(1, {"Egypt, Ancient", 42, 0.25, "say \"x"});
    rt::Close(1);
    rt::Open("C:\\rt.txt", OpenMode::Input, 1);
    std::string s;
    int32_t n = 0;
    double d = 0;
    rt::Input(1, s, n, d);
    EXPECT_EQ(s, "Egypt, Ancient");
    EXPECT_EQ(n, 42);
    EXPECT_EQ(d, 0.25);
}

TEST_F(Files, OpenErrors) {
    std::filesystem::create_directories(at("app/folder"));
    write("app/there.txt", "x");
    struct Case {
        const char* path;
        OpenMode mode;
        int32_t number;
        int error;
    } cases[] = {
        {"C:\\missing.txt", OpenMode::Input, 1, 53},
        {"C:\\nofolder\\x.txt", OpenMode::Input, 1, 76},
        {"C:\\nofolder\\x.txt", OpenMode::Output, 1, 76},
        {"C:\\folder", OpenMode::Input, 1, 75},
        {"C:\\folder", OpenMode::Binary, 1, 75},
        {"C:\\there.txt", OpenMode::Input, 0, 52},
        {"C:\\there.txt", OpenMode::Input, 512, 52},
        {"", OpenMode::Input, 1, 75},
        {"C:\\*.txt", OpenMode::Input, 1, 52},
        {"Q:\\x.txt", OpenMode::Input, 1, 68},
    };
    for (const auto& c : cases)
        EXPECT_EQ(error_of([&] { rt::Open(c.path, c.mode, c.number); }), c.error) << c.path;
    EXPECT_EQ(error_of([] { rt::Open("C:\\missing.txt", OpenMode::Binary, 1, 0, rt::OpenAccess::Read); }),
              53);
    rt::Open("C:\\there.txt", OpenMode::Input, 2);
    EXPECT_EQ(error_of([] { rt::Open("C:\\there.txt", OpenMode::Input, 2); }), 55);
    EXPECT_EQ(error_of([] { rt::Print(2, {"x"}); }), 54);
    EXPECT_EQ(error_of([] {
                  int32_t v;
                  rt::Get(2, 1, v);
              }),
              54);
    EXPECT_EQ(error_of([] { rt::LineInput(9); }), 52);
    rt::Open("C:\\o.txt", OpenMode::Output, 3);
    EXPECT_EQ(error_of([] { rt::LineInput(3); }), 54);
}

TEST_F(Files, FileNumbersAndClose) {
    write("app/a.txt", "x");
    EXPECT_EQ(rt::FreeFile(), 1);
    rt::Open("C:\\a.txt", OpenMode::Input, 1);
    rt::Open("C:\\a.txt", OpenMode::Input, 2);
    rt::Open("C:\\a.txt", OpenMode::Input, 4);
    EXPECT_EQ(rt::FreeFile(), 3);
    rt::Close(7);  // not open: harmless
    rt::Close({1, 4});
    EXPECT_EQ(rt::FreeFile(), 1);
    EXPECT_EQ(error_of([] { rt::LineInput(4); }), 52);
    rt::Close();
    EXPECT_EQ(error_of([] { rt::LineInput(2); }), 52);
    rt::Close();  // nothing open: harmless
}

TEST_F(Files, OutputReplacesTheFileWhenClosed) {
    write("app/settings.ini", "old\r\n");
    rt::Open("C:\\SETTINGS.INI", OpenMode::Output, 1);
    rt::Print(1, {"new"});
    EXPECT_EQ(read("app/settings.ini"), "old\r\n");  // a crash now leaves the old file
    EXPECT_EQ(rt::LOF(1), 5);
    rt::Close(1);
    EXPECT_EQ(read("app/settings.ini"), "new\r\n");
    // No temporary file stays behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(at("app")), {}), 1);
}

TEST_F(Files, FilesLeftOpenAreClosedWhenTheProgramEnds) {
    write("app/settings.ini", "old\r\n");
    std::fflush(nullptr);
    pid_t child = fork();
    if (child == 0) {
        rt::Open("C:\\settings.ini", OpenMode::Output, 1);
        rt::Print(1, {"new"});
        std::exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(read("app/settings.ini"), "new\r\n");
}

TEST_F(Files, AppendAddsAtTheEnd) {
    write("app/log.txt", "one\r\n");
    rt::Open("C:\\log.txt", OpenMode::Append, 1);
    rt::Print(1, {"two"});
    rt::Close(1);
    rt::Open("C:\\new.txt", OpenMode::Append, 1);
    rt::Print(1, {"first"});
    rt::Close(1);
    EXPECT_EQ(read("app/log.txt"), "one\r\ntwo\r\n");
    EXPECT_EQ(read("app/new.txt"), "first\r\n");
}

TEST_F(Files, BinaryGetAndPut) {
    rt::Open("C:\\data.bin", OpenMode::Binary, 1);
    int32_t value = 0x01020304;
    rt::Put(1, 5, value);
    EXPECT_EQ(rt::LOF(1), 8);
    EXPECT_EQ(rt::Seek(1), 9);
    EXPECT_EQ(rt::Loc(1), 8);
    std::string text = "abc";
    rt::Put(1, text);  // at the current position
    std::vector<int16_t> table(2);
    rt::Get(1, 1, table);
    EXPECT_EQ(table, (std::vector<int16_t>{0, 0}));
    int32_t back = 0;
    rt::Get(1, back);
    EXPECT_EQ(back, value);
    EXPECT_FALSE(rt::Eof(1));
    std::string buffer(5, ' ');
    rt::Get(1, 9, buffer);  // 3 bytes left: the rest is zeroed
    EXPECT_EQ(buffer, std::string("abc\0\0", 5));
    EXPECT_TRUE(rt::Eof(1));
    rt::Seek(1, 1);
    EXPECT_FALSE(rt::Eof(1));
    EXPECT_EQ(error_of([] { rt::Seek(1, 0); }), 63);
    EXPECT_EQ(error_of([&] { rt::Get(1, 0, back); }), 63);
    rt::Close(1);
    EXPECT_EQ(read("app/data.bin"), std::string("\0\0\0\0\x04\x03\x02\x01"
                                                "abc",
                                                11));
}

TEST_F(Files, GetOfAWholeArrayFromAShortFile) {
    write("app/holdp1.inf", std::string("\x01\0\0\0\x02\0\0", 7));
    rt::Open("C:\\holdp1.inf", OpenMode::Binary, 1, 0, rt::OpenAccess::Read);
    std::vector<int32_t> table(4, 99);
    rt::Get(1, 1, table);
    EXPECT_EQ(table, (std::vector<int32_t>{1, 2, 0, 0}));
    EXPECT_EQ(error_of([] { rt::Put(1, 1, int32_t{1}); }), 54);
}

TEST_F(Files, GetOfARunTimeArray) {
    // The item tables: entries 0 to 30000 read in one Get, a short file leaving zeros.
    write("app/holdp1.inf", std::string("\x05\0\0\0\x06\0\0\0", 8));
    rt::Array<int32_t> table(0, 30000);
    rt::Open("C:\\holdp1.inf", OpenMode::Binary, 1, 0, rt::OpenAccess::Read);
    rt::Get(1, 1, table);
    EXPECT_EQ(table(0), 5);
    EXPECT_EQ(table(1), 6);
    EXPECT_EQ(table(30000), 0);
}

TEST_F(Files, RandomRecords) {
    struct Record {
        char title[10];
        char end[2];
    };
    std::string records = "first     \r\nsecond    \r\nthird";
    write("app/index.dat", records);
    rt::Open("C:\\index.dat", OpenMode::Random, 1, sizeof(Record));
    EXPECT_EQ(rt::LOF(1), 29);
    Record r{};
    rt::Get(1, 2, r);
    EXPECT_EQ(std::string(r.title, 10), "second    ");
    EXPECT_EQ(rt::Loc(1), 2);
    EXPECT_EQ(rt::Seek(1), 3);
    rt::Get(1, r);  // a truncated last record
    EXPECT_EQ(std::string(r.title, 10), std::string("third\0\0\0\0\0", 10));
    EXPECT_TRUE(rt::Eof(1));
    std::memcpy(r.title, "fifth     ", 10);
    int16_t small = 7;
    rt::Put(1, 5, small);  // pads its record to full length
    EXPECT_EQ(rt::LOF(1), 60);
    char big[13] = {};
    EXPECT_EQ(error_of([&] { rt::Get(1, 1, big); }), 59);
    rt::Close(1);
}

TEST_F(Files, SeekOnAnInputFileThenLineInput) {
    write("app/encyc.inf", "aaa\r\nbbb\r\nccc\r\n");
    rt::Open("C:\\encyc.inf", OpenMode::Input, 1);
    rt::Seek(1, 6);
    EXPECT_EQ(rt::LineInput(1), "bbb");
    EXPECT_EQ(rt::Seek(1), 11);
    std::string rest = rt::InputChars(3, 1);
    EXPECT_EQ(rest, "ccc");
    rt::Seek(1, 1);
    EXPECT_EQ(rt::LineInput(1), "aaa");
    EXPECT_EQ(error_of([] { rt::InputChars(100, 1); }), 62);
    rt::Seek(1, 100);
    EXPECT_TRUE(rt::Eof(1));
    EXPECT_EQ(error_of([] { rt::LineInput(1); }), 62);
}

TEST_F(Files, AFileRemovedAfterItsListingIsAnErrorAtOpen) {
    write("app/gone.txt", "x");
    std::filesystem::remove(at("app/gone.txt"));
    EXPECT_EQ(error_of([] { rt::Open("C:\\gone.txt", OpenMode::Input, 1); }), 53);
}

}  // namespace

namespace {

// A rewrite goes through a temporary file beside the old one; when none can be made the
// rewrite fails and the old file stays whole.
class Rewrites : public rt_test::TempFolder {};

TEST_F(Rewrites, NoTemporaryFileMeansNoRewrite) {
    // A name so long that the temporary name beside it cannot exist (any user, root too).
    std::string name(250, 'n');
    write("app/" + name, "old contents\r\n");
    std::string dos = "C:\\" + name;
    EXPECT_NE(error_of([&] { rt::Open(dos, OpenMode::Output, 1); }), 0);
    EXPECT_EQ(read("app/" + name), "old contents\r\n");
    EXPECT_FALSE(rt::write_profile_string("s", "k", "v", dos));
    EXPECT_EQ(read("app/" + name), "old contents\r\n");
}

TEST_F(Rewrites, AFolderThatTakesNoNewFileRefusesTheRewrite) {
    if (::geteuid() == 0) GTEST_SKIP() << "folder permissions do not bind root";
    write("app/locked/f.ini", "[s]\r\nk=old\r\n");
    std::filesystem::permissions(at("app/locked"),
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    EXPECT_EQ(error_of([] { rt::Open("C:\\locked\\f.ini", OpenMode::Output, 1); }), 70);
    EXPECT_FALSE(rt::write_profile_string("s", "k", "new", "C:\\locked\\f.ini"));
    std::filesystem::permissions(at("app/locked"), std::filesystem::perms::owner_all);
    EXPECT_EQ(read("app/locked/f.ini"), "[s]\r\nk=old\r\n");
}

TEST_F(Rewrites, ARewriteReplacesTheWholeFile) {
    write("app/f.txt", "a much longer old content\r\n");
    rt::Open("C:\\f.txt", OpenMode::Output, 1);
    rt::Print(1, {std::string("new")});
    rt::Close(1);
    EXPECT_EQ(read("app/f.txt"), "new\r\n");
    for (auto& e : std::filesystem::directory_iterator(at("app")))
        EXPECT_EQ(e.path().filename().string().find(".~"), std::string::npos) << e.path();
}

}  // namespace
