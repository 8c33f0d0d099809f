// A promotion server for development and tests. It speaks the game's promotion protocol from
// JSON files in one folder, serves the remote-config document and the storage files, logs every
// request and can be told to misbehave. See README.md.
#include <CLI/CLI.hpp>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <httplib.h>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

namespace fs = std::filesystem;
using nlohmann::ordered_json;

namespace {

// Gives nothing when the file cannot be opened, while an empty file gives an empty string. Callers
// read on each request, so the files can be edited while the server runs.
std::optional<std::string> read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The fingerprint of a slot list: any text that changes with it will do.
std::string fingerprint(const std::string& text) {
    // Sixteen hex digits and the closing zero byte need 17 characters. The hash is only sure to
    // repeat within one run of the program, so the result should not be stored and compared later.
    char out[17];
    std::snprintf(out, sizeof out, "%016zx", std::hash<std::string>{}(text));
    return out;
}

void replace_all(std::string& text, const std::string& from, const std::string& to) {
    // The search goes on behind the inserted text, so a replacement that contains the searched
    // text is not replaced again without end. The searched text must not be empty, since that
    // matches everywhere.
    for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size()) {
        text.replace(at, from.size(), to);
    }
}

// Answers the requests from files below the root folder. Handlers can run on several threads at
// once, so the mutex guards the fault counts and the appending to the log, while the base address
// is set before listening and only read afterwards. Each handler asks for a fault first and builds
// its normal answer only if the fault did not answer.
class PromoServer {
public:
    PromoServer(fs::path root) : root_(std::move(root)) {}

    void routes(httplib::Server& http) {
        // The last argument is the name of the JSON file without its ending, so this route serves
        // slots.json. The handlers keep a pointer to this object, which must therefore outlive the
        // HTTP server.
        http.Post("/getCPAppData",
                  [this](const auto& req, auto& res) { answer(req, res, "slots"); });
        http.Post("/getDownloadAllData",
                  [this](const auto& req, auto& res) { answer(req, res, "download_all"); });
        http.Get("/remote-config",
                 [this](const auto& req, auto& res) { answer(req, res, "remote_config"); });
        http.Get("/evil/.*", [this](const auto& req, auto& res) { evil_file(req, res); });
        http.Get("/files/(.*)", [this](const auto& req, auto& res) { storage_file(req, res); });
        http.set_logger([this](const auto& req, const auto& res) { log(req, res); });
    }

    void set_base(std::string base) { base_ = std::move(base); }

private:
    // One fault for this request: from its "fault" query, else from faults.json by path.
    std::string fault_for(const httplib::Request& req) {
        // A fault in the query wins over the file and does not use up any of the counted ones.
        if (req.has_param("fault")) {
            return req.get_param_value("fault");
        }
        // The lock is held to the end of the function, because the count is read and raised
        // through a reference into the map.
        std::lock_guard lock(mutex_);
        auto text = read_file(root_ / "faults.json");
        if (!text) {
            return "";
        }
        // Parsing without exceptions turns malformed text into a discarded value, which is not an
        // object and so means no fault.
        auto faults = ordered_json::parse(*text, nullptr, false);
        if (!faults.is_object() || !faults.contains(req.path)) {
            return "";
        }
        const auto& entry = faults[req.path];
        // A plain string has no count and applies to each request for this path.
        if (entry.is_string()) {
            return entry.get<std::string>();
        }
        // {"fault": "500", "times": 2}: the first two requests fail, later ones are answered.
        const int times = entry.value("times", 0);
        // The first use creates the count at 0. Counts last as long as the process, and an entry
        // without "times" is read as 0, so it never plays its fault.
        int& used = used_[req.path];
        if (used >= times) {
            return "";
        }
        ++used;
        return entry.value("fault", "");
    }

    // Plays a fault; true when it answered the request itself.
    bool play_fault(const std::string& fault, httplib::Response& res) {
        if (fault.empty()) {
            return false;
        }
        if (fault == "500") {
            res.status = 500;
            res.set_content("the promotion database is down", "text/plain");
        } else if (fault == "501") {
            res.status = 501;
        } else if (fault.rfind("delay:", 0) == 0) {
            // The number follows the six characters of "delay:", so "delay:1.5" sleeps for 1.5 s.
            // Returning false then lets the normal answer go out late.
            std::this_thread::sleep_for(std::chrono::duration<double>(std::stod(fault.substr(6))));
            return false;
        } else if (fault == "stall") {
            res.set_chunked_content_provider("application/json", [this](std::size_t, auto& sink) {
                sink.write("{\"slots\": [", 11);
                // After the opening bytes the connection stays silent for up to 600 * 100 ms = 60
                // s. The short sleeps let the loop look at stopping_ in between, and returning
                // false breaks the answer off unfinished.
                for (int i = 0; i < 600 && !stopping_; ++i) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
                }
                return false;
            });
        } else if (fault == "endless") {
            res.set_chunked_content_provider(
                "application/octet-stream", [this](std::size_t, auto& sink) {
                    static const std::string block(64 * 1024, 'x');
                    // Each call sends another 64 KiB and never marks the end, so the body grows
                    // until the client hangs up and the write fails, or stopping_ is set.
                    return !stopping_ && sink.write(block.data(), block.size());
                });
        } else if (fault == "garbage") {
            res.set_content("{\"slots\": [ this is not JSON", "application/json");
        } else if (fault == "null") {
            res.set_content("null", "application/json");
        } else if (fault.rfind("redirect:", 0) == 0) {
            res.set_redirect(fault.substr(9));
        } else if (fault == "names") {
            // This fault changes the content of the slot list instead of replacing the answer, so
            // the work is left to answer() and with_fingerprint().
            return false;
        } else {
            // A misspelt fault is answered with 400, so that a test does not pass by getting a
            // normal answer.
            res.status = 400;
            res.set_content("unknown fault " + fault, "text/plain");
        }
        return true;
    }

    void answer(const httplib::Request& req, httplib::Response& res, const std::string& name) {
        const std::string fault = fault_for(req);
        if (play_fault(fault, res)) {
            return;
        }
        auto text = read_file(root_ / (name + ".json"));
        if (!text) {
            res.status = 404;
            return;
        }
        // The addresses are filled in before the fingerprint is made, so it covers the text the
        // client really gets and changes with the port.
        replace_all(*text, "{base}", base_);
        if (name == "slots") {
            *text = with_fingerprint(*text, fault == "names");
        }
        res.set_content(*text, "application/json");
    }

    // The slot list with its fingerprint; with the names fault every media address ends in a
    // name that tries to leave the client's cache folder.
    std::string with_fingerprint(const std::string& text, bool bad_names) {
        auto doc = ordered_json::parse(text, nullptr, false);
        // Text that is not a JSON object goes out unchanged, so a deliberately malformed file can
        // be served as it is.
        if (!doc.is_object()) {
            return text;
        }
        if (bad_names && doc.contains("slots") && doc["slots"].is_array()) {
            const std::string evil = base_ + "/evil/";
            // The list mixes encoded slashes, a bare parent folder, a name of 300 characters and
            // one with a zero byte inside. That last one needs its length of 14 given, or the
            // string would end at the zero.
            const std::string names[] = {"..%2F..%2Fescape.png", "..", std::string(300, 'a'),
                                         std::string("nul\0..%2Fx.png", 14), "%2Fetc%2Fpasswd"};
            std::size_t next = 0;
            for (auto& slot : doc["slots"]) {
                for (const char* key : {"iconUrl", "logoUrl", "videoUrl", "bigImageUrl"}) {
                    if (slot.contains(key)) {
                        // The counter runs on across slots and moves only for keys that are
                        // present. With four addresses per slot, the first slot gets names 0 to 3
                        // and the second gets 4, 0, 1 and 2.
                        slot[key] = evil + names[next++ % std::size(names)];
                    }
                }
            }
        }
        // A fingerprint written in the file is kept, so a test can set its own. Otherwise it is
        // made from the slots alone, after any names were changed, and a missing list counts as an
        // empty one.
        if (!doc.contains("MD5")) {
            doc["MD5"] = fingerprint(doc.value("slots", ordered_json::array()).dump());
        }
        return doc.dump();
    }

    // Any path below /evil/ gets the same bytes, so a download succeeds whatever name the address
    // ends in, and only the client's handling of the name matters.
    void evil_file(const httplib::Request&, httplib::Response& res) {
        res.set_content("not a picture", "application/octet-stream");
    }

    // Storage files below root/files; paths that climb out are refused.
    void storage_file(const httplib::Request& req, httplib::Response& res) {
        if (play_fault(fault_for(req), res)) {
            return;
        }
        // Both paths are brought to a form without links or parent steps before they are compared.
        // The weak form also accepts paths whose last parts do not exist.
        const fs::path base = fs::weakly_canonical(root_ / "files");
        const fs::path wanted = fs::weakly_canonical(base / req.matches[1].str());
        // The comparison goes by whole path parts, not characters. With a base of /r/files, a
        // request that resolves to /r/files2/x differs at the last base part and is refused;
        // /r/files/x matches all of them. A text prefix test would accept both.
        auto [end, _] = std::mismatch(base.begin(), base.end(), wanted.begin(), wanted.end());
        // Folders and special files are turned away as well, and get the same 404 as a missing
        // file.
        auto text =
            end == base.end() && fs::is_regular_file(wanted) ? read_file(wanted) : std::nullopt;
        if (!text) {
            res.status = 404;
            return;
        }
        res.set_content(*text, "application/octet-stream");
    }

    void log(const httplib::Request& req, const httplib::Response& res) {
        ordered_json line = {{"method", req.method}, {"path", req.path}, {"status", res.status}};
        if (!req.params.empty()) {
            ordered_json params = ordered_json::object();
            for (const auto& [key, value] : req.params) {
                // When a query name is repeated, the last value replaces the earlier ones in the
                // log.
                params[key] = value;
            }
            line["query"] = params;
        }
        if (!req.body.empty()) {
            auto body = ordered_json::parse(req.body, nullptr, false);
            // A JSON body is logged as a nested value that a test can look into; anything else is
            // kept as a plain string.
            line["body"] = body.is_discarded() ? ordered_json(req.body) : body;
        }
        // The names of the headers the client sent (the server's own notes about the peer left
        // out), so a test can see that nothing names the device.
        ordered_json headers = ordered_json::array();
        for (const auto& [name, value] : req.headers) {
            if (!name.starts_with("REMOTE_") && !name.starts_with("LOCAL_")) {
                headers.push_back(name);
            }
        }
        line["headers"] = headers;
        // The line is built before the lock is taken, so the lock covers only the appending and
        // keeps lines of different threads from mixing. The stream closes before the lock is
        // released, so each line is complete in the file by then.
        std::lock_guard lock(mutex_);
        std::ofstream out(root_ / "requests.log", std::ios::app);
        out << line.dump() << '\n';
    }

public:
    // Atomic because handlers read it while they are sending, and main sets it from another
    // thread.
    std::atomic<bool> stopping_ = false;

private:
    fs::path root_;
    // Has no slash at the end, since the code that joins paths to it adds its own.
    std::string base_;
    std::mutex mutex_;
    // How many times each path has played its counted fault; read and changed only with mutex_
    // held.
    std::map<std::string, int> used_;
};

} // namespace

int main(int argc, char** argv) {
    int port = 0;
    std::string root;
    CLI::App app{"Reference promotion server for Tiny Pizzeria's tests"};
    app.add_option("--port", port, "Loopback port to listen on; 0 picks a free one")
        ->check(CLI::Range(0, 65535));
    app.add_option("--root", root, "Folder of the answers, faults and storage files")
        ->required()
        ->check(CLI::ExistingDirectory);
    // The macro returns from main by itself when the arguments are wrong or only help was asked
    // for.
    CLI11_PARSE(app, argc, argv);

    // Declared before the HTTP server so that it is destroyed after it, as the routes point back
    // to this object.
    PromoServer promo(root);
    httplib::Server http;
    promo.routes(http);
    // The two bind calls report differently, one with a port or a negative number and the other
    // with true or false. Both are brought to one form here: the port in use, or -1.
    const int bound = port == 0 ? http.bind_to_any_port("127.0.0.1")
                                : (http.bind_to_port("127.0.0.1", port) ? port : -1);
    if (bound < 0) {
        std::fprintf(stderr, "promo-server: cannot listen on 127.0.0.1:%d\n", port);
        return 1;
    }
    // With port 0 the real port is known only after binding, and the answers need it, so the base
    // is set between binding and listening.
    promo.set_base("http://127.0.0.1:" + std::to_string(bound));
    std::printf("promo-server listening on http://127.0.0.1:%d\n", bound);
    // Output to a pipe is buffered, and the next call blocks while the server runs. Without the
    // flush, a test that waits for this line to learn the port would not see it.
    std::fflush(stdout);
    http.listen_after_bind();
    promo.stopping_ = true;
    return 0;
}
