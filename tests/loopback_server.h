// An HTTP server on a free loopback port, run on its own thread for one test.
#pragma once

#include <httplib.h>
#include <string>
#include <thread>

namespace testing_support {

class LoopbackServer {
public:
    LoopbackServer() = default;
    ~LoopbackServer() {
        http.stop();
        if (thread_.joinable()) {
            thread_.join();
        }
    }
    // Starts listening once the routes are set; returns the base address.
    const std::string& start() {
        // One request per connection, so that stopping never waits for an idle client.
        http.set_keep_alive_max_count(1);
        const int port = http.bind_to_any_port("127.0.0.1");
        base_ = "http://127.0.0.1:" + std::to_string(port);
        thread_ = std::thread([this] { http.listen_after_bind(); });
        // A stop before the loop runs would be missed and the join would wait for ever.
        while (!http.is_running()) {
            std::this_thread::yield();
        }
        return base_;
    }
    const std::string& base() const { return base_; }

    httplib::Server http;

private:
    std::string base_;
    std::thread thread_;
};

} // namespace testing_support
