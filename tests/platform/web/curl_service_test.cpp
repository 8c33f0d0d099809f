/*
 * Runs the curl-based web service against a small HTTP server on loopback and checks how each kind
 * of transfer ends. A test sends a request, then polls the service until the transfer is done, and
 * reads the outcome, status, body or file from it. Nothing moves on without polling, and the
 * caller's handle keeps the transfer alive: dropping it aborts the work. The server's routes
 * provide the good answers, oversized bodies, redirects and stalls that the tests need.
 */
#include "loopback_server.h"
#include "platform/web/web.h"
#include "test_world.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

using namespace platform::web;
using testing_support::LoopbackServer;
using testing_support::TempDir;
namespace fs = std::filesystem;

namespace {

// Polls until the transfer ends (a few seconds at most on loopback).
void finish(WebService& service, const Transfer& transfer) {
    // Running out of time is not reported here. The transfer is then left unfinished, and the
    // caller's check of its outcome has to catch that.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!transfer.done() && std::chrono::steady_clock::now() < give_up) {
        service.poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// The service is declared after the server, so it is destroyed first and the server outlives it.
class CurlServiceTest : public testing::Test {
protected:
    // Most routes are added before the server starts, and base takes its address only after that.
    void SetUp() override {
        server.http.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            // The content type and the body are joined by a bar, so one comparison checks that
            // both arrived unchanged.
            res.set_content(req.get_header_value("Content-Type") + "|" + req.body, "text/plain");
        });
        server.http.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(5000, 'x'), "application/octet-stream");
        });
        server.http.Get("/picture.png", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("PNGDATA", "image/png");
        });
        server.http.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("no such file", "text/plain");
        });
        server.http.Get("/elsewhere", [](const httplib::Request&, httplib::Response& res) {
            // This redirect leaves HTTP, so a client that followed it would end up using another
            // protocol.
            res.set_redirect("ftp://127.0.0.1/picture.png");
        });
        server.http.Get("/hop", [this](const httplib::Request&, httplib::Response& res) {
            // The address is read when a request comes in, not when the route is added, because it
            // is known only once the server has started.
            res.set_redirect(server.base() + "/picture.png");
        });
        server.http.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider(
                "text/plain", [](std::size_t, httplib::DataSink& sink) {
                    // Returning true without marking the sink as done makes the server call this
                    // again, so the answer goes on until the client closes the connection.
                    sink.write("part", 4);
                    std::this_thread::sleep_for(std::chrono::milliseconds(300));
                    return sink.write("more", 4);
                });
        });
        base = server.start();
    }

    LoopbackServer server;
    std::string base;
    std::unique_ptr<WebService> service = make_curl_service();
    TempDir dir;
};

TEST_F(CurlServiceTest, PostsTheRawBodyWithItsHeadersAndCollectsTheAnswer) {
    auto t = service->send({.method = Method::Post,
                            .url = base + "/echo",
                            .body = "{\"a\":1}",
                            .headers = {{"Content-Type", "application/json"}}});
    finish(*service, *t);
    EXPECT_EQ(t->outcome, Outcome::Success);
    EXPECT_EQ(t->status, 200);
    EXPECT_EQ(t->body, "application/json|{\"a\":1}");
}

TEST_F(CurlServiceTest, EndsEachKindOfFailureWithItsOutcome) {
    struct Case {
        std::string path;
        Outcome outcome;
        long status;
    };
    const Case cases[] = {
        {"/missing", Outcome::ProtocolError, 404},
        {"/elsewhere", Outcome::ProtocolError, 302},
        {"/big", Outcome::DataProcessingError, 200},
    };
    for (const auto& c : cases) {
        auto t = service->send({.url = base + c.path, .max_body_bytes = 1000});
        finish(*service, *t);
        EXPECT_EQ(t->outcome, c.outcome) << c.path << ": " << t->error;
        EXPECT_EQ(t->status, c.status) << c.path;
    }
    // This uses a loopback port where no server is expected. No answer arrives, so the status
    // stays 0 and only the error text explains the failure.
    auto refused = service->send({.url = "http://127.0.0.1:1/nothing"});
    finish(*service, *refused);
    EXPECT_EQ(refused->outcome, Outcome::ConnectionError);
    EXPECT_EQ(refused->status, 0);
    EXPECT_FALSE(refused->error.empty());
}

TEST_F(CurlServiceTest, RefusesAddressesThatAreNotHttpOrHttps) {
    // Besides two other schemes, the list holds an address with nothing in it and a bare path
    // without a host. Each must be refused with the address quoted in the error.
    for (const std::string url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "", "/getCPAppData"}) {
        auto t = service->send({.url = url});
        finish(*service, *t);
        EXPECT_EQ(t->outcome, Outcome::ProtocolError) << url;
        EXPECT_TRUE(t->body.empty()) << url;
        EXPECT_NE(t->error.find("not an http or https address: '" + url + "'"), std::string::npos)
            << t->error;
    }
    // The scheme is read without regard to case, as in any address.
    auto upper = service->send({.url = "HTTP://127.0.0.1:1/nothing"});
    finish(*service, *upper);
    // A connection error is the proof here: the address got past the scheme check and failed only
    // when connecting.
    EXPECT_EQ(upper->outcome, Outcome::ConnectionError) << upper->error;
}

TEST_F(CurlServiceTest, StreamsIntoAFileAndFollowsHttpRedirects) {
    // The "cp" folder does not exist yet, so the service has to create it before writing.
    const fs::path file = dir.path() / "cp" / "picture.png.cptemp";
    auto t = service->send({.url = base + "/hop", .into_file = file});
    finish(*service, *t);
    ASSERT_EQ(t->outcome, Outcome::Success) << t->error;
    // Bytes streamed into a file are not collected in the body as well.
    EXPECT_TRUE(t->body.empty());
    std::ifstream in(file);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "PNGDATA");
}

TEST_F(CurlServiceTest, KeepsNoFileOfATransferThatDidNotSucceed) {
    // The first case fails by size, 5000 bytes against a cap of 1000. The second has a cap far
    // above its short body, so only the 404 makes it fail and too_large stays false.
    const std::pair<std::string, std::size_t> cases[] = {{"/big", 1000}, {"/missing", 1 << 20}};
    for (const auto& [path, cap] : cases) {
        const fs::path file = dir.path() / "answer.cptemp";
        auto t = service->send({.url = base + path, .into_file = file, .max_body_bytes = cap});
        finish(*service, *t);
        EXPECT_NE(t->outcome, Outcome::Success) << path;
        EXPECT_EQ(t->too_large, path == "/big");
        EXPECT_FALSE(fs::exists(file)) << path;
    }
}

TEST_F(CurlServiceTest, ATransferDroppedByItsCallerIsAbortedAndLeavesNoFile) {
    const fs::path file = dir.path() / "slow.cptemp";
    auto t = service->send({.url = base + "/slow", .into_file = file});
    // Waiting for the file to appear means the drop hits a transfer that has already begun to
    // write. The wait is limited to 50 rounds of about 2 ms.
    for (int i = 0; i < 50 && !fs::exists(file); ++i) {
        service->poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    t.reset();
    // The drop is noticed during polling, so one more poll is needed before the transfer is gone
    // and its file removed.
    service->poll();
    EXPECT_EQ(service->running(), 0u);
    EXPECT_FALSE(fs::exists(file));
}

TEST_F(CurlServiceTest, AStalledAnswerEndsAsAConnectionError) {
    server.http.Get("/stall", [](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider("text/plain", [](std::size_t, httplib::DataSink& sink) {
            sink.write("x", 1);
            // One byte arrives, then nothing for 2.5 s, well beyond the limit of 1 s set by the
            // request below.
            std::this_thread::sleep_for(std::chrono::milliseconds(2500));
            return false;
        });
    });
    auto t = service->send({.url = base + "/stall", .stall_seconds = 1});
    finish(*service, *t);
    EXPECT_EQ(t->outcome, Outcome::ConnectionError);
}

} // namespace
