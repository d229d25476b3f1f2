// A dictionary window on the headless display over dictionary files written for the test.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "dictionary/dictionary_form.h"
#include "dictionary/dictionary_state.h"
#include "lib/dictionary.h"
#include "platform/runtime/paths.h"
#include "shell/program_reset.h"
#include "shell/shell_state.h"
#include "tests/support/harness.h"

namespace dictionary_test {

namespace fs = std::filesystem;

class DictionaryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("tolvar99_dictionary_test_" + std::to_string(::getpid()) + "_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_ / "data" / "diction");
        fs::create_directories(root_ / "program");
        fs::create_directories(root_ / "windows");
        program::reset();
        rt::reset_paths();
        rt::set_drive('D', root_.string());
        rt::set_windows_dir((root_ / "windows").string());
        program_ = std::make_unique<forms::harness::Program>();
        DataDir = "D:\\data";
        AppPath = "D:\\program";
        ProgramFileName = "tolvar99.exe";
        DictionaryName = "test";
        TextFontName = "Times New Roman";
        TextFontSize = 12;
    }
    void TearDown() override {
        forms::reset_all_forms();
        program_.reset();
        program::reset();
        rt::reset_paths();
        fs::remove_all(root_);
    }

    // Index and text of entries given as source lines ("<hw>word</hw>text" or "=word=text").
    void write_set(const std::vector<std::string>& lines, const std::string& name = "test") {
        std::vector<bookc::DictionaryEntry> entries;
        for (const std::string& l : lines) entries.push_back(bookc::dictionary_entry(l));
        bookc::DictionaryFiles files = bookc::dictionary_files(entries);
        write_raw(name, files.index, files.text);
    }
    void write_raw(const std::string& name, const std::string& index, const std::string& text) {
        std::ofstream(root_ / "data" / "diction" / (name + ".hw"), std::ios::binary) << index;
        std::ofstream(root_ / "data" / "diction" / (name + ".dat"), std::ios::binary) << text;
    }
    // The window loaded and revealed (its timer has run).
    Dictionary_form& open() {
        Dictionary_form& d = Dictionary();
        d.Show();
        program_->advance(5);
        return d;
    }
    // Lets the window's copies of its files age, so that their next use compares them with
    // the files on disc.
    static void let_kept_files_age() {
        std::this_thread::sleep_for(dictionary::KeptFile::kCompareEvery + std::chrono::milliseconds(1));
    }
    // Selects row `row` of the list as a click does.
    void click_row(Dictionary_form& d, int row) {
        d.picEntries_MouseDown(1, 0, 1, float(row * (d.RowHeight + 2) + 1));
    }
    std::string log_text() {
        std::ifstream in(root_ / "windows" / "tolvar99.log", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    fs::path root_;
    std::unique_ptr<forms::harness::Program> program_;
};

// A raw HeadwordRecord.
inline std::string record(const std::string& key, int32_t offset, int16_t tag_end) {
    std::string r = key;
    r.resize(60, ' ');
    for (int i = 0; i < 4; ++i) r += char((uint32_t(offset) >> (8 * i)) & 0xFF);
    r += char(tag_end & 0xFF);
    r += char((uint16_t(tag_end) >> 8) & 0xFF);
    return r;
}

// "w0001" ... a run of generated words in key order.
inline std::vector<std::string> numbered_entries(int count) {
    std::vector<std::string> lines;
    lines.reserve(size_t(count));
    for (int i = 1; i <= count; ++i) {
        char line[64];
        std::snprintf(line, sizeof line, "<hw>w%05d</hw> \\In.\\i entry %d.", i, i);
        lines.emplace_back(line);
    }
    return lines;
}

}  // namespace dictionary_test
