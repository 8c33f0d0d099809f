// A web service for tests: notes every request and answers only when the test says so.
#pragma once

#include "platform/web/web.h"

#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace testing_support {

class FakeWeb final : public platform::web::WebService {
public:
    struct Sent {
        platform::web::Request request;
        std::shared_ptr<platform::web::Transfer> transfer;
    };

    std::shared_ptr<const platform::web::Transfer> send(platform::web::Request request) override {
        auto transfer = std::make_shared<platform::web::Transfer>();
        sent.push_back({std::move(request), transfer});
        return transfer;
    }
    void poll() override {}
    std::size_t running() const override { return 0; }

    // The addresses asked for, in order.
    std::vector<std::string> urls() const {
        std::vector<std::string> out;
        for (const auto& s : sent) {
            out.push_back(s.request.url);
        }
        return out;
    }
    // Answers every pending request for `url` with `body` (into its file when it has one).
    void answer(const std::string& url, const std::string& body, long status = 200) {
        for (auto& s : sent) {
            if (s.request.url != url || s.transfer->done()) {
                continue;
            }
            s.transfer->status = status;
            const bool ok = status >= 200 && status < 300;
            if (s.request.into_file && ok) {
                std::filesystem::create_directories(s.request.into_file->parent_path());
                std::ofstream(*s.request.into_file, std::ios::binary) << body;
            } else {
                s.transfer->body = body;
            }
            s.transfer->outcome =
                ok ? platform::web::Outcome::Success : platform::web::Outcome::ProtocolError;
        }
    }
    // Ends every pending request for `url` without an answer.
    void fail(const std::string& url, platform::web::Outcome outcome) {
        for (auto& s : sent) {
            if (s.request.url == url && !s.transfer->done()) {
                s.transfer->outcome = outcome;
                s.transfer->error = "no network";
                s.transfer->too_large = outcome == platform::web::Outcome::DataProcessingError;
            }
        }
    }

    std::vector<Sent> sent;
};

} // namespace testing_support
