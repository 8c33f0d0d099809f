/*
 * Tests the JSON request routine against a real HTTP server on the local machine. A Host component
 * runs the routine inside a test world, while the server answers from a script on its own thread
 * and notes what it received. The tests drive both sides by polling the web layer and stepping the
 * world, then compare the response, the noted requests and the crash-report lines. The pauses
 * between tries follow the world's clock, so ten seconds of waiting pass in a fraction of real
 * time.
 */
#include "common/Server.h"
#include "loopback_server.h"
#include "platform/backend/fake_backend.h"
#include "platform/web/web.h"
#include "test_world.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

using namespace platform;
using Common::Server;
using testing_support::LogCapture;
using testing_support::LoopbackServer;
using testing_support::TestWorld;

namespace {

struct Question {
    std::string name = "Mia";
    int age = 5;
    JSON_RECORD(Question, name, age)
};

// The initial values are unlike those the scripts send, so a member missing from the answer can be
// told from one that was read.
struct Answer {
    std::string greeting = "unset";
    int count = -1;
    JSON_RECORD(Answer, greeting, count)
};

struct Host : Behaviour {
    Server::CResponse<Answer> response;
    bool ended = false;
    // The uri is taken by value because the routine outlives the call that made it. The question
    // is only pointed to, so it must live until the routine has ended.
    Routine Ask(std::string uri, const Question* question) {
        co_await Server::SendRequest(std::move(uri), question, response);
        ended = true;
    }
};

// Serves the scripted answers in turn (the last one repeats) and notes each request.
class ScriptedServer {
public:
    explicit ScriptedServer(std::vector<std::pair<int, std::string>> script)
        : script_(std::move(script)) {
        // The handler runs on a server thread, so it shares the lists with the test only under the
        // mutex. It is registered before the server starts, so no request can arrive without it.
        server.http.Post("/ask", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex_);
            bodies_.push_back(req.body);
            content_types_.push_back(req.get_header_value("Content-Type"));
            // The request was noted first, so the size is at least 1. With two answers, requests
            // 1, 2 and 3 use index 0, 1 and 1. The script must not be empty, or the index would
            // wrap around.
            const auto& [status, body] = script_[std::min(bodies_.size(), script_.size()) - 1];
            res.status = status;
            res.set_content(body, "application/json");
        });
        server.start();
    }
    std::size_t requests() {
        std::lock_guard lock(mutex_);
        return bodies_.size();
    }
    std::vector<std::string> bodies() {
        std::lock_guard lock(mutex_);
        // Returns a copy made under the lock, so the test can compare it while the server keeps
        // running.
        return bodies_;
    }
    std::vector<std::string> content_types() {
        std::lock_guard lock(mutex_);
        return content_types_;
    }
    std::string uri() const { return server.base() + "/ask"; }

    LoopbackServer server;

private:
    std::vector<std::pair<int, std::string>> script_;
    std::mutex mutex_;
    std::vector<std::string> bodies_;
    std::vector<std::string> content_types_;
};

class ServerTest : public testing::Test {
protected:
    // Crash-report lines are only kept while the backend is ready.
    ServerTest() {
        auto fake = std::make_unique<backend::FakeBackend>();
        crash_report = fake.get();
        // The check is started and answered before the fake is installed, so the backend is ready
        // from a test's first line on.
        fake->check_and_fix_dependencies({});
        fake->answer(backend::DependencyStatus::Available);
        backend::set_backend(std::move(fake));
    }
    ~ServerTest() override {
        web::set_web(nullptr);
        backend::set_backend(nullptr);
    }

    // Runs frames of 0.1 s until `done` or twenty seconds of wall time.
    template <class F> void run_until(F done) {
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done() && std::chrono::steady_clock::now() < give_up) {
            web::web().poll();
            world->step();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }

    // Creates the host on first use and returns the same one afterwards, so its response can still
    // be read once the routine has ended.
    Host& host() {
        if (!host_) {
            host_ = world->create_object("host").add_component<Host>();
        }
        return *host_;
    }

    TestWorld world;
    LogCapture log;
    backend::FakeBackend* crash_report = nullptr;
    Host* host_ = nullptr;
};

TEST_F(ServerTest, PostsTheRecordAsJsonAndReadsTheAnswer) {
    ScriptedServer server({{200, R"({"greeting":"hello","extra":[1,2]})"}});
    const Question question;
    host().start_routine(host().Ask(server.uri(), &question));
    run_until([&] { return host().ended; });
    ASSERT_TRUE(host().response.IsSuc);
    EXPECT_EQ(host().response.Response->greeting, "hello");
    EXPECT_EQ(host().response.Response->count, -1) << "absent members keep their initial value";
    EXPECT_EQ(server.bodies(), std::vector<std::string>{R"({"name":"Mia","age":5})"});
    EXPECT_EQ(server.content_types(), std::vector<std::string>{"application/json"});
}

TEST_F(ServerTest, WithoutARecordPostsNoBodyButStillSaysJson) {
    ScriptedServer server({{200, R"({"greeting":"hi"})"}});
    host().start_routine(host().Ask(server.uri(), nullptr));
    run_until([&] { return host().ended; });
    EXPECT_TRUE(host().response.IsSuc);
    EXPECT_EQ(server.bodies(), std::vector<std::string>{""});
    EXPECT_EQ(server.content_types(), std::vector<std::string>{"application/json"});
}

TEST_F(ServerTest, A501IsAskedOnceAndLeavesNoAnswer) {
    ScriptedServer server({{501, ""}});
    host().start_routine(host().Ask(server.uri(), nullptr));
    run_until([&] { return host().ended; });
    EXPECT_TRUE(host().ended);
    EXPECT_FALSE(host().response.IsSuc);
    EXPECT_EQ(host().response.Response, nullptr);
    // 150 frames are 15 seconds of world time, longer than the ten-second pause, so a second try
    // would have been sent by now.
    for (int i = 0; i < 150; ++i) {
        web::web().poll();
        world->step();
    }
    EXPECT_EQ(server.requests(), 1u);
    EXPECT_EQ(crash_report->log_lines, std::vector<std::string>{server.uri() + " 501"});
}

TEST_F(ServerTest, AsksAgainAfterTenSecondsUntilAnAnswerIsUsable) {
    // A server error with its report, garbage, a wrong type, null, and then a good answer.
    ScriptedServer server({{500, "database down"},
                           {200, "{not json"},
                           {200, R"({"count":"three"})"},
                           {200, "null"},
                           {200, R"({"greeting":"at last","count":3})"}});
    host().start_routine(host().Ask(server.uri(), nullptr));
    std::vector<double> asked_at;
    run_until([&] {
        // Notes the world time at which each new request is first seen. One entry per round is
        // enough because tries lie at least ten seconds apart.
        if (server.requests() > asked_at.size()) {
            asked_at.push_back(world->time().unscaled_time());
        }
        return host().ended;
    });
    ASSERT_TRUE(host().response.IsSuc);
    EXPECT_EQ(host().response.Response->greeting, "at last");
    EXPECT_EQ(host().response.Response->count, 3);
    ASSERT_EQ(asked_at.size(), 5u);
    for (std::size_t i = 1; i < asked_at.size(); ++i) {
        // The small allowance absorbs the rounding that builds up when steps of 0.1 are summed.
        EXPECT_GE(asked_at[i] - asked_at[i - 1], 10.0 - 1e-9);
    }
    EXPECT_EQ(crash_report->log_lines,
              (std::vector<std::string>{"database down", server.uri() + " 500"}));
    // The 500 goes to the crash report's lines instead, and the "null" answer is asked again
    // without an error.
    EXPECT_EQ(log.errors.size(), 2u) << "the garbage and the wrong type are logged as errors";
    EXPECT_EQ(crash_report->exceptions.size(), 2u) << "and reported as non-fatal";
}

TEST_F(ServerTest, ThePauseBetweenTriesIsRealTimeAndRunsWhileTheGameIsPaused) {
    ScriptedServer server({{503, ""}, {200, R"({"greeting":"ok"})"}});
    // Scaled time now stands still, so a pause measured in it would never end and the second
    // answer would never be fetched.
    world->time().set_time_scale(0);
    host().start_routine(host().Ask(server.uri(), nullptr));
    run_until([&] { return host().ended; });
    EXPECT_TRUE(host().response.IsSuc);
    EXPECT_EQ(server.requests(), 2u);
}

TEST_F(ServerTest, AnUnreachableServerIsReportedWithTheReasonAndAskedAgain) {
    host().start_routine(host().Ask("http://127.0.0.1:1/ask", nullptr));
    // Waiting for a second line shows that the routine asks again, since it has no answer to end
    // with.
    run_until([&] { return crash_report->log_lines.size() >= 2; });
    ASSERT_GE(crash_report->log_lines.size(), 2u);
    EXPECT_TRUE(crash_report->log_lines[0].starts_with("http://127.0.0.1:1/ask "));
    // Without a connection there is no status, so the line must carry a reason and not a bare 0.
    EXPECT_NE(crash_report->log_lines[0], "http://127.0.0.1:1/ask 0");
    EXPECT_FALSE(host().ended);
}

} // namespace
