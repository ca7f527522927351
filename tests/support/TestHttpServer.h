#pragma once
// A web server on 127.0.0.1 and a free port for the tests of downloads and
// requests. Handlers run on the server's threads; a handler that must hang
// waits on Gate() until the test (or the destructor) opens it.
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace testing_support {

class TestHttpServer {
public:
    TestHttpServer() = default;
    ~TestHttpServer() {
        OpenGate();
        server.stop();
        if (thread_.joinable()) thread_.join();
    }

    // Call after adding the handlers.
    void Start() {
        // One request per connection: a kept-alive connection would hold the
        // server's stop for its idle time-out.
        server.set_keep_alive_max_count(1);
        port_ = server.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    int Port() const { return port_; }
    std::string Host() const { return "127.0.0.1:" + std::to_string(port_); }
    std::string Url(const std::string& path) const { return "http://" + Host() + path; }

    // Blocks the calling handler until OpenGate (at most `limit`).
    void WaitAtGate(std::chrono::seconds limit = std::chrono::seconds(30)) {
        std::unique_lock<std::mutex> lock(mutex_);
        cv_.wait_for(lock, limit, [this] { return open_; });
    }
    void OpenGate() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            open_ = true;
        }
        cv_.notify_all();
    }

    httplib::Server server;

private:
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    std::condition_variable cv_;
    bool open_ = false;
};

}  // namespace testing_support
