/*
 * Checks which addresses open_url passes on to the installed opener and how a program opener hands
 * one over. The first test installs a lambda that records, the second a shell script that writes
 * down its arguments. The opener is shared state set through set_url_opener, so both tests put {}
 * back once their addresses are opened.
 */
#include "platform/os/url_opener.h"
#include "test_world.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <gtest/gtest.h>
#include <thread>

using namespace platform;

namespace {

TEST(UrlOpener, OnlyHttpAndHttpsAddressesReachTheOpener) {
    testing_support::LogCapture log;
    std::vector<std::string> opened;
    os::set_url_opener([&](const std::string& url) { opened.push_back(url); });
    const char* refused[] = {
        "file:///etc/passwd", "javascript:alert(1)", "-n", "--help", "", "ftp://example.invalid/",
        "HTTP-ish",           " https://x"};
    for (const char* url : refused) {
        os::open_url(url);
    }
    os::open_url("http://example.invalid/a");
    os::open_url("https://example.invalid/b?c=d e");
    // The lambda refers to the local `opened`, so it is taken out before that vector goes away.
    os::set_url_opener({});
    EXPECT_EQ(opened, (std::vector<std::string>{"http://example.invalid/a",
                                                "https://example.invalid/b?c=d e"}));
    EXPECT_EQ(log.errors.size(), std::size(refused));
}

TEST(UrlOpener, AProgramOpenerGetsTheAddressAsItsOnlyArgument) {
    testing_support::TempDir dir;
    const auto script = dir.path() / "record";
    dir.write("record", "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" >\"$0.args\"\n");
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    os::set_url_opener(os::program_opener(script.string()));
    // The `;echo hi` would show a shell reading the address: passed whole, it stays one argument
    // and the script writes 1 as its count.
    os::open_url("https://example.invalid/x;echo hi");
    os::set_url_opener({});
    // The recorder runs as a child process; its file is read until it is complete.
    std::string text;
    // At most 500 waits of 10 ms; two newlines mean both the count and the address are there.
    for (int i = 0; i < 500 && std::count(text.begin(), text.end(), '\n') < 2; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(dir.path() / "record.args");
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    EXPECT_EQ(text, "1\nhttps://example.invalid/x;echo hi\n");
}

} // namespace
