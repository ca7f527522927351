/*
 * Checks web transfers against a small HTTP server that each test starts for itself. A test
 * describes a request, starts it and polls with WaitDone until it has ended, then reads status,
 * body and error from the transfer. The routes stand for the cases to tell apart: a plain answer,
 * an echo, a server error, an answer that is held back and a redirect out of HTTP. They are set up
 * before the server starts.
 */
#include "engine/net/WebTransfer.h"

#include "support/TestHttpServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using engine::WebMethod;
using engine::WebRequestDesc;
using engine::WebTransfer;
using testing_support::TestHttpServer;

namespace {

// The limit turns a transfer that never ends into a failed test instead of a hung one. IsDone is
// asked once more at the end, so one that finishes just at the limit still counts.
bool WaitDone(const std::shared_ptr<WebTransfer>& t, std::chrono::seconds limit = std::chrono::seconds(20)) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (!t->IsDone() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return t->IsDone();
}

WebRequestDesc Get(const std::string& url) {
    WebRequestDesc d;
    d.url = url;
    return d;
}

class WebTransferTest : public ::testing::Test {
protected:
    void SetUp() override {
        server.server.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello there", "text/plain");
        });
        server.server.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            // Type, token and body come back in one string, so a single comparison checks all
            // three. A header that was not sent shows as an empty field between the bars.
            res.set_content(req.get_header_value("Content-Type") + "|" + req.get_header_value("X-Token") + "|" +
                                req.body,
                            "text/plain");
        });
        server.server.Get("/broken", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("server trouble", "text/plain");
        });
        server.server.Get("/hang", [this](const httplib::Request&, httplib::Response& res) {
            // Holds the answer back, so the time-out and abort tests meet a request that is still
            // running.
            server.WaitAtGate();
            res.set_content("late", "text/plain");
        });
        server.server.Get("/elsewhere", [](const httplib::Request&, httplib::Response& res) {
            // The target leaves HTTP for a local file, which the transfer must refuse to follow.
            res.set_redirect("file:///etc/passwd");
        });
        server.Start();
    }
    TestHttpServer server;
};

TEST_F(WebTransferTest, AGetBringsTheBodyAndStatus) {
    auto t = WebTransfer::Start(Get(server.Url("/hello")));
    ASSERT_TRUE(WaitDone(t));
    EXPECT_FALSE(t->Failed());
    EXPECT_EQ(t->StatusCode(), 200);
    EXPECT_EQ(t->Body(), "hello there");
    EXPECT_EQ(t->Error(), "");
    EXPECT_EQ(t->Progress(), 1.f);
}

TEST_F(WebTransferTest, APostSendsItsBodyContentTypeAndHeadersButNoInjectedHeader) {
    WebRequestDesc d;
    d.method = WebMethod::Post;
    d.url = server.Url("/echo");
    d.body = "a=1&b=two";
    // The second value contains a line break. Sent as it is, it would end its own header and begin
    // another X-Token.
    d.headers = {{"X-Token", "abc"}, {"X-Evil", "x\r\nX-Token: forged"}};
    auto t = WebTransfer::Start(d);
    ASSERT_TRUE(WaitDone(t));
    // The request names no content type, so the form type is what a POST gets by default.
    EXPECT_EQ(t->Body(), "application/x-www-form-urlencoded|abc|a=1&b=two");
}

TEST_F(WebTransferTest, FailuresAreToldApartAndCarryATextOfTheirOwn) {
    // All four are started before the first is waited for, so they may overlap.
    auto status = WebTransfer::Start(Get(server.Url("/broken")));
    auto scheme = WebTransfer::Start(Get("ftp://127.0.0.1/x"));
    auto file = WebTransfer::Start(Get("file:///etc/passwd"));
    auto redirect = WebTransfer::Start(Get(server.Url("/elsewhere")));
    for (auto& t : {status, scheme, file, redirect}) ASSERT_TRUE(WaitDone(t));

    // A 500 is still an answer from the server, so it counts as an HTTP error and not as a network
    // error.
    EXPECT_TRUE(status->IsHttpError());
    EXPECT_FALSE(status->IsNetworkError());
    EXPECT_EQ(status->Error(), "HTTP 500");

    // The redirect belongs here although the server did answer: no usable response came of it, and
    // nothing of the target may show in the body.
    for (auto& t : {scheme, file, redirect}) {
        EXPECT_TRUE(t->IsNetworkError()) << t->Url();
        EXPECT_FALSE(t->Error().empty()) << t->Url();
        EXPECT_EQ(t->Body(), "") << t->Url();
    }
}

TEST_F(WebTransferTest, ATimeOutEndsAHangingRequestAsANetworkError) {
    WebRequestDesc d = Get(server.Url("/hang"));
    // Far below WaitDone's 20 seconds, so it is the request's own limit that ends it.
    d.timeoutSeconds = 0.2;
    auto t = WebTransfer::Start(d);
    ASSERT_TRUE(WaitDone(t));
    EXPECT_TRUE(t->IsNetworkError());
    EXPECT_EQ(t->Error(), "Request timeout");
}

TEST_F(WebTransferTest, AbortEndsARunningRequest) {
    auto t = WebTransfer::Start(Get(server.Url("/hang")));
    // Gives the request time to get under way, so that the abort meets a running transfer.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(t->IsDone());
    EXPECT_EQ(t->Progress(), 0.f);
    t->Abort();
    // Abort need not have taken effect on return, so the end is waited for.
    ASSERT_TRUE(WaitDone(t));
    EXPECT_TRUE(t->IsNetworkError());
    EXPECT_EQ(t->Error(), "Request aborted");
}

}  // namespace
